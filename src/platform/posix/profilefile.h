#pragma once

#include "core/settingsstore.h"

#include <filesystem>
#include <vector>

namespace platform {

// An INI file read and written as the Windows profile-string functions do: names without
// regard to letter case, values trimmed, a missing section or key created by the write that
// needs it, everything else in the file kept as it stands. Each write replaces the file
// atomically.
class ProfileFile : public core::SettingsStore {
public:
    explicit ProfileFile(std::filesystem::path path);

    bool exists() const override;
    std::optional<std::string> read(const std::string& section,
                                    const std::string& key) const override;
    void write(const std::string& section, const std::string& key,
               const std::string& value) override;
    std::string path() const override;

private:
    // The file's lines without their line ends; none when it cannot be read.
    std::optional<std::vector<std::string>> readLines() const;

    std::filesystem::path m_path;
};

}  // namespace platform
