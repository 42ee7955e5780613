#pragma once

#include "sound/wavelist.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

// Sources shared by every item: a bank holds thousands of items, a device plays a few hundred
// sources at most. A source is free when nothing sounds on it and no looping item holds it.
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

private:
    std::vector<unsigned int> m_sources;  // oldest start first
    std::vector<unsigned int> m_held;
};

// The wave list over OpenAL: every item a buffer, played on sources from the pool.
// Needs a current OpenAL context (OpenalDevice).
class OpenalWaveList : public sound::WaveList {
public:
    OpenalWaveList();
    ~OpenalWaveList() override;
    OpenalWaveList(const OpenalWaveList&) = delete;
    OpenalWaveList& operator=(const OpenalWaveList&) = delete;

    void setItems(const std::vector<sound::WaveItem>& items) override;
    sound::SoundItem* find(const std::string& name) override;

private:
    OpenalSourcePool m_pool;
    std::map<std::string, std::unique_ptr<sound::SoundItem>> m_items;  // by lower-case name
};

}  // namespace platform
