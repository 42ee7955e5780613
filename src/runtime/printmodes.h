#pragma once

#include <cstdint>

namespace runtime {

// How a printed item ends: what PRINT's ";" and "," ask for, and the end of a PRINT.
enum class PrintEnd : std::uint8_t {
    newLine = 0,   // after the last item
    stay = 1,      // after ";": the next item goes on right after it
    nextZone = 2,  // after ",": the next item goes to the next tab zone
};

// How INPUT asks for a value.
enum class InputMode : std::uint8_t {
    newLine = 0,   // a new line, no prompt
    goOn = 1,      // the values left in the line first, the prompt whenever it asks
    prompted = 2,  // a new line and the prompt
};

}  // namespace runtime
