#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_mainloop_api;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_operation;

namespace platform {

// Plays what a renderer mixes on a PulseAudio stream.
//
// A short queue makes a new sound heard soon but breaks up as soon as the processor is busy;
// a long one holds but makes every sound late. This output keeps a long queue and, when a sound
// starts or is cut, writes the part of the queue not yet heard over with a fresh mix: the sound
// server rewinds and plays the new data a few milliseconds later.
//
// When the server goes away the renderer is still called in real time, so that what plays
// takes its length (and waits on it stay honest), and the output connects again as soon as a
// server answers.
//
// Threads: the renderer and the return are called on the output's own thread holding its main
// loop's lock, and must not call back into the output. Every other member may be called from any
// thread.
class PulseOutput {
public:
    static constexpr int rate = 44100;
    static constexpr int channels = 2;

    // Fills count frames of interleaved stereo samples.
    using Renderer = std::function<void(float* frames, std::size_t count)>;

    // Throws std::runtime_error saying why when no sound server answers.
    PulseOutput(Renderer renderer, const std::string& name);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Called once the output plays again after the server went away.
    void setOnReturn(std::function<void()> returned);
    // Mixes the queue again from just ahead of what is heard now. With keepSounding, only the
    // silence queued after the last sound, so that a sound that plays on loses nothing.
    void remix(bool keepSounding);
    // A paused output asks for no mixing and costs no processor time.
    void setPaused(bool paused);
    // The server's name for the output it plays on.
    std::string sinkName();

private:
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void onDone(pa_stream* stream, int success, void* self);
    static void onClock(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                        void* self);

    void waitFor(pa_operation* operation);
    bool connect();
    void openStream();
    void drop();
    void loseServer();
    void keepTime();
    // Mixes and writes bytes at the stream's index from (its current write index when negative).
    void writeMix(std::int64_t from, std::size_t bytes);

    Renderer m_renderer;
    std::string m_name;
    std::function<void()> m_returned;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_mainloop_api* m_api = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_time_event* m_clock = nullptr;
    bool m_ready = false;
    bool m_failed = false;
    bool m_lost = false;
    bool m_paused = false;
    std::int64_t m_written = 0;       // the stream's write index, in bytes
    std::int64_t m_audibleUntil = 0;  // just after the last sounding frame written
    std::uint64_t m_keptUntil = 0;    // while lost: microseconds mixed into nowhere
    std::uint64_t m_nextAttempt = 0;  // while lost: when to look for a server again
    std::vector<float> m_scratch;
};

}  // namespace platform
