#include "core/settings.h"

#include "core/profilevalues.h"
#include "core/resourcelocalizer.h"
#include "core/settingsstore.h"

#include <QtGlobal>
#include <algorithm>

namespace core {
namespace {

// Where users' files keep the choice of the system voice; the key's name is older than this
// program and stays as their files have it.
constexpr const char* systemVoiceSection = "Voice";
constexpr const char* systemVoiceKey = "SAPI5";

}  // namespace

bool voiceAllowed = false;
bool voiceAllowedChoice = true;
bool soundCuesOn = true;
std::int32_t soundVolume = 0;
bool brailleKeys = false;
bool brailleDisplay = true;

namespace {
SettingsStore* currentStore = nullptr;
}

std::filesystem::path settingsPathFor(const std::filesystem::path& executable) {
    return std::filesystem::path(executable).replace_extension(".ini");
}

SettingsStore& settingsFile() {
    Q_ASSERT(currentStore != nullptr);
    return *currentStore;
}

void setSettingsFile(SettingsStore* store) {
    currentStore = store;
}

void readLanguage() {
    languageBase = readInteger(settingsFile(), "environment", "language", 1000);
}

void writeLanguage() {
    writeInteger(settingsFile(), "environment", "language", languageBase);
}

void writeSystemVoiceChoice(bool useSystemVoice) {
    writeBool(settingsFile(), systemVoiceSection, systemVoiceKey, useSystemVoice);
}

void writeBrailleDisplayChoice() {
    writeBool(settingsFile(), "braille", "display", brailleDisplay);
}

namespace {

constexpr struct {
    ScreenReaderChoice choice;
    const char* stored;
} screenReaderChoices[] = {{ScreenReaderChoice::detect, "detect"},
                           {ScreenReaderChoice::on, "on"},
                           {ScreenReaderChoice::off, "off"}};

}  // namespace

ScreenReaderChoice readScreenReaderChoice() {
    const std::string stored = readString(settingsFile(), "environment", "screenreader", "detect");
    for (const auto& known : screenReaderChoices) {
        if (stored == known.stored) {
            return known.choice;
        }
    }
    return ScreenReaderChoice::detect;
}

void writeScreenReaderChoice(ScreenReaderChoice choice) {
    for (const auto& known : screenReaderChoices) {
        if (known.choice == choice) {
            writeString(settingsFile(), "environment", "screenreader", known.stored);
        }
    }
}

bool screenReaderNoticeGiven() {
    return readBool(settingsFile(), "environment", "screenreadertold", false);
}

void markScreenReaderNoticeGiven() {
    writeBool(settingsFile(), "environment", "screenreadertold", true);
}

std::string readLastProgram() {
    return readString(settingsFile(), "program", "last", "");
}

bool writeLastProgram(const std::string& path) {
    constexpr std::size_t longestValue = 2047;
    const bool control = std::any_of(path.begin(), path.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!path.starts_with('/') || control || path.size() > longestValue || path.back() == ' ') {
        return false;
    }
    writeString(settingsFile(), "program", "last", path);
    return true;
}

SettingsMarks readSettings(bool speechAvailable) {
    SettingsStore& store = settingsFile();
    SettingsMarks marks;
    if (!store.exists()) {
        writeBool(store, "voice", "voiceallowed", true);
        voiceAllowedChoice = true;
        voiceAllowed = speechAvailable;
        return marks;
    }
    voiceAllowedChoice = readBool(store, "voice", "voiceallowed", true);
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

void writeSettings() {
    SettingsStore& store = settingsFile();
    writeBool(store, "voice", "voiceallowed", voiceAllowedChoice);
    writeBool(store, "sounds", "pavenasounds", soundCuesOn);
    writeInteger(store, "sounds", "sndvolume", soundVolume);
    writeBool(store, "keyboard", "braillekeys", brailleKeys);
}

}  // namespace core
