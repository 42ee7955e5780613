#pragma once

#include <optional>
#include <string>
#include <vector>

namespace core {

// One value to store under its section and key.
struct SettingsEntry {
    std::string section;
    std::string key;
    std::string value;
};

// The settings file: sections of keys with text values (Windows-1250 bytes).
// Contract: user-interface thread only. Section and key names match without regard to letter
// case; a section or key keeps the case of the write that created it. Nothing is cached:
// every read sees what is on disk now, and every write is on disk, whole, before it returns;
// a write that fails throws core::FileWriteError and leaves the file as it was. The entries of
// one write are stored together, so that one action of the user is one change of the file.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool exists() const = 0;
    // The value, trimmed; none when the section or key is missing.
    virtual std::optional<std::string> read(const std::string& section,
                                            const std::string& key) const = 0;
    virtual void write(const std::vector<SettingsEntry>& entries) = 0;
    void write(const std::string& section, const std::string& key, const std::string& value) {
        write({{section, key, value}});
    }
    // The full path, for messages.
    virtual std::string path() const = 0;
};

}  // namespace core
