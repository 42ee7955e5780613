#pragma once

#include "core/atomicfile.h"
#include "core/settingsstore.h"

#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// An INI file read and written as the Windows profile-string functions do: names without
// regard to letter case, values trimmed, a missing section or key created by the write that
// needs it, everything else in the file kept as it stands. Each write replaces the file
// atomically. The file is read once and again only when it changed on disk, so that a start
// that reads many keys reads the file once. Contract: one thread.
class ProfileFile : public core::SettingsStore {
public:
    // Its messages follow the language of texts; writes take the steps given. While the file at
    // path does not exist, the one at oldPath (where there is one, and it is a regular file the
    // user can read) is read instead and left as it is: the first write puts what it holds,
    // with the change, at path.
    ProfileFile(std::filesystem::path path, const core::Texts& texts,
                const core::SaveSteps& steps = core::systemSaveSteps(),
                std::filesystem::path oldPath = {});

    bool exists() const override;
    std::optional<std::string> read(const std::string& section,
                                    const std::string& key) const override;
    using core::SettingsStore::write;
    void write(const std::vector<core::SettingsEntry>& entries) override;
    std::string path() const override;

    // Whether the reads come from the old file, the file at path not being there yet.
    bool readsOldFile() const;

    // Writes what the old file holds at path, so that it is read from the old place once.
    // Throws core::FileWriteError as write does.
    void keepOwnCopy();

    // Why the file is not read, in the user's language: it is not a regular file, or it is
    // larger than any settings file of ours; empty when it is read (or does not exist yet).
    std::string problem() const;

    // The file the reads come from: the one at path, or the old one while that is missing.
    const std::filesystem::path& readPath() const;

    // Larger files are not read, and not written over: they are no settings of ours.
    static constexpr std::uintmax_t largestSize = 1024 * 1024;

private:
    // What identifies one version of the file on disk.
    struct Version {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        mode_t mode = 0;
        bool operator==(const Version& other) const;
    };

    // The file's lines without their line ends; none when it cannot be read.
    std::optional<std::vector<std::string>> readLines() const;
    // The lines a write starts from; throws FileWriteError when the file cannot be read, as
    // writing over it would lose what it holds.
    std::vector<std::string> linesToChange() const;
    void store(std::vector<std::string> lines);
    // Sets one key in the lines, creating its section where it is missing.
    static void setLine(std::vector<std::string>& lines, const std::string& section,
                        const std::string& key, const std::string& value);
    static std::optional<Version> versionOf(const std::filesystem::path& file);
    std::string problemOf(const std::filesystem::path& file,
                          const std::optional<Version>& version) const;

    std::filesystem::path m_path;
    std::filesystem::path m_oldPath;
    const core::Texts& m_texts;
    const core::SaveSteps& m_steps;
    mutable std::optional<Version> m_readVersion;
    mutable std::vector<std::string> m_readLines;
};

}  // namespace platform
