#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

// The program's one sound device, shared by speech and the sound cues. Its context is made
// current for the whole process, so any thread may use sources.
//
// How late a sound is heard depends on the mixing periods, which OpenAL Soft takes from its
// configuration only (the alsoft.conf beside the executable), never from the context's
// attributes; the device reads back what it got and traces it.
//
// An open device mixes silence for ever, which costs processor time while nothing sounds: the
// device sleeps once nothing has sounded for a while. Contract: every player calls wake()
// before it starts or feeds a source, from any thread; and registers a probe that tells, from
// the device's own thread, whether it still sounds.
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
    // Milliseconds of audio in one mixing period, as the device really runs.
    double periodMilliseconds() const { return m_periodMilliseconds; }

private:
    void traceMixing();
    void watchIdle();
    bool anythingSounds();

    ALCdevice_struct* m_device = nullptr;
    ALCcontext_struct* m_context = nullptr;
    double m_periodMilliseconds = 0;
    void (*m_pause)(ALCdevice_struct*) = nullptr;
    void (*m_resume)(ALCdevice_struct*) = nullptr;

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
