#pragma once

#include "app/guardedapplication.h"
#include "app/shellservices.h"
#include "core/messages.h"
#include "core/settings.h"
#include "fakes/fakespeech.h"
#include "fakes/files.h"
#include "fakes/recordingwavelist.h"
#include "fakes/servicesfixture.h"
#include "fakes/workfolder.h"
#include "platform/posix/profilefile.h"
#include "platform/qt/qteventpump.h"
#include "runtime/machine.h"
#include "sound/sounds.h"
#include "speech/echo.h"
#include "speech/speaking.h"
#include "ui/aboutbox.h"
#include "ui/dataentrydialog.h"
#include "ui/displaykeys.h"
#include "ui/environmentdialog.h"
#include "ui/mainwindow.h"
#include "ui/openprogramdialog.h"
#include "ui/reviewwindow.h"
#include "ui/screenreadermenu.h"
#include "ui/soundsdialog.h"
#include "ui/voicedialog.h"
#include "ui/windowset.h"

#include <memory>

namespace fakes {

// Thrown where the program would end the process.
struct ProcessEnded {};

// The fixture's working folder and its settings file, made before the services over them.
class ShellFolder : protected virtual ShellTalk {
protected:
    WorkFolder m_folder;
    platform::ProfileFile m_profile{m_folder.file("drill.ini").toStdString(), texts};
};

// The shell as the program wires it, in a fresh working folder, over fake speech engines:
// the windows in their order, messages recorded instead of shown.
class ShellFixture : private ShellFolder, public ServicesFixture {
public:
    struct Options {
        // What Start runs, on the shell's machine.
        std::function<void(runtime::Machine&)> program = [](runtime::Machine&) {};
        core::SettingsStore* settings = nullptr;  // default: drill.ini in the folder
        std::vector<speech::VoiceMode> voices = {
            {"cs", "Czech"}, {"sk", "Slovak"}, {"en", "English"}};
        bool enumeratedVoices = true;  // the enumerated-voice engine is available
    };

    ShellFixture() : ShellFixture(Options()) {}
    explicit ShellFixture(Options options)
        : ServicesFixture(options.settings != nullptr ? options.settings : &m_profile) {
        // In a folder holding the shipped data files.
        for (const char* name : {"czech.ebt", "czech.eky", "english.eky", "slovak.eky"}) {
            QFile::copy(QStringLiteral(PAVENA_DATA_DIR "/") + name, m_folder.file(name));
        }
        QFile::copy(QStringLiteral(PAVENA_RUN_DIR "/sounds.dat"), m_folder.file("sounds.dat"));
        cues.setWaveList(&sounds);
        messageSink.setShower([this](const std::string& text) { messages.push_back(text); });
        if (auto* guarded = dynamic_cast<app::GuardedApplication*>(qApp)) {
            guarded->reportErrorsTo(&messageSink, &texts);
        }
        machine.setProcessEnder([] { throw ProcessEnded(); });
        const bool available = options.enumeratedVoices;
        speech.setEngineFactories(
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
                systemVoice = made.get();
                return made;
            });
        m_services.readLanguage();
        m_services.start();
        m_windows = std::make_unique<ui::WindowSet>(m_folder.file("drill.exe"), services());
        mainWindow = m_windows->mainWindow.get();
        mainWindow->setProgram([this, program = options.program] { program(machine); }, QString());
        dataEntryDialog = m_windows->dataEntryDialog.get();
        environmentDialog = m_windows->environmentDialog.get();
        voiceDialog = m_windows->voiceDialog.get();
        soundsDialog = m_windows->soundsDialog.get();
        reviewWindow = m_windows->reviewWindow.get();
        aboutBox = m_windows->aboutBox.get();
        openProgramDialog = m_windows->openProgramDialog.get();
        displayKeys = std::make_unique<ui::DisplayKeys>(services(), mainWindow->programKeys(),
                                                        *dataEntryDialog);
        app::tellingFailure(messageSink, [this] { mainWindow->screenReaderMenu->refresh(); });
    }

    ~ShellFixture() {
        displayKeys.reset();
        m_windows.reset();
        speech.releaseSpeech();
        if (auto* guarded = dynamic_cast<app::GuardedApplication*>(qApp)) {
            guarded->reportErrorsTo(nullptr, nullptr);
        }
        messageSink.setShower(nullptr);
    }

    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    QString file(const QString& name) const { return m_folder.file(name); }
    QString ini() const { return QString::fromLatin1(readFile(file("drill.ini"))); }

    // What the active engine was given to speak, on the path in use.
    std::vector<std::string> spoken() const {
        if (speech.useSystemVoice) {
            return systemVoice->texts();
        }
        FakeVoiceEngine* engine = enumerator ? enumerator->active() : nullptr;
        return engine ? engine->texts : std::vector<std::string>();
    }

public:
    std::vector<std::string> messages;
    RecordingWaveList sounds;
    FakeVoiceEnumerator* enumerator = nullptr;  // owned by speech.voiceEnumerator
    FakeSystemVoice* systemVoice = nullptr;     // owned by speech.systemVoice
    // The windows, as the program has them; owned by the window set.
    ui::MainWindow* mainWindow = nullptr;
    ui::DataEntryDialog* dataEntryDialog = nullptr;
    ui::EnvironmentDialog* environmentDialog = nullptr;
    ui::VoiceDialog* voiceDialog = nullptr;
    ui::SoundsDialog* soundsDialog = nullptr;
    ui::ReviewWindow* reviewWindow = nullptr;
    ui::AboutBox* aboutBox = nullptr;
    ui::OpenProgramDialog* openProgramDialog = nullptr;
    // What the braille display's keys do, as the program wires them.
    std::unique_ptr<ui::DisplayKeys> displayKeys;

private:
    std::unique_ptr<ui::WindowSet> m_windows;
};

}  // namespace fakes
