#pragma once

#include "app/shellservices.h"
#include "platform/posix/profilefile.h"
#include "platform/qt/qteventpump.h"

#include <QString>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class AtspiScreenReaderWatch;
class BrlapiDisplay;
class EspeakSynthesizer;
class OpenalDevice;
class OpenalWaveList;
}  // namespace platform
namespace ui {
class DisplayKeys;
class MainWindow;
class WindowSet;
}  // namespace ui

namespace app {

// The sound device and the speech engine; none where one could not be opened.
struct SoundFacilities {
    std::unique_ptr<platform::OpenalDevice> device;
    std::unique_ptr<platform::EspeakSynthesizer> synthesizer;
    // A configuration file of the sound library that it could not read without hanging.
    std::optional<std::filesystem::path> refusedConfig;
    SoundFacilities();
    SoundFacilities(SoundFacilities&&) noexcept;
    ~SoundFacilities();
};

// Opening the sound device and setting up the speech engine take as long as the toolkit takes
// to start: they are done on a thread of their own meanwhile, which the program never waits for
// at its end. Needs no QApplication.
std::future<SoundFacilities> openSoundInBackground();

// The one place that picks the implementations of the program's facilities, wires them
// together and creates the windows in their fixed order. Needs a QApplication.
class Application {
public:
    // Start runs the BASIC program in programFile, or the drill when it is empty.
    Application(const QString& executablePath, std::future<SoundFacilities> sound,
                const std::string& programFile);
    ~Application();

    ui::MainWindow& mainWindow();

private:
    void openSound(std::future<SoundFacilities> sound);
    void wireSpeech();
    void openBrailleDisplay();
    void showHeldMessages();

    // What start-up has to tell before any window can speak; told once a voice is taken up.
    std::vector<std::string> m_heldMessages;
    platform::QtEventPump m_eventPump;
    platform::ProfileFile m_settingsFile;
    ShellServices m_services{m_eventPump, m_settingsFile};
    std::unique_ptr<platform::OpenalDevice> m_soundDevice;
    std::unique_ptr<platform::OpenalWaveList> m_waveList;
    std::unique_ptr<platform::EspeakSynthesizer> m_synthesizer;
    std::unique_ptr<ui::WindowSet> m_windows;
    std::unique_ptr<ui::DisplayKeys> m_displayKeys;
    std::unique_ptr<platform::BrlapiDisplay> m_brailleDisplay;
    std::unique_ptr<platform::AtspiScreenReaderWatch> m_screenReaderWatch;
};

}  // namespace app
