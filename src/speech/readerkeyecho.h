#pragma once

#include <cstdint>

namespace speech {

// What a screen reader beside the shell says by itself as the user types into a text field.
// The default is the silent one of no reader.
struct ReaderKeyEcho {
    bool letters = false;
    bool digits = false;
    bool punctuation = false;
    bool space = false;
    // The character that Backspace removed.
    bool deletions = false;

    // Whether the reader says this typed character (Windows-1250) itself.
    bool echoes(std::uint8_t character) const;
};

}  // namespace speech
