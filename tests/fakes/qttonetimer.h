#pragma once

#include "sound/sounds.h"
#include "sound/wavelist.h"

#include <QTimer>
#include <vector>

namespace fakes {

// The main window's tone timer, for tests and benchmarks without the window: a Qt timer
// that ends the tone wait. Records the intervals it was started with.
class QtToneTimer : public sound::ToneTimer {
public:
    QtToneTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, [] { sound::onToneTimerTimeout(); });
    }
    void start(int milliseconds) override {
        starts.push_back(milliseconds);
        m_timer.start(milliseconds);
    }
    void stop() override { m_timer.stop(); }

    std::vector<int> starts;

private:
    QTimer m_timer;
};

}  // namespace fakes
