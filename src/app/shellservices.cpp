#include "app/shellservices.h"

#include "core/messages.h"
#include "core/texts.h"
#include "core/usererror.h"

namespace app {

void tellingFailure(const core::Messages& messages, const std::function<void()>& step) {
    try {
        step();
    } catch (const core::UserError& error) {
        messages.report(error);
    }
}

ShellServices::ShellServices(core::EventPump& pump, core::SettingsStore& settingsFile,
                             core::Texts& texts, core::Messages& messages,
                             const core::FilePlaces& places)
    : texts(texts),
      messages(messages),
      settingsFile(settingsFile, messages),
      settings(this->settingsFile),
      cues(settings, pump, texts, messages),
      speech(settings, pump, texts, messages),
      echo(speech, cues, texts),
      machine(pump, speech, cues, texts, messages) {
    machine.places = places;
    machine.memory.file = places.kept(runtime::ramFileName);
    machine.screen.setWrittenLineListener(
        [this](const std::string& line, int cursor) { display.showLine(line, cursor); });
}

void ShellServices::readLanguage() {
    texts.setLanguageBase(settings.readLanguage());
}

void ShellServices::start() {
    speech.initSpeech();
    tellingFailure(messages, [this] {
        const core::SettingsMarks marks = settings.read(speech.voiceEnumerator != nullptr);
        speech.useSystemVoice = marks.useSystemVoice;
    });
    speech.voiceReady = speech.useSystemVoice;
    tellingFailure(messages, [this] { machine.memory.load(); });
    // A damaged bank is told and the program goes on without cues; a missing one ends it.
    tellingFailure(messages, [this] {
        m_waveBankMissing = !cues.loadWaveBank(machine.places.shipped(sound::waveBankFileName));
    });
    // Without the table the braille keyboard gives spaces only; everything else works.
    brailleTable.fileName = machine.places.shipped(braille::tableFileName).string();
    tellingFailure(messages, [this] { brailleTable.load(texts, messages); });
    tellingFailure(messages,
                   [this] { echo.load(machine.places.shipped(speech::echoFileName(texts))); });
    speech.setUpSystemVoice();
    speech.engineEvents = std::make_unique<speech::EngineEvents>(speech);
}

ui::Services ShellServices::services() {
    return {texts, messages, settings, cues, speech, echo, brailleTable, display, machine};
}

}  // namespace app
