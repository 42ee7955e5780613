#pragma once

#include <string>

namespace runtime {

// What INKEY$ gives for the keys of the main window that are not characters: one byte each.
enum class KeyCode : unsigned char {
    bell = 7,             // F7
    backspace = 8,        // Backspace, F6
    enter = 13,           // Enter, F8
    shiftBackspace = 25,  // Shift+Backspace, Shift+F6
    escape = 27,
};

// The arrow keys held together give this plus 1 for Up, 2 Down, 4 Left and 8 Right, 16 more
// with Shift and 32 more with the space bar held.
constexpr int arrowKeys = 128;
constexpr int arrowsWithShift = 16;
constexpr int arrowsWithSpace = 32;

// The one byte INKEY$ gives for a code.
inline std::string keyText(int code) {
    return std::string(1, static_cast<char>(code));
}

inline std::string keyText(KeyCode code) {
    return keyText(static_cast<int>(code));
}

}  // namespace runtime
