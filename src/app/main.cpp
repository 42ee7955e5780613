#include "app/application.h"
#include "app/guardedapplication.h"
#include "core/fileplaces.h"
#include "core/trace.h"
#include "platform/openal/openalconfig.h"
#include "ui/mainwindow.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage =
    "Usage: pavena [PROGRAM.bas]\n"
    "The talking BASIC shell: Start (Ctrl+S) runs PROGRAM.bas, or without it the program last\n"
    "opened from the menu, or the shipped arithmetic drill.\n"
    "\n"
    "  --help     print this text and end\n"
    "  --version  print the version and end\n";

// --help and --version are answered before anything starts, also without a desktop; none when
// the shell is to start.
std::optional<int> answerAndEnd(int argc, char* argv[]) {
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("pavena %s\n", PAVENA_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

// "pavena lesson.bas" runs that program instead of the drill; the toolkit has taken its own
// options out of the arguments already. The name is taken as the bytes it is: a file's name
// need not be UTF-8.
std::string programNamed(int argc, char* argv[]) {
    if (argc > 2) {
        std::fprintf(stderr, "pavena: one program at a time: %s runs, the other %d are left\n",
                     argv[1], argc - 2);
    }
    return argc > 1 ? std::string(argv[1]) : std::string();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const auto status = answerAndEnd(argc, argv)) {
        return *status;
    }
    const std::string tracePath = qEnvironmentVariable("PAVENA_TRACE").toStdString();
    if (!core::setTraceFile(tracePath)) {
        std::fprintf(stderr,
                     "pavena: PAVENA_TRACE=%s: not a regular file that can be written;"
                     " no trace is kept\n",
                     tracePath.c_str());
    }
    // Found before any thread starts: the sound's configuration is named through the environment.
    std::error_code unread;
    const core::FilePlaces places = core::locateFiles(
        std::filesystem::read_symlink("/proc/self/exe", unread), core::processEnvironment);
    platform::useShippedOpenalConfig(places.shippedFolder);
    auto sound = app::openSoundInBackground();
    app::GuardedApplication qapplication(argc, argv);
    const std::string program = programNamed(argc, argv);
    app::Application application(qapplication, QCoreApplication::applicationFilePath(), places,
                                 std::move(sound), program);
    application.mainWindow().show();
    return qapplication.exec();
}
