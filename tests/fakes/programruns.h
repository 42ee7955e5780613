#pragma once

#include "core/sleep.h"
#include "runtime/numberformat.h"
#include "runtime/random.h"

namespace fakes {

// The run time as the tests of whole programs want it: the decimal comma of a Czech pupil, and
// pauses that cost no time (the pauses themselves are tested with the screen). Call from a
// test's init(), and endProgramRuns() from its cleanup().
inline void beginProgramRuns() {
    runtime::decimalSeparator = ',';
    core::setSleeper([](std::chrono::milliseconds) {});
}

// The run time as the process starts: real pauses, the C locale's point, a seed from the clock.
inline void endProgramRuns() {
    core::setSleeper(nullptr);
    runtime::decimalSeparator = '.';
    runtime::setSeedSource(nullptr);
}

}  // namespace fakes
