/*
 * Captures mono float audio from a PulseAudio source on a background thread and answers timing
 * questions about it. The constructor opens the stream and starts the thread, which appends each
 * piece to a growing buffer and refines the estimated time of frame 0. Queries turn
 * monotonic-clock moments into buffer indexes through that estimate, so both are shared under one
 * mutex.
 */
#include "fakes/monitorrecorder.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace fakes {
namespace {

constexpr std::size_t framesPerPiece = 44;  // 1 ms

}  // namespace

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

MonitorRecorder::MonitorRecorder(const std::string& monitorSource) {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, rate, 1};
    pa_buffer_attr attributes{};
    attributes.maxlength = UINT32_MAX;
    // 44 frames of 4 bytes ask for fragments of 176 bytes; larger ones would make the stamps
    // coarser.
    attributes.fragsize = framesPerPiece * sizeof(float);
    int error = 0;
    m_stream = pa_simple_new(nullptr, "latency bench", PA_STREAM_RECORD, monitorSource.c_str(),
                             "monitor", &spec, nullptr, &attributes, &error);
    if (m_stream == nullptr) {
        throw std::runtime_error(std::string("cannot record the monitor: ") + pa_strerror(error));
    }
    // The largest value lets the first piece's estimate win the minimum; it must be set before the
    // thread starts.
    m_firstFrameAt = LLONG_MAX;
    m_thread = std::thread([this] { record(); });
}

MonitorRecorder::~MonitorRecorder() {
    m_quit = true;
    // The thread still uses the stream until it has left its loop, so the join must come before
    // the free.
    m_thread.join();
    pa_simple_free(m_stream);
}

void MonitorRecorder::record() {
    std::vector<float> piece(framesPerPiece);
    while (!m_quit) {
        int error = 0;
        if (pa_simple_read(m_stream, piece.data(), piece.size() * sizeof(float), &error) < 0) {
            return;
        }
        // Stamped before locking, so that waiting for a query does not make the piece look late.
        const long long stamp = monotonicNanoseconds();
        std::lock_guard lock(m_mutex);
        m_frames.insert(m_frames.end(), piece.begin(), piece.end());
        const long long firstAt =
            stamp - static_cast<long long>(m_frames.size()) * 1000000000LL / rate;
        m_firstFrameAt = std::min(m_firstFrameAt, firstAt);
    }
}

// The caller holds the mutex. A moment 10 ms after frame 0 gives 441; moments outside the
// recording clamp to 0 or the frame count.
std::size_t MonitorRecorder::frameAt(long long nanoseconds) const {
    const long long frame = (nanoseconds - m_firstFrameAt) * rate / 1000000000LL;
    return static_cast<std::size_t>(std::clamp<long long>(frame, 0, (long long)m_frames.size()));
}

double MonitorRecorder::firstSound(long long from, long long until, float level) const {
    std::lock_guard lock(m_mutex);
    const std::size_t begin = frameAt(from);
    const std::size_t end = frameAt(until);
    for (std::size_t frame = begin; frame < end; ++frame) {
        if (std::abs(m_frames[frame]) > level) {
            return double(frame - begin) * 1000.0 / rate;
        }
    }
    return -1;
}

double MonitorRecorder::lastSound(long long from, long long until, float level) const {
    std::lock_guard lock(m_mutex);
    const std::size_t begin = frameAt(from);
    // The index stands one past the frame tested, so a last loud frame at begin + 440 gives 441
    // frames, or 10 ms.
    for (std::size_t frame = frameAt(until); frame > begin; --frame) {
        if (std::abs(m_frames[frame - 1]) > level) {
            return double(frame - begin) * 1000.0 / rate;
        }
    }
    return 0;
}

bool MonitorRecorder::covers(long long nanoseconds) const {
    std::lock_guard lock(m_mutex);
    return frameAt(nanoseconds) < m_frames.size();
}

std::vector<float> MonitorRecorder::frames(long long from, long long until) const {
    std::lock_guard lock(m_mutex);
    const auto begin = static_cast<std::ptrdiff_t>(frameAt(from));
    const auto end = static_cast<std::ptrdiff_t>(frameAt(until));
    return {m_frames.begin() + begin, m_frames.begin() + std::max(begin, end)};
}

}  // namespace fakes
