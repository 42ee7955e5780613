/*
 * Keeps one pointer it does not own; setEventPump must come before the first eventPump.
 */
#include "core/eventpump.h"

#include <QtGlobal>

namespace core {
namespace {
EventPump* currentPump = nullptr;
}

EventPump& eventPump() {
    Q_ASSERT(currentPump != nullptr);
    return *currentPump;
}

void setEventPump(EventPump* pump) {
    currentPump = pump;
}

}  // namespace core
