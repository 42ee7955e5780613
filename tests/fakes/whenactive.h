#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

namespace fakes {

// Runs the action once the window has become the active one, as a user acts on a window only
// when it is there, whatever waits come before it opens.
inline void whenActive(QWidget& window, std::function<void()> action) {
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, [poll, &window, action = std::move(action)] {
        if (window.isActiveWindow()) {
            poll->stop();
            poll->deleteLater();
            action();
        }
    });
    poll->start(10);
}

}  // namespace fakes
