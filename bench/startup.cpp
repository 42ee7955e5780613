// Prints how long a real start takes, from the process started to its main window mapped on an
// X server (Xvfb), with the sound device on a private PulseAudio, and the peak memory then;
// beside it, in the same run and in turn, a trivial Qt window with a menu.
// Usage: bench_startup [RUNS]
#include "fakes/privatespeechd.h"
#include "statistics.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

// Starts two programs by turns on an X server of its own and times each from just before the spawn
// to the first MapNotify event. The benchmark listens on the root window, so the programs need no
// changes to be measured. The trivial window is this same executable, started again with
// --trivial. Each started process is killed once its peak memory is read, so the programs never
// run side by side.
extern char** environ;

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Runs in the child process; nothing here ends the event loop, the parent kills the process after
// measuring it.
int trivialWindow(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Program"))->addAction(QStringLiteral("&Start"));
    window.setWindowTitle(QStringLiteral("trivial"));
    window.show();
    return application.exec();
}

// An X server of the benchmark's own, on the first free display.
struct XServer {
    pid_t pid = -1;
    std::string display;

    XServer() {
        for (int number = 50; number < 100 && display.empty(); ++number) {
            // A lock file marks a display number as taken, so the search moves on to the next.
            if (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) {
                continue;
            }
            const std::string name = ":" + std::to_string(number);
            char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>(name.c_str()),
                            const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
            if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv, environ) != 0) {
                return;
            }
            // The server needs a moment before it accepts connections: up to 200 tries, 20 ms
            // apart, allow it about 4 seconds.
            for (int waited = 0; waited < 200; ++waited) {
                if (xcb_connection_t* probe = xcb_connect(name.c_str(), nullptr);
                    !xcb_connection_has_error(probe)) {
                    xcb_disconnect(probe);
                    display = name;
                    break;
                } else {
                    // xcb_connect returns an object even when it fails, and that has to be freed
                    // too.
                    xcb_disconnect(probe);
                }
                usleep(20000);
            }
        }
    }
    ~XServer() {
        // When no number was free, pid is still -1, and kill with -1 would signal every process
        // the user may signal.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The time stays at -1 when the program could not be started or the X connection ended before a
// window was mapped.
struct Start {
    double milliseconds = -1;
    double peakMegabytes = 0;
};

long peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // VmHWM is the highest resident size so far, in kB; the 6 skips the label, and atol skips
        // the blanks before the number.
        if (line.starts_with("VmHWM:")) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

// Starts the program and waits for the first top-level window it maps.
Start timeStart(xcb_connection_t* x, const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The clock is read before the spawn, so creating the process and loading its libraries count
    // as part of the start.
    const long long started = monotonicNanoseconds();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return {};
    }
    Start start;
    // The wait blocks until an event comes and gives null only when the connection fails, which
    // ends the loop.
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        // The top bit of the type only marks events sent by another client, so it is masked off
        // before comparing.
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) {
            start.milliseconds = double(monotonicNanoseconds() - started) / 1e6;
            break;
        }
    }
    // Read before the kill, because the memory figures in /proc are gone once the process has
    // ended.
    start.peakMegabytes = double(peakKilobytes(pid)) / 1024;
    kill(pid, SIGKILL);
    // Waiting for the end leaves no zombie and keeps this process from overlapping the next one
    // measured.
    waitpid(pid, nullptr, 0);
    return start;
}

using bench::median;

}  // namespace

int main(int argc, char* argv[]) {
    // Checked first, so that the child started for comparison sets up no servers and takes no
    // measurements.
    if (argc > 1 && std::strcmp(argv[1], "--trivial") == 0) {
        return trivialWindow(argc, argv);
    }
    // At least 3 runs, also when the argument is no number, so the lists are never empty when
    // their minimum and maximum are taken.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    fakes::PrivateSpeechDispatcher sound;
    XServer server;
    if (server.display.empty()) {
        std::fprintf(stderr, "no X server could be started\n");
        return 1;
    }
    // Set in this process's own environment, which the spawned programs are given.
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    xcb_connection_t* x = xcb_connect(server.display.c_str(), nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    // On the root window this mask reports the mapping of its direct children, the top-level
    // windows.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests; without the flush the first program could map its window before the
    // server knows of the mask.
    xcb_flush(x);

    // Resolved to an absolute path, which holds whatever the current folder is.
    const std::string self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toStdString();
    std::vector<double> ours;
    std::vector<double> trivial;
    std::vector<double> megabytes;
    std::vector<double> trivialMegabytes;
    for (int run = 0; run < runs; ++run) {
        // Each a pupil's first start: a fresh copy of the run folder, no settings, no memory
        // image, as the program is started from it.
        QTemporaryDir folder;
        for (const char* file : {"pavena", "sounds.dat", "czech.ebt", "czech.eky", "english.eky",
                                 "slovak.eky", "drill.bas", "alsoft.conf"}) {
            QFile::copy(QString(PAVENA_RUN_DIR "/") + file, folder.filePath(file));
        }
        // The started program inherits this as its current folder.
        if (chdir(folder.path().toLocal8Bit().constData()) != 0) {
            return 1;
        }
        const Start program = timeStart(x, {folder.filePath("pavena").toStdString()});
        ours.push_back(program.milliseconds);
        megabytes.push_back(program.peakMegabytes);
        // Leaves the temporary folder, which is removed at the end of each round.
        if (chdir("/") != 0) {
            return 1;
        }
        const Start plain = timeStart(x, {self, "--trivial"});
        trivial.push_back(plain.milliseconds);
        trivialMegabytes.push_back(plain.peakMegabytes);
    }
    xcb_disconnect(x);
    std::printf(
        "start to main window mapped under Xvfb, median of %d runs: %.1f ms (min %.1f, max "
        "%.1f)\n",
        runs, median(ours), *std::min_element(ours.begin(), ours.end()),
        *std::max_element(ours.begin(), ours.end()));
    std::printf("  beside a trivial Qt window with a menu: %.1f ms; ratio %.2f\n", median(trivial),
                median(ours) / median(trivial));
    std::printf("peak memory at the window mapped: %.1f MiB (the trivial window: %.1f MiB)\n",
                median(megabytes), median(trivialMegabytes));
    return 0;
}
