#pragma once

#include "runtime/eventpump.h"

namespace platform {

// Waits by letting Qt sleep until the next event, so a wait costs no processor time.
// Worker threads must wake it by posting an event (a queued call), not by a bare flag.
class QtEventPump : public runtime::EventPump {
public:
    void waitwhile(const std::function<bool()>& stillWaiting) override;
    void processpending() override;
};

}  // namespace platform
