/*
 * Puts a sine of the given pitch and length into one buffer on one source of the default device.
 * The constructor does all the setup, so play() only starts the source; opened() tells whether the
 * setup succeeded and is to be checked before play().
 */
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

// A bare OpenAL client: OpenAL's own output, opened as its configuration says, with one source
// that plays a sine. The peer the program's sound path is measured beside.
class BareOpenalClient {
public:
    BareOpenalClient(double pitch, double seconds, bool looping) {
        m_device = alcOpenDevice(nullptr);
        m_context = m_device ? alcCreateContext(m_device, nullptr) : nullptr;
        if (m_context == nullptr || alcMakeContextCurrent(m_context) == ALC_FALSE) {
            return;
        }
        constexpr int rate = 44100;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = std::int16_t(12000 * std::sin(2 * M_PI * pitch * double(i) / rate));
        }
        alGenBuffers(1, &m_buffer);
        // The size is in bytes, two a sample. OpenAL copies the data, so the vector may go
        // afterwards.
        alBufferData(m_buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * 2), rate);
        alGenSources(1, &m_source);
        alSourcei(m_source, AL_BUFFER, ALint(m_buffer));
        // A loop joins smoothly only when the length holds whole periods: 440 Hz over 1 s is 440
        // of them.
        alSourcei(m_source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        m_opened = true;
    }
    ~BareOpenalClient() {
        // The source goes before its buffer, since OpenAL refuses to delete a buffer still
        // attached to a source.
        if (m_opened) {
            alSourceStop(m_source);
            alDeleteSources(1, &m_source);
            alDeleteBuffers(1, &m_buffer);
            alcMakeContextCurrent(nullptr);
        }
        if (m_context != nullptr) {
            alcDestroyContext(m_context);
        }
        if (m_device != nullptr) {
            alcCloseDevice(m_device);
        }
    }
    BareOpenalClient(const BareOpenalClient&) = delete;
    BareOpenalClient& operator=(const BareOpenalClient&) = delete;

    bool opened() const { return m_opened; }
    void play() { alSourcePlay(m_source); }

private:
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    ALuint m_buffer = 0;
    ALuint m_source = 0;
    bool m_opened = false;
};

}  // namespace bench
