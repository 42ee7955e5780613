#pragma once

#include <cstdint>
#include <string>

namespace core {

class SettingsStore;
struct SettingsEntry;

// Section and key names are the same without regard to letter case.
bool sameSettingsName(const std::string& a, const std::string& b);

// Typed reads and writes over the settings file, with the profile-string rules: integers in
// decimal, or hexadecimal after "0x", "0X" or "$"; booleans as integers, true when not zero;
// any value that does not read as its type gives the default.
std::int32_t readInteger(const SettingsStore& store, const std::string& section,
                         const std::string& key, std::int32_t fallback);
bool readBool(const SettingsStore& store, const std::string& section, const std::string& key,
              bool fallback);
// At most 2047 characters.
std::string readString(const SettingsStore& store, const std::string& section,
                       const std::string& key, const std::string& fallback);

SettingsEntry integerEntry(const std::string& section, const std::string& key, std::int32_t value);
SettingsEntry boolEntry(const std::string& section, const std::string& key, bool value);

void writeInteger(SettingsStore& store, const std::string& section, const std::string& key,
                  std::int32_t value);
void writeBool(SettingsStore& store, const std::string& section, const std::string& key,
               bool value);
void writeString(SettingsStore& store, const std::string& section, const std::string& key,
                 const std::string& value);

}  // namespace core
