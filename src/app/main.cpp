#include "app/application.h"
#include "core/trace.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    core::setTraceFile(qEnvironmentVariable("PAVENA_TRACE").toStdString());
    auto sound = app::openSoundInBackground();
    QApplication qapplication(argc, argv);
    app::Application application(QCoreApplication::applicationFilePath(), std::move(sound));
    application.mainWindow().show();
    return qapplication.exec();
}
