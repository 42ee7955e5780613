#pragma once

#include "braille/keyboardstate.h"
#include "ui/services.h"

#include <string>

// The main window's keys as the BASIC program sees them through inkey: characters, one-character
// codes for the special keys and arrow combinations, and six-key braille chords on F D S J K L.
namespace ui {

// What a key press asks of the main window beyond the key buffer.
enum class KeyDownAction { none, openVirtualScreen, endProgram, stopRun };

struct KeyModifiers {
    bool shift = false;
    bool alt = false;
};

// What the main window's keys hand to the program's key buffer. Contract: user-interface thread.
class MainWindowKeys {
public:
    explicit MainWindowKeys(const Services& services);

    // A key went down (auto-repeated presses included). Speech has been stopped by the caller.
    // Escape twice in a row asks to stop the run; the first still reaches the program.
    KeyDownAction keyDown(int virtualKey, KeyModifiers modifiers, const braille::HeldKeys& held);

    // The character a key press typed (Windows-1250).
    void keyPress(char typed, const braille::HeldKeys& held);

    // A key came up.
    void keyUp(int virtualKey);

    // A braille cell typed on the braille display's keys goes to the program as the keyboard's
    // chord of the same dots does.
    void cellTyped(const std::string& dots);

    // A character typed on the braille display, already translated by its driver (Windows-1250),
    // goes to the program as the same character typed on the keyboard does.
    void characterTyped(const std::string& character);

private:
    KeyDownAction arrowDown(KeyModifiers modifiers, const braille::HeldKeys& held);
    // What the program's next inkey gets.
    void deliverKey(const std::string& text);

    Services m_services;
    // The text the next key release hands to the program.
    std::string m_pendingKey;
    // The dot pattern of the chord being typed; empty when none.
    std::string m_brailleDots;
    int m_escapesInARow = 0;
};

// The dots of the six chord keys held now, ascending; empty when none is held.
std::string heldDots(const braille::HeldKeys& held);

}  // namespace ui
