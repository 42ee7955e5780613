/*
 * Carries out the keys of a braille display by acting on whichever control has the focus. Line,
 * Return and Backspace keys become key events sent to that control, so they run through the same
 * event filters as the keyboard's. Routing sets the caret directly, and panning is left to the
 * display. Typed cells and characters go to the answer field or, when no modal dialog is open, to
 * the program's keys in the main window.
 */
#include "ui/displaykeys.h"

#include "core/codepage.h"
#include "core/qtext.h"
#include "sound/sounds.h"
#include "speech/echo.h"
#include "ui/dataentrydialog.h"
#include "ui/mainwindowkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace ui {
namespace {

// The active window stands in when no control has the focus; the result is null when there is
// neither.
QWidget* focusedControl() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : QApplication::activeWindow();
}

// A key pressed and released where the keyboard's would arrive.
void pressKey(int key, const QString& text = QString()) {
    // The target is looked up once: if the press moves the focus, the release still goes where the
    // press went, and a key tracker there does not keep the key held.
    QWidget* target = focusedControl();
    if (target == nullptr) {
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace

DisplayKeys::DisplayKeys(const Services& services, MainWindowKeys& programKeys,
                         DataEntryDialog& answerDialog)
    : m_services(services), m_programKeys(programKeys), m_answerDialog(answerDialog) {}

void DisplayKeys::sayCharacter(const QString& text, int at) {
    // A column past the end of the text has no character to say.
    if (at < text.size()) {
        m_services.echo.speak(core::toCp1250(text.mid(at, 1)));
    }
}

// The caret to the column under a cell, in the answer field or in the review's line.
void DisplayKeys::route(int cell) {
    const int column = m_services.display.columnOfCell(cell);
    QWidget* target = focusedControl();
    if (column < 0) {
        m_services.cues.playbeep();
    } else if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        edit->setCursorPosition(column);
        sayCharacter(edit->text(), column);
    } else if (auto* copy = qobject_cast<QPlainTextEdit*>(target)) {
        QTextCursor caret = copy->textCursor();
        const QTextBlock line = caret.block();
        // A block's length counts its closing separator, so length - 1 is the position after the
        // last character. For "READY" the length is 6, and a cell at column 12 puts the caret at 5
        // and says nothing.
        caret.setPosition(line.position() + std::min(column, line.length() - 1));
        copy->setTextCursor(caret);
        sayCharacter(line.text(), column);
    }
}

void DisplayKeys::typeCell(const std::string& dots) {
    if (focusedControl() == m_answerDialog.inputEdit) {
        m_answerDialog.typeBrailleCell(dots);
    } else if (QApplication::activeModalWidget() == nullptr) {
        // Under any other modal dialog the cell is dropped, since it belongs to neither place.
        m_programKeys.cellTyped(dots);
    }
}

void DisplayKeys::typeCharacter(const std::string& character) {
    if (focusedControl() != m_answerDialog.inputEdit &&
        QApplication::activeModalWidget() == nullptr) {
        m_programKeys.characterTyped(core::utf8ToCp1250(character));
    } else {
        // Key code 0 leaves only the text to act on, so the control takes it as an ordinary typed
        // character. Dialogs other than the answer dialog get it this way too.
        pressKey(0, QString::fromStdString(character));
    }
}

void DisplayKeys::onKey(const braille::DisplayKey& key) {
    using Kind = braille::DisplayKey::Kind;
    switch (key.kind) {
        case Kind::lineUp:
            pressKey(Qt::Key_Up);
            break;
        case Kind::lineDown:
            pressKey(Qt::Key_Down);
            break;
        case Kind::panLeft:
            if (!m_services.display.panLeft()) {
                m_services.cues.playbeep();
            }
            break;
        case Kind::panRight:
            if (!m_services.display.panRight()) {
                m_services.cues.playbeep();
            }
            break;
        case Kind::route:
            route(key.cell);
            break;
        case Kind::enter:
            // The text matters: the main window passes a typed character to the program only when
            // the key's text is not empty.
            pressKey(Qt::Key_Return, QStringLiteral("\r"));
            break;
        case Kind::cell:
            typeCell(key.dots);
            break;
        case Kind::character:
            typeCharacter(key.character);
            break;
        case Kind::backspace:
            pressKey(Qt::Key_Backspace);
            break;
    }
}

}  // namespace ui
