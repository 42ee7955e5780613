#pragma once

#include "platform/posix/profilefile.h"
#include "platform/qt/qteventpump.h"

#include <QString>
#include <memory>

namespace platform {
class EspeakSynthesizer;
class OpenalDevice;
class OpenalWaveList;
}  // namespace platform
namespace ui {
class MainWindow;
class WindowSet;
}  // namespace ui

namespace app {

// The one place that picks the implementations of the program's facilities, wires them
// together and creates the windows in their fixed order. Needs a QApplication.
class Application {
public:
    explicit Application(const QString& executablePath);
    ~Application();

    ui::MainWindow& mainWindow();

private:
    void openSound();
    void wireSpeech();

    platform::QtEventPump m_eventPump;
    platform::ProfileFile m_settings;
    std::unique_ptr<platform::OpenalDevice> m_soundDevice;
    std::unique_ptr<platform::OpenalWaveList> m_waveList;
    std::unique_ptr<platform::EspeakSynthesizer> m_synthesizer;
    std::unique_ptr<ui::WindowSet> m_windows;
};

}  // namespace app
