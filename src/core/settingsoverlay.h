#pragma once

#include "core/settingsstore.h"

#include <vector>

namespace core {

class Messages;

// The settings of this start: the file, with the changes it could not take kept over it. A
// file that cannot be written (read-only, a full disk, a folder or a FIFO in its place) never
// changes what the shell does: every change holds for the rest of the start, the first write
// that fails is told and later ones only traced, and each later write tries again to store
// every change still held, so a file that can be written again gets them all. Writes never
// throw. Contract: user-interface thread only.
class SettingsOverlay : public SettingsStore {
public:
    SettingsOverlay(SettingsStore& file, const Messages& messages);

    bool exists() const override;
    std::optional<std::string> read(const std::string& section,
                                    const std::string& key) const override;
    using SettingsStore::write;
    void write(const std::vector<SettingsEntry>& entries) override;
    std::string path() const override;

    // The user has already heard why the file cannot be used (it was found so at start): a
    // write that fails is not told again.
    void failureTold();

private:
    SettingsStore& m_file;
    const Messages& m_messages;
    // Changes the file has not taken yet, each key once, in the order they were first made.
    std::vector<SettingsEntry> m_held;
    bool m_failureTold = false;
};

}  // namespace core
