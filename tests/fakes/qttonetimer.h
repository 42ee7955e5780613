#pragma once

#include "sound/sounds.h"
#include "sound/wavelist.h"

#include <QTimer>
#include <vector>

namespace fakes {

// The main window's tone timer, for tests and benchmarks without the window: a Qt timer
// that ends the tone wait and one that ends a cue tone. Records the intervals they were started
// with.
class QtToneTimer : public sound::ToneTimer {
public:
    explicit QtToneTimer(sound::Cues& cues) {
        QObject::connect(&m_timer, &QTimer::timeout, [&cues] { cues.onToneTimerTimeout(); });
        m_cueTimer.setSingleShot(true);
        QObject::connect(&m_cueTimer, &QTimer::timeout, [&cues] { cues.onCueToneTimeout(); });
    }
    void start(int milliseconds) override {
        starts.push_back(milliseconds);
        m_timer.start(milliseconds);
    }
    void stop() override { m_timer.stop(); }
    void endCueToneAfter(int milliseconds) override {
        cueTones.push_back(milliseconds);
        m_cueTimer.start(milliseconds);
    }

    std::vector<int> starts;
    std::vector<int> cueTones;

private:
    QTimer m_timer;
    QTimer m_cueTimer;
};

}  // namespace fakes
