#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace ui {

// Words that any key may end: for the next while, the first key pressed in any window of the
// shell stops them (and is then handled as always). Installed on the application, it sees every
// key first; it steps aside after the first key or when the while is over, so that later keys
// stop nothing. Contract: user-interface thread.
class AnyKeyStops : public QObject {
public:
    explicit AnyKeyStops(std::function<void()> stop);

    // From now on for the given time.
    void arm(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void disarm();

    std::function<void()> m_stop;
    QTimer m_limit;
    bool m_armed = false;
};

}  // namespace ui
