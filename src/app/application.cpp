#include "application.h"

#include "braille/tform2.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "platform/espeak/espeaksystemvoice.h"
#include "platform/openal/openaldevice.h"
#include "platform/openal/openalwavelist.h"
#include "platform/speechd/speechdvoice.h"
#include "program/drillprogram.h"
#include "runtime/datainput.h"
#include "runtime/eventpump.h"
#include "runtime/messages.h"
#include "runtime/numberformat.h"
#include "shell/owntexts.h"
#include "shell/settings.h"
#include "shell/tform1.h"
#include "shell/tform3.h"
#include "sound/sounds.h"
#include "speech/speaking.h"
#include "speech/tform4.h"

#include <QMessageBox>

namespace app {
namespace {

// The system voice's stand-in speaks Czech, as the program does.
constexpr const char* fallbackvoice = "zlw/cs";

// Tells the user of a speech failure the first time it happens only.
std::function<void()> tellonce(shell::OwnText text) {
    return [text, told = false]() mutable {
        if (!told) {
            told = true;
            runtime::showmessage(shell::owntext(text));
        }
    };
}

}  // namespace

Application::Application(const QString& executablepath)
    : m_settings(shell::settingspathfor(executablepath.toStdString())) {
    runtime::seteventpump(&m_eventpump);
    shell::setsettingsfile(&m_settings);
    runtime::decimalseparator = runtime::localedecimalseparator();
    runtime::setmessageshower([this](const std::string& text) {
        QMessageBox box(QMessageBox::NoIcon, m_form1 ? m_form1->windowTitle() : QString(),
                        QString::fromStdString(text), QMessageBox::Ok, m_form1.get());
        box.exec();
    });
    // The language decides the messages of the facilities opened before the main window.
    shell::readlanguage();
    opensound();
    wirespeech();
    m_form1 = std::make_unique<shell::TForm1>(executablepath, program::drillprogram);
    m_form2 = std::make_unique<braille::TForm2>(m_form1.get());
    runtime::setdataentry(m_form2.get());
    m_form3 = std::make_unique<shell::TForm3>(m_form1.get());
    m_form4 = std::make_unique<speech::TForm4>(m_form1.get());
    m_form1->setenvironmentdialog(m_form3.get());
    m_form1->setvoicedialog(m_form4.get());
}

Application::~Application() {
    m_form4.reset();
    m_form3.reset();
    runtime::setdataentry(nullptr);
    m_form2.reset();
    m_form1.reset();
    speech::releasespeech();
    speech::setenginefactories(nullptr, nullptr);
    m_synthesizer.reset();
    sound::setwavelist(nullptr);
    sound::settonetimer(nullptr);
    m_wavelist.reset();
    m_sounddevice.reset();
    runtime::setmessageshower(nullptr);
    shell::setsettingsfile(nullptr);
    runtime::seteventpump(nullptr);
}

shell::TForm1& Application::mainwindow() {
    return *m_form1;
}

// Without a sound device or without eSpeak NG the program still runs, silent, after saying so:
// the screen and the keyboard work without them.
void Application::opensound() {
    try {
        m_sounddevice = std::make_unique<platform::OpenalDevice>();
    } catch (const std::exception&) {
        runtime::showmessage(shell::owntext(shell::OwnText::nosounddevice));
        return;
    }
    m_wavelist = std::make_unique<platform::OpenalWaveList>();
    sound::setwavelist(m_wavelist.get());
    try {
        m_synthesizer = std::make_unique<platform::EspeakSynthesizer>();
    } catch (const std::exception&) {
        runtime::showmessage(shell::owntext(shell::OwnText::nospeechengine));
    }
}

void Application::wirespeech() {
    auto notresponding = tellonce(shell::OwnText::voicenotresponding);
    auto espeakvoice = [this, notresponding]() -> std::unique_ptr<speech::SystemVoice> {
        if (!m_synthesizer) {
            return nullptr;
        }
        return std::make_unique<platform::EspeakSystemVoice>(*m_synthesizer, fallbackvoice,
                                                             notresponding);
    };
    speech::setenginefactories(
        [this, notresponding]() -> std::unique_ptr<speech::VoiceEnumerator> {
            if (!m_synthesizer) {
                return nullptr;
            }
            return std::make_unique<platform::EspeakEnumerator>(*m_synthesizer, notresponding);
        },
        [espeakvoice, notresponding] {
            return std::make_unique<platform::SpeechdVoice>(
                espeakvoice, tellonce(shell::OwnText::systemvoiceunavailable), notresponding);
        });
}

}  // namespace app
