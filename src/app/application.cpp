#include "application.h"

#include "program/basicprogram.h"
#include "runtime/eventpump.h"
#include "runtime/messages.h"
#include "shell/settings.h"
#include "shell/tform1.h"
#include "shell/tform3.h"
#include "speech/speaking.h"
#include "speech/tform4.h"

#include <QMessageBox>

namespace app {

Application::Application(const QString& executablepath)
    : m_settings(shell::settingspathfor(executablepath.toStdString())) {
    runtime::seteventpump(&m_eventpump);
    shell::setsettingsfile(&m_settings);
    runtime::setmessageshower([this](const std::string& text) {
        QMessageBox box(QMessageBox::NoIcon, m_form1 ? m_form1->windowTitle() : QString(),
                        QString::fromStdString(text), QMessageBox::Ok, m_form1.get());
        box.exec();
    });
    m_form1 = std::make_unique<shell::TForm1>(executablepath, program::basicprogram);
    m_form3 = std::make_unique<shell::TForm3>(m_form1.get());
    m_form4 = std::make_unique<speech::TForm4>(m_form1.get());
    m_form1->setenvironmentdialog(m_form3.get());
    m_form1->setvoicedialog(m_form4.get());
}

Application::~Application() {
    m_form4.reset();
    m_form3.reset();
    m_form1.reset();
    speech::releasespeech();
    runtime::setmessageshower(nullptr);
    shell::setsettingsfile(nullptr);
    runtime::seteventpump(nullptr);
}

shell::TForm1& Application::mainwindow() {
    return *m_form1;
}

}  // namespace app
