#include "platform/openal/openalwavelist.h"

#include <AL/al.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform {
namespace {

std::string lowercase(const std::string& name) {
    return QString::fromStdString(name).toLower().toStdString();
}

bool playing(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

class OpenalSoundItem : public sound::SoundItem {
public:
    OpenalSoundItem(OpenalSourcePool& pool, const sound::WaveItem& item)
        : m_pool(pool), m_maxPlaying(item.maxPlayingCount) {
        const sound::PcmWave wave = sound::readWave(item.wave);
        const bool mono = wave.channels == 1;
        const ALenum format = wave.bitsPerSample == 8
                                  ? (mono ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8)
                                  : (mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
        m_sampleRate = wave.sampleRate;
        alGenBuffers(1, &m_buffer);
        alBufferData(m_buffer, format, wave.samples.data(),
                     static_cast<ALsizei>(wave.samples.size()), wave.sampleRate);
    }

    ~OpenalSoundItem() override {
        stop();
        alDeleteBuffers(1, &m_buffer);
    }

    void setLooped(bool looped) override {
        if (looped != m_looped) {
            stop();
            m_looped = looped;
        }
    }

    void setRate(int samplesPerSecond) override {
        m_pitch = samplesPerSecond <= 0
                      ? 1.0f
                      : static_cast<float>(samplesPerSecond) / static_cast<float>(m_sampleRate);
        applyToAll();
    }

    void setVolume(std::int32_t hundredths) override {
        m_gain = static_cast<float>(std::pow(10.0, std::min(hundredths, 0) / 2000.0));
        applyToAll();
    }

    void play(bool wait) override {
        if (m_looped) {
            stop();
            const ALuint source = start(m_pool.acquire(), true);
            m_pool.hold(source);
            m_sounding.push_back(source);
            return;
        }
        forgetFinished();
        ALuint source = 0;
        if (m_maxPlaying > 0 && static_cast<int>(m_sounding.size()) >= m_maxPlaying) {
            // As many copies sound as may: the oldest starts over.
            source = m_sounding.front();
            m_sounding.erase(m_sounding.begin());
        } else {
            source = m_pool.acquire();
        }
        start(source, false);
        m_sounding.push_back(source);
        while (wait && playing(source)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void stop() override {
        for (ALuint source : m_sounding) {
            alSourceStop(source);
            m_pool.release(source);
        }
        m_sounding.clear();
    }

private:
    ALuint start(ALuint source, bool looping) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(m_buffer));
        alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        apply(source);
        alSourcePlay(source);
        return source;
    }

    // Sources whose sound ended may serve other items now.
    void forgetFinished() {
        std::erase_if(m_sounding, [](ALuint source) { return !playing(source); });
    }

    void apply(ALuint source) const {
        alSourcef(source, AL_PITCH, m_pitch);
        alSourcef(source, AL_GAIN, m_gain);
    }

    void applyToAll() const {
        for (ALuint source : m_sounding) {
            apply(source);
        }
    }

    OpenalSourcePool& m_pool;
    ALuint m_buffer = 0;
    std::vector<ALuint> m_sounding;
    int m_sampleRate = 1;
    int m_maxPlaying;
    bool m_looped = false;
    float m_pitch = 1.0f;
    float m_gain = 1.0f;
};

}  // namespace

OpenalSourcePool::~OpenalSourcePool() {
    for (ALuint source : m_sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!m_sources.empty()) {
        alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
    }
}

unsigned int OpenalSourcePool::acquire() {
    const auto isHeld = [this](ALuint source) {
        return std::find(m_held.begin(), m_held.end(), source) != m_held.end();
    };
    auto chosen = std::find_if(m_sources.begin(), m_sources.end(),
                               [&](ALuint source) { return !isHeld(source) && !playing(source); });
    ALuint source = 0;
    if (chosen != m_sources.end()) {
        source = *chosen;
        m_sources.erase(chosen);
    } else if (m_sources.size() < maxSources) {
        alGenSources(1, &source);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    } else {
        chosen = std::find_if(m_sources.begin(), m_sources.end(),
                              [&](ALuint candidate) { return !isHeld(candidate); });
        // Every source loops for an item: the one started longest ago gives way.
        if (chosen == m_sources.end()) {
            chosen = m_sources.begin();
        }
        source = *chosen;
        m_sources.erase(chosen);
    }
    m_sources.push_back(source);
    return source;
}

void OpenalSourcePool::hold(unsigned int source) {
    m_held.push_back(source);
}

void OpenalSourcePool::release(unsigned int source) {
    std::erase(m_held, source);
}

OpenalWaveList::OpenalWaveList() = default;

OpenalWaveList::~OpenalWaveList() {
    m_items.clear();
}

void OpenalWaveList::setItems(const std::vector<sound::WaveItem>& items) {
    m_items.clear();
    for (const sound::WaveItem& item : items) {
        m_items.emplace(lowercase(item.name), std::make_unique<OpenalSoundItem>(m_pool, item));
    }
}

sound::SoundItem* OpenalWaveList::find(const std::string& name) {
    const auto found = m_items.find(lowercase(name));
    return found == m_items.end() ? nullptr : found->second.get();
}

}  // namespace platform
