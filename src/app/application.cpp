#include "app/application.h"

#include "basic/source.h"
#include "braille/display.h"
#include "core/atomicfile.h"
#include "core/codepage.h"
#include "core/datafiles.h"
#include "core/eventpump.h"
#include "core/messages.h"
#include "core/owntexts.h"
#include "core/resourcelocalizer.h"
#include "core/settings.h"
#include "core/trace.h"
#include "platform/atspi/atspiscreenreaderwatch.h"
#include "platform/brlapi/brlapidisplay.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "platform/espeak/espeaksystemvoice.h"
#include "platform/openal/openalconfig.h"
#include "platform/openal/openaldevice.h"
#include "platform/openal/openalwavelist.h"
#include "platform/speechd/speechdvoice.h"
#include "runtime/numberformat.h"
#include "sound/sounds.h"
#include "speech/speaking.h"
#include "ui/dataentrydialog.h"
#include "ui/displaykeys.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/screenreadermenu.h"

#include <QCoreApplication>
#include "ui/windowset.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <thread>

namespace app {
namespace {

// The program Start runs unless another is named at start or was opened from the menu.
constexpr const char* drillFileName = "drill.bas";

// How long start-up waits for the sound device before it goes on without sound.
constexpr std::chrono::seconds soundStartLimit{5};
// How long the start waits for the desktop to say whether a screen reader runs.
constexpr int firstReaderAnswersMs = 700;

// The system voice's stand-in speaks Czech, as the program does.
constexpr const char* fallbackVoice = "zlw/cs";

// Tells the user of a speech failure the first time it happens only.
std::function<void()> tellonce(const ShellServices& services, core::OwnText text) {
    return [&services, text, told = false]() mutable {
        if (!told) {
            told = true;
            services.messages.show(services.texts.own(text));
        }
    };
}

// Said in passing, with no box to close: a run that speaks goes on.
std::function<void()> sayInPassing(ShellServices& services, core::OwnText text) {
    return [&services, text] {
        const std::string said = services.texts.own(text);
        core::trace("notice", said);
        services.speech.speaknowait(core::utf8ToCp1250(said));
    };
}

}  // namespace

SoundFacilities::SoundFacilities() = default;
SoundFacilities::SoundFacilities(SoundFacilities&&) noexcept = default;
SoundFacilities::~SoundFacilities() = default;

std::future<SoundFacilities> openSoundInBackground() {
    auto opened = std::make_shared<std::promise<SoundFacilities>>();
    std::future<SoundFacilities> sound = opened->get_future();
    std::thread([opened] {
        SoundFacilities facilities;
        facilities.refusedConfig = platform::unreadableOpenalConfig();
        if (!facilities.refusedConfig) {
            try {
                facilities.device = std::make_unique<platform::OpenalDevice>();
                facilities.synthesizer =
                    std::make_unique<platform::EspeakSynthesizer>(*facilities.device);
            } catch (const std::exception& error) {
                // Told once the language of the messages is known; the cause goes to the trace.
                core::trace("sound:error", error.what());
            }
        }
        opened->set_value(std::move(facilities));
    }).detach();
    return sound;
}

Application::Application(GuardedApplication& qapplication, const QString& executablePath,
                         const core::FilePlaces& places, std::future<SoundFacilities> sound,
                         const std::string& programFile)
    : m_qapplication(qapplication),
      m_places(places),
      m_settingsFile(places.settingsFile, m_texts, core::systemSaveSteps(),
                     places.oldSettingsFile) {
    m_messages.setShower([this](const std::string& text) { m_heldMessages.push_back(text); });
    m_qapplication.reportErrorsTo(&m_messages, &m_texts);
    settleUserFiles();
    m_services.machine.decimalSeparator = runtime::localeDecimalSeparator();
    // The language decides the messages of the facilities opened before the main window.
    m_services.readLanguage();
    openSound(std::move(sound));
    wireSpeech();
    m_services.start();
    m_windows = std::make_unique<ui::WindowSet>(executablePath, m_services.services());
    ui::MainWindow& main = mainWindow();
    // A program named at start is for this session; otherwise the one last opened from the menu.
    std::string program = programFile;
    if (program.empty()) {
        program = m_services.settings.readLastProgram();
    }
    if (program.empty()) {
        program = m_places.shipped(drillFileName).string();
        // The shipped drill is no program of the user's: the first look for one is where the
        // user keeps documents.
        if (m_places.installed) {
            const QString documents =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            main.setFirstOpenFolder(QDir(documents).exists() ? documents : QDir::homePath());
        }
    }
    // The program is opened by its name's own bytes: a name that is not UTF-8 would not
    // survive a round through the toolkit's text.
    const auto runFrom = [this, &main](const std::string& path) {
        main.setProgram(basic::fileProgram(path, m_services.machine),
                        QFile::decodeName(path.c_str()));
    };
    runFrom(program);
    openBrailleDisplay();
    QObject::connect(&main, &ui::MainWindow::programChosen, &main, [runFrom](const QString& path) {
        runFrom(QFile::encodeName(path).toStdString());
    });
    m_screenReaderWatch = std::make_unique<platform::AtspiScreenReaderWatch>();
    // The first words already go to the right voice: a reader's answers come in milliseconds,
    // and a desktop that does not answer soon is one without a reader.
    m_screenReaderWatch->awaitFirstAnswers(firstReaderAnswersMs);
    main.screenReaderMenu->setWatch(m_screenReaderWatch.get());
    // Every window speaks from the first moment, not only after the first Start. Neither step
    // may keep the window from opening: what they meet is told, and the start goes on.
    tellingFailure(m_messages, [&main] { main.takeUpVoiceAtStart(); });
    tellingFailure(m_messages, [&main] { main.screenReaderMenu->refresh(); });
    showHeldMessages();
    // The program cannot go on without its cues; that was just told.
    if (m_services.waveBankMissing()) {
        m_services.machine.endProcess();
    }
}

// The user's folders exist and the files a killed write left are gone before anything is read;
// settings found only in the old place are copied to the user's own, once. The language is not
// read yet: what goes wrong here is said in Czech, as the program starts.
void Application::settleUserFiles() {
    core::tracePlaces(m_places);
    // A folder told as one that cannot be made, into which nothing is saved, is not told again
    // for each file that would have gone into it.
    for (const core::FolderNotMade& notMade : core::makeUserFolders(m_places, m_texts)) {
        m_messages.show(notMade.message);
        if (notMade.folder == std::filesystem::path(m_settingsFile.path()).parent_path()) {
            m_services.settingsFile.failureTold();
        }
        if (notMade.folder == m_services.machine.memory.file.parent_path()) {
            m_services.machine.memory.leaveFileAlone();
        }
    }
    core::removeStaleTemporaries(m_settingsFile.path());
    core::removeStaleTemporaries(m_services.machine.memory.file);
    if (const std::string why = m_settingsFile.problem(); !why.empty()) {
        m_messages.show(m_settingsFile.readPath().string() + ": " + why);
        m_services.settingsFile.failureTold();
    } else if (m_settingsFile.readsOldFile()) {
        try {
            m_settingsFile.keepOwnCopy();
        } catch (const core::FileWriteError& error) {
            // The old values are still read for this start; the own file's failure is the same
            // for every later write.
            m_messages.report(error);
            m_services.settingsFile.failureTold();
        }
    }
}

void Application::showHeldMessages() {
    const auto show = [this](const std::string& text) {
        ui::showMessageBox(m_windows ? m_windows->mainWindow.get() : nullptr, text,
                           m_services.speech);
    };
    m_messages.setShower(show);
    for (const std::string& text : std::exchange(m_heldMessages, {})) {
        show(text);
    }
}

Application::~Application() {
    m_services.display.setDevice(nullptr);
    m_brailleDisplay.reset();
    m_displayKeys.reset();
    mainWindow().screenReaderMenu->setWatch(nullptr);
    m_windows.reset();
    m_screenReaderWatch.reset();
    m_services.speech.releaseSpeech();
    m_services.speech.setEngineFactories(nullptr, nullptr);
    m_synthesizer.reset();
    m_services.cues.setWaveList(nullptr);
    m_services.cues.setToneTimer(nullptr);
    m_waveList.reset();
    m_soundDevice.reset();
    m_qapplication.reportErrorsTo(nullptr, nullptr);
    m_messages.setShower(nullptr);
}

ui::MainWindow& Application::mainWindow() {
    return *m_windows->mainWindow;
}

// Without a sound device or without eSpeak NG the program still runs, silent, after saying so:
// the screen and the keyboard work without them.
void Application::openSound(std::future<SoundFacilities> sound) {
    if (sound.wait_for(soundStartLimit) != std::future_status::ready) {
        m_messages.show(m_texts.own(core::OwnText::soundDeviceNotAnswering));
        return;
    }
    SoundFacilities opened = sound.get();
    if (opened.refusedConfig) {
        m_messages.show(opened.refusedConfig->string() + ": " +
                        core::notRegularFile(*opened.refusedConfig, m_texts));
    }
    m_soundDevice = std::move(opened.device);
    m_synthesizer = std::move(opened.synthesizer);
    if (!m_soundDevice) {
        m_messages.show(m_texts.own(core::OwnText::noSoundDevice));
        return;
    }
    // Said when it can be heard: while the sound server is gone nobody hears anything, and the
    // lines said meanwhile take their time and stay on the screen for the review.
    m_soundDevice->setOnOutputReturn([this] {
        QMetaObject::invokeMethod(qApp, sayInPassing(m_services, core::OwnText::soundBack),
                                  Qt::QueuedConnection);
    });
    m_waveList = std::make_unique<platform::OpenalWaveList>(*m_soundDevice);
    m_services.cues.setWaveList(m_waveList.get());
    if (!m_synthesizer) {
        m_messages.show(m_texts.own(core::OwnText::noSpeechEngine));
    }
}

// The display is looked for in the background; until one answers, and without one, nothing
// changes.
void Application::openBrailleDisplay() {
    m_displayKeys = std::make_unique<ui::DisplayKeys>(
        m_windows->services(), mainWindow().programKeys(), *m_windows->dataEntryDialog);
    m_brailleDisplay = std::make_unique<platform::BrlapiDisplay>(
        [this](const braille::DisplayKey& key) { m_displayKeys->onKey(key); },
        [this] { m_services.display.refreshLine(); });
    m_brailleDisplay->setEnabled(m_services.settings.brailleDisplay);
    m_services.display.setDevice(m_brailleDisplay.get());
    QObject::connect(&mainWindow(), &ui::MainWindow::brailleDisplaySwitched, &mainWindow(),
                     [this](bool on) { m_brailleDisplay->setEnabled(on); });
    // Active while any window of the shell is; a screen reader's client has the display
    // otherwise.
    QObject::connect(&m_qapplication, &QGuiApplication::applicationStateChanged, &mainWindow(),
                     [this](Qt::ApplicationState state) {
                         m_brailleDisplay->setForeground(state == Qt::ApplicationActive);
                     });
}

void Application::wireSpeech() {
    auto notResponding = tellonce(m_services, core::OwnText::voiceNotResponding);
    auto espeakVoice = [this, notResponding]() -> std::unique_ptr<speech::SystemVoice> {
        if (!m_synthesizer) {
            return nullptr;
        }
        return std::make_unique<platform::EspeakSystemVoice>(*m_synthesizer, fallbackVoice,
                                                             notResponding);
    };
    m_services.speech.setEngineFactories(
        [this, notResponding]() -> std::unique_ptr<speech::VoiceEnumerator> {
            if (!m_synthesizer) {
                return nullptr;
            }
            return std::make_unique<platform::EspeakEnumerator>(*m_synthesizer, notResponding);
        },
        [this, espeakVoice] {
            return std::make_unique<platform::SpeechdVoice>(
                espeakVoice, tellonce(m_services, core::OwnText::systemVoiceUnavailable),
                sayInPassing(m_services, core::OwnText::systemVoiceLost),
                sayInPassing(m_services, core::OwnText::systemVoiceBack));
        });
}

}  // namespace app
