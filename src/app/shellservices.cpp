/*
 * Builds the shell's parts around one settings overlay and brings them up in order. readLanguage
 * has to run before start, because start picks the echo table by the language of texts. Each step
 * of start that reads a file is guarded on its own, so a core::UserError costs that step and not
 * the ones after it.
 */
#include "app/shellservices.h"

#include "core/datafiles.h"
#include "core/messages.h"
#include "core/owntexts.h"
#include "core/texts.h"
#include "core/usererror.h"

namespace app {

// Only core::UserError stops here; other exceptions pass to the caller. What the step had left to
// do after the throw is skipped.
void tellingFailure(const core::Messages& messages, const std::function<void()>& step) {
    try {
        step();
    } catch (const core::UserError& error) {
        messages.report(error);
    }
}

// Members are built in the order the header declares them, so settingsFile must stay before
// settings, and speech and cues before echo and machine. this->settingsFile is the member overlay,
// not the parameter it hides.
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
    // The listener keeps this; display is declared before machine and so outlives it.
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
        // If the load throws, the assignment never happens and the flag stays false: a damaged
        // bank does not count as missing.
        m_waveBankMissing = !cues.loadWaveBank(machine.places.shipped(sound::waveBankFileName));
    });
    // Without the table the braille keyboard gives spaces only; everything else works.
    loadTable(braille::tableFileName, [this](const std::filesystem::path& file) {
        brailleTable.fileName = file.string();
        brailleTable.load(texts, messages);
    });
    loadTable(speech::echoFileName(texts),
              [this](const std::filesystem::path& file) { echo.load(file); });
    speech.setUpSystemVoice();
    speech.engineEvents = std::make_unique<speech::EngineEvents>(speech);
}

// A teacher's own table that cannot be used is told, and the shipped one is used instead.
void ShellServices::loadTable(const std::string& name,
                              const std::function<void(const std::filesystem::path&)>& load) {
    const std::filesystem::path chosen = machine.places.shipped(name);
    try {
        load(chosen);
    } catch (const core::UserError& error) {
        const std::filesystem::path shipped = machine.places.shippedFolder / name;
        // With no shipped folder, no shipped file, or the shipped file being the one that just
        // failed, there is nothing to fall back on and only the error is told.
        if (machine.places.shippedFolder.empty() || shipped == chosen ||
            !core::fileIsThere(shipped)) {
            messages.report(error);
            return;
        }
        messages.show(std::string(error.what()) + ". " +
                      texts.own(core::OwnText::shippedTableUsed));
        // A second failure is told too and ends the attempts.
        tellingFailure(messages, [&] { load(shipped); });
    }
}

ui::Services ShellServices::services() {
    return {texts, messages, settings, cues, speech, echo, brailleTable, display, machine};
}

}  // namespace app
