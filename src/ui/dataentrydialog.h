#pragma once

#include "platform/qt/keytracker.h"
#include "runtime/dataentry.h"
#include "runtime/machine.h"
#include "ui/dataentrykeys.h"
#include "ui/services.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ui {

class ReviewWindow;

// The data-entry dialog: one line for the answer, confirmed with Enter, and a button that ends
// the whole program. Every move of the focus is spoken, except the automatic one into the edit
// field when the dialog opens, and every key of the field is heard. It closes only with Enter:
// Escape leaves the typed answer as it is, and closing the window ends the program as Alt+F4
// does.
class DataEntryDialog : public QDialog, public runtime::DataEntry {
    Q_OBJECT

public:
    explicit DataEntryDialog(const Services& services, QWidget* parent = nullptr);

    std::optional<std::string> askLine() override;

    // The review of the screen that Up and Down open from the field. Not owned.
    void setReviewWindow(ReviewWindow* window);

    // A braille cell typed on the braille display's keys, into the answer field.
    void typeBrailleCell(const std::string& dots);

    QLineEdit* inputEdit;
    QPushButton* okButton;
    QPushButton* exitProgramButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onExitProgramClicked();

private:
    void setUpWindow();
    void onInputEditEntered();
    void onButtonEntered(QPushButton* button);
    // The answer with its caret on the braille display.
    void showOnBrailleDisplay();

    // Whether the field's key event is one the field must not receive.
    bool onInputEditEvent(QEvent* event);

    bool m_focusSpeech = false;
    platform::KeyTracker m_keys;
    DataEntryKeys m_entryKeys;
    ReviewWindow* m_reviewWindow = nullptr;
    Services m_services;
};

}  // namespace ui
