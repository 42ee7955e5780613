#include "qteventpump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

void QtEventPump::waitwhile(const std::function<bool()>& stillWaiting) {
    while (stillWaiting()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void QtEventPump::processpending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
