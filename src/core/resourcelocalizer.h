#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// A language as the shell's own texts and voices know it.
enum class Language { czech, english, slovak };

// The texts of the string table, by what they say. Their number is each one's offset in a
// language block; no code outside core needs it.
enum class LocalText : std::int32_t {
    languageName,  // the language's own name
    productName,
    programMenu,
    startAction,
    settingsMenu,
    environmentAction,
    restartNeeded,
    ok,
    cancel,
    languageGroup,
    environmentTitle,
    voiceTitle,
    voices,
    pitch,
    speed,
    volume,
    chooseVoice,
    close,
    voiceTurnedOff,
    voiceSelected,
    soundsAction,
    soundsTitle,
    allowVoice,
    enterData,
    echoLanguageName,  // the echo table's file name, without .eky
    endOfRun,
    screen,
    useSystemVoice,
    soundVolume,
    emptyLine,
    endOfScreen,
    line,
    column,
    exit,
    helpMenu,
    aboutAction,
    aboutTitle,
    version,
    voiceAction,
    pavenaSounds,
    noVoicesAvailable,
    screenFull,
    cannotFindFile,
    storedVoiceMissing,
    retypeRequest,
    exitProgram,
    brailleKeyboard,
};

struct LanguageItem {
    std::string name;  // Windows-1250
    std::int32_t base;
};

class ResourceLocalizer {
public:
    ResourceLocalizer() = delete;

    // The text with the id base + offset as Windows-1250 bytes; empty when there is none.
    static std::string loadString(std::int32_t base, std::int32_t offset);

    // The languages found by probing the bases 1000, 2000, ... up to the first without a name.
    static std::vector<LanguageItem> listLanguages();
};

}  // namespace core
