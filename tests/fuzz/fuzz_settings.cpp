// The settings file on any content: reading never fails, and a value written reads back as
// written, with the rest of the file kept.
#include "core/atomicfile.h"
#include "core/texts.h"
#include "fuzzfolder.h"
#include "platform/posix/profilefile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeInput("pavena.ini", data, size);
    const core::Texts texts;
    platform::ProfileFile settings(std::filesystem::absolute("pavena.ini"), texts);
    for (const char* section : {"voice", "sounds", "environment", "Voice"}) {
        (void)settings.read(section, "voiceallowed");
        (void)settings.read(section, "person");
    }
    const auto before = settings.read("sounds", "pavenasounds");
    try {
        settings.write("voice", "person", "Czech");
    } catch (const core::FileWriteError&) {
        std::abort();
    }
    if (settings.read("voice", "person") != std::optional<std::string>("Czech")) {
        std::abort();
    }
    if (settings.read("sounds", "pavenasounds") != before) {
        std::abort();
    }
    return 0;
}
