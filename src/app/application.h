#pragma once

#include "platform/posix/profilefile.h"
#include "platform/qt/qteventpump.h"

#include <QString>
#include <memory>

namespace braille {
class TForm2;
}
namespace platform {
class EspeakSynthesizer;
class OpenalDevice;
class OpenalWaveList;
}  // namespace platform
namespace shell {
class TForm1;
class TForm3;
}  // namespace shell
namespace speech {
class TForm4;
}

namespace app {

// The one place that picks the implementations of the program's facilities, wires them
// together and creates the windows in their fixed order. Needs a QApplication.
class Application {
public:
    explicit Application(const QString& executablepath);
    ~Application();

    shell::TForm1& mainwindow();

private:
    void opensound();
    void wirespeech();

    platform::QtEventPump m_eventpump;
    platform::ProfileFile m_settings;
    std::unique_ptr<platform::OpenalDevice> m_sounddevice;
    std::unique_ptr<platform::OpenalWaveList> m_wavelist;
    std::unique_ptr<platform::EspeakSynthesizer> m_synthesizer;
    std::unique_ptr<shell::TForm1> m_form1;
    std::unique_ptr<braille::TForm2> m_form2;
    std::unique_ptr<shell::TForm3> m_form3;
    std::unique_ptr<speech::TForm4> m_form4;
};

}  // namespace app
