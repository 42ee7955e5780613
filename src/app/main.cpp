#include "app/application.h"
#include "app/guardedapplication.h"
#include "core/trace.h"
#include "ui/mainwindow.h"

#include <QFile>

int main(int argc, char* argv[]) {
    core::setTraceFile(qEnvironmentVariable("PAVENA_TRACE").toStdString());
    auto sound = app::openSoundInBackground();
    app::GuardedApplication qapplication(argc, argv);
    // "pavena lesson.bas" runs that program instead of the drill.
    const QStringList arguments = QCoreApplication::arguments();
    const std::string program =
        arguments.size() > 1 ? QFile::encodeName(arguments.at(1)).toStdString() : std::string();
    app::Application application(qapplication, QCoreApplication::applicationFilePath(),
                                 std::move(sound), program);
    application.mainWindow().show();
    return qapplication.exec();
}
