#pragma once

#include "ui/speakingdialog.h"

#include <chrono>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ui {

// Chooses the BASIC program that Start runs, from a list that speaks: a folder's programs (the
// files named *.bas) after its sub-folders and the way up. Each entry is said as the caret
// reaches it, a folder's name as it opens. Return or OK opens the entry under the caret,
// Backspace goes up a folder, typing a name's first letters moves to it (letters within a second
// and a half of each other make one search; one that finds nothing, and a move past either end
// of the list, beep). Files that cannot be opened are listed too, and choosing one says why.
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
    static constexpr std::chrono::milliseconds typeAheadPause{1500};
    void typeAhead(const QString& typed);
    // Opens a folder or accepts a program.
    void openEntry(QListWidgetItem* entry);
    // The folder's name as it is said when it opens.
    std::string spokenFolder() const;

    QString m_folder;
    QString m_chosen;
    QString m_typed;
    std::chrono::steady_clock::time_point m_lastTyped;
};

}  // namespace ui
