#pragma once

#include <chrono>
#include <functional>

namespace runtime {

// A plain sleep that handles no events; the printing pauses use it.
void sleepfor(std::chrono::milliseconds duration);

// Replaces the sleep, so that tests can measure pauses without waiting for them.
void setsleeper(std::function<void(std::chrono::milliseconds)> sleeper);

}  // namespace runtime
