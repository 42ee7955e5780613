#pragma once

#include "braille/tform2.h"
#include "fakes/fakespeech.h"
#include "fakes/files.h"
#include "fakes/recordingwavelist.h"
#include "fakes/workfolder.h"
#include "platform/posix/profilefile.h"
#include "platform/qt/qteventpump.h"
#include "runtime/datainput.h"
#include "runtime/eventpump.h"
#include "runtime/messages.h"
#include "runtime/runcontrol.h"
#include "runtime/screen.h"
#include "shell/settings.h"
#include "shell/tform1.h"
#include "shell/tform3.h"
#include "sound/sounds.h"
#include "speech/speaking.h"
#include "speech/tform4.h"

#include <memory>

namespace fakes {

// Thrown where the program would end the process.
struct ProcessEnded {};

// The shell as the program wires it, in a fresh working folder, over fake speech engines:
// the windows in their order, messages recorded instead of shown.
class ShellFixture {
public:
    struct Options {
        std::function<void()> program = [] {};
        shell::SettingsStore* settings = nullptr;  // default: drill.ini in the folder
        std::vector<speech::VoiceMode> voices = {
            {"cs", "Czech"}, {"sk", "Slovak"}, {"en", "English"}};
        bool enumeratedvoices = true;  // the enumerated-voice engine is available
    };

    ShellFixture() : ShellFixture(Options()) {}
    explicit ShellFixture(Options options) : m_profile(m_folder.file("drill.ini").toStdString()) {
        // As at the start of a process, in a folder holding the shipped data files.
        runtime::screencursor = runtime::tscrcursor();
        QFile::copy(QStringLiteral(PAVENA_DATA_DIR "/czech.ebt"), m_folder.file("czech.ebt"));
        QFile::copy(QStringLiteral(PAVENA_RUN_DIR "/sounds.dat"), m_folder.file("sounds.dat"));
        sound::setwavelist(&sounds);
        runtime::seteventpump(&m_pump);
        shell::setsettingsfile(options.settings ? options.settings : &m_profile);
        runtime::setmessageshower([this](const std::string& text) { messages.push_back(text); });
        runtime::setprocessender([] { throw ProcessEnded(); });
        const bool available = options.enumeratedvoices;
        speech::setenginefactories(
            [this, available,
             voices = options.voices]() -> std::unique_ptr<speech::VoiceEnumerator> {
                if (!available) {
                    return nullptr;
                }
                auto made = std::make_unique<FakeVoiceEnumerator>(voices);
                enumerator = made.get();
                return made;
            },
            [this] {
                auto made = std::make_unique<FakeSystemVoice>();
                systemvoice = made.get();
                return made;
            });
        form1 = std::make_unique<shell::TForm1>(m_folder.file("drill.exe"), options.program);
        form2 = std::make_unique<braille::TForm2>(form1.get());
        runtime::setdataentry(form2.get());
        form3 = std::make_unique<shell::TForm3>(form1.get());
        form4 = std::make_unique<speech::TForm4>(form1.get());
        form1->setenvironmentdialog(form3.get());
        form1->setvoicedialog(form4.get());
    }

    ~ShellFixture() {
        form4.reset();
        form3.reset();
        runtime::setdataentry(nullptr);
        form2.reset();
        form1.reset();
        speech::releasespeech();
        speech::setenginefactories(nullptr, nullptr);
        sound::setwavelist(nullptr);
        sound::settonetimer(nullptr);
        runtime::setprocessender(nullptr);
        runtime::setmessageshower(nullptr);
        shell::setsettingsfile(nullptr);
        runtime::seteventpump(nullptr);
    }

    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    QString file(const QString& name) const { return m_folder.file(name); }
    QString ini() const { return QString::fromLatin1(readfile(file("drill.ini"))); }

    // What the active engine was given to speak, on the path in use.
    std::vector<std::string> spoken() const {
        if (speech::usesapi5) {
            return systemvoice->texts();
        }
        FakeVoiceEngine* engine = enumerator ? enumerator->active() : nullptr;
        return engine ? engine->texts : std::vector<std::string>();
    }

    std::vector<std::string> messages;
    RecordingWaveList sounds;
    FakeVoiceEnumerator* enumerator = nullptr;  // owned by speech::ttsenum
    FakeSystemVoice* systemvoice = nullptr;     // owned by speech::voice5
    std::unique_ptr<shell::TForm1> form1;
    std::unique_ptr<braille::TForm2> form2;
    std::unique_ptr<shell::TForm3> form3;
    std::unique_ptr<speech::TForm4> form4;

private:
    WorkFolder m_folder;
    platform::QtEventPump m_pump;
    platform::ProfileFile m_profile;
};

}  // namespace fakes
