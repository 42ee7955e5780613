#pragma once

#include "core/settings.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "speech/speaking.h"

#include <memory>

namespace bench {

// The shell's speech over eSpeak NG with the first voice of its list, as after a first Start.
inline void takeUpEspeakVoice(platform::EspeakSynthesizer& synthesizer, speech::Speech& speech,
                              core::Settings& settings) {
    speech.setEngineFactories(
        [&synthesizer] { return std::make_unique<platform::EspeakEnumerator>(synthesizer, [] {}); },
        nullptr);
    speech.initSpeech();
    speech.engineEvents = std::make_unique<speech::EngineEvents>(speech);
    settings.voiceAllowed = true;
    speech.selectedMode = speech.voiceEnumerator->modes().front();
    speech.selectVoice();
    speech.voiceReady = true;
}

}  // namespace bench
