#pragma once

#include <chrono>
#include <functional>

namespace core {

// Runs the user-interface thread's events while the program waits for speech, a tone or the
// user. Contract: called on the user-interface thread only, possibly nested inside a handler
// that another wait called. waitWhile sleeps between events and never spins; whatever ends the
// wait (an engine's notification, a timer, a key) arrives as an event and changes the state
// that stillWaiting reads.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void waitWhile(const std::function<bool()>& stillWaiting) = 0;
    // The same wait, ended also when the time is up.
    virtual void waitWhileAtMost(std::chrono::milliseconds longest,
                                 const std::function<bool()>& stillWaiting) = 0;
    // Handles the events already pending, then returns at once.
    virtual void processPending() = 0;
};

}  // namespace core
