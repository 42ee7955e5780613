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

QWidget* focusedControl() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : QApplication::activeWindow();
}

// A key pressed and released where the keyboard's would arrive.
void pressKey(int key, const QString& text = QString()) {
    QWidget* target = focusedControl();
    if (target == nullptr) {
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void sayCharacter(const QString& text, int at) {
    if (at < text.size()) {
        speech::speakEcho(core::toCp1250(text.mid(at, 1)));
    }
}

// The caret to the column under a cell, in the answer field or in the review's line.
void route(int cell) {
    const int column = braille::columnOfCell(cell);
    QWidget* target = focusedControl();
    if (column < 0) {
        sound::playbeep();
    } else if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        edit->setCursorPosition(column);
        sayCharacter(edit->text(), column);
    } else if (auto* copy = qobject_cast<QPlainTextEdit*>(target)) {
        QTextCursor caret = copy->textCursor();
        const QTextBlock line = caret.block();
        caret.setPosition(line.position() + std::min(column, line.length() - 1));
        copy->setTextCursor(caret);
        sayCharacter(line.text(), column);
    }
}

void typeCell(const std::string& dots, MainWindowKeys& programKeys, DataEntryDialog& answerDialog) {
    if (focusedControl() == answerDialog.inputEdit) {
        answerDialog.typeBrailleCell(dots);
    } else if (QApplication::activeModalWidget() == nullptr) {
        programKeys.cellTyped(dots);
    }
}

// A character the display's driver translated: typed into the answer field as the keyboard
// would type it, or handed to the program in the main window.
void typeCharacter(const std::string& character, MainWindowKeys& programKeys,
                   DataEntryDialog& answerDialog) {
    if (focusedControl() != answerDialog.inputEdit &&
        QApplication::activeModalWidget() == nullptr) {
        programKeys.characterTyped(core::utf8ToCp1250(character));
    } else {
        pressKey(0, QString::fromStdString(character));
    }
}

}  // namespace

void onDisplayKey(const braille::DisplayKey& key, MainWindowKeys& programKeys,
                  DataEntryDialog& answerDialog) {
    using Kind = braille::DisplayKey::Kind;
    switch (key.kind) {
        case Kind::lineUp:
            pressKey(Qt::Key_Up);
            break;
        case Kind::lineDown:
            pressKey(Qt::Key_Down);
            break;
        case Kind::panLeft:
            if (!braille::panLeft()) {
                sound::playbeep();
            }
            break;
        case Kind::panRight:
            if (!braille::panRight()) {
                sound::playbeep();
            }
            break;
        case Kind::route:
            route(key.cell);
            break;
        case Kind::enter:
            pressKey(Qt::Key_Return, QStringLiteral("\r"));
            break;
        case Kind::cell:
            typeCell(key.dots, programKeys, answerDialog);
            break;
        case Kind::character:
            typeCharacter(key.character, programKeys, answerDialog);
            break;
        case Kind::backspace:
            pressKey(Qt::Key_Backspace);
            break;
    }
}

}  // namespace ui
