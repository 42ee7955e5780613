#pragma once

#include <cstdint>
#include <string>

// The two ways the BASIC program's output reaches the screen and the listener.
namespace runtime {

// Writes the text at the cursor, then speaks it; returns when it has been spoken. Leading
// full stops, commas, semicolons and question marks are shown but become 300 ms of silence
// each instead of being spoken.
void printtext(const std::string& text, std::uint8_t separator);

// Writes the number as formatNumber gives it, then speaks that text unchanged.
void printnumber(std::uint8_t separator, double value);

}  // namespace runtime
