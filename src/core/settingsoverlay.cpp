/*
 * Lays unsaved changes over another settings store. A write first merges its entries into m_held,
 * then offers the whole list to the file and empties it on success. Reads look in m_held before
 * the file, so a change counts even when it could not be stored.
 */
#include "core/settingsoverlay.h"

#include "core/atomicfile.h"
#include "core/messages.h"
#include "core/profilevalues.h"
#include "core/trace.h"

#include <algorithm>

namespace core {
namespace {

bool sameKey(const SettingsEntry& entry, const std::string& section, const std::string& key) {
    return sameSettingsName(entry.section, section) && sameSettingsName(entry.key, key);
}

}  // namespace

SettingsOverlay::SettingsOverlay(SettingsStore& file, const Messages& messages)
    : m_file(file), m_messages(messages) {}

bool SettingsOverlay::exists() const {
    // Held changes count as a file, so Settings::read takes the held values instead of treating
    // this as a first start.
    return !m_held.empty() || m_file.exists();
}

std::optional<std::string> SettingsOverlay::read(const std::string& section,
                                                 const std::string& key) const {
    const auto held = std::find_if(m_held.begin(), m_held.end(), [&](const SettingsEntry& entry) {
        return sameKey(entry, section, key);
    });
    return held != m_held.end() ? std::optional(held->value) : m_file.read(section, key);
}

void SettingsOverlay::write(const std::vector<SettingsEntry>& entries) {
    for (const SettingsEntry& entry : entries) {
        const auto held = std::find_if(
            m_held.begin(), m_held.end(),
            [&](const SettingsEntry& other) { return sameKey(other, entry.section, entry.key); });
        if (held != m_held.end()) {
            // Replacing the value in place keeps one entry per key, with the latest value.
            held->value = entry.value;
        } else {
            m_held.push_back(entry);
        }
    }
    try {
        m_file.write(m_held);
        // Reached only when the write did not throw; after a failure the entries stay for the next
        // attempt.
        m_held.clear();
    } catch (const FileWriteError& error) {
        trace("settings", error.what());
        if (!m_failureTold) {
            m_failureTold = true;
            m_messages.report(error);
        }
    }
}

std::string SettingsOverlay::path() const {
    return m_file.path();
}

void SettingsOverlay::failureTold() {
    m_failureTold = true;
}

}  // namespace core
