#pragma once

#include "braille/brailletable.h"
#include "braille/display.h"
#include "core/fileplaces.h"
#include "core/settings.h"
#include "core/settingsoverlay.h"
#include "runtime/machine.h"
#include "sound/sounds.h"
#include "speech/echo.h"
#include "speech/speaking.h"
#include "ui/services.h"

#include <functional>

namespace core {
class EventPump;
class Messages;
class SettingsStore;
class Texts;
}  // namespace core

namespace app {

// Runs a step of the start: an error raised for the user (core::UserError) is told through
// messages, and the start goes on.
void tellingFailure(const core::Messages& messages, const std::function<void()>& step);

// Everything the windows work with, owned in one place and created in the order the parts need
// each other: the settings, the sound cues, speech and its echo table, the braille table and
// display, and the BASIC machine. The program and the tests of the whole shell make it the same
// way. Contract: user-interface thread only.
class ShellServices {
public:
    // Everything speaks the language of texts and tells the user through messages; the files
    // are found and kept in places.
    ShellServices(core::EventPump& pump, core::SettingsStore& settingsFile, core::Texts& texts,
                  core::Messages& messages, const core::FilePlaces& places = {});
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    // The stored language, which the messages of everything opened after it follow.
    void readLanguage();

    // Reads what the shell starts from, in its order: the voices of the speech engine (whose
    // factories are set), the stored settings, the memory image, the wave bank, the braille
    // table and the echo table; then sets up the system voice. A step that fails is told to the
    // user and the start goes on: the settings then stay at their defaults for this session, and
    // a memory image that cannot be read is left alone.
    void start();

    // Without "sounds.dat" the program cannot go on; start-up ends it once that is told.
    bool waveBankMissing() const { return m_waveBankMissing; }

    ui::Services services();

    core::Texts& texts;
    core::Messages& messages;
    // The settings file with this start's changes over it: a file that cannot be written never
    // changes what the shell does.
    core::SettingsOverlay settingsFile;
    core::Settings settings;
    sound::Cues cues;
    speech::Speech speech;
    speech::Echo echo;
    braille::BrailleTable brailleTable;
    braille::Display display;
    runtime::Machine machine;

private:
    void loadTable(const std::string& name,
                   const std::function<void(const std::filesystem::path&)>& load);

    bool m_waveBankMissing = false;
};

}  // namespace app
