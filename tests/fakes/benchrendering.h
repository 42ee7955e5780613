#pragma once

#include "fakes/wavecapture.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// Helpers of the benchmarks that measure what OpenAL really rendered.
namespace fakes {

constexpr float audiblelevel = 0.002f;

// Frames rendered so far, and where the first and last audible frame after a given one stand.
struct Rendered {
    std::size_t frames;
    std::ptrdiff_t firstaudible;
    std::ptrdiff_t lastaudible;
};

inline Rendered rendered(const WaveCapture& capture, std::size_t from) {
    const auto audio = capture.read();
    const std::size_t channels = std::max(1, audio.channels);
    Rendered result{audio.samples.size() / channels, -1, -1};
    for (std::size_t frame = from; frame < result.frames; ++frame) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            if (std::abs(audio.samples[frame * channels + channel]) > audiblelevel) {
                if (result.firstaudible < 0) {
                    result.firstaudible = std::ptrdiff_t(frame);
                }
                result.lastaudible = std::ptrdiff_t(frame);
            }
        }
    }
    return result;
}

// Lets the program's events run for a while, as its idle time would.
inline void idle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

inline std::string summary(std::vector<double> milliseconds) {
    std::sort(milliseconds.begin(), milliseconds.end());
    char text[160];
    std::snprintf(text, sizeof text, "median %.1f ms, min %.1f ms, max %.1f ms (%zu runs)",
                  milliseconds[milliseconds.size() / 2], milliseconds.front(), milliseconds.back(),
                  milliseconds.size());
    return text;
}

struct ProcessorTime {
    double wallseconds;
    double processms;  // every thread: synthesis and mixing included
    double threadms;   // the calling thread, which waits
};

inline double clockseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

template <typename Call>
ProcessorTime measureprocessortime(Call call) {
    const double wall = clockseconds(CLOCK_MONOTONIC);
    const double process = clockseconds(CLOCK_PROCESS_CPUTIME_ID);
    const double thread = clockseconds(CLOCK_THREAD_CPUTIME_ID);
    call();
    return {clockseconds(CLOCK_MONOTONIC) - wall,
            (clockseconds(CLOCK_PROCESS_CPUTIME_ID) - process) * 1000,
            (clockseconds(CLOCK_THREAD_CPUTIME_ID) - thread) * 1000};
}

}  // namespace fakes
