/*
 * Opens the sound output and puts it to sleep while nothing plays. The constructor first tries an
 * OpenAL loopback device whose mix a PulseOutput fetches, then falls back to OpenAL's own output;
 * afterwards m_output tells the two apart. A watcher thread asks the registered probes whether
 * anything sounds and pauses the output after idleBeforeSleep, and wake resumes it. m_mutex guards
 * the sleep state and m_probesMutex the probes; the watcher lets go of the first before it takes
 * the second.
 */
#include "platform/openal/openaldevice.h"

#include "core/environment.h"
#include "core/trace.h"
#include "platform/pulse/pulseoutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// The watcher looks this often, so sleep may come up to about a quarter of a second after the idle
// time has passed.
constexpr std::chrono::milliseconds idleCheckInterval{250};

}  // namespace

OpenalDevice::Probe::Probe(OpenalDevice& device, std::function<bool()> sounding)
    : m_device(device) {
    std::lock_guard lock(m_device.m_probesMutex);
    // The place returned by insert is what the destructor erases, so it must stay valid while
    // other probes come and go.
    m_entry = m_device.m_probes.insert(m_device.m_probes.end(), std::move(sounding));
}

OpenalDevice::Probe::~Probe() {
    // anythingSounds holds this mutex while it calls the probes, so the erase waits for such a
    // call, and none follows it. Whatever the probe refers to must live as long as this object.
    std::lock_guard lock(m_device.m_probesMutex);
    m_device.m_probes.erase(m_entry);
}

OpenalDevice::OpenalDevice() {
    if (!openOnPulseAudio()) {
        openOwnOutput();
    }
    core::trace("sound:device", m_description);
    m_lastBusy = std::chrono::steady_clock::now();
    // Without a way to pause there is no watcher, and m_sleeping is never set.
    if (m_output != nullptr || (m_pause != nullptr && m_resume != nullptr)) {
        m_watcher = std::thread([this] { watchIdle(); });
    }
}

OpenalDevice::~OpenalDevice() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    // The watcher uses the output and the device, so it ends first. The output goes next, because
    // its callback renders from the device; the context is released before it is destroyed, and
    // the device closes last.
    if (m_watcher.joinable()) {
        m_watcher.join();
    }
    m_output.reset();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

bool OpenalDevice::openOnPulseAudio() {
    const std::string drivers = core::processEnvironment("ALSOFT_DRIVERS");
    // A driver list chosen by the user is respected: "alsa" leads to OpenAL's own output, while
    // "pulse,alsa" or an unset variable goes on here.
    if (!drivers.empty() && drivers.find("pulse") == std::string::npos) {
        return false;
    }
    // A loopback device plays nothing itself; it mixes only when asked for samples, which lets
    // PulseOutput decide when.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        return false;
    }
    const auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device =
        openLoopback != nullptr && render != nullptr ? openLoopback(nullptr) : nullptr;
    if (device == nullptr) {
        return false;
    }
    // Stereo floats at PulseOutput::rate, since the callback below renders straight into the
    // output's float buffer. The zero ends the list.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 PulseOutput::rate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return false;
    }
    try {
        m_output = std::make_unique<PulseOutput>(
            [device, render](float* frames, std::size_t count) {
                render(device, frames, static_cast<ALCsizei>(count));
            },
            "Pavena");
    } catch (const std::runtime_error& error) {
        core::trace("sound:output", error.what());
        // Everything is undone in reverse order, so that openOwnOutput starts afresh.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    m_device = device;
    m_context = context;
    m_description = "PulseAudio " + m_output->sinkName() + ", " +
                    std::to_string(PulseOutput::rate) + " Hz, mixed again at each start and cut";
    return true;
}

void OpenalDevice::openOwnOutput() {
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr) {
        throw std::runtime_error("No sound device can be opened (OpenAL)");
    }
    m_context = alcCreateContext(m_device, nullptr);
    if (m_context == nullptr || alcMakeContextCurrent(m_context) == ALC_FALSE) {
        if (m_context != nullptr) {
            alcDestroyContext(m_context);
        }
        // The constructor passes the exception on and the destructor will not run, so the device
        // is closed here.
        alcCloseDevice(m_device);
        throw std::runtime_error("The sound device cannot be set up (OpenAL)");
    }
    describeOwnOutput();
    // The wave-file writer, which tests record with, rewrites its file's header when paused and
    // goes on writing over it when resumed: it never sleeps.
    const ALCchar* name = alcGetString(m_device, ALC_ALL_DEVICES_SPECIFIER);
    const bool writesFile = name != nullptr && std::string(name) == "Wave File Writer";
    if (!writesFile && alcIsExtensionPresent(m_device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        // The pause functions belong to an extension and are looked up at run time; the
        // constructor starts the watcher for this output only if both were found.
        m_pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
            alcGetProcAddress(m_device, "alcDevicePauseSOFT"));
        m_resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
            alcGetProcAddress(m_device, "alcDeviceResumeSOFT"));
    }
}

void OpenalDevice::describeOwnOutput() {
    ALCint frequency = 0;
    ALCint refresh = 0;
    alcGetIntegerv(m_device, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(m_device, ALC_REFRESH, 1, &refresh);
    // Asked of the device itself, this names the output it opened; the plain device name is
    // the library's for every output.
    const ALCchar* name = alcGetString(m_device, ALC_ALL_DEVICES_SPECIFIER);
    m_description = std::string(name != nullptr ? name : "") + ", " + std::to_string(frequency) +
                    " Hz, " + std::to_string(refresh) + " periods a second";
}

void OpenalDevice::setOnOutputReturn(std::function<void()> returned) {
    // With OpenAL's own output the handler is dropped and never called.
    if (m_output != nullptr) {
        m_output->setOnReturn(std::move(returned));
    }
}

void OpenalDevice::soundStarted() {
    if (m_output != nullptr) {
        m_output->remix(true);
    }
}

void OpenalDevice::soundCut() {
    if (m_output != nullptr) {
        m_output->remix(false);
    }
}

void OpenalDevice::setPaused(bool paused) {
    // Both callers hold m_mutex, so pausing and m_sleeping change together. The function pointers
    // need no check: only the watcher sets m_sleeping, and without a PulseOutput it runs only when
    // both exist.
    if (m_output != nullptr) {
        m_output->setPaused(paused);
    } else {
        (paused ? m_pause : m_resume)(m_device);
    }
}

void OpenalDevice::wake() {
    std::lock_guard lock(m_mutex);
    // Renewed even when the output is awake, so that a watcher in the middle of its check sees
    // that something has happened.
    m_lastBusy = std::chrono::steady_clock::now();
    if (m_sleeping) {
        setPaused(false);
        m_sleeping = false;
        m_changed.notify_all();
    }
}

bool OpenalDevice::sleeping() {
    std::lock_guard lock(m_mutex);
    return m_sleeping;
}

bool OpenalDevice::anythingSounds() {
    std::lock_guard lock(m_probesMutex);
    for (const auto& sounding : m_probes) {
        if (sounding()) {
            return true;
        }
    }
    return false;
}

void OpenalDevice::watchIdle() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Asleep, the watcher waits here without a time limit until wake or the destructor
        // signals; awake, it passes straight on to the timed wait.
        m_changed.wait(lock, [this] { return m_quit || !m_sleeping; });
        m_changed.wait_for(lock, idleCheckInterval, [this] { return m_quit; });
        if (m_quit) {
            return;
        }
        // Remembered to detect a wake while the lock is released: m_lastBusy then differs, and the
        // output stays awake even if the probes heard nothing.
        const auto busySince = m_lastBusy;
        // The players' probes take their own locks, which they may hold while waking us.
        lock.unlock();
        const bool sounds = anythingSounds();
        lock.lock();
        const auto now = std::chrono::steady_clock::now();
        if (sounds) {
            m_lastBusy = now;
        } else if (m_lastBusy == busySince && now - m_lastBusy >= idleBeforeSleep) {
            // Done under the lock, so a wake at this moment waits, then finds m_sleeping set and
            // resumes the output.
            setPaused(true);
            m_sleeping = true;
        }
    }
}

}  // namespace platform
