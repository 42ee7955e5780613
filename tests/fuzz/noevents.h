#pragma once

#include "core/eventpump.h"

namespace fuzz {

// An event pump for targets in which nothing waits for an event: no voice speaks and no timer
// runs.
class NoEvents : public core::EventPump {
public:
    void waitWhile(const std::function<bool()>&) override {}
    void waitWhileAtMost(std::chrono::milliseconds, const std::function<bool()>&) override {}
    void processPending() override {}
};

}  // namespace fuzz
