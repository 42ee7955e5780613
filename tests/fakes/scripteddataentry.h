#pragma once

#include "runtime/dataentry.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace fakes {

// Answers the program's data requests from a script, as if typed and confirmed; a line of
// none closes the dialog without confirming. When the script runs out, the answerer decides.
class ScriptedDataEntry : public runtime::DataEntry {
public:
    std::optional<std::string> askLine() override {
        ++asks;
        if (!lines.empty()) {
            auto line = lines.front();
            lines.pop_front();
            return line;
        }
        return answerer ? answerer() : std::nullopt;
    }

    std::deque<std::optional<std::string>> lines;
    std::function<std::optional<std::string>()> answerer;
    int asks = 0;
};

}  // namespace fakes
