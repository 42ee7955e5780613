/*
 * Passes every sleep to a replaceable function, at first the real sleep of the calling thread.
 */
#include "core/sleep.h"

#include <thread>

namespace core {
namespace {

void threadSleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::function<void(std::chrono::milliseconds)> currentSleeper = threadSleep;

}  // namespace

void sleepFor(std::chrono::milliseconds duration) {
    currentSleeper(duration);
}

void setSleeper(std::function<void(std::chrono::milliseconds)> sleeper) {
    // An empty function brings back the real sleep, so currentSleeper stays callable.
    currentSleeper = sleeper ? std::move(sleeper) : threadSleep;
}

}  // namespace core
