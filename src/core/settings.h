#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The general settings of the shell and where they are kept.
namespace core {

class SettingsStore;

// The settings file sits beside the executable, named after it with the extension ".ini".
std::filesystem::path settingsPathFor(const std::filesystem::path& executable);

// The settings shown as check marks in the main window's menu.
struct SettingsMarks {
    bool useSystemVoice = false;
    bool brailleKeyboard = false;
    bool brailleDisplay = true;
};

// Whether the shell takes a screen reader to be running beside it: as found on the desktop, or
// as the user says.
enum class ScreenReaderChoice { detect, on, off };

// The user's stored choices, read from and written to the settings file, and this start's own
// state beside them, which is never stored. The application owns one. Contract: user-interface
// thread only.
class Settings {
public:
    explicit Settings(SettingsStore& file);

    // The file the operations below read and write; other parts keep their own keys in it.
    SettingsStore& file() const { return m_file; }

    // Whether speech is on for this start: the user's choice, and an engine to speak with.
    bool voiceAllowed = false;
    // The user's own choice, which is what is stored: a start without an engine never changes it.
    bool voiceAllowedChoice = true;
    bool soundCuesOn = true;
    std::int32_t soundVolume = 0;  // hundredths of a decibel, -10000 (silent) to 0 (full)
    bool brailleKeys = false;
    bool brailleDisplay = true;  // a braille display, when there is one, shows and types

    // The base of the stored language: 1000 Czech, 2000 English, 3000 Slovak.
    std::int32_t readLanguage() const;
    void writeLanguage(std::int32_t base);

    // Reads the general settings. When the file is missing it records speech as allowed, which
    // creates the file, and the rest keep their start-up values. Speech missing at this start
    // (speechAvailable false) is a fact of this start, told to the user then, not a choice: it
    // turns speech off for this start only, so that it is heard again once an engine is there.
    SettingsMarks read(bool speechAvailable);

    void write();

    // Stores whether speech goes through the system voice.
    void writeSystemVoiceChoice(bool useSystemVoice);

    // Stores whether a braille display is used.
    void writeBrailleDisplayChoice();

    // Stored as "detect", "on" or "off"; anything else reads as detect.
    ScreenReaderChoice readScreenReaderChoice() const;
    void writeScreenReaderChoice(ScreenReaderChoice choice);
    // The user has been told, once, how the shell and a screen reader share the work.
    bool screenReaderNoticeGiven() const;
    void markScreenReaderNoticeGiven();

    // The program last opened from the menu (its path as the file system has it); empty when
    // none.
    std::string readLastProgram() const;
    // Remembers the program opened, by its absolute path; false, and nothing stored, for a path
    // the settings file cannot give back as it is: a line break or another control character
    // would end or split its line, spaces at its end are trimmed on reading, and a value is read
    // back at most 2047 bytes long.
    bool writeLastProgram(const std::string& path);

private:
    SettingsStore& m_file;
};

}  // namespace core
