/*
 * Speaks what a key does to the answer field by looking at the field on both sides of the key's
 * effect. keyDown reads text and caret while a character about to be deleted is still there; keyUp
 * reads them afterwards, when the caret stands at its new place. In braille mode typedText
 * collects the held dots and keyUp turns them into inserted text, with m_savedPrefix carrying the
 * table's prefix from one chord to the next.
 */
#include "ui/dataentrykeys.h"

#include "braille/brailletable.h"
#include "core/qtext.h"
#include "core/settings.h"
#include "core/texts.h"
#include "sound/sounds.h"
#include "speech/echo.h"
#include "speech/speaking.h"
#include "ui/mainwindowkeys.h"
#include "ui/wordseparators.h"

#include <QLineEdit>

namespace ui {
namespace {

namespace vk = braille::vk;
constexpr double editClick = 2;

std::string characterAt(const std::string& text, int position) {
    if (position < 0 || position >= static_cast<int>(text.size())) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(position), 1);
}

}  // namespace

DataEntryKeys::DataEntryKeys(QLineEdit& edit, const braille::HeldKeys& held,
                             const Services& services, std::function<void()> openReview,
                             std::function<void()> endProgram)
    : m_edit(edit),
      m_held(held),
      m_services(services),
      m_openReview(std::move(openReview)),
      m_endProgram(std::move(endProgram)) {}

std::string DataEntryKeys::rightOfCaret() const {
    return characterAt(core::toCp1250(m_edit.text()), m_edit.cursorPosition());
}

void DataEntryKeys::keyDown(const platform::KeyStroke& stroke) {
    m_services.speech.stopspeech();
    const std::string text = core::toCp1250(m_edit.text());
    const int caret = m_edit.cursorPosition();
    if (stroke.virtualKey == vk::backspace) {
        m_services.cues.playclick(editClick);
        if (caret > 0) {
            // The field has not acted yet, so with "abc" and the caret at 2 this is the "b" that
            // Backspace is about to remove.
            m_services.echo.speakDeleted(characterAt(text, caret - 1));
        } else {
            m_services.cues.playbeep();
        }
    } else if (stroke.virtualKey == vk::del) {
        m_services.cues.playclick(editClick);
        if (caret < static_cast<int>(text.size())) {
            m_services.echo.speak(characterAt(text, caret));
        } else {
            m_services.cues.playbeep();
        }
    } else if (stroke.virtualKey == vk::up && stroke.alt) {
        m_services.speech.speaknowait(
            text.empty() ? m_services.texts.local(core::LocalText::emptyLine) : text);
    } else if (!m_services.settings.brailleKeys) {
        m_services.echo.speakTyped(core::toCp1250(stroke.text));
    }
    // Stands apart from the chain above, so that plain Up or Down opens the review even after
    // passing through the last branch; Alt+Up has read the line instead.
    if ((stroke.virtualKey == vk::up || stroke.virtualKey == vk::down) && !stroke.alt) {
        m_openReview();
    }
    if (stroke.virtualKey == vk::f4 && stroke.alt) {
        m_endProgram();
    }
}

bool DataEntryKeys::typedText(const QString& typed) {
    if (!m_services.settings.brailleKeys || typed.isEmpty()) {
        return false;
    }
    // Replaced, not appended: each further key of a chord reads the held dots anew, so the last
    // key down settles the chord.
    m_chordDots = heldDots(m_held);
    if (m_chordDots.empty() && m_held.isHeld(vk::space)) {
        m_chordDots.assign(1, ' ');
    }
    echoChord();
    // Control characters (Backspace, Enter, Escape) still reach the field.
    return typed.front().unicode() >= 32;
}

void DataEntryKeys::typeCell(const std::string& dots) {
    m_chordDots = dots;
    echoChord();
    insertChord();
}

void DataEntryKeys::echoChord() {
    m_chordText.clear();
    // A trial translation: it starts from the saved prefix and does not save the resulting one, so
    // echoing a growing chord several times leaves insertChord's outcome unchanged.
    m_services.brailleTable.pendingPrefix = m_savedPrefix;
    m_services.brailleTable.dotsToText(m_chordDots, m_chordText);
    if (!m_chordText.empty()) {
        m_services.echo.speak(std::string(1, m_chordText.front()));
    }
}

void DataEntryKeys::insertChord() {
    m_services.brailleTable.pendingPrefix = m_savedPrefix;
    m_chordText.clear();
    m_services.brailleTable.dotsToText(m_chordDots, m_chordText);
    m_savedPrefix = m_services.brailleTable.pendingPrefix;
    // Emptied so that releasing the chord's remaining keys does not insert it again.
    m_chordDots.clear();
    if (!m_chordText.empty()) {
        // QLineEdit::insert replaces a selection; without this a chord would wipe out the selected
        // text.
        m_edit.deselect();
        m_edit.insert(core::fromCp1250(m_chordText));
        m_chordText.clear();
    }
}

void DataEntryKeys::keyUp(const platform::KeyStroke& stroke) {
    // Must precede the reads below, which need the text and caret as the chord leaves them.
    if (m_services.settings.brailleKeys) {
        insertChord();
    }
    const std::string text = core::toCp1250(m_edit.text());
    const int caret = m_edit.cursorPosition();
    const bool atEnd = caret >= static_cast<int>(text.size());
    switch (stroke.virtualKey) {
        case vk::left:
            if (text.empty()) {
                // Set beforehand so that edgeStepAfterLeft beeps at the first Left in an empty
                // line.
                m_atEdge = true;
            } else if (stroke.control) {
                readWord();
            } else {
                m_services.echo.speak(rightOfCaret());
            }
            edgeStepAfterLeft();
            break;
        case vk::right:
            if (!atEnd && stroke.control) {
                readWord();
            } else if (!atEnd) {
                m_atEdge = false;
                m_services.echo.speak(rightOfCaret());
            } else if (!m_atEdge) {
                // With the flag clear, arriving at the end only clicks: in "ab" Right from 1 to 2
                // sets it, and the next Right clicks and beeps.
                m_atEdge = true;
                m_services.cues.playclick(editClick);
            } else {
                m_services.cues.playclick(editClick);
                m_services.cues.playbeep();
            }
            break;
        case vk::home:
            m_services.echo.speak(rightOfCaret());
            break;
        case vk::end:
            m_services.cues.playclick(editClick);
            m_services.cues.playbeep();
            break;
        default:
            break;
    }
}

// Arriving at the start is silent; Left at the start a second time beeps.
void DataEntryKeys::edgeStepAfterLeft() {
    if (m_edit.cursorPosition() > 0) {
        m_atEdge = false;
    } else if (!m_atEdge) {
        m_atEdge = true;
    } else {
        m_services.cues.playbeep();
    }
}

void DataEntryKeys::readWord() {
    const std::string text = core::toCp1250(m_edit.text());
    std::string word;
    // The caret has already jumped: in "one two" with the caret at 4 this gathers "two"; on a
    // separator or at the end the word stays empty.
    for (auto at = static_cast<std::size_t>(m_edit.cursorPosition());
         at < text.size() && !isWordSeparator(QLatin1Char(text[at])); ++at) {
        word += text[at];
    }
    m_services.speech.speaknowait(word);
}

}  // namespace ui
