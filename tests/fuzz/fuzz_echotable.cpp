// The echo table loader on any file; the echo then looks up every character.
#include "fuzzfolder.h"
#include "quietmachine.h"
#include "speech/echo.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietMachine quiet;
    fuzz::writeInput(speech::echoFileName(quiet.texts).c_str(), data, size);
    // Without an engine nothing is said, but every character is looked up.
    quiet.speech.voiceReady = true;
    speech::Echo echo(quiet.speech, quiet.cues, quiet.texts);
    try {
        echo.load(speech::echoFileName(quiet.texts));
    } catch (const std::runtime_error&) {
    }
    for (int code = 0; code < 256; ++code) {
        echo.speak(std::string(1, static_cast<char>(code)));
        (void)speech::isCapital(static_cast<std::uint8_t>(code), speech::CodePage::windows1250);
    }
    return 0;
}
