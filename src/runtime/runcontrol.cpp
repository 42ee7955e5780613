#include "runcontrol.h"

#include "datainput.h"
#include "memoryimage.h"
#include "messages.h"
#include "printing.h"
#include "screen.h"
#include "shell/resourcelocalizer.h"
#include "sound/tonememory.h"
#include "trace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace runtime {

bool programstarted = false;
std::ifstream datafile;

namespace {

constexpr int endofrunword = 25;

std::function<void()> processender;

void opendatafile() {
    if (!std::filesystem::exists(datafilename)) {
        return;
    }
    datafile.open(datafilename);
    if (!datafile) {
        throw std::runtime_error(std::string(datafilename) +
                                 ": cannot be opened: " + std::strerror(errno));
    }
}

// Gives the commands back and closes "data.dta" however the run ends.
class RunScope {
public:
    explicit RunScope(RunWindow& window) : m_window(window) {
        m_window.setruncommandsenabled(false);
    }
    ~RunScope() {
        datafile.close();
        datafile.clear();
        m_window.setruncommandsenabled(true);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    RunWindow& m_window;
};

}  // namespace

void resetrun() {
    inputbuffer.clear();
    sound::lastoctave = 1;
    sound::lastduration = 1;
    screencursor.setcolumn(0);
}

void runprogram(RunWindow& window, const std::function<void()>& program) {
    RunScope scope(window);
    window.preparevoice();
    opendatafile();
    programstarted = true;
    resetrun();
    program();
    printtext(shell::localtext(endofrunword), 0);
}

void endprocess() {
    if (processender) {
        processender();
    }
    // The windows, the sound device and the speech threads are still alive here, below the
    // handler that ends the program: the library clean-up of a normal exit would run with
    // them half torn down and can hang. Everything the user keeps is on disk already.
    std::fflush(nullptr);
    runtime::settracefile("");
    std::_Exit(0);
}

void setprocessender(std::function<void()> ender) {
    processender = std::move(ender);
}

void saveramonexit() {
    reportingerrors(saveram);
}

void endprogram() {
    saveramonexit();
    endprocess();
}

}  // namespace runtime
