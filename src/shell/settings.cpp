/*
 * Holds the general settings as globals and moves them between memory and a store that the caller
 * owns. The store must be set before the first read or write, because settingsfile dereferences
 * it. The language is read and written apart from the rest, so it can be loaded before captions
 * are made.
 */
#include "settings.h"

#include "profilevalues.h"
#include "resourcelocalizer.h"
#include "settingsstore.h"

#include <QtGlobal>

namespace shell {

bool voiceallowed = false;
bool pavenasounds = true;
std::int32_t sndvolume = 0;
bool braillekeys = false;

namespace {
SettingsStore* currentstore = nullptr;
}

std::filesystem::path settingspathfor(const std::filesystem::path& executable) {
    return std::filesystem::path(executable).replace_extension(".ini");
}

SettingsStore& settingsfile() {
    Q_ASSERT(currentstore != nullptr);
    return *currentstore;
}

void setsettingsfile(SettingsStore* store) {
    currentstore = store;
}

void readlanguage() {
    langbase = readinteger(settingsfile(), "environment", "language", 1000);
}

void writelanguage() {
    writeinteger(settingsfile(), "environment", "language", langbase);
}

SettingsMarks readsettings(bool speechavailable) {
    SettingsStore& store = settingsfile();
    SettingsMarks marks;
    // On a first start the other globals stay as they were, so the caller must give them their
    // start values beforehand.
    if (!store.exists()) {
        voiceallowed = speechavailable;
        writebool(store, "voice", "voiceallowed", voiceallowed);
        return marks;
    }
    voiceallowed = readbool(store, "voice", "voiceallowed", true);
    pavenasounds = readbool(store, "sounds", "pavenasounds", true);
    sndvolume = readinteger(store, "sounds", "sndvolume", 0);
    braillekeys = readbool(store, "keyboard", "braillekeys", false);
    // Handed back without a global here, and writesettings does not write it; the menu handler
    // that changes it stores it itself.
    marks.usesapi5 = readbool(store, "Voice", "sapi5", false);
    marks.braillekeyboard = braillekeys;
    return marks;
}

void writesettings() {
    SettingsStore& store = settingsfile();
    writebool(store, "voice", "voiceallowed", voiceallowed);
    writebool(store, "sounds", "pavenasounds", pavenasounds);
    writeinteger(store, "sounds", "sndvolume", sndvolume);
    writebool(store, "keyboard", "braillekeys", braillekeys);
}

}  // namespace shell
