// Typed numbers on any text: the parser reads or refuses it, what it reads prints as a number
// that reads back, and INPUT takes the line as a pupil typed it.
#include "quietmachine.h"
#include "runtime/dataentry.h"
#include "runtime/numberformat.h"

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
    fuzz::QuietMachine quiet;
    runtime::Machine& machine = quiet.machine;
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
    machine.inputnumber(value, runtime::InputMode::newLine);
    machine.inputnumber(value, runtime::InputMode::goOn);
    return 0;
}
