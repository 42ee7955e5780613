/*
 * Plays chords and single named sounds from the items of a wave list. playtones holds its caller
 * in the event pump until onToneTimerTimeout or endToneWait clears m_toneWaiting, while
 * playCueTones queues its chords in m_pendingCue and returns, leaving onCueToneTimeout to move
 * from one to the next. Both start their items through startTones. Nothing sounds before
 * setWaveList has given a list, and a failed loadWaveBank keeps everything silent until a later
 * load succeeds or a list is set again.
 */
#include "sound/sounds.h"

#include "core/codepage.h"
#include "core/datafiles.h"
#include "core/eventpump.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/texts.h"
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

namespace {
constexpr int samplesPerPeriod = 64;
constexpr int inaudiblePitch = 2;

std::string toneName(std::size_t position, std::int32_t octave) {
    // The octave as written, sign included: octave -1 is "snd1-1", which no bank holds.
    return "snd" + std::to_string(position) + std::to_string(octave);
}

void stopTones(std::vector<SoundItem*>& tones) {
    for (SoundItem* tone : tones) {
        tone->stop();
    }
    tones.clear();
}

}  // namespace

Cues::Cues(const core::Settings& settings, core::EventPump& pump, const core::Texts& texts,
           const core::Messages& messages)
    : m_settings(settings), m_pump(pump), m_texts(texts), m_messages(messages) {}

// The item, or none when the bank lacks it; each missing name is told once.
SoundItem* Cues::item(const std::string& name) {
    // With no usable bank the lookup is skipped, so names are neither reported nor marked as told.
    if (m_waveList == nullptr || m_bankUnusable) {
        return nullptr;
    }
    SoundItem* found = m_waveList->find(name);
    if (found == nullptr && m_toldMissing.insert(name).second) {
        m_messages.show(m_texts.own(core::OwnText::soundMissing) + " " + name);
    }
    return found;
}

// Starts the tone items of the octave looping at the pitches, at the volume of the cues.
std::vector<SoundItem*> Cues::startTones(const std::vector<double>& pitches, std::int32_t octave) {
    std::vector<SoundItem*> started;
    const std::size_t count = std::min(pitches.size(), maxTones);
    for (std::size_t i = 0; i < count; ++i) {
        // The name follows the place in the chord, so a missing item leaves a gap and does not
        // shift the others: the first pitch in octave 4 is "snd14".
        SoundItem* tone = item(toneName(i + 1, octave));
        if (tone == nullptr) {
            continue;
        }
        const auto pitch = static_cast<int>(std::trunc(pitches[i]));
        tone->setLooped(true);
        // Pitch 440.7 is cut to 440 and gives the rate 440 * 64 = 28160; pitch 0 gives 2 * 64 =
        // 128, never a rate of 0.
        tone->setRate((pitch == 0 ? inaudiblePitch : pitch) * samplesPerPeriod);
        tone->setVolume(m_settings.soundVolume);
        tone->play(false);
        started.push_back(tone);
    }
    return started;
}

void Cues::endCue() {
    m_pendingCue.clear();
    stopTones(m_soundingCue);
}

void Cues::playOnce(const std::string& name) {
    if (!m_settings.soundCuesOn) {
        return;
    }
    SoundItem* once = item(name);
    if (once != nullptr) {
        once->setVolume(m_settings.soundVolume);
        once->play(true);
    }
}

void Cues::setWaveList(WaveList* list) {
    m_waveList = list;
    m_pendingCue.clear();
    // These pointers came from the former list, so they are forgotten without a call to stop.
    m_soundingCue.clear();
    m_bankUnusable = false;
    m_toldMissing.clear();
}

void Cues::setToneTimer(ToneTimer* timer) {
    m_toneTimer = timer;
}

bool Cues::loadWaveBank(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Set before the first check, so that every early return or exception below leaves the bank
    // marked unusable.
    m_bankUnusable = true;
    if (!core::fileIsThere(file)) {
        m_messages.show(core::cp1250ToUtf8(m_texts.local(core::LocalText::cannotFindFile)) + " " +
                        name);
        return false;
    }
    core::requireRegularFile(file, m_texts);
    std::ifstream bank(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(bank)),
                                          std::istreambuf_iterator<char>());
    // A file that could not be opened has failbit without eofbit and ends here, instead of passing
    // on as an empty bank.
    if (!bank.good() && !bank.eof()) {
        throw SoundFileError(core::fileMessage(m_texts, name, core::FileProblem::cannotBeRead));
    }
    try {
        const std::vector<WaveItem> items = readWaveBank(bytes);
        if (m_waveList != nullptr) {
            m_waveList->setItems(items);
        }
        m_bankUnusable = false;
    } catch (const SoundFileError& error) {
        throw SoundFileError(
            core::fileMessage(m_texts, name, core::FileProblem::damaged, error.what()));
    }
    return true;
}

void Cues::playtones(const std::vector<double>& tones, double duration, double octave,
                     ToneMemory& memory) {
    if (!m_settings.soundCuesOn) {
        return;
    }
    // The negated comparisons also catch NaN: octave 12 or NaN takes the remembered octave, and a
    // negative or NaN duration the remembered duration.
    if (!(octave <= 9)) {
        octave = memory.lastOctave;
    }
    if (!(duration >= 0)) {
        duration = memory.lastDuration;
    }
    // Limited before the cast, since converting a double outside the integer's range is undefined.
    memory.lastOctave = static_cast<std::int32_t>(
        std::max(std::trunc(octave), double(std::numeric_limits<std::int32_t>::min())));
    // A timer counts in whole milliseconds up to about 24 days.
    memory.lastDuration = std::min(std::trunc(duration), double(INT32_MAX));
    endCue();
    // Must be set before the timer starts, as the timeout ends the wait by clearing it.
    m_toneWaiting = true;
    std::vector<SoundItem*> started = startTones(tones, memory.lastOctave);
    // A duration under 1 ms ends at once: the timer could not end it.
    const auto milliseconds = static_cast<int>(memory.lastDuration);
    if (milliseconds <= 0 || m_toneTimer == nullptr) {
        m_toneWaiting = false;
    } else {
        m_toneTimer->start(milliseconds);
        m_pump.waitWhile([this] { return m_toneWaiting; });
    }
    // Kept apart from m_soundingCue, so a cue started or ended during the wait does not stop these
    // tones.
    stopTones(started);
}

void Cues::playCueTones(const std::vector<CueChord>& chords) {
    // Comes before the check of the setting, so a cue still sounding is stopped even when cues are
    // now off.
    endCue();
    if (!m_settings.soundCuesOn) {
        return;
    }
    m_pendingCue.assign(chords.begin(), chords.end());
    onCueToneTimeout();
}

void Cues::onCueToneTimeout() {
    stopTones(m_soundingCue);
    while (!m_pendingCue.empty()) {
        const CueChord chord = m_pendingCue.front();
        m_pendingCue.pop_front();
        m_soundingCue = startTones(chord.pitches, chord.octave);
        if (m_toneTimer != nullptr) {
            m_toneTimer->endCueToneAfter(chord.milliseconds);
            return;
        }
        // Without a timer nothing would end the chord, so each one is stopped at once and the loop
        // empties the queue.
        stopTones(m_soundingCue);
    }
}

void Cues::playbeep() {
    playOnce("beep");
}

void Cues::playclick(double n) {
    playOnce("click" + std::to_string(static_cast<long long>(std::trunc(n))));
}

void Cues::onToneTimerTimeout() {
    m_toneWaiting = false;
    // endToneWait comes here while the timer may still be counting, so it is stopped as well.
    if (m_toneTimer != nullptr) {
        m_toneTimer->stop();
    }
}

void Cues::endToneWait() {
    if (m_toneWaiting) {
        onToneTimerTimeout();
    }
}

}  // namespace sound
