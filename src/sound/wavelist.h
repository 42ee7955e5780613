#pragma once

#include "sound/wavebank.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sound {

// One item of the wave list: a recorded wave with its looping, rate and volume.
// Contract: user-interface thread only.
class SoundItem {
public:
    virtual ~SoundItem() = default;
    // Changing it stops the item's sounding copies first.
    virtual void setLooped(bool looped) = 0;
    // Samples per second to play the wave at; 0 is the wave's own rate.
    virtual void setRate(int samplesPerSecond) = 0;
    // Hundredths of a decibel: 0 full, -10000 silent.
    virtual void setVolume(std::int32_t hundredths) = 0;
    // A looped item restarts and loops. An item played once sounds on a copy that is free
    // (making one while fewer than its maximum playing count exist, otherwise taking the
    // oldest). Items played with wait are heard one after another: each starts when the one
    // played with wait before it has ended. The call always returns at once, so that a key
    // handler that plays a cue never holds up the keys after it.
    virtual void play(bool wait) = 0;
    // Stops the item and all its copies at once.
    virtual void stop() = 0;
};

// The wave list: the sound device's items, found by name without regard to letter case.
class WaveList {
public:
    virtual ~WaveList() = default;
    virtual void setItems(const std::vector<WaveItem>& items) = 0;
    // None when the list holds no such item.
    virtual SoundItem* find(const std::string& name) = 0;
};

// The main window's timers: one ends a tone wait, the other ends a cue tone that nothing waits
// for.
class ToneTimer {
public:
    virtual ~ToneTimer() = default;
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    // Calls onCueToneTimeout once after the time; a new call replaces the pending one.
    virtual void endCueToneAfter(int milliseconds) = 0;
};

}  // namespace sound
