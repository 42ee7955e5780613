#pragma once

#include "core/fileplaces.h"
#include "runtime/memoryimage.h"
#include "runtime/printmodes.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "sound/tonememory.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core {
class EventPump;
class Messages;
class Texts;
}  // namespace core
namespace sound {
class Cues;
}
namespace speech {
class Speech;
}

// The machine a BASIC program runs on, with the short operation names of its library.
namespace runtime {

class DataEntry;

constexpr const char* dataFileName = "data.dta";

// What a run needs from the main window.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    // Switches the commands that must not be used during a run (Start, the settings dialogs,
    // the engine switch, help), in their order.
    virtual void setRunCommandsEnabled(bool enabled) = 0;
    // Makes the chosen voice ready to speak the run.
    virtual void prepareVoice() = 0;
};

// Its screen, memory, keys, typed answers, data file, random numbers and tone memory. The
// application owns one; a test makes a fresh one per case. Contract: user-interface thread only.
class Machine {
public:
    // What it prints is spoken by speech; its sounds are the cues'. Its own words follow the
    // language of texts; what it cannot do is told through messages.
    Machine(core::EventPump& pump, speech::Speech& speech, sound::Cues& cues,
            const core::Texts& texts, const core::Messages& messages);

    // The language the machine's own words are in.
    const core::Texts& texts() const { return m_texts; }

    Screen screen;
    MemoryImage memory;
    Random random;
    sound::ToneMemory tones;
    // The decimal separator of the user's locale, used to print and read numbers.
    char decimalSeparator = '.';
    // The part of the last typed data line not yet handed to the program.
    std::string inputBuffer;
    // Set by every Start; once set, the arrow keys of the main window may open the screen review.
    bool programStarted = false;
    // "data.dta", open for reading during a run when it exists.
    std::ifstream dataFile;
    // Where the shell's files are found and kept; "data.dta" is looked for at each Start.
    core::FilePlaces places;

    // The language the program says it prints in (a code such as "cs"), or none: its printing
    // is then spoken in the shell's language.
    void setProgramLanguage(const std::string& language);

    // Writes the text at the cursor, then speaks it; returns when it has been spoken. Leading
    // full stops, commas, semicolons and question marks are shown but become 300 ms of silence
    // each instead of being spoken.
    void printtext(const std::string& text, PrintEnd end);
    // Writes the text at the cursor and hands it to speech without waiting for it.
    void printWithoutWaiting(const std::string& text, PrintEnd end);
    // Writes the number as formatNumber gives it, then speaks that text unchanged.
    void printnumber(PrintEnd end, double value);

    // The BASIC functions RND and PEEK.
    double rnd(double argument) { return random.rnd(argument); }
    std::uint8_t peek(double address) const { return memory.peek(address); }

    // BEEP, CLICK and SOUND, with this machine's tone memory.
    void playbeep();
    void playclick(double n);
    void playtones(const std::vector<double>& tones, double duration, double octave);

    // The dialog inputnumber asks with. Not owned; set before the first run.
    void setDataEntry(DataEntry* dialog);
    // Stores the next typed value in target, asking as the mode says. A typed line that does not
    // read as numbers is asked again after "Please retype"; a left-over value that does not read
    // gives 0.
    void inputnumber(double& target, InputMode mode);

    // Stores the next typed text in target: the typed line up to its next comma, without the
    // blanks around it; modes as inputnumber's.
    void inputtext(std::string& target, InputMode mode);
    // Empties the screen and puts the cursor at its top left.
    void clearScreen();
    // Waits quietly for the time, handling events; a stop the user asks for ends it early.
    void pause(std::chrono::milliseconds duration);
    // Seconds since midnight, local time, as the clock says.
    double secondsSinceMidnight() const { return m_clock(); }
    // Replaces the clock, so that tests can run a timed lesson the same way every time.
    void setClock(std::function<double()> clock);

    // Handles the pending events once, then hands over the last key and forgets it; empty when
    // no key came. It does not wait.
    std::string inkey();
    // A key for the program (its text, or its code for keys that are not characters); it
    // replaces a key not yet taken, as the last key pressed is the one that counts.
    void deliverKey(std::string key);
    // Forgets a key not yet taken (the screen review took the keys meanwhile).
    void dropKey();
    // The key not yet taken; empty when there is none.
    const std::string& waitingKey() const { return m_key; }
    // Handles the events already pending, then returns at once.
    void handleEvents();

    // A plain sleep that handles no events; the printing pauses use it.
    void sleepFor(std::chrono::milliseconds duration);
    // Replaces the sleep, so that tests can measure pauses without waiting for them.
    void setSleeper(std::function<void(std::chrono::milliseconds)> sleeper);

    // Readies the next run: the data buffer emptied, the tone memory at 1, the cursor at column
    // 0 of the row where it stands.
    void resetRun();
    // The user asked to stop the run; a program that can stop checks it between its steps.
    // Cleared when the next run is readied.
    void requestStop();
    bool stopRequested() const;
    // Runs the program once from beginning to end, then prints the end-of-run word. Whatever
    // happens, the commands are enabled again and "data.dta" closed when it returns; an error
    // from opening "data.dta" or from the program is passed on to the caller after that.
    void runProgram(RunWindow& window, const std::function<void()>& program);

    // Ends the process at once, from wherever it is called. Replaceable so that tests can see it
    // happen.
    [[noreturn]] void endProcess();
    void setProcessEnder(std::function<void()> ender);
    // Saves the memory image on a way out of the program. A failure is reported and the way out
    // goes on: the old "ram.dat" is still there as it was.
    void saveRamOnExit();
    // Saves the memory image, then ends the process at once.
    [[noreturn]] void endProgram();

private:
    void openDataFile();
    // A line of the shell's own words, spoken in the shell's language; returns when heard.
    void printOwnText(const std::string& text);
    // The dialog's next line, after the prompt where the mode has one; none when it was closed.
    std::optional<std::string> askTypedLine(InputMode mode);

    const core::Texts& m_texts;
    const core::Messages& m_messages;
    core::EventPump& m_pump;
    speech::Speech& m_speech;
    sound::Cues& m_cues;
    DataEntry* m_dataEntry = nullptr;
    std::string m_key;  // the last key delivered and not yet taken
    bool m_stopRequested = false;
    std::function<void()> m_processEnder;
    std::function<void(std::chrono::milliseconds)> m_sleeper;
    std::function<double()> m_clock;
};

}  // namespace runtime
