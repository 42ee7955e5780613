#pragma once

#include <cstdint>

namespace sound {

// What the tone call falls back on when its octave or duration is left out.
extern std::int32_t lastOctave;
extern double lastDuration;

}  // namespace sound
