// Prints the time from process start to the main window shown, and the peak memory then.
// The program starts itself again and again as a child, which wires the real application,
// shows its window and reports when the window is on the screen.
#include "app/application.h"
#include "ui/mainwindow.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int runs = 15;

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

int child(int argc, char* argv[]) {
    QApplication qapplication(argc, argv);
    app::Application application(QCoreApplication::applicationFilePath());
    application.mainWindow().show();
    // Runs once the show and its first paint have been handled.
    QTimer::singleShot(0, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%lld %ld\n", monotonicNanoseconds(), usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return qapplication.exec();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        return child(argc, argv);
    }
    if (getenv("QT_QPA_PLATFORM") == nullptr && getenv("DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // A machine without a sound card still has OpenAL's silent device, and no message box
    // waits for a user.
    setenv("ALSOFT_DRIVERS", "null", 0);
    QTemporaryDir workFolder;
    for (const char* file : {"sounds.dat", "czech.ebt", "czech.eky"}) {
        QFile::copy(QString(PAVENA_RUN_DIR "/") + file, workFolder.filePath(file));
    }
    if (chdir(workFolder.path().toLocal8Bit().constData()) != 0) {
        return 1;
    }
    std::vector<double> milliseconds;
    std::vector<double> megabytes;
    for (int run = 0; run < runs; ++run) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            return 1;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        char childFlag[] = "--child";
        char* childArgv[] = {argv[0], childFlag, nullptr};
        pid_t pid = 0;
        const long long started = monotonicNanoseconds();
        if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, childArgv, environ) != 0) {
            return 1;
        }
        close(pipeFds[1]);
        char line[128] = {};
        const ssize_t length = read(pipeFds[0], line, sizeof line - 1);
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        long long shown = 0;
        long peakKilobytes = 0;
        if (length <= 0 || std::sscanf(line, "%lld %ld", &shown, &peakKilobytes) != 2) {
            std::fprintf(stderr, "the child did not report\n");
            return 1;
        }
        milliseconds.push_back(double(shown - started) / 1e6);
        megabytes.push_back(double(peakKilobytes) / 1024.0);
    }
    std::printf(
        "start-up to main window shown: median %.1f ms, min %.1f ms, max %.1f ms (%d runs, %s)\n",
        median(milliseconds), *std::min_element(milliseconds.begin(), milliseconds.end()),
        *std::max_element(milliseconds.begin(), milliseconds.end()), runs,
        getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "xcb");
    std::printf("peak memory at window shown: median %.1f MiB\n", median(megabytes));
    return 0;
}
