// Typed numbers on any text: the parser reads or refuses it, what it reads prints as a number
// that reads back, and INPUT takes the line as a pupil typed it.
#include "core/sleep.h"
#include "runtime/dataentry.h"
#include "runtime/datainput.h"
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
    // The 300 ms pauses of printed punctuation are no part of what is tested.
    core::setSleeper([](std::chrono::milliseconds) {});
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char separator : {',', '.'}) {
        runtime::decimalSeparator = separator;
        if (const auto value = runtime::parseNumber(text)) {
            if (!std::isfinite(*value) || !runtime::parseNumber(runtime::formatNumber(*value))) {
                std::abort();
            }
        }
    }
    FuzzedEntry entry;
    entry.lines.push_back(text);
    runtime::setDataEntry(&entry);
    runtime::inputBuffer.clear();
    double value = 0;
    runtime::inputnumber(value, 0);
    runtime::inputnumber(value, 1);
    runtime::setDataEntry(nullptr);
    return 0;
}
