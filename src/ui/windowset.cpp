/*
 * Creates the windows, hands them to each other and to the machine, and takes them apart in an
 * order that leaves no pointer to a destroyed window in use. The main window comes first because
 * the others take it as their parent.
 */
#include "ui/windowset.h"

#include "runtime/machine.h"
#include "ui/aboutbox.h"
#include "ui/dataentrydialog.h"
#include "ui/environmentdialog.h"
#include "ui/exitkey.h"
#include "ui/mainwindow.h"
#include "ui/openprogramdialog.h"
#include "ui/reviewwindow.h"
#include "ui/soundsdialog.h"
#include "ui/voicedialog.h"

#include <QCoreApplication>

namespace ui {

WindowSet::WindowSet(const QString& executablePath, const Services& services)
    : m_services(services),
      mainWindow(std::make_unique<MainWindow>(executablePath, services)),
      dataEntryDialog(std::make_unique<DataEntryDialog>(services, mainWindow.get())),
      environmentDialog(std::make_unique<EnvironmentDialog>(services, mainWindow.get())),
      voiceDialog(std::make_unique<VoiceDialog>(services, mainWindow.get())),
      soundsDialog(std::make_unique<SoundsDialog>(services, mainWindow.get())),
      reviewWindow(std::make_unique<ReviewWindow>(services, mainWindow.get())),
      aboutBox(std::make_unique<AboutBox>(services, mainWindow.get())),
      openProgramDialog(std::make_unique<OpenProgramDialog>(services, mainWindow.get())) {
    // The machine keeps this pointer until the destructor takes it back.
    m_services.machine.setDataEntry(dataEntryDialog.get());
    mainWindow->setEnvironmentDialog(environmentDialog.get());
    mainWindow->setVoiceDialog(voiceDialog.get());
    mainWindow->setSoundsDialog(soundsDialog.get());
    mainWindow->setReviewWindow(reviewWindow.get());
    mainWindow->setAboutBox(aboutBox.get());
    mainWindow->setOpenProgramDialog(openProgramDialog.get());
    dataEntryDialog->setReviewWindow(reviewWindow.get());
    // The filter sits on the application, so it sees the events of every window; it is given the
    // main window and the data-entry dialog to work with.
    m_exitKey = std::make_unique<ExitKey>(
        [machine = &m_services.machine] { machine->endProgram(); },
        std::vector<const QWidget*>{mainWindow.get(), dataEntryDialog.get()});
    QCoreApplication::instance()->installEventFilter(m_exitKey.get());
}

WindowSet::~WindowSet() {
    // The filter goes first, as it holds pointers to two of the windows.
    m_exitKey.reset();
    // The dialogs go before the main window that parents them.
    openProgramDialog.reset();
    aboutBox.reset();
    reviewWindow.reset();
    soundsDialog.reset();
    voiceDialog.reset();
    environmentDialog.reset();
    // The machine outlives the dialog, so it must let go of it before the dialog is destroyed.
    m_services.machine.setDataEntry(nullptr);
    dataEntryDialog.reset();
    mainWindow.reset();
}

}  // namespace ui
