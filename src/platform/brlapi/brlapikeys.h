#pragma once

#include "braille/display.h"

#include <cstdint>
#include <optional>

namespace platform {

// What a BrlAPI key code asks of the program; none for a key it has no use for. A typed braille
// cell arrives as its dots when BRLTTY passes dots (a Unicode braille pattern, or the pass-dots
// command), and as a character when BRLTTY has translated it with its own table.
std::optional<braille::DisplayKey> displayKeyOf(std::uint64_t code);

}  // namespace platform
