/*
 * Sleeps through a replaceable function, which starts as the real thread sleep.
 */
#include "sleep.h"

#include <thread>

namespace runtime {
namespace {

void threadsleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::function<void(std::chrono::milliseconds)> currentsleeper = threadsleep;

}  // namespace

void sleepfor(std::chrono::milliseconds duration) {
    currentsleeper(duration);
}

void setsleeper(std::function<void(std::chrono::milliseconds)> sleeper) {
    // An empty function restores the real sleep, so currentsleeper always has something to call.
    currentsleeper = sleeper ? std::move(sleeper) : threadsleep;
}

}  // namespace runtime
