// The echo table loader on any file; the echo then looks up every character.
#include "fuzzfolder.h"
#include "speech/echo.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeInput(speech::echoFileName().c_str(), data, size);
    speech::echoTable.fill({});
    try {
        speech::loadEchoTable();
    } catch (const std::runtime_error&) {
    }
    for (int code = 0; code < 256; ++code) {
        speech::speakEcho(std::string(1, static_cast<char>(code)));
        (void)speech::isCapital(static_cast<std::uint8_t>(code), speech::CodePage::windows1250);
    }
    return 0;
}
