#include "runtime/machine.h"

#include "core/eventpump.h"

#include <thread>

namespace runtime {
namespace {

void threadSleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace

Machine::Machine(core::EventPump& pump) : m_pump(pump), m_sleeper(threadSleep) {}

std::string Machine::inkey() {
    handleEvents();
    std::string key;
    key.swap(keyBuffer);
    return key;
}

void Machine::handleEvents() {
    m_pump.processPending();
}

void Machine::sleepFor(std::chrono::milliseconds duration) {
    m_sleeper(duration);
}

void Machine::setSleeper(std::function<void(std::chrono::milliseconds)> sleeper) {
    m_sleeper = sleeper ? std::move(sleeper) : threadSleep;
}

}  // namespace runtime
