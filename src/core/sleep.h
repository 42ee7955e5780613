#pragma once

#include <chrono>
#include <functional>

namespace core {

// A plain sleep that handles no events; the printing pauses use it.
void sleepFor(std::chrono::milliseconds duration);

// Replaces the sleep, so that tests can measure pauses without waiting for them.
void setSleeper(std::function<void(std::chrono::milliseconds)> sleeper);

}  // namespace core
