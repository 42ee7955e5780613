#pragma once

#include "platform/espeak/espeaksynthesizer.h"
#include "speech/engines.h"

#include <functional>

namespace platform {

// The voices of eSpeak NG as the enumerated-voice engine lists them: Czech first, then Slovak,
// then English, then the rest by name; Czech and Slovak also in a few voice variants.
class EspeakEnumerator : public speech::VoiceEnumerator {
public:
    EspeakEnumerator(EspeakSynthesizer& synthesizer, std::function<void()> notResponding);

    std::vector<speech::VoiceMode> modes() override;
    std::unique_ptr<speech::VoiceEngine> select(const speech::VoiceMode& mode) override;

private:
    EspeakSynthesizer& m_synthesizer;
    std::function<void()> m_notResponding;
    std::vector<speech::VoiceMode> m_modes;
};

}  // namespace platform
