#pragma once

#include "braille/keyboardstate.h"
#include "platform/qt/keytracker.h"
#include "ui/services.h"

#include <QString>
#include <functional>
#include <string>

class QLineEdit;

namespace ui {

// The keys of the answer field, made usable by ear: every typed or deleted character is echoed,
// the caret's moves are spoken with clicks and beeps at the edges, and six-key braille chords
// are echoed while held and inserted at the caret when released.
// Contract: user-interface thread; keyDown runs before the field acts on the key, typedText
// right after keyDown for a key that types something, keyUp after the field has moved its
// caret. Nothing here waits for speech, so the next key is never held up.
class DataEntryKeys {
public:
    // openReview opens the review of the screen, which Up and Down do from the field;
    // endProgram ends the program, which Alt+F4 does.
    DataEntryKeys(QLineEdit& edit, const braille::HeldKeys& held, const Services& services,
                  std::function<void()> openReview, std::function<void()> endProgram);

    void keyDown(const platform::KeyStroke& stroke);
    // In braille mode the typed characters are chords, not text: true when the field must not
    // receive what the key typed.
    bool typedText(const QString& typed);
    void keyUp(const platform::KeyStroke& stroke);
    // A braille cell typed on a braille display's keys: echoed and inserted at once, under the
    // same prefixes as a chord of the keyboard.
    void typeCell(const std::string& dots);

private:
    std::string rightOfCaret() const;
    void readWord();
    void edgeStepAfterLeft();
    void echoChord();
    void insertChord();

    QLineEdit& m_edit;
    const braille::HeldKeys& m_held;
    Services m_services;
    std::function<void()> m_openReview;
    std::function<void()> m_endProgram;
    std::string m_chordText;    // what the chord being typed translates to
    std::string m_chordDots;    // the chord being typed
    std::string m_savedPrefix;  // the braille prefix after the last chord; kept between answers
    bool m_atEdge = false;      // the caret was at an end of the line at the last Left or Right
};

}  // namespace ui
