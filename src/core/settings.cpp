/*
 * Ties each user choice to its section and key in the settings store. Settings::read fills the
 * public fields at start, and Settings::write stores four of them together. The language, system
 * voice, braille display, screen reader and last program have writers of their own that store at
 * once. Of the two voice fields only voiceAllowedChoice is stored; voiceAllowed is worked out from
 * it and from whether speech is available.
 */
#include "core/settings.h"

#include "core/profilevalues.h"
#include "core/settingsstore.h"

#include <algorithm>

namespace core {
namespace {

// Where users' files keep the choice of the system voice; the key's name is older than this
// program and stays as their files have it.
constexpr const char* systemVoiceSection = "Voice";
constexpr const char* systemVoiceKey = "SAPI5";

}  // namespace

std::filesystem::path settingsPathFor(const std::filesystem::path& executable) {
    // replace_extension changes the path it is called on, hence the copy. "/opt/shell" gives
    // "/opt/shell.ini", and "shell.bin" gives "shell.ini".
    return std::filesystem::path(executable).replace_extension(".ini");
}

Settings::Settings(SettingsStore& file) : m_file(file) {}

std::int32_t Settings::readLanguage() const {
    return readInteger(m_file, "environment", "language", 1000);
}

void Settings::writeLanguage(std::int32_t base) {
    writeInteger(m_file, "environment", "language", base);
}

void Settings::writeSystemVoiceChoice(bool useSystemVoice) {
    writeBool(m_file, systemVoiceSection, systemVoiceKey, useSystemVoice);
}

void Settings::writeBrailleDisplayChoice() {
    // Stores the field as it stands, so the caller sets brailleDisplay first. Settings::write does
    // not include this key.
    writeBool(m_file, "braille", "display", brailleDisplay);
}

namespace {

// Reading and writing share this table, so a stored word always maps back to its choice. A new
// choice needs a row here, or writing it stores nothing.
constexpr struct {
    ScreenReaderChoice choice;
    const char* stored;
} screenReaderChoices[] = {{ScreenReaderChoice::detect, "detect"},
                           {ScreenReaderChoice::on, "on"},
                           {ScreenReaderChoice::off, "off"}};

}  // namespace

ScreenReaderChoice Settings::readScreenReaderChoice() const {
    const std::string stored = readString(m_file, "environment", "screenreader", "detect");
    for (const auto& known : screenReaderChoices) {
        // The match is exact, including letter case: "On" reads as detect.
        if (stored == known.stored) {
            return known.choice;
        }
    }
    return ScreenReaderChoice::detect;
}

void Settings::writeScreenReaderChoice(ScreenReaderChoice choice) {
    for (const auto& known : screenReaderChoices) {
        if (known.choice == choice) {
            writeString(m_file, "environment", "screenreader", known.stored);
        }
    }
}

bool Settings::screenReaderNoticeGiven() const {
    return readBool(m_file, "environment", "screenreadertold", false);
}

void Settings::markScreenReaderNoticeGiven() {
    writeBool(m_file, "environment", "screenreadertold", true);
}

std::string Settings::readLastProgram() const {
    return readString(m_file, "program", "last", "");
}

bool Settings::writeLastProgram(const std::string& path) {
    constexpr std::size_t longestValue = 2047;
    const bool control = std::any_of(path.begin(), path.end(), [](char c) {
        // Without the cast, bytes above 0x7F in a path would be negative where char is signed, and
        // would count as control characters.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    // The test for '/' comes first, so an empty path is refused before back() is called on it. It
    // also rules out leading spaces, which trimming would remove.
    if (!path.starts_with('/') || control || path.size() > longestValue || path.back() == ' ') {
        return false;
    }
    writeString(m_file, "program", "last", path);
    return true;
}

SettingsMarks Settings::read(bool speechAvailable) {
    SettingsStore& store = m_file;
    SettingsMarks marks;
    if (!store.exists()) {
        // This start speaks whatever becomes of the write.
        voiceAllowedChoice = true;
        voiceAllowed = speechAvailable;
        // Stores true even when speechAvailable is false, so that a later start with an engine
        // speaks.
        writeBool(store, "voice", "voiceallowed", true);
        return marks;
    }
    voiceAllowedChoice = readBool(store, "voice", "voiceallowed", true);
    // The choice and this start's state stay apart: with "1" stored and no engine, voiceAllowed is
    // false but voiceAllowedChoice stays true, and a later write() stores true again.
    voiceAllowed = voiceAllowedChoice && speechAvailable;
    soundCuesOn = readBool(store, "sounds", "pavenasounds", true);
    soundVolume = readInteger(store, "sounds", "sndvolume", 0);
    brailleKeys = readBool(store, "keyboard", "braillekeys", false);
    marks.useSystemVoice = readBool(store, systemVoiceSection, systemVoiceKey, false);
    marks.brailleKeyboard = brailleKeys;
    brailleDisplay = readBool(store, "braille", "display", true);
    marks.brailleDisplay = brailleDisplay;
    return marks;
}

void Settings::write() {
    // One call with all four entries, so the store takes them as a single change.
    m_file.write({boolEntry("voice", "voiceallowed", voiceAllowedChoice),
                  boolEntry("sounds", "pavenasounds", soundCuesOn),
                  integerEntry("sounds", "sndvolume", soundVolume),
                  boolEntry("keyboard", "braillekeys", brailleKeys)});
}

}  // namespace core
