#include "app/application.h"
#include "core/trace.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qapplication(argc, argv);
    core::setTraceFile(qEnvironmentVariable("PAVENA_TRACE").toStdString());
    app::Application application(QCoreApplication::applicationFilePath());
    application.mainWindow().show();
    return qapplication.exec();
}
