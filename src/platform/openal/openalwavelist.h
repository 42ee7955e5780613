#pragma once

#include "platform/openal/openaldevice.h"
#include "sound/wavelist.h"

#include <QTimer>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// Sources shared by every item: a bank holds thousands of items, a device plays a few hundred
// sources at most. A source is free when nothing sounds on it and no looping item holds it.
// Contract: the user-interface thread acquires, holds and releases; any thread may ask whether
// something sounds.
class OpenalSourcePool {
public:
    // OpenAL Soft mixes 256 sources; one is left for speech.
    static constexpr std::size_t maxSources = 255;

    OpenalSourcePool() = default;
    ~OpenalSourcePool();
    OpenalSourcePool(const OpenalSourcePool&) = delete;
    OpenalSourcePool& operator=(const OpenalSourcePool&) = delete;

    // A source not sounding; when all are busy, the one started longest ago is taken.
    unsigned int acquire();
    // Held sources are not handed out until released.
    void hold(unsigned int source);
    void release(unsigned int source);
    bool anySounding();
    // Stops every source and lets go of the buffers they were given: a buffer still attached to
    // a source cannot be deleted.
    void releaseBuffers();

private:
    std::mutex m_sourcesMutex;
    std::vector<unsigned int> m_sources;  // oldest start first
    std::vector<unsigned int> m_held;
};

class OpenalSoundItem;

// Cues played with wait sound one after another: each starts when the one before has been
// heard to its end, on a timer, so that the user-interface thread never waits for a cue.
class OpenalCueSequence {
public:
    OpenalCueSequence();
    void play(OpenalSoundItem& item);
    // The item's cues that have not started yet are dropped.
    void forget(const OpenalSoundItem& item);
    void clear();

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        OpenalSoundItem* item;
        Clock::time_point due;
    };
    void startDue();

    std::deque<Pending> m_pending;
    Clock::time_point m_freeAt;  // when the last cue in sequence has been heard
    QTimer m_timer;
};

// The wave list over OpenAL: every item a buffer, played on sources from the pool.
// Contract: created and used on the user-interface thread, while the device is open.
class OpenalWaveList : public sound::WaveList {
public:
    explicit OpenalWaveList(OpenalDevice& device);
    ~OpenalWaveList() override;
    OpenalWaveList(const OpenalWaveList&) = delete;
    OpenalWaveList& operator=(const OpenalWaveList&) = delete;

    void setItems(const std::vector<sound::WaveItem>& items) override;
    sound::SoundItem* find(const std::string& name) override;

private:
    OpenalDevice& m_device;
    OpenalSourcePool m_pool;
    OpenalCueSequence m_cues;
    std::map<std::string, std::unique_ptr<OpenalSoundItem>> m_items;  // by lower-case name
    std::optional<OpenalDevice::Probe> m_probe;
};

}  // namespace platform
