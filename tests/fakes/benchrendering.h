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

constexpr float audibleLevel = 0.002f;

// Frames rendered so far, and where the first and last audible frame after a given one stand.
struct Rendered {
    std::size_t frames;
    std::ptrdiff_t firstAudible;
    std::ptrdiff_t lastAudible;
};

inline Rendered rendered(const WaveCapture& capture, std::size_t from) {
    const auto audio = capture.read();
    const std::size_t channels = std::max(1, audio.channels);
    Rendered result{audio.samples.size() / channels, -1, -1};
    for (std::size_t frame = from; frame < result.frames; ++frame) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            if (std::abs(audio.samples[frame * channels + channel]) > audibleLevel) {
                if (result.firstAudible < 0) {
                    result.firstAudible = std::ptrdiff_t(frame);
                }
                result.lastAudible = std::ptrdiff_t(frame);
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
    double wallSeconds;
    double processMs;  // every thread: synthesis and mixing included
    double threadMs;   // the calling thread, which waits
};

inline double clockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

template <typename Call>
ProcessorTime measureProcessorTime(Call call) {
    const double wall = clockSeconds(CLOCK_MONOTONIC);
    const double process = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double thread = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    call();
    return {clockSeconds(CLOCK_MONOTONIC) - wall,
            (clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - process) * 1000,
            (clockSeconds(CLOCK_THREAD_CPUTIME_ID) - thread) * 1000};
}

}  // namespace fakes
