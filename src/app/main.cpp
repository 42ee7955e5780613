#include "app/application.h"
#include "app/guardedapplication.h"
#include "core/fileplaces.h"
#include "core/trace.h"
#include "platform/openal/openalconfig.h"
#include "ui/mainwindow.h"

#include <QFile>
#include <cstdio>

int main(int argc, char* argv[]) {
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
    // "pavena lesson.bas" runs that program instead of the drill.
    const QStringList arguments = QCoreApplication::arguments();
    const std::string program =
        arguments.size() > 1 ? QFile::encodeName(arguments.at(1)).toStdString() : std::string();
    app::Application application(qapplication, QCoreApplication::applicationFilePath(), places,
                                 std::move(sound), program);
    application.mainWindow().show();
    return qapplication.exec();
}
