/*
 * Keeps the one pump pointer that eventpump() returns; seteventpump must set it first.
 */
#include "eventpump.h"

#include <QtGlobal>

namespace runtime {
namespace {
EventPump* currentpump = nullptr;
}

EventPump& eventpump() {
    Q_ASSERT(currentpump != nullptr);
    return *currentpump;
}

void seteventpump(EventPump* pump) {
    currentpump = pump;
}

}  // namespace runtime
