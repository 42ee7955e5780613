/*
 * Tells focus arriving in a control from focus returning with its window or after a popup, by the
 * event's reason.
 */
#include "platform/qt/focusentry.h"

#include <QFocusEvent>

namespace platform {

bool isFocusEntry(const QEvent* event) {
    if (event->type() != QEvent::FocusIn) {
        return false;
    }
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace platform
