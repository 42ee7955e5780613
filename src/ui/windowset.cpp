#include "ui/windowset.h"

#include "runtime/machine.h"
#include "ui/aboutbox.h"
#include "ui/dataentrydialog.h"
#include "ui/environmentdialog.h"
#include "ui/mainwindow.h"
#include "ui/openprogramdialog.h"
#include "ui/reviewwindow.h"
#include "ui/soundsdialog.h"
#include "ui/voicedialog.h"

namespace ui {

WindowSet::WindowSet(const QString& executablePath, runtime::Machine& machine)
    : m_machine(machine),
      mainWindow(std::make_unique<MainWindow>(executablePath, machine)),
      dataEntryDialog(std::make_unique<DataEntryDialog>(machine, mainWindow.get())),
      environmentDialog(std::make_unique<EnvironmentDialog>(mainWindow.get())),
      voiceDialog(std::make_unique<VoiceDialog>(machine, mainWindow.get())),
      soundsDialog(std::make_unique<SoundsDialog>(mainWindow.get())),
      reviewWindow(std::make_unique<ReviewWindow>(machine, mainWindow.get())),
      aboutBox(std::make_unique<AboutBox>(mainWindow.get())),
      openProgramDialog(std::make_unique<OpenProgramDialog>(mainWindow.get())) {
    m_machine.setDataEntry(dataEntryDialog.get());
    mainWindow->setEnvironmentDialog(environmentDialog.get());
    mainWindow->setVoiceDialog(voiceDialog.get());
    mainWindow->setSoundsDialog(soundsDialog.get());
    mainWindow->setReviewWindow(reviewWindow.get());
    mainWindow->setAboutBox(aboutBox.get());
    mainWindow->setOpenProgramDialog(openProgramDialog.get());
    dataEntryDialog->setReviewWindow(reviewWindow.get());
}

WindowSet::~WindowSet() {
    // The dialogs go before the main window that parents them.
    openProgramDialog.reset();
    aboutBox.reset();
    reviewWindow.reset();
    soundsDialog.reset();
    voiceDialog.reset();
    environmentDialog.reset();
    m_machine.setDataEntry(nullptr);
    dataEntryDialog.reset();
    mainWindow.reset();
}

}  // namespace ui
