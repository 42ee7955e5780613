#include "platform/pulse/pulseoutput.h"

#include "core/trace.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop-api.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

constexpr std::size_t frameBytes = sizeof(float) * PulseOutput::channels;
constexpr pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32NE, PulseOutput::rate, PulseOutput::channels};
// Measured on a machine with every core busy: 23 ms of queue held without a break, 12 ms did
// not. Twice that leaves room for a slower machine; the queue costs no latency (see remix).
constexpr pa_usec_t queueMicroseconds = 50'000;
constexpr pa_usec_t requestMicroseconds = 10'000;
// How far ahead of what is heard a remix starts: the time the new data takes to reach the
// server and the server's rewind.
constexpr pa_usec_t remixAheadMicroseconds = 2'000;
// While the server is gone: how often time is kept and a server looked for.
constexpr pa_usec_t clockMicroseconds = 10'000;
constexpr pa_usec_t retryMicroseconds = 250'000;
constexpr float audible = 1e-4f;

std::size_t bytesOf(pa_usec_t microseconds) {
    return pa_usec_to_bytes(microseconds, &sampleSpec);
}

std::uint64_t nowMicroseconds() {
    return pa_rtclock_now();
}

class Locked {
public:
    explicit Locked(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(loop); }
    ~Locked() { pa_threaded_mainloop_unlock(m_loop); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

}  // namespace

PulseOutput::PulseOutput(Renderer renderer, const std::string& name)
    : m_renderer(std::move(renderer)), m_name(name) {
    m_loop = pa_threaded_mainloop_new();
    if (m_loop == nullptr) {
        throw std::runtime_error("PulseAudio: no main loop");
    }
    m_api = pa_threaded_mainloop_get_api(m_loop);
    pa_threaded_mainloop_start(m_loop);
    std::string why;
    {
        Locked lock(m_loop);
        if (connect()) {
            while (!m_ready && !m_failed) {
                pa_threaded_mainloop_wait(m_loop);
            }
        }
        if (!m_ready) {
            why = m_context != nullptr ? pa_strerror(pa_context_errno(m_context)) : "no context";
            drop();
        }
    }
    if (!m_ready) {
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
        throw std::runtime_error("PulseAudio: " + why);
    }
}

PulseOutput::~PulseOutput() {
    {
        Locked lock(m_loop);
        if (m_clock != nullptr) {
            m_api->time_free(m_clock);
            m_clock = nullptr;
        }
        drop();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void PulseOutput::setOnReturn(std::function<void()> returned) {
    Locked lock(m_loop);
    m_returned = std::move(returned);
}

bool PulseOutput::connect() {
    m_context = pa_context_new(m_api, m_name.c_str());
    if (m_context == nullptr) {
        return false;
    }
    pa_context_set_state_callback(m_context, &PulseOutput::onContextState, this);
    // A server that is not there is not started for us: the desktop's own server is the one
    // the user hears.
    return pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

void PulseOutput::openStream() {
    m_stream = pa_stream_new(m_context, m_name.c_str(), &sampleSpec, nullptr);
    if (m_stream == nullptr) {
        loseServer();
        return;
    }
    pa_stream_set_state_callback(m_stream, &PulseOutput::onStreamState, this);
    pa_stream_set_write_callback(m_stream, &PulseOutput::onWritable, this);
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = static_cast<std::uint32_t>(bytesOf(queueMicroseconds));
    attributes.prebuf = 0;  // never wait for a full queue: a new sound goes straight out
    attributes.minreq = static_cast<std::uint32_t>(bytesOf(requestMicroseconds));
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                      (m_paused ? PA_STREAM_START_CORKED : 0));
    m_written = 0;
    m_audibleUntil = 0;
    if (pa_stream_connect_playback(m_stream, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
        loseServer();
    }
}

void PulseOutput::drop() {
    if (m_stream != nullptr) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context != nullptr) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    m_ready = false;
}

void PulseOutput::onContextState(pa_context* context, void* self) {
    auto* output = static_cast<PulseOutput*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            output->openStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            output->loseServer();
            break;
        default:
            break;
    }
}

void PulseOutput::onStreamState(pa_stream* stream, void* self) {
    auto* output = static_cast<PulseOutput*>(self);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            output->m_ready = true;
            if (output->m_lost) {
                output->m_lost = false;
                core::trace("sound:output", "back");
                if (output->m_returned) {
                    output->m_returned();
                }
            }
            pa_threaded_mainloop_signal(output->m_loop, 0);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            output->loseServer();
            break;
        default:
            break;
    }
}

// Called from the server's callbacks: the context and stream are dropped on the clock's next
// tick, not inside their own callback.
void PulseOutput::loseServer() {
    const bool wasPlaying = m_ready || m_lost;
    m_ready = false;
    m_failed = true;
    pa_threaded_mainloop_signal(m_loop, 0);
    if (!wasPlaying) {
        return;  // never connected: the constructor tells why
    }
    if (!m_lost) {
        m_lost = true;
        core::trace("sound:output", "lost");
        m_keptUntil = nowMicroseconds();
        m_nextAttempt = m_keptUntil + retryMicroseconds;
    }
    if (m_clock == nullptr) {
        timeval when{};
        m_clock = m_api->time_new(m_api, pa_gettimeofday(&when), &PulseOutput::onClock, this);
    }
}

void PulseOutput::onClock(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    static_cast<PulseOutput*>(self)->keepTime();
}

void PulseOutput::keepTime() {
    const std::uint64_t now = nowMicroseconds();
    if (!m_lost) {
        m_api->time_free(m_clock);
        m_clock = nullptr;
        return;
    }
    const bool streamBroken =
        m_stream != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream));
    if (m_context != nullptr &&
        (streamBroken || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))) {
        drop();
    }
    // What plays goes on in real time into nowhere, so that it ends when it would have.
    if (!m_paused && now > m_keptUntil) {
        std::size_t frames = static_cast<std::size_t>((now - m_keptUntil) * rate / 1'000'000);
        m_keptUntil += frames * 1'000'000 / rate;
        while (frames > 0) {
            const std::size_t piece = std::min<std::size_t>(frames, 4096);
            m_scratch.resize(piece * channels);
            m_renderer(m_scratch.data(), piece);
            frames -= piece;
        }
    } else {
        m_keptUntil = now;
    }
    if (m_context == nullptr && now >= m_nextAttempt) {
        m_nextAttempt = now + retryMicroseconds;
        m_failed = false;
        if (!connect()) {
            drop();
        }
    }
    timeval when{};
    m_api->time_restart(m_clock, pa_timeval_add(pa_gettimeofday(&when), clockMicroseconds));
}

void PulseOutput::onWritable(pa_stream*, std::size_t bytes, void* self) {
    auto* output = static_cast<PulseOutput*>(self);
    output->writeMix(-1, bytes);
}

void PulseOutput::writeMix(std::int64_t from, std::size_t bytes) {
    bool first = true;
    std::int64_t at = from < 0 ? m_written : from;
    while (bytes >= frameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(m_stream, &data, &size) < 0 || data == nullptr) {
            return;
        }
        size -= size % frameBytes;
        if (size == 0) {
            pa_stream_cancel_write(m_stream);
            return;
        }
        auto* frames = static_cast<float*>(data);
        const std::size_t count = size / frameBytes;
        m_renderer(frames, count);
        for (std::size_t i = count * channels; i > 0; --i) {
            if (std::abs(frames[i - 1]) > audible) {
                m_audibleUntil =
                    at + static_cast<std::int64_t>(((i - 1) / channels + 1) * frameBytes);
                break;
            }
        }
        const bool seek = first && from >= 0;
        if (pa_stream_write(m_stream, data, size, nullptr, seek ? from : 0,
                            seek ? PA_SEEK_ABSOLUTE : PA_SEEK_RELATIVE) < 0) {
            return;
        }
        first = false;
        at += static_cast<std::int64_t>(size);
        m_written = at;
        bytes -= size;
    }
}

void PulseOutput::remix(bool keepSounding) {
    Locked lock(m_loop);
    if (!m_ready || m_paused) {
        return;
    }
    // What is heard now, asked of the server; not the library's interpolated time, which may
    // run ahead of a stream that has not started and never goes back. A remix placed in the
    // past would lose the start of the new sound.
    waitFor(pa_stream_update_timing_info(m_stream, &PulseOutput::onDone, this));
    const pa_timing_info* timing = m_ready ? pa_stream_get_timing_info(m_stream) : nullptr;
    if (timing == nullptr || timing->read_index_corrupt) {
        return;
    }
    const std::int64_t unheard =
        timing->playing ? static_cast<std::int64_t>(bytesOf(timing->sink_usec)) : 0;
    std::int64_t ahead = std::max<std::int64_t>(timing->read_index - unheard, 0) +
                         static_cast<std::int64_t>(bytesOf(remixAheadMicroseconds));
    ahead -= ahead % static_cast<std::int64_t>(frameBytes);
    // Only silence is mixed again when sounds play on, so that they skip no sound of theirs.
    const std::int64_t from = keepSounding ? std::max(ahead, m_audibleUntil) : ahead;
    // Whatever was queued is replaced, and the queue is full again after it.
    const std::int64_t end =
        std::max(m_written, ahead + static_cast<std::int64_t>(bytesOf(queueMicroseconds)));
    if (from >= end) {
        return;
    }
    m_audibleUntil = std::min(m_audibleUntil, from);
    writeMix(from, static_cast<std::size_t>(end - from));
}

void PulseOutput::setPaused(bool paused) {
    Locked lock(m_loop);
    if (m_paused == paused) {
        return;
    }
    m_paused = paused;
    if (m_ready) {
        // Until the server has resumed the stream, no remix can tell where playing goes on.
        waitFor(pa_stream_cork(m_stream, paused ? 1 : 0, &PulseOutput::onDone, this));
    }
}

void PulseOutput::onDone(pa_stream*, int, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->m_loop, 0);
}

// A lost server cancels the operation and signals too.
void PulseOutput::waitFor(pa_operation* operation) {
    if (operation == nullptr) {
        return;
    }
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        pa_threaded_mainloop_wait(m_loop);
    }
    pa_operation_unref(operation);
}

std::string PulseOutput::sinkName() {
    Locked lock(m_loop);
    const char* name = m_ready ? pa_stream_get_device_name(m_stream) : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace platform
