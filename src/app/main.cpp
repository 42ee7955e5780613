#include "app/application.h"
#include "shell/tform1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qapplication(argc, argv);
    app::Application application(QCoreApplication::applicationFilePath());
    application.mainwindow().show();
    return qapplication.exec();
}
