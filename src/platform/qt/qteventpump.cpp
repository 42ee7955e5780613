/*
 * Keeps Qt's events flowing while a caller waits for a condition, with or without a time limit, or
 * for one pass over the events already pending.
 */
#include "platform/qt/qteventpump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

void QtEventPump::waitWhile(const std::function<bool()>& stillWaiting) {
    while (stillWaiting()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void QtEventPump::waitWhileAtMost(std::chrono::milliseconds longest,
                                  const std::function<bool()>& stillWaiting) {
    bool timeUp = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // The timeout is itself an event, so it also wakes waitWhile when nothing else happens.
    QObject::connect(&timer, &QTimer::timeout, [&timeUp] { timeUp = true; });
    timer.start(longest);
    waitWhile([&] { return !timeUp && stillWaiting(); });
}

void QtEventPump::processPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
