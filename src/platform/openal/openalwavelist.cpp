/*
 * Plays named sound cues on a limited set of OpenAL sources shared by all items. An item asked to
 * play takes a source from the pool, attaches its buffer and starts it; a looping item also holds
 * its source so that others are not given it. Cues played with wait go through a sequence that
 * works out from each cue's length when the next is due. The sequence keeps plain pointers to
 * items and the sources keep their buffers attached, so the list clears the sequence and detaches
 * the buffers before it destroys items.
 */
#include "platform/openal/openalwavelist.h"

#include <AL/al.h>

#include <QString>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Used both for storing and for finding, so the keys match. QString also lowers letters outside
// ASCII.
std::string lowercase(const std::string& name) {
    return QString::fromStdString(name).toLower().toStdString();
}

bool playing(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

// One cue and the sources it was last started on. m_sounding is in order of start and may still
// list sources that have finished, until playOnce or stop clears them out.
class OpenalSoundItem : public sound::SoundItem {
public:
    OpenalSoundItem(OpenalDevice& device, OpenalSourcePool& pool, OpenalCueSequence& cues,
                    const sound::WaveItem& item)
        : m_device(device), m_pool(pool), m_cues(cues), m_maxPlaying(item.maxPlayingCount) {
        const sound::PcmWave wave = sound::readWave(item.wave);
        m_samples.assign(wave.samples.begin(), wave.samples.end());
        // Any sample size other than 8 bits is taken as 16, and any channel count other than one
        // as stereo.
        m_format = wave.bitsPerSample == 8
                       ? (wave.channels == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8)
                       : (wave.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
        // At least 1, since setRate and length divide by it.
        m_sampleRate = std::max(1, wave.sampleRate);
        // Bytes for one sample of every channel: 16-bit stereo gives 2 * 16 / 8 = 4, so 88200
        // bytes are 22050 frames. The minimum of 1 avoids a division by zero.
        const std::size_t frameBytes =
            std::max<std::size_t>(1, std::size_t(wave.channels) * wave.bitsPerSample / 8);
        m_frames = m_samples.size() / frameBytes;
    }

    ~OpenalSoundItem() override {
        // Also takes the item out of the cue sequence, which would otherwise keep a pointer to it.
        stop();
        if (m_buffer != 0) {
            alDeleteBuffers(1, &m_buffer);
        }
    }

    void setLooped(bool looped) override {
        if (looped != m_looped) {
            stop();
            m_looped = looped;
        }
    }

    void setRate(int samplesPerSecond) override {
        // The rate becomes a ratio to the wave's own: 44100 asked of a 22050 Hz wave gives 2.0,
        // twice as fast and an octave higher. Zero or less restores the wave's own rate.
        m_pitch = samplesPerSecond <= 0
                      ? 1.0f
                      : static_cast<float>(samplesPerSecond) / static_cast<float>(m_sampleRate);
        applyToAll();
    }

    void setVolume(std::int32_t hundredths) override {
        // Hundredths of a decibel become a linear factor: 0 gives 1.0 and -2000 gives 0.1.
        // Positive values are cut to 0, so a cue is not amplified.
        m_gain = static_cast<float>(std::pow(10.0, std::min(hundredths, 0) / 2000.0));
        applyToAll();
    }

    void play(bool wait) override {
        // A looping item sounds on one source at a time, and wait has no effect on it because a
        // loop has no end to wait for.
        if (m_looped) {
            stop();
            const ALuint source = start(m_pool.acquire(), true);
            m_pool.hold(source);
            m_sounding.push_back(source);
        } else if (wait) {
            m_cues.play(*this);
        } else {
            playOnce();
        }
    }

    void stop() override {
        m_cues.forget(*this);
        bool cut = false;
        for (ALuint source : m_sounding) {
            // Asked before the source is stopped, as afterwards it would no longer count as
            // playing.
            cut = cut || playing(source);
            alSourceStop(source);
            m_pool.release(source);
        }
        m_sounding.clear();
        if (cut) {
            m_device.soundCut();
        }
    }

    // Sounds once on a free copy, or on the oldest when as many copies sound as may.
    void playOnce() {
        // Finished copies are dropped first so that only sounding ones count towards the limit.
        // With a limit of 2 and two sounding, a third call restarts the older one's source; a
        // limit of zero or less means none.
        std::erase_if(m_sounding, [](ALuint source) { return !playing(source); });
        ALuint source = 0;
        if (m_maxPlaying > 0 && static_cast<int>(m_sounding.size()) >= m_maxPlaying) {
            source = m_sounding.front();
            m_sounding.erase(m_sounding.begin());
        } else {
            source = m_pool.acquire();
        }
        start(source, false);
        m_sounding.push_back(source);
    }

    // How long one playing lasts at the rate set now.
    std::chrono::microseconds length() const {
        // Frames over the effective rate, in microseconds: 22050 frames at 22050 Hz and pitch 2.0
        // last 500000.
        return std::chrono::microseconds(static_cast<long long>(
            double(m_frames) * 1e6 / (double(m_sampleRate) * std::max(m_pitch, 1e-6f))));
    }

private:
    // A bank holds thousands of items and a session plays a few of them: each item's buffer is
    // made when it first sounds, which keeps them from delaying the start.
    ALuint buffer() {
        if (m_buffer == 0) {
            alGenBuffers(1, &m_buffer);
            alBufferData(m_buffer, m_format, m_samples.data(),
                         static_cast<ALsizei>(m_samples.size()), m_sampleRate);
            // OpenAL has its own copy by now. The length stays known because m_frames was counted
            // in the constructor.
            m_samples = {};
        }
        return m_buffer;
    }

    ALuint start(ALuint source, bool looping) {
        m_device.wake();
        const bool cut = playing(source);
        // A source taken from an earlier cue may still be playing, and OpenAL refuses to change
        // the buffer of a playing source.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer()));
        alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        apply(source);
        alSourcePlay(source);
        if (cut) {
            m_device.soundCut();
        } else {
            m_device.soundStarted();
        }
        return source;
    }

    // Sources pass between items and keep their last settings, so both values are set at every
    // start.
    void apply(ALuint source) const {
        alSourcef(source, AL_PITCH, m_pitch);
        alSourcef(source, AL_GAIN, m_gain);
    }

    void applyToAll() const {
        for (ALuint source : m_sounding) {
            apply(source);
        }
    }

    OpenalDevice& m_device;
    OpenalSourcePool& m_pool;
    OpenalCueSequence& m_cues;
    std::vector<std::uint8_t> m_samples;  // until the buffer is made
    ALenum m_format = AL_FORMAT_MONO16;
    ALuint m_buffer = 0;
    std::vector<ALuint> m_sounding;
    int m_sampleRate = 1;
    std::size_t m_frames = 0;
    int m_maxPlaying;
    bool m_looped = false;
    float m_pitch = 1.0f;
    float m_gain = 1.0f;
};

OpenalCueSequence::OpenalCueSequence() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { startDue(); });
}

// A cue starts at once if nothing waits and the last one is over; otherwise it is due when the
// sequence falls free. After a 300 ms cue at 0, a 200 ms cue asked for at 100 is due at 300 and
// moves m_freeAt to 500.
void OpenalCueSequence::play(OpenalSoundItem& item) {
    const auto now = Clock::now();
    if (m_pending.empty() && m_freeAt <= now) {
        item.playOnce();
        m_freeAt = now + item.length();
        return;
    }
    const auto due = std::max(now, m_freeAt);
    m_pending.push_back({&item, due});
    m_freeAt = due + item.length();
    // A running timer is already set for the front cue, which is due no later than this one.
    if (!m_timer.isActive()) {
        startDue();
    }
}

void OpenalCueSequence::forget(const OpenalSoundItem& item) {
    // The timer may still fire with nothing left to play; startDue copes with an empty queue.
    std::erase_if(m_pending, [&item](const Pending& pending) { return pending.item == &item; });
}

void OpenalCueSequence::clear() {
    m_pending.clear();
    m_timer.stop();
}

void OpenalCueSequence::startDue() {
    // A timer counts whole milliseconds: a cue due within one starts now.
    const auto now = Clock::now() + std::chrono::microseconds(500);
    while (!m_pending.empty() && m_pending.front().due <= now) {
        OpenalSoundItem* item = m_pending.front().item;
        m_pending.pop_front();
        item->playOnce();
    }
    if (!m_pending.empty()) {
        // Rounded up so that the timer does not fire too early: 12.3 ms left becomes 13. A time
        // already past becomes 0.
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(m_pending.front().due - Clock::now());
        m_timer.start(std::max<int>(0, static_cast<int>(wait.count())));
    }
}

OpenalSourcePool::~OpenalSourcePool() {
    releaseBuffers();
    if (!m_sources.empty()) {
        alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
    }
}

void OpenalSourcePool::releaseBuffers() {
    std::lock_guard lock(m_sourcesMutex);
    for (ALuint source : m_sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    m_held.clear();
}

// Tries a source that is idle and not held, then a new one while under the limit, and last takes
// one that is still sounding.
unsigned int OpenalSourcePool::acquire() {
    const auto isHeld = [this](ALuint source) {
        return std::find(m_held.begin(), m_held.end(), source) != m_held.end();
    };
    std::lock_guard lock(m_sourcesMutex);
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
    // Moving the source to the back keeps the list in order of handing out, which the search for
    // the oldest relies on.
    m_sources.push_back(source);
    return source;
}

void OpenalSourcePool::hold(unsigned int source) {
    // No lock is needed: m_held is used only on the user-interface thread, and anySounding does
    // not read it.
    m_held.push_back(source);
}

void OpenalSourcePool::release(unsigned int source) {
    std::erase(m_held, source);
}

bool OpenalSourcePool::anySounding() {
    // The device's thread asks this through the probe while acquire may be changing the list.
    std::lock_guard lock(m_sourcesMutex);
    return std::any_of(m_sources.begin(), m_sources.end(), playing);
}

OpenalWaveList::OpenalWaveList(OpenalDevice& device) : m_device(device) {
    m_probe.emplace(device, [this] { return m_pool.anySounding(); });
}

OpenalWaveList::~OpenalWaveList() {
    // First, so that the device's thread no longer asks the pool while it is emptied.
    m_probe.reset();
    m_cues.clear();
    m_pool.releaseBuffers();
    m_items.clear();
}

void OpenalWaveList::setItems(const std::vector<sound::WaveItem>& items) {
    // The order matters: waiting cues point to items, and a buffer can be deleted only once no
    // source has it attached. Pointers handed out by find are invalid after this.
    m_cues.clear();
    m_pool.releaseBuffers();
    m_items.clear();
    for (const sound::WaveItem& item : items) {
        // Of names that differ only in case, the first is kept and later ones are dropped.
        m_items.emplace(lowercase(item.name),
                        std::make_unique<OpenalSoundItem>(m_device, m_pool, m_cues, item));
    }
}

sound::SoundItem* OpenalWaveList::find(const std::string& name) {
    const auto found = m_items.find(lowercase(name));
    return found == m_items.end() ? nullptr : found->second.get();
}

}  // namespace platform
