// Typed numbers on any text: the parser reads or refuses it, what it reads prints as a number
// that reads back, and INPUT takes the line as a pupil typed it.
#include "core/settings.h"
#include "fakes/memorysettingsstore.h"
#include "noevents.h"
#include "runtime/dataentry.h"
#include "runtime/machine.h"
#include "runtime/numberformat.h"
#include "sound/sounds.h"
#include "speech/speaking.h"

#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

// Hands the fuzzed line, then "0" for every retype request.
class FuzzedEntry : public runtime::DataEntry {
public:
    std::optional<std::string> askLine() override {
        if (lines.empty()) {
            return std::string("0");
        }
        std::string line = lines.front();
        lines.pop_front();
        return line;
    }
    std::deque<std::string> lines;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NoEvents events;
    fakes::MemorySettingsStore store;
    core::Settings settings(store);
    sound::Cues cues(settings, events);
    speech::Speech speech(settings, events);
    runtime::Machine machine(events, speech, cues);
    // The 300 ms pauses of printed punctuation are no part of what is tested.
    machine.setSleeper([](std::chrono::milliseconds) {});
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char separator : {',', '.'}) {
        if (const auto value = runtime::parseNumber(text, separator)) {
            if (!std::isfinite(*value) ||
                !runtime::parseNumber(runtime::formatNumber(*value, separator), separator)) {
                std::abort();
            }
        }
    }
    FuzzedEntry entry;
    entry.lines.push_back(text);
    machine.setDataEntry(&entry);
    double value = 0;
    machine.inputnumber(value, 0);
    machine.inputnumber(value, 1);
    return 0;
}
