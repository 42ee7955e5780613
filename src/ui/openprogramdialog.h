#pragma once

#include "ui/speakingdialog.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ui {

// Chooses the BASIC program that Start runs, from a list that speaks: a folder's programs (the
// files named *.bas) after its sub-folders and the way up. Each entry is said as the caret
// reaches it, a folder's name as it opens. Return or OK opens the entry under the caret,
// Backspace goes up a folder, typing a name's first letters moves to it.
class OpenProgramDialog : public SpeakingDialog {
    Q_OBJECT

public:
    explicit OpenProgramDialog(const Services& services, QWidget* parent = nullptr);

    // Lists folder, with the caret on the program named selected when it is there, otherwise
    // on the first program, otherwise on the first entry.
    void showFolder(const QString& folder, const QString& selected = QString());
    QString folder() const;
    // The program accepted: its absolute path.
    QString chosenProgram() const;

    QLabel* folderLabel;
    QListWidget* entryList;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    std::string spokenState(QWidget* control) const override;
    std::vector<std::string> introduction() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens a folder or accepts a program.
    void openEntry(QListWidgetItem* entry);
    // The folder's name as it is said when it opens.
    std::string spokenFolder() const;

    QString m_folder;
    QString m_chosen;
};

}  // namespace ui
