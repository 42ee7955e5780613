#pragma once

#include "runtime/machine.h"

namespace fakes {

// The machine as the tests of whole programs want it: the decimal comma of a Czech pupil, and
// pauses that cost no time (the pauses themselves are tested with the screen).
inline void useForProgramRuns(runtime::Machine& machine) {
    machine.decimalSeparator = ',';
    machine.setSleeper([](std::chrono::milliseconds) {});
}

}  // namespace fakes
