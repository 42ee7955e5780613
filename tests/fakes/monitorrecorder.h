#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pa_simple;

namespace fakes {

long long monotonicNanoseconds();

// Records what a PulseAudio sink plays, from its monitor, in pieces of about a millisecond,
// each stamped with the monotonic clock. The sink's sample count is the time line: a frame's
// moment is the stamp of the piece that brought it least late, moved back by the frames since.
class MonitorRecorder {
public:
    static constexpr int rate = 44100;

    // Throws std::runtime_error when the sound server cannot be reached.
    explicit MonitorRecorder(const std::string& monitorSource);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Milliseconds from `from` to the first frame louder than level, before `until`; -1 if none.
    double firstSound(long long from, long long until, float level) const;
    // Milliseconds from `from` to the end of the last frame louder than level before `until`;
    // 0 when nothing sounded after from.
    double lastSound(long long from, long long until, float level) const;
    // Whether the frames of that moment have come: a monitor may deliver them late.
    bool covers(long long nanoseconds) const;
    // The frames recorded between the two moments.
    std::vector<float> frames(long long from, long long until) const;

private:
    void record();
    std::size_t frameAt(long long nanoseconds) const;

    pa_simple* m_stream = nullptr;
    mutable std::mutex m_mutex;
    std::vector<float> m_frames;
    long long m_firstFrameAt = 0;  // when frame 0 sounded
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

}  // namespace fakes
