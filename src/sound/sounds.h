#pragma once

#include "sound/tonememory.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace core {
class EventPump;
class Messages;
class Settings;
class Texts;
}  // namespace core

// The sound cues: a beep, numbered clicks, and tones of a given pitch played together for a
// given time, from the wave bank "sounds.dat".
namespace sound {

class SoundItem;
class WaveList;
class ToneTimer;

constexpr const char* waveBankFileName = "sounds.dat";
constexpr std::size_t maxTones = 255;

// Tones sounded together for a time: a chord of a cue.
struct CueChord {
    std::vector<double> pitches;
    int milliseconds = 0;
    std::int32_t octave = 1;
};

// The cues at the volume and on or off as the settings say. The application owns one.
// Contract: user-interface thread only; the timer's events arrive there.
class Cues {
public:
    // A missing sound item is told through messages, in the language of texts.
    Cues(const core::Settings& settings, core::EventPump& pump, const core::Texts& texts,
         const core::Messages& messages);

    // The wave list and the timer the cues use. Not owned; none means silence.
    void setWaveList(WaveList* list);
    void setToneTimer(ToneTimer* timer);

    // Loads the wave bank file ("sounds.dat") into the wave list. A missing file tells the user
    // and returns false: the program cannot go on without its cues. A damaged file throws
    // SoundFileError naming it and what is wrong.
    bool loadWaveBank(const std::filesystem::path& file);

    // Plays the tones together, each at its pitch value in hertz, for duration milliseconds,
    // with the tone items of the octave; returns when the time is up or a key ended the wait. An
    // octave above 9 or a negative duration takes the one of the last call from memory, which
    // keeps them.
    void playtones(const std::vector<double>& tones, double duration, double octave,
                   ToneMemory& memory);

    // Sounds the chords one after another and returns at once, so that a key whose cue is a tone
    // never lets the keys after it be handled first. A new cue replaces one still sounding; a
    // program's tones end it.
    void playCueTones(const std::vector<CueChord>& chords);

    // The timer's event: the chord's time is up, the next one starts.
    void onCueToneTimeout();

    // Plays the beep; the next beep or click is heard after it ended. Returns at once.
    void playbeep();

    // Plays click n; the next beep or click is heard after it ended. Returns at once.
    void playclick(double n);

    // The timer's event: the tone wait is over.
    void onToneTimerTimeout();

    // A key went down: a tone wait in progress ends at once.
    void endToneWait();

    // True while a tone call waits; a key press or the timer ends it.
    bool toneWaiting() const { return m_toneWaiting; }

private:
    SoundItem* item(const std::string& name);
    std::vector<SoundItem*> startTones(const std::vector<double>& pitches, std::int32_t octave);
    void endCue();
    void playOnce(const std::string& name);

    const core::Settings& m_settings;
    core::EventPump& m_pump;
    const core::Texts& m_texts;
    const core::Messages& m_messages;
    WaveList* m_waveList = nullptr;
    ToneTimer* m_toneTimer = nullptr;
    bool m_toneWaiting = false;
    // The cue's chord that sounds and those still to come.
    std::vector<SoundItem*> m_soundingCue;
    std::deque<CueChord> m_pendingCue;
    // Set when the bank is missing or damaged: that was told at start-up, and from then on every
    // cue is silent and says nothing more.
    bool m_bankUnusable = false;
    std::set<std::string> m_toldMissing;
};

}  // namespace sound
