#pragma once

#include <AL/alc.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class PulseOutput;

// The program's one sound device, shared by speech and the sound cues. Its context is made
// current for the whole process, so any thread may use sources.
//
// Where a PulseAudio server answers, OpenAL mixes into our own output (PulseOutput), which keeps
// a long queue that holds on a busy machine and mixes it again when a sound starts or is cut,
// so that the sound is heard within milliseconds all the same; it also outlives a restart of
// the server. Otherwise (no server, or OpenAL's outputs named in ALSOFT_DRIVERS, as tests do for
// its wave-file writer) OpenAL opens its own output with the periods of its configuration.
//
// An open device mixes silence for ever, which costs processor time while nothing sounds: the
// device sleeps once nothing has sounded for a while. Contract, from any thread: every player
// calls wake() before it starts or feeds a source, soundStarted() after it started one and
// soundCut() after it stopped one that sounded; and registers a probe that tells, from the
// device's own thread, whether it still sounds.
//
// Locks, in the order they are taken: a player's own lock, the device's (waking and sleeping),
// the output's main loop (a remix, a pause), OpenAL's own. The output's thread mixes holding its
// main loop's lock and takes no other; the device's thread asks the probes holding none.
class OpenalDevice {
public:
    static constexpr std::chrono::milliseconds idleBeforeSleep{1500};

    // Says whether a player still sounds. Called on the device's thread.
    class Probe {
    public:
        Probe(OpenalDevice& device, std::function<bool()> sounding);
        ~Probe();
        Probe(const Probe&) = delete;
        Probe& operator=(const Probe&) = delete;

    private:
        OpenalDevice& m_device;
        std::list<std::function<bool()>>::iterator m_entry;
    };

    // Throws std::runtime_error saying why when no device can be opened.
    OpenalDevice();
    ~OpenalDevice();
    OpenalDevice(const OpenalDevice&) = delete;
    OpenalDevice& operator=(const OpenalDevice&) = delete;

    // Resumes mixing if the device sleeps; marks the device busy.
    void wake();
    bool sleeping();
    void soundStarted();
    void soundCut();
    // Called on the output's own thread when it plays again after the sound server went away.
    // Never for OpenAL's own outputs, which cannot come back.
    void setOnOutputReturn(std::function<void()> returned);
    // What the sound goes to and how, for the trace and the benchmarks.
    const std::string& description() const { return m_description; }

private:
    bool openOnPulseAudio();
    void openOwnOutput();
    void describeOwnOutput();
    void setPaused(bool paused);
    void watchIdle();
    bool anythingSounds();

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    std::unique_ptr<PulseOutput> m_output;
    std::string m_description;
    void (*m_pause)(ALCdevice*) = nullptr;
    void (*m_resume)(ALCdevice*) = nullptr;

    std::mutex m_probesMutex;
    std::list<std::function<bool()>> m_probes;

    std::mutex m_mutex;  // guards what follows, and pausing and resuming
    std::condition_variable m_changed;
    bool m_sleeping = false;
    bool m_quit = false;
    std::chrono::steady_clock::time_point m_lastBusy;
    std::thread m_watcher;
};

}  // namespace platform
