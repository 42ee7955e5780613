#include "sound/sounds.h"

#include "core/codepage.h"
#include "core/datafiles.h"
#include "core/eventpump.h"
#include "core/messages.h"
#include "core/owntexts.h"
#include "core/resourcelocalizer.h"
#include "core/settings.h"
#include "sound/wavelist.h"

#include <climits>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

namespace sound {

bool toneWaiting = false;

namespace {
constexpr int samplesPerPeriod = 64;
constexpr int inaudiblePitch = 2;

WaveList* waveList = nullptr;
ToneTimer* toneTimer = nullptr;
// The cue's chord that sounds and those still to come.
std::vector<SoundItem*> soundingCue;
std::deque<CueChord> pendingCue;

// Set when the bank is missing or damaged: that was told at start-up, and from then on every cue
// is silent and says nothing more.
bool bankUnusable = false;
std::set<std::string> toldMissing;

// The item, or none when the bank lacks it; each missing name is told once.
SoundItem* item(const std::string& name) {
    if (waveList == nullptr || bankUnusable) {
        return nullptr;
    }
    SoundItem* found = waveList->find(name);
    if (found == nullptr && toldMissing.insert(name).second) {
        core::showMessage(core::ownText(core::OwnText::soundMissing) + " " + name);
    }
    return found;
}

std::string toneName(std::size_t position, std::int32_t octave) {
    // The octave as written, sign included: octave -1 is "snd1-1", which no bank holds.
    return "snd" + std::to_string(position) + std::to_string(octave);
}

// Starts the tone items of the octave looping at the pitches, at the volume of the cues.
std::vector<SoundItem*> startTones(const std::vector<double>& pitches, std::int32_t octave) {
    std::vector<SoundItem*> started;
    const std::size_t count = std::min(pitches.size(), maxTones);
    for (std::size_t i = 0; i < count; ++i) {
        SoundItem* tone = item(toneName(i + 1, octave));
        if (tone == nullptr) {
            continue;
        }
        const auto pitch = static_cast<int>(std::trunc(pitches[i]));
        tone->setLooped(true);
        tone->setRate((pitch == 0 ? inaudiblePitch : pitch) * samplesPerPeriod);
        tone->setVolume(core::soundVolume);
        tone->play(false);
        started.push_back(tone);
    }
    return started;
}

void stopTones(std::vector<SoundItem*>& tones) {
    for (SoundItem* tone : tones) {
        tone->stop();
    }
    tones.clear();
}

void endCue() {
    pendingCue.clear();
    stopTones(soundingCue);
}

void playOnce(const std::string& name) {
    if (!core::soundCuesOn) {
        return;
    }
    SoundItem* once = item(name);
    if (once != nullptr) {
        once->setVolume(core::soundVolume);
        once->play(true);
    }
}

}  // namespace

void setWaveList(WaveList* list) {
    waveList = list;
    pendingCue.clear();
    soundingCue.clear();
    bankUnusable = false;
    toldMissing.clear();
}

void setToneTimer(ToneTimer* timer) {
    toneTimer = timer;
}

bool loadWaveBank() {
    bankUnusable = true;
    if (!std::filesystem::exists(waveBankFileName)) {
        core::showMessage(core::cp1250ToUtf8(core::localText(core::LocalText::cannotFindFile) +
                                             " " + waveBankFileName));
        return false;
    }
    core::requireRegularFile(waveBankFileName);
    std::ifstream file(waveBankFileName, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        throw SoundFileError(core::fileMessage(waveBankFileName, core::FileProblem::cannotBeRead));
    }
    try {
        const std::vector<WaveItem> items = readWaveBank(bytes);
        if (waveList != nullptr) {
            waveList->setItems(items);
        }
        bankUnusable = false;
    } catch (const SoundFileError& error) {
        throw SoundFileError(
            core::fileMessage(waveBankFileName, core::FileProblem::damaged, error.what()));
    }
    return true;
}

void playtones(const std::vector<double>& tones, double duration, double octave,
               ToneMemory& memory) {
    if (!core::soundCuesOn) {
        return;
    }
    if (!(octave <= 9)) {
        octave = memory.lastOctave;
    }
    if (!(duration >= 0)) {
        duration = memory.lastDuration;
    }
    memory.lastOctave = static_cast<std::int32_t>(
        std::max(std::trunc(octave), double(std::numeric_limits<std::int32_t>::min())));
    // A timer counts in whole milliseconds up to about 24 days.
    memory.lastDuration = std::min(std::trunc(duration), double(INT32_MAX));
    endCue();
    toneWaiting = true;
    std::vector<SoundItem*> started = startTones(tones, memory.lastOctave);
    // A duration under 1 ms ends at once: the timer could not end it.
    const auto milliseconds = static_cast<int>(memory.lastDuration);
    if (milliseconds <= 0 || toneTimer == nullptr) {
        toneWaiting = false;
    } else {
        toneTimer->start(milliseconds);
        core::eventPump().waitWhile([] { return toneWaiting; });
    }
    stopTones(started);
}

void playCueTones(const std::vector<CueChord>& chords) {
    endCue();
    if (!core::soundCuesOn) {
        return;
    }
    pendingCue.assign(chords.begin(), chords.end());
    onCueToneTimeout();
}

void onCueToneTimeout() {
    stopTones(soundingCue);
    while (!pendingCue.empty()) {
        const CueChord chord = pendingCue.front();
        pendingCue.pop_front();
        soundingCue = startTones(chord.pitches, chord.octave);
        if (toneTimer != nullptr) {
            toneTimer->endCueToneAfter(chord.milliseconds);
            return;
        }
        stopTones(soundingCue);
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
