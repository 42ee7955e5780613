// The braille table loader on any file, then dot translation of every single-dot and a few
// chord patterns under whatever prefix the table leaves pending.
#include "braille/brailletable.h"
#include "core/messages.h"
#include "core/texts.h"
#include "fuzzfolder.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeInput("czech.ebt", data, size);
    const core::Texts texts;
    core::Messages messages;
    messages.setShower([](const std::string&) {});
    braille::BrailleTable table;
    try {
        table.load(texts, messages);
    } catch (const std::runtime_error&) {
    }
    for (const char* dots : {"1", "12", "6", "3456", " ", "123456", "", "7"}) {
        std::string text;
        table.dotsToText(dots, text);
    }
    return 0;
}
