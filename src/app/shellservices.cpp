#include "app/shellservices.h"

#include "core/messages.h"
#include "core/resourcelocalizer.h"

namespace app {

ShellServices::ShellServices(core::EventPump& pump, core::SettingsStore& settingsFile)
    : settings(settingsFile),
      cues(settings, pump),
      speech(settings, pump),
      echo(speech, cues),
      machine(pump, speech, cues) {
    machine.screen.setWrittenLineListener(
        [this](const std::string& line, int cursor) { display.showLine(line, cursor); });
}

void ShellServices::readLanguage() {
    core::languageBase = settings.readLanguage();
}

void ShellServices::start() {
    speech.initSpeech();
    core::reportingErrors([this] {
        const core::SettingsMarks marks = settings.read(speech.voiceEnumerator != nullptr);
        speech.useSystemVoice = marks.useSystemVoice;
    });
    speech.voiceReady = speech.useSystemVoice;
    core::reportingErrors([this] { machine.memory.load(); });
    // A damaged bank is told and the program goes on without cues; a missing one ends it.
    core::reportingErrors([this] { m_waveBankMissing = !cues.loadWaveBank(); });
    // Without the table the braille keyboard gives spaces only; everything else works.
    core::reportingErrors([this] { brailleTable.load(); });
    core::reportingErrors([this] { echo.load(); });
    speech.setUpSystemVoice();
    speech.engineEvents = std::make_unique<speech::EngineEvents>(speech);
}

ui::Services ShellServices::services() {
    return {settings, cues, speech, echo, brailleTable, display, machine};
}

}  // namespace app
