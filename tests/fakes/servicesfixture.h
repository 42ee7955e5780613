#pragma once

#include "braille/brailletable.h"
#include "braille/display.h"
#include "core/settings.h"
#include "fakes/memorysettingsstore.h"
#include "platform/qt/qteventpump.h"
#include "runtime/machine.h"
#include "sound/sounds.h"
#include "speech/echo.h"
#include "speech/speaking.h"
#include "ui/services.h"

namespace fakes {

// The services as the application creates them, in its order, over settings kept in memory,
// with no speech engine and no wave list until a test or a benchmark gives them its own. A fresh
// one for every case.
class ServicesFixture {
public:
    ServicesFixture() = default;
    ServicesFixture(const ServicesFixture&) = delete;
    ServicesFixture& operator=(const ServicesFixture&) = delete;

    ui::Services services() {
        return {settings, cues, speech, echo, brailleTable, display, machine};
    }

    platform::QtEventPump pump;
    MemorySettingsStore store;
    core::Settings settings{store};
    sound::Cues cues{settings, pump};
    speech::Speech speech{settings, pump};
    speech::Echo echo{speech, cues};
    braille::BrailleTable brailleTable;
    braille::Display display;
    runtime::Machine machine{pump, speech, cues};
};

}  // namespace fakes
