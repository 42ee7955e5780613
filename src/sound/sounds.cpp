#include "sound/sounds.h"

#include "core/codepage.h"
#include "core/eventpump.h"
#include "core/messages.h"
#include "core/resourcelocalizer.h"
#include "core/settings.h"
#include "sound/tonememory.h"
#include "sound/wavelist.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sound {

bool toneWaiting = false;

namespace {

constexpr int cannotFindTheFile = 42;
constexpr int samplesPerPeriod = 64;
constexpr int inaudiblePitch = 2;

WaveList* waveList = nullptr;
ToneTimer* toneTimer = nullptr;

SoundItem& item(const std::string& name) {
    SoundItem* found = waveList->find(name);
    if (found == nullptr) {
        throw SoundFileError("Wave '" + name + "' not found");
    }
    return *found;
}

std::string toneName(std::size_t position, std::int32_t octave) {
    return "snd" + std::to_string(position) + std::to_string(octave);
}

void playOnce(const std::string& name) {
    if (!core::soundCuesOn || waveList == nullptr) {
        return;
    }
    SoundItem& once = item(name);
    once.setVolume(core::soundVolume);
    once.play(true);
}

}  // namespace

void setWaveList(WaveList* list) {
    waveList = list;
}

void setToneTimer(ToneTimer* timer) {
    toneTimer = timer;
}

bool loadWaveBank() {
    if (!std::filesystem::exists(waveBankFileName)) {
        core::showMessage(
            core::cp1250ToUtf8(core::localText(cannotFindTheFile) + " " + waveBankFileName));
        return false;
    }
    std::ifstream file(waveBankFileName, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        throw SoundFileError(std::string(waveBankFileName) + ": cannot be read");
    }
    try {
        const std::vector<WaveItem> items = readWaveBank(bytes);
        if (waveList != nullptr) {
            waveList->setItems(items);
        }
    } catch (const SoundFileError& error) {
        throw SoundFileError(std::string(waveBankFileName) + ": " + error.what());
    }
    return true;
}

void playtones(const std::vector<double>& tones, double duration, double octave) {
    if (!core::soundCuesOn) {
        return;
    }
    if (octave > 9) {
        octave = lastOctave;
    }
    if (duration < 0) {
        duration = lastDuration;
    }
    lastOctave = static_cast<std::uint8_t>(static_cast<std::int64_t>(std::trunc(octave)));
    // A timer counts in whole milliseconds up to about 24 days.
    lastDuration = std::min(std::trunc(duration), double(INT32_MAX));
    const std::size_t count = std::min(tones.size(), maxTones);
    std::vector<SoundItem*> started;
    toneWaiting = true;
    try {
        if (waveList != nullptr) {
            for (std::size_t i = 0; i < count; ++i) {
                SoundItem& tone = item(toneName(i + 1, lastOctave));
                const auto pitch = static_cast<int>(std::trunc(tones[i]));
                tone.setLooped(true);
                tone.setRate((pitch == 0 ? inaudiblePitch : pitch) * samplesPerPeriod);
                tone.setVolume(core::soundVolume);
                tone.play(false);
                started.push_back(&tone);
            }
        }
    } catch (...) {
        // A missing tone item: what already sounds stops, and nobody waits for it.
        for (SoundItem* tone : started) {
            tone->stop();
        }
        toneWaiting = false;
        throw;
    }
    // A duration under 1 ms ends at once: the timer could not end it.
    const auto milliseconds = static_cast<int>(lastDuration);
    if (milliseconds <= 0 || toneTimer == nullptr) {
        toneWaiting = false;
    } else {
        toneTimer->start(milliseconds);
        core::eventPump().waitWhile([] { return toneWaiting; });
    }
    for (SoundItem* tone : started) {
        tone->stop();
    }
}

void playbeep() {
    playOnce("beep");
}

void playclick(double n) {
    playOnce("click" + std::to_string(static_cast<long long>(std::trunc(n))));
}

void onToneTimerTimeout() {
    toneWaiting = false;
    if (toneTimer != nullptr) {
        toneTimer->stop();
    }
}

void endToneWait() {
    if (toneWaiting) {
        onToneTimerTimeout();
    }
}

}  // namespace sound
