#include "espeakenumerator.h"

#include "espeakengine.h"
#include "platform/codepage/cp1250.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

// Where a language stands in the list: the pupils' languages first.
int languagerank(const std::string& language) {
    if (language == "cs") {
        return 0;
    }
    if (language == "sk") {
        return 1;
    }
    if (language.starts_with("en")) {
        return 2;
    }
    return 3;
}

// Variants that give Czech and Slovak a choice of clearly different voices.
constexpr const char* offeredvariants[] = {"f1", "f2", "f3", "m2", "m3"};

}  // namespace

EspeakEnumerator::EspeakEnumerator(EspeakSynthesizer& synthesizer,
                                   std::function<void()> notresponding)
    : m_synthesizer(synthesizer), m_notresponding(std::move(notresponding)) {
    std::vector<EspeakVoiceInfo> voices = synthesizer.voices();
    std::stable_sort(voices.begin(), voices.end(), [](const auto& a, const auto& b) {
        const int ranka = languagerank(a.language);
        const int rankb = languagerank(b.language);
        return ranka != rankb ? ranka < rankb : a.name < b.name;
    });
    const std::vector<EspeakVoiceInfo> variants = synthesizer.variants();
    for (const EspeakVoiceInfo& voice : voices) {
        m_modes.push_back({voice.identifier, utf8ToCp1250(voice.name)});
        if (languagerank(voice.language) > 1) {
            continue;
        }
        for (const char* offered : offeredvariants) {
            const auto variant =
                std::find_if(variants.begin(), variants.end(), [offered](const auto& known) {
                    return known.identifier == std::string("!v/") + offered;
                });
            if (variant != variants.end()) {
                m_modes.push_back({voice.identifier + "+" + offered,
                                   utf8ToCp1250(voice.name + " (" + variant->name + ")")});
            }
        }
    }
    if (m_modes.empty()) {
        throw std::runtime_error("eSpeak NG has no voices installed");
    }
}

std::vector<speech::VoiceMode> EspeakEnumerator::modes() {
    return m_modes;
}

std::unique_ptr<speech::VoiceEngine> EspeakEnumerator::Select(const speech::VoiceMode& mode) {
    return std::make_unique<EspeakEngine>(m_synthesizer, mode.modeid, m_notresponding);
}

}  // namespace platform
