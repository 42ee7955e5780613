/*
 * Asks for one line of input in a modal dialog and returns it as Windows-1250 text. askLine clears
 * the field and runs the dialog. Meanwhile the event filter sees the field's events first: it
 * feeds the keys to the tracker, whose callbacks run the entry keys, and holds back what a braille
 * chord typed. Focus changes pass through the same filter to be spoken, and text and caret changes
 * go to the braille display. One flag, cleared in done, keeps the opening focus silent.
 */
#include "ui/dataentrydialog.h"

#include "braille/display.h"
#include "core/captions.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "core/texts.h"
#include "platform/qt/focusentry.h"
#include "runtime/machine.h"
#include "speech/speaking.h"

#include "speech/echo.h"
#include "ui/reviewwindow.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
namespace {}

// Members are built in declaration order, so the tracker exists before the entry keys take a
// reference to it. m_services comes last, which is why the entry keys get the constructor's own
// argument and the two callbacks touch m_services only once a key calls them.
DataEntryDialog::DataEntryDialog(const Services& services, QWidget* parent)
    : QDialog(parent),
      inputEdit(new QLineEdit(this)),
      m_keys([this](const platform::KeyStroke& stroke) { m_entryKeys.keyDown(stroke); },
             [this](const platform::KeyStroke& stroke) { m_entryKeys.keyUp(stroke); }),
      m_entryKeys(
          *inputEdit, m_keys, services,
          [this] {
              if (m_reviewWindow != nullptr) {
                  m_reviewWindow->openReview();
              }
          },
          [this] { m_services.machine.endProgram(); }),
      m_services(services) {
    setModal(true);
    setGeometry(248, 24, 379, 71);
    inputEdit->setGeometry(8, 16, 153, 21);
    okButton = new QPushButton(this);
    okButton->setGeometry(176, 16, 75, 25);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    exitProgramButton = new QPushButton(this);
    exitProgramButton->setGeometry(264, 16, 97, 25);
    setTabOrder(inputEdit, okButton);
    setTabOrder(okButton, exitProgramButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(exitProgramButton, &QPushButton::clicked, this, &DataEntryDialog::onExitProgramClicked);
    for (QWidget* control : {static_cast<QWidget*>(inputEdit), static_cast<QWidget*>(okButton),
                             static_cast<QWidget*>(exitProgramButton)}) {
        control->installEventFilter(this);
    }
    // The dialog watches itself too, so that it learns of its window's deactivation.
    installEventFilter(this);
    connect(inputEdit, &QLineEdit::textChanged, this, &DataEntryDialog::showOnBrailleDisplay);
    connect(inputEdit, &QLineEdit::cursorPositionChanged, this,
            &DataEntryDialog::showOnBrailleDisplay);
    setUpWindow();
}

void DataEntryDialog::showOnBrailleDisplay() {
    m_services.display.showLine(core::toCp1250(inputEdit->text()), inputEdit->cursorPosition());
}

void DataEntryDialog::typeBrailleCell(const std::string& dots) {
    m_entryKeys.typeCell(dots);
}

void DataEntryDialog::setUpWindow() {
    setWindowTitle(m_services.texts.caption(core::LocalText::enterData));
    okButton->setText(m_services.texts.caption(core::LocalText::ok));
    exitProgramButton->setText(m_services.texts.caption(core::LocalText::exitProgram));
    inputEdit->setAccessibleName(m_services.texts.caption(core::LocalText::enterData));
}

std::optional<std::string> DataEntryDialog::askLine() {
    inputEdit->clear();
    inputEdit->setFocus();
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return core::toCp1250(inputEdit->text());
}

void DataEntryDialog::onInputEditEntered() {
    // The first focus after opening only sets the flag; coming back from a button later reads the
    // answer.
    if (!m_focusSpeech) {
        m_focusSpeech = true;
        return;
    }
    m_services.speech.stopspeech();
    const QString text = inputEdit->text();
    m_services.speech.announce(text.isEmpty() ? m_services.texts.local(core::LocalText::emptyLine)
                                              : core::toCp1250(text));
}

void DataEntryDialog::onButtonEntered(QPushButton* button) {
    m_services.speech.stopspeech();
    // A button reached first also ends the silent phase, so the next entry into the field is
    // spoken.
    m_focusSpeech = true;
    m_services.speech.announce(core::spokenCaption(button->text()));
}

void DataEntryDialog::done(int result) {
    // Cleared for the next askLine, whose opening focus must be silent again.
    m_focusSpeech = false;
    m_services.speech.stopspeech();
    QDialog::done(result);
}

void DataEntryDialog::setReviewWindow(ReviewWindow* window) {
    m_reviewWindow = window;
    // The review showed its own line; the answer and its caret come back as soon as it closes,
    // not when the next key changes them.
    connect(window, &QDialog::finished, this, [this] {
        // With the dialog hidden there is no answer to show, and the display keeps the line it
        // has.
        if (isVisible()) {
            showOnBrailleDisplay();
        }
    });
}

void DataEntryDialog::reject() {
    // Escape is a key of the answer field like any other; nothing typed is thrown away.
}

void DataEntryDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    m_services.machine.endProgram();
}

void DataEntryDialog::onExitProgramClicked() {
    m_services.machine.endProgram();
}

bool DataEntryDialog::onInputEditEvent(QEvent* event) {
    bool swallowed = false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The feed comes first because typedText builds the chord from the keys the tracker holds.
        // In braille mode an f is then swallowed, while Enter, character 13, still reaches the
        // field and confirms.
        m_keys.feed(*key);
        swallowed = m_entryKeys.typedText(key->text());
    } else if (event->type() == QEvent::KeyRelease) {
        m_keys.feed(*static_cast<QKeyEvent*>(event));
    } else if (event->type() == QEvent::InputMethod) {
        // A letter composed from a dead key arrives here, not as a key.
        const QString composed = static_cast<QInputMethodEvent*>(event)->commitString();
        swallowed = m_entryKeys.typedText(composed);
        // A swallowed composition was already echoed as a chord; a plain one is spoken here, since
        // no key stroke carried it.
        if (!swallowed && !composed.isEmpty()) {
            m_services.echo.speak(core::toCp1250(composed.left(1)));
        }
    }
    return swallowed;
}

bool DataEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputEdit && onInputEditEvent(event)) {
        return true;
    }
    if (event->type() == QEvent::WindowDeactivate) {
        // A key held now will be released in another window; without this it would stay held and
        // join the next chord.
        m_keys.clear();
    }
    if (platform::isFocusEntry(event)) {
        if (watched == inputEdit) {
            showOnBrailleDisplay();
            onInputEditEntered();
        } else if (watched == okButton || watched == exitProgramButton) {
            onButtonEntered(static_cast<QPushButton*>(watched));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
