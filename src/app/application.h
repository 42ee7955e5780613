#pragma once

#include "app/guardedapplication.h"
#include "app/shellservices.h"
#include "core/messages.h"
#include "core/texts.h"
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
    // Start runs the BASIC program in programFile, or the drill when it is empty. The files are
    // found and kept in places. The errors that end at qapplication's boundary are told through
    // this application's messages, from its first moment to its last.
    Application(GuardedApplication& qapplication, const QString& executablePath,
                const core::FilePlaces& places, std::future<SoundFacilities> sound,
                const std::string& programFile);
    ~Application();

    ui::MainWindow& mainWindow();

private:
    void openSound(std::future<SoundFacilities> sound);
    void wireSpeech();
    void openBrailleDisplay();
    void showHeldMessages();
    void settleUserFiles();

    // What start-up has to tell before any window can speak; told once a voice is taken up.
    GuardedApplication& m_qapplication;
    std::vector<std::string> m_heldMessages;
    core::Texts m_texts;
    core::Messages m_messages;
    platform::QtEventPump m_eventPump;
    const core::FilePlaces m_places;
    platform::ProfileFile m_settingsFile;
    ShellServices m_services{m_eventPump, m_settingsFile, m_texts, m_messages, m_places};
    std::unique_ptr<platform::OpenalDevice> m_soundDevice;
    std::unique_ptr<platform::OpenalWaveList> m_waveList;
    std::unique_ptr<platform::EspeakSynthesizer> m_synthesizer;
    std::unique_ptr<ui::WindowSet> m_windows;
    std::unique_ptr<ui::DisplayKeys> m_displayKeys;
    std::unique_ptr<platform::BrlapiDisplay> m_brailleDisplay;
    std::unique_ptr<platform::AtspiScreenReaderWatch> m_screenReaderWatch;
};

}  // namespace app
