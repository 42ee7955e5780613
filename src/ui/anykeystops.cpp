/*
 * Waits as an application-wide event filter for one key press, then steps out and calls the stop
 * callback; the timer ends the wait when no key comes.
 */
#include "ui/anykeystops.h"

#include <QCoreApplication>
#include <QEvent>

namespace ui {

AnyKeyStops::AnyKeyStops(std::function<void()> stop) : m_stop(std::move(stop)) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &AnyKeyStops::disarm);
}

void AnyKeyStops::arm(int milliseconds) {
    if (!m_armed) {
        QCoreApplication::instance()->installEventFilter(this);
        m_armed = true;
    }
    m_limit.start(milliseconds);
}

void AnyKeyStops::disarm() {
    if (m_armed) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_armed = false;
    }
    m_limit.stop();
}

bool AnyKeyStops::eventFilter(QObject* watched, QEvent* event) {
    // One key can reach several objects (the widget, its window): the first one stops.
    if (m_armed && event->type() == QEvent::KeyPress) {
        // Disarming comes first, so that an arm() made inside the callback stays in force.
        disarm();
        m_stop();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
