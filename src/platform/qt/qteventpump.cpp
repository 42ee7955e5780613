#include "platform/qt/qteventpump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

void QtEventPump::waitWhile(const std::function<bool()>& stillWaiting) {
    while (stillWaiting()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void QtEventPump::processPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
