/*
 * Defines two namespace-wide values, octave and duration, both starting at 1.
 */
#include "sound/tonememory.h"

namespace sound {

std::int32_t lastOctave = 1;
double lastDuration = 1;

}  // namespace sound
