#include "ui/windowset.h"

#include "runtime/datainput.h"
#include "ui/aboutbox.h"
#include "ui/dataentrydialog.h"
#include "ui/environmentdialog.h"
#include "ui/mainwindow.h"
#include "ui/openprogramdialog.h"
#include "ui/reviewwindow.h"
#include "ui/soundsdialog.h"
#include "ui/voicedialog.h"

namespace ui {

WindowSet::WindowSet(const QString& executablePath)
    : mainWindow(std::make_unique<MainWindow>(executablePath)),
      dataEntryDialog(std::make_unique<DataEntryDialog>(mainWindow.get())),
      environmentDialog(std::make_unique<EnvironmentDialog>(mainWindow.get())),
      voiceDialog(std::make_unique<VoiceDialog>(mainWindow.get())),
      soundsDialog(std::make_unique<SoundsDialog>(mainWindow.get())),
      reviewWindow(std::make_unique<ReviewWindow>(mainWindow.get())),
      aboutBox(std::make_unique<AboutBox>(mainWindow.get())),
      openProgramDialog(std::make_unique<OpenProgramDialog>(mainWindow.get())) {
    runtime::setDataEntry(dataEntryDialog.get());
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
    runtime::setDataEntry(nullptr);
    dataEntryDialog.reset();
    mainWindow.reset();
}

}  // namespace ui
