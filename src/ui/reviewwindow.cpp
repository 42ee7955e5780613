/*
 * Copies the machine's screen into a read-only field and runs modally over it until it is closed.
 * A key is handled in two halves: its press stops the speech and serves F2 and Escape, then the
 * field moves the caret, and its release reads what the caret has reached. Reading on the press
 * would say the old place. The braille display follows the caret through cursorPositionChanged
 * instead, so it works without a voice too.
 */
#include "ui/reviewwindow.h"

#include "ui/ownreading.h"
#include "ui/wordseparators.h"

#include "braille/display.h"
#include "core/captions.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "core/texts.h"
#include "runtime/machine.h"
#include "sound/sounds.h"
#include "speech/echo.h"
#include "speech/speaking.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace ui {
namespace {
constexpr double edgeClick = 16;

void playSignal(sound::Cues& cues) {
    constexpr double low = 300;
    constexpr double high = 450;
    constexpr int milliseconds = 100;
    constexpr std::int32_t octave = 5;
    cues.playCueTones({{{low, high}, milliseconds, octave}});
}

}  // namespace

ReviewWindow::ReviewWindow(const Services& services, QWidget* parent)
    : QDialog(parent),
      screenCopy(new QPlainTextEdit(this)),
      closeButton(new QPushButton(this)),
      m_services(services) {
    // Before anything asks the screen reader's view of it, which is then kept.
    markOwnReading(*screenCopy);
    setModal(true);
    resize(700, 480);
    screenCopy->setReadOnly(true);
    // A read-only field shows no caret unless asked to; the pupil moves one all the same.
    screenCopy->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    screenCopy->setLineWrapMode(QPlainTextEdit::NoWrap);
    screenCopy->setFont(QFont(QStringLiteral("Monospace")));
    // The button can be clicked but not tabbed to, so the keys stay with the text.
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(screenCopy);
    layout->addWidget(closeButton, 0, Qt::AlignRight);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The braille display shows the caret's line with the caret.
    connect(screenCopy, &QPlainTextEdit::cursorPositionChanged, this, &ReviewWindow::showCaretLine);
    screenCopy->installEventFilter(this);
    setWindowTitle(m_services.texts.caption(core::LocalText::screen));
    closeButton->setText(m_services.texts.caption(core::LocalText::close));
    screenCopy->setAccessibleName(m_services.texts.caption(core::LocalText::screen));
    closeButton->setAccessibleName(
        core::fromCp1250(core::spokenCaption(m_services.texts.caption(core::LocalText::close))));
}

void ReviewWindow::showCaretLine() {
    const QTextCursor caret = screenCopy->textCursor();
    // The position counts from 0 and fits the converted line, as Windows-1250 takes one byte for
    // each character.
    m_services.display.showLine(core::toCp1250(caret.block().text()), caret.positionInBlock());
}

void ReviewWindow::openReview() {
    if (m_services.machine.peek(runtime::reviewGateAddress) == 1) {
        return;
    }
    m_services.machine.dropKey();
    QString copy;
    for (const std::string& line : m_services.machine.screen.lines) {
        // The last line gets a break too, which leaves an empty line below the screen;
        // onKeyReleased treats it as the bottom edge.
        copy += core::fromCp1250(line) + QLatin1Char('\n');
    }
    screenCopy->setPlainText(copy);
    screenCopy->moveCursor(QTextCursor::Start);
    // Called outright, so that the display gets the first line even if the caret was at the start
    // already and no signal came.
    showCaretLine();
    screenCopy->setFocus();
    playSignal(m_services.cues);
    // A screen reader says the window's name as it opens.
    m_services.speech.announce(m_services.texts.local(core::LocalText::screen));
    // Blocks until the window is closed; the closing tones and words follow from here, whichever
    // way it was closed.
    exec();
    playSignal(m_services.cues);
    m_services.speech.speaktext(m_services.texts.local(core::LocalText::endOfScreen));
}

std::string ReviewWindow::lineAtCaret() const {
    return core::toCp1250(screenCopy->textCursor().block().text());
}

void ReviewWindow::onKeyPressed(int key) {
    // Without a voice the press does nothing here; Escape still closes, since eventFilter handles
    // it after this call.
    if (!m_services.speech.voiceReady) {
        return;
    }
    m_services.speech.stopspeech();
    if (key == Qt::Key_F2) {
        const QTextCursor caret = screenCopy->textCursor();
        m_services.speech.speaknowait(m_services.texts.local(core::LocalText::line) + " " +
                                      std::to_string(caret.blockNumber() + 1) + ", " +
                                      m_services.texts.local(core::LocalText::column) + " " +
                                      std::to_string(caret.positionInBlock() + 1));
    }
}

// Reaching an edge only sets the flag, and the next key that ends at an edge clicks. From the
// second line, Up arrives silently and another Up clicks. One flag serves all edges, so Home at
// the very start followed by Up clicks too; a key that ends away from the edges clears it.
void ReviewWindow::edgeCheck(bool atEdge) {
    if (!atEdge) {
        m_atEdge = false;
    } else if (!m_atEdge) {
        m_atEdge = true;
    } else {
        m_services.cues.playclick(edgeClick);
    }
}

void ReviewWindow::readWord() {
    const QString text = screenCopy->toPlainText();
    QString word;
    for (int at = screenCopy->textCursor().position();
         at < text.size() && !isWordSeparator(text[at]); ++at) {
        word += text[at];
    }
    m_services.speech.speaknowait(core::toCp1250(word));
}

void ReviewWindow::onKeyReleased(int key, bool control) {
    if (!m_services.speech.voiceReady) {
        return;
    }
    const QTextCursor caret = screenCopy->textCursor();
    // For these keys the whole first line is an edge, whatever the column; for the keys below only
    // the very first and last positions of the text are.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The empty line after the last screen line is the bottom edge.
        edgeCheck(caret.blockNumber() == 0 || caret.blockNumber() >= runtime::screenRows);
        const std::string line = lineAtCaret();
        // A printed empty line is a line of blanks; to the ear it is empty all the same.
        const bool blank = line.find_first_not_of(' ') == std::string::npos;
        m_services.speech.speaknowait(blank ? m_services.texts.local(core::LocalText::emptyLine)
                                            : line);
        return;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Home && key != Qt::Key_End) {
        return;
    }
    edgeCheck(caret.atStart() || caret.atEnd());
    const QString text = screenCopy->toPlainText();
    if (text.isEmpty()) {
        return;
    }
    // With Control, Home and End are checked for the edge but say nothing.
    if (control) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            readWord();
        }
        return;
    }
    const int at = caret.position();
    // At the very end of the text there is no character after the caret to say.
    if (at < text.size()) {
        // The line break is said as the key that makes it.
        const QChar next = text[at] == QLatin1Char('\n') ? QLatin1Char('\r') : text[at];
        m_services.echo.speak(core::toCp1250(QString(next)));
    }
}

bool ReviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == screenCopy &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            onKeyPressed(key->key());
            if (key->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        } else if (!key->isAutoRepeat()) {
            onKeyReleased(key->key(), key->modifiers().testFlag(Qt::ControlModifier));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
