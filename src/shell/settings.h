#pragma once

#include <cstdint>
#include <filesystem>

// The general settings of the shell and where they are kept.
namespace shell {

class SettingsStore;

// The settings file sits beside the executable, named after it with the extension ".ini".
std::filesystem::path settingspathfor(const std::filesystem::path& executable);

// The settings file the operations below read and write. Not owned; set before first use.
SettingsStore& settingsfile();
void setsettingsfile(SettingsStore* store);

extern bool voiceallowed;
extern bool pavenasounds;
extern std::int32_t sndvolume;  // hundredths of a decibel, -10000 (silent) to 0 (full)
extern bool braillekeys;

// The settings shown as check marks in the main window's menu.
struct SettingsMarks {
    bool usesapi5 = false;
    bool braillekeyboard = false;
};

void readlanguage();
void writelanguage();

// Reads the general settings. When the file is missing it only records whether speech is
// allowed (speechavailable), which creates the file; the rest keep their start-up values.
SettingsMarks readsettings(bool speechavailable);

void writesettings();

}  // namespace shell
