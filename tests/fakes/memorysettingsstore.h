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
    using core::SettingsStore::write;
    void write(const std::vector<core::SettingsEntry>& entries) override {
        if (refuseWrites) {
            throw core::FileWriteError("Unable to write to " + path());
        }
        ++writes;
        for (const core::SettingsEntry& entry : entries) {
            values[{lower(entry.section), lower(entry.key)}] = entry.value;
        }
    }
    std::string path() const override { return "/memory/pavena.ini"; }

    std::map<std::pair<std::string, std::string>, std::string> values;
    bool refuseWrites = false;
    // How many writes the file took: one action of the user is one.
    int writes = 0;

private:
    static std::string lower(std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }
};

}  // namespace fakes
