#include "runtime/runcontrol.h"

#include "core/datafiles.h"

#include "core/messages.h"
#include "core/resourcelocalizer.h"
#include "core/trace.h"
#include "runtime/datainput.h"
#include "runtime/memoryimage.h"
#include "runtime/printing.h"
#include "runtime/screen.h"
#include "sound/tonememory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace runtime {

bool programStarted = false;
std::ifstream dataFile;

namespace {

std::function<void()> processEnder;
bool runStopRequested = false;

void openDataFile() {
    if (!std::filesystem::exists(dataFileName)) {
        return;
    }
    core::requireRegularFile(dataFileName);
    dataFile.open(dataFileName);
    if (!dataFile) {
        throw std::runtime_error(core::fileMessage(dataFileName, core::FileProblem::cannotBeOpened,
                                                   std::strerror(errno)));
    }
}

// Gives the commands back and closes "data.dta" however the run ends.
class RunScope {
public:
    explicit RunScope(RunWindow& window) : m_window(window) {
        m_window.setRunCommandsEnabled(false);
    }
    ~RunScope() {
        dataFile.close();
        dataFile.clear();
        m_window.setRunCommandsEnabled(true);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    RunWindow& m_window;
};

}  // namespace

void resetRun() {
    runStopRequested = false;
    inputBuffer.clear();
    sound::lastOctave = 1;
    sound::lastDuration = 1;
    screenCursor.setColumn(0);
}

void requestStop() {
    runStopRequested = true;
}

bool stopRequested() {
    return runStopRequested;
}

void runProgram(RunWindow& window, const std::function<void()>& program) {
    RunScope scope(window);
    window.prepareVoice();
    openDataFile();
    programStarted = true;
    resetRun();
    program();
    printtext(core::localText(core::LocalText::endOfRun), 0);
}

void endProcess() {
    if (processEnder) {
        processEnder();
    }
    // The windows, the sound device and the speech threads are still alive here, below the
    // handler that ends the program: the library clean-up of a normal exit would run with
    // them half torn down and can hang. Everything the user keeps is on disk already.
    // Only our own streams: flushing every open stream waits for the lock of the speech
    // service's socket stream, which its reader thread holds while it waits for a line, and the
    // program would never end.
    std::fflush(stdout);
    std::fflush(stderr);
    core::setTraceFile("");
    std::_Exit(0);
}

void setProcessEnder(std::function<void()> ender) {
    processEnder = std::move(ender);
}

void saveRamOnExit() {
    core::reportingErrors(saveRam);
}

void endProgram() {
    saveRamOnExit();
    endProcess();
}

}  // namespace runtime
