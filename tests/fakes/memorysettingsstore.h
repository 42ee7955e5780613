#pragma once

#include "core/atomicfile.h"
#include "core/settingsstore.h"

#include <map>
#include <utility>

namespace fakes {

// Settings kept in memory: names compared without regard to case, as the real file does.
// Can be told to refuse writes, as an unwritable file would.
class MemorySettingsStore : public core::SettingsStore {
public:
    bool exists() const override { return !values.empty(); }
    std::optional<std::string> read(const std::string& section,
                                    const std::string& key) const override {
        const auto found = values.find({lower(section), lower(key)});
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void write(const std::string& section, const std::string& key,
               const std::string& value) override {
        if (refuseWrites) {
            throw core::FileWriteError("Unable to write to " + path());
        }
        values[{lower(section), lower(key)}] = value;
    }
    std::string path() const override { return "/memory/pavena.ini"; }

    std::map<std::pair<std::string, std::string>, std::string> values;
    bool refuseWrites = false;

private:
    static std::string lower(std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }
};

}  // namespace fakes
