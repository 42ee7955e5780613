#include "sounds.h"

#include "platform/codepage/cp1250.h"
#include "runtime/eventpump.h"
#include "runtime/messages.h"
#include "shell/resourcelocalizer.h"
#include "shell/settings.h"
#include "tonememory.h"
#include "wavelist.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sound {

bool tonewaiting = false;

namespace {

constexpr int cannotfindthefile = 42;
constexpr int samplesperperiod = 64;
constexpr int inaudiblepitch = 2;

WaveList* wavelist = nullptr;
ToneTimer* tonetimer = nullptr;

SoundItem& item(const std::string& name) {
    SoundItem* found = wavelist->find(name);
    if (found == nullptr) {
        throw SoundFileError("Wave '" + name + "' not found");
    }
    return *found;
}

std::string tonename(std::size_t position, std::int32_t octave) {
    return "snd" + std::to_string(position) + std::to_string(octave);
}

void playonce(const std::string& name) {
    if (!shell::pavenasounds || wavelist == nullptr) {
        return;
    }
    SoundItem& once = item(name);
    once.setvolume(shell::sndvolume);
    once.play(true);
}

}  // namespace

void setwavelist(WaveList* list) {
    wavelist = list;
}

void settonetimer(ToneTimer* timer) {
    tonetimer = timer;
}

bool loadwavebank() {
    if (!std::filesystem::exists(wavebankfilename)) {
        runtime::showmessage(
            platform::cp1250ToUtf8(shell::localtext(cannotfindthefile) + " " + wavebankfilename));
        return false;
    }
    std::ifstream file(wavebankfilename, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        throw SoundFileError(std::string(wavebankfilename) + ": cannot be read");
    }
    try {
        const std::vector<WaveItem> items = readwavebank(bytes);
        if (wavelist != nullptr) {
            wavelist->setitems(items);
        }
    } catch (const SoundFileError& error) {
        throw SoundFileError(std::string(wavebankfilename) + ": " + error.what());
    }
    return true;
}

void playtones(const std::vector<double>& tones, double duration, double octave) {
    if (!shell::pavenasounds) {
        return;
    }
    if (octave > 9) {
        octave = lastoctave;
    }
    if (duration < 0) {
        duration = lastduration;
    }
    lastoctave = static_cast<std::uint8_t>(static_cast<std::int64_t>(std::trunc(octave)));
    // A timer counts in whole milliseconds up to about 24 days.
    lastduration = std::min(std::trunc(duration), double(INT32_MAX));
    const std::size_t count = std::min(tones.size(), maxtones);
    std::vector<SoundItem*> started;
    tonewaiting = true;
    try {
        if (wavelist != nullptr) {
            for (std::size_t i = 0; i < count; ++i) {
                SoundItem& tone = item(tonename(i + 1, lastoctave));
                const auto pitch = static_cast<int>(std::trunc(tones[i]));
                tone.setlooped(true);
                tone.setrate((pitch == 0 ? inaudiblepitch : pitch) * samplesperperiod);
                tone.setvolume(shell::sndvolume);
                tone.play(false);
                started.push_back(&tone);
            }
        }
    } catch (...) {
        // A missing tone item: what already sounds stops, and nobody waits for it.
        for (SoundItem* tone : started) {
            tone->stop();
        }
        tonewaiting = false;
        throw;
    }
    // A duration under 1 ms ends at once: the timer could not end it.
    const auto milliseconds = static_cast<int>(lastduration);
    if (milliseconds <= 0 || tonetimer == nullptr) {
        tonewaiting = false;
    } else {
        tonetimer->start(milliseconds);
        runtime::eventpump().waitwhile([] { return tonewaiting; });
    }
    for (SoundItem* tone : started) {
        tone->stop();
    }
}

void playbeep() {
    playonce("beep");
}

void playclick(double n) {
    playonce("click" + std::to_string(static_cast<long long>(std::trunc(n))));
}

void TimerTimer() {
    tonewaiting = false;
    if (tonetimer != nullptr) {
        tonetimer->stop();
    }
}

void endtonewait() {
    if (tonewaiting) {
        TimerTimer();
    }
}

}  // namespace sound
