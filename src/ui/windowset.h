#pragma once

#include "ui/services.h"

#include <QString>
#include <memory>

namespace ui {

class AboutBox;
class DataEntryDialog;
class EnvironmentDialog;
class ExitKey;
class MainWindow;
class OpenProgramDialog;
class ReviewWindow;
class SoundsDialog;
class VoiceDialog;

// Every window of the program, created once in their fixed order and wired to each other, over
// services that have already read what the shell starts from. The data-entry dialog is the one
// the program's INPUT asks with while the set lives.
class WindowSet {
    Services m_services;

public:
    // executablePath names the main window.
    WindowSet(const QString& executablePath, const Services& services);
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // What the windows work with.
    const Services& services() const { return m_services; }

    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<DataEntryDialog> dataEntryDialog;
    std::unique_ptr<EnvironmentDialog> environmentDialog;
    std::unique_ptr<VoiceDialog> voiceDialog;
    std::unique_ptr<SoundsDialog> soundsDialog;
    std::unique_ptr<ReviewWindow> reviewWindow;
    std::unique_ptr<AboutBox> aboutBox;
    std::unique_ptr<OpenProgramDialog> openProgramDialog;

private:
    std::unique_ptr<ExitKey> m_exitKey;
};

}  // namespace ui
