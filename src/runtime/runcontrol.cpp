#include "runtime/machine.h"

#include "core/atomicfile.h"
#include "core/datafiles.h"
#include "core/messages.h"
#include "core/texts.h"
#include "core/trace.h"
#include "core/usererror.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace runtime {

namespace {

// Gives the commands back and closes "data.dta" however the run ends.
class RunScope {
public:
    RunScope(RunWindow& window, std::ifstream& dataFile) : m_window(window), m_dataFile(dataFile) {
        m_window.setRunCommandsEnabled(false);
    }
    ~RunScope() {
        m_dataFile.close();
        m_dataFile.clear();
        m_window.setRunCommandsEnabled(true);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    RunWindow& m_window;
    std::ifstream& m_dataFile;
};

}  // namespace

void Machine::openDataFile() {
    const std::filesystem::path file = places.userData(dataFileName);
    if (!core::fileIsThere(file)) {
        return;
    }
    core::requireRegularFile(file, m_texts);
    dataFile.open(file);
    if (!dataFile) {
        throw core::UserError(core::fileMessage(m_texts, file.string(),
                                                core::FileProblem::cannotBeOpened,
                                                core::systemReason(errno, m_texts)));
    }
}

void Machine::resetRun() {
    m_stopRequested = false;
    inputBuffer.clear();
    tones = sound::ToneMemory();
    screen.cursor.setColumn(0);
}

void Machine::requestStop() {
    m_stopRequested = true;
}

bool Machine::stopRequested() const {
    return m_stopRequested;
}

void Machine::runProgram(RunWindow& window, const std::function<void()>& program) {
    {
        RunScope scope(window, dataFile);
        window.prepareVoice();
        openDataFile();
        programStarted = true;
        resetRun();
        program();
    }
    // The end word is said once the commands are back and without a wait: a key pressed while
    // it is still heard is the shell's (a Start, a settings dialog), never the ended program's.
    printWithoutWaiting(m_texts.local(core::LocalText::endOfRun), PrintEnd::newLine);
}

void Machine::endProcess() {
    if (m_processEnder) {
        m_processEnder();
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

void Machine::setProcessEnder(std::function<void()> ender) {
    m_processEnder = std::move(ender);
}

void Machine::saveRamOnExit() {
    // The way out goes on whatever the save met; the old "ram.dat" is still there.
    try {
        memory.save();
    } catch (const core::FileWriteError& error) {
        m_messages.report(error);
    }
}

void Machine::endProgram() {
    saveRamOnExit();
    endProcess();
}

}  // namespace runtime
