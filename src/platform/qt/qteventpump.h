#pragma once

#include "core/eventpump.h"

namespace platform {

// Waits by letting Qt sleep until the next event, so a wait costs no processor time.
// Worker threads must wake it by posting an event (a queued call), not by a bare flag.
class QtEventPump : public core::EventPump {
public:
    void waitWhile(const std::function<bool()>& stillWaiting) override;
    void waitWhileAtMost(std::chrono::milliseconds longest,
                         const std::function<bool()>& stillWaiting) override;
    void processPending() override;
};

}  // namespace platform
