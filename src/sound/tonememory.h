#pragma once

#include <cstdint>

namespace sound {

// What the tone call falls back on when its octave or duration is left out.
struct ToneMemory {
    std::int32_t lastOctave = 1;
    double lastDuration = 1;
};

}  // namespace sound
