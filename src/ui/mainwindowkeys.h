#pragma once

#include "braille/keyboardstate.h"

#include <string>

// The main window's keys as the BASIC program sees them through inkey: characters, one-character
// codes for the special keys and arrow combinations, and six-key braille chords on F D S J K L.
namespace ui {

// The text the next key release hands to the program.
extern std::string pendingKey;
// The dot pattern of the chord being typed; empty when none.
extern std::string brailleDots;

// What a key press asks of the main window beyond the key buffer.
enum class KeyDownAction { none, openVirtualScreen, endProgram, stopRun };

struct KeyModifiers {
    bool shift = false;
    bool alt = false;
};

// A key went down (auto-repeated presses included). Speech has been stopped by the caller.
// Escape twice in a row asks to stop the run; the first still reaches the program.
KeyDownAction mainKeyDown(int virtualKey, KeyModifiers modifiers, const braille::HeldKeys& held);

// The character a key press typed (Windows-1250).
void mainKeyPress(char typed, const braille::HeldKeys& held);

// A key came up.
void mainKeyUp(int virtualKey);

// A braille cell typed on the braille display's keys goes to the program as the keyboard's
// chord of the same dots does.
void mainCellTyped(const std::string& dots);

// A character typed on the braille display, already translated by its driver (Windows-1250),
// goes to the program as the same character typed on the keyboard does.
void mainCharacterTyped(const std::string& character);

// The dots of the six chord keys held now, ascending; empty when none is held.
std::string heldDots(const braille::HeldKeys& held);

}  // namespace ui
