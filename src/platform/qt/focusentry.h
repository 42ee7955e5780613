#pragma once

class QEvent;

namespace platform {

// Whether the event tells that the focus moved into a control: not focus that only comes back
// with its window or after a menu, which is no move the user made.
bool isFocusEntry(const QEvent* event);

}  // namespace platform
