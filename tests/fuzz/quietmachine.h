#pragma once

#include "core/messages.h"
#include "core/settings.h"
#include "core/texts.h"
#include "fakes/memorysettingsstore.h"
#include "noevents.h"
#include "runtime/machine.h"
#include "sound/sounds.h"
#include "speech/speaking.h"

namespace fuzz {

// The BASIC machine with cues and speech but no engine, no wave list and no window: nothing is
// heard and nothing waits, and a message goes nowhere. A fresh one for every input.
struct QuietMachine {
    QuietMachine() {
        messages.setShower([](const std::string&) {});
        // The 300 ms pauses of printed punctuation are no part of what is tested.
        machine.setSleeper([](std::chrono::milliseconds) {});
    }

    NoEvents events;
    fakes::MemorySettingsStore store;
    core::Settings settings{store};
    core::Texts texts;
    core::Messages messages;
    sound::Cues cues{settings, events, texts, messages};
    speech::Speech speech{settings, events, texts, messages};
    runtime::Machine machine{events, speech, cues, texts, messages};
};

}  // namespace fuzz
