#include "platform/openal/openalstream.h"

#include <AL/al.h>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

constexpr int audibleSample = 64;

}  // namespace

OpenalStream::OpenalStream(OpenalDevice& device, int sampleRate)
    : m_device(device), m_sampleRate(sampleRate) {
    alGenSources(1, &m_source);
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    m_probe.emplace(device, [this] { return !drained(); });
}

OpenalStream::~OpenalStream() {
    m_probe.reset();
    stop();
    alDeleteSources(1, &m_source);
    if (!m_free.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(m_free.size()), m_free.data());
    }
}

void OpenalStream::reclaimPlayed() {
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_free.push_back(buffer);
    }
}

void OpenalStream::write(const std::int16_t* samples, std::size_t count) {
    // Queueing and restarting an underrun source must not interleave with a stop.
    std::lock_guard lock(m_mutex);
    if (m_stopped || count == 0) {
        return;
    }
    m_device.wake();
    reclaimPlayed();
    ALuint buffer = 0;
    if (m_free.empty()) {
        alGenBuffers(1, &buffer);
    } else {
        buffer = m_free.back();
        m_free.pop_back();
    }
    alBufferData(buffer, AL_FORMAT_MONO16, samples, static_cast<ALsizei>(count * sizeof *samples),
                 m_sampleRate);
    alSourceQueueBuffers(m_source, 1, &buffer);
    m_written += count;
    // An utterance begins with silence: the device is told again when the voice sets in, so
    // that it is heard at once rather than after what the device mixed of the silence.
    const bool voiceSetsIn =
        !m_audible && std::any_of(samples, samples + count, [](std::int16_t sample) {
            return std::abs(sample) > audibleSample;
        });
    m_audible = m_audible || voiceSetsIn;
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        alSourcePlay(m_source);
        m_device.soundStarted();
    } else if (voiceSetsIn) {
        m_device.soundStarted();
    }
}

bool OpenalStream::drained() {
    std::lock_guard lock(m_mutex);
    if (m_stopped) {
        return true;
    }
    ALint state = 0;
    ALint queued = 0;
    ALint processed = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    return state != AL_PLAYING && processed == queued;
}

void OpenalStream::stop() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    alSourceStop(m_source);
    reclaimPlayed();
    // What was mixed last may still be queued for the output: a stop silences it too.
    if (m_written > 0) {
        m_device.soundCut();
    }
}

void OpenalStream::restart() {
    std::lock_guard lock(m_mutex);
    alSourceStop(m_source);
    reclaimPlayed();
    m_stopped = false;
    m_written = 0;
    m_audible = false;
}

}  // namespace platform
