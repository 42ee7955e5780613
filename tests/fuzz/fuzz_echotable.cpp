// The echo table loader on any file; the echo then looks up every character.
#include "core/messages.h"
#include "core/settings.h"
#include "core/texts.h"
#include "fakes/memorysettingsstore.h"
#include "fuzzfolder.h"
#include "noevents.h"
#include "sound/sounds.h"
#include "speech/echo.h"
#include "speech/speaking.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::Texts texts;
    fuzz::writeInput(speech::echoFileName(texts).c_str(), data, size);
    fuzz::NoEvents events;
    core::Messages messages;
    messages.setShower([](const std::string&) {});
    fakes::MemorySettingsStore store;
    core::Settings settings(store);
    sound::Cues cues(settings, events, texts, messages);
    speech::Speech speech(settings, events, texts, messages);
    // Without an engine nothing is said, but every character is looked up.
    speech.voiceReady = true;
    speech::Echo echo(speech, cues, texts);
    try {
        echo.load();
    } catch (const std::runtime_error&) {
    }
    for (int code = 0; code < 256; ++code) {
        echo.speak(std::string(1, static_cast<char>(code)));
        (void)speech::isCapital(static_cast<std::uint8_t>(code), speech::CodePage::windows1250);
    }
    return 0;
}
