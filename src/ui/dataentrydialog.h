#pragma once

#include "runtime/dataentry.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ui {

// The data-entry dialog: one line for the answer, confirmed with Enter, and a button that ends
// the whole program. Every move of the focus is spoken, except the automatic one into the edit
// field when the dialog opens.
class DataEntryDialog : public QDialog, public runtime::DataEntry {
    Q_OBJECT

public:
    explicit DataEntryDialog(QWidget* parent = nullptr);

    std::optional<std::string> askLine() override;

    QLineEdit* inputEdit;
    QPushButton* okButton;
    QPushButton* exitProgramButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private slots:
    void onExitProgramClicked();

private:
    void setUpWindow();
    void onInputEditEntered();
    void onButtonEntered(QPushButton* button);

    bool m_focusSpeech = false;
};

}  // namespace ui
