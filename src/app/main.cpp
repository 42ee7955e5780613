#include "app/application.h"
#include "runtime/trace.h"
#include "shell/tform1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qapplication(argc, argv);
    runtime::settracefile(qEnvironmentVariable("PAVENA_TRACE").toStdString());
    app::Application application(QCoreApplication::applicationFilePath());
    application.mainwindow().show();
    return qapplication.exec();
}
