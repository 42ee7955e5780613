#pragma once

#include <fstream>
#include <functional>

// One run of the translated BASIC program, and the ways the program ends.
namespace runtime {

constexpr const char* dataFileName = "data.dta";

// Set by every Start; once set, the arrow keys of the main window may open the screen review.
extern bool programStarted;

// "data.dta", open for reading during a run when it exists.
extern std::ifstream dataFile;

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

// Readies the next run: the data buffer emptied, the tone memory at 1, the cursor at column 0
// of the row where it stands.
void resetRun();

// The user asked to stop the run; a program that can stop checks it between its steps. Cleared
// when the next run is readied.
void requestStop();
bool stopRequested();

// Runs the program once from beginning to end, then prints the end-of-run word. Whatever
// happens, the commands are enabled again and "data.dta" closed when it returns; an error from
// opening "data.dta" or from the program is passed on to the caller after that.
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

}  // namespace runtime
