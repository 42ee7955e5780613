/*
 * Builds the list of voices once, when constructed, and makes an engine for the one chosen. The
 * synthesizer's voices are sorted by language rank and name, and each Czech or Slovak voice is
 * followed by its variants. The identifier stored in a mode is what select gives the engine as its
 * voice, so the two must keep the same form. The synthesizer must outlive the enumerator and its
 * engines.
 */
#include "platform/espeak/espeakenumerator.h"

#include "core/codepage.h"
#include "platform/espeak/espeakengine.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

// Where a language stands in the list: the pupils' languages first.
int languageRank(const std::string& language) {
    if (language == "cs") {
        return 0;
    }
    if (language == "sk") {
        return 1;
    }
    // Matched by prefix so that regional codes such as "en-us" count as English.
    if (language.starts_with("en")) {
        return 2;
    }
    return 3;
}

// Variants that give Czech and Slovak a choice of clearly different voices.
constexpr const char* offeredVariants[] = {"f1", "f2", "f3", "m2", "m3"};

}  // namespace

EspeakEnumerator::EspeakEnumerator(EspeakSynthesizer& synthesizer,
                                   std::function<void()> notResponding)
    : m_synthesizer(synthesizer), m_notResponding(std::move(notResponding)) {
    std::vector<EspeakVoiceInfo> voices = synthesizer.voices();
    std::stable_sort(voices.begin(), voices.end(), [](const auto& a, const auto& b) {
        const int ranka = languageRank(a.language);
        const int rankb = languageRank(b.language);
        // The name decides only within one rank; voices equal in both keep the library's order.
        return ranka != rankb ? ranka < rankb : a.name < b.name;
    });
    const std::vector<EspeakVoiceInfo> variants = synthesizer.variants();
    for (const EspeakVoiceInfo& voice : voices) {
        m_modes.push_back({voice.identifier, core::utf8ToCp1250(voice.name)});
        // Ranks 0 and 1 are Czech and Slovak; other languages get the plain voice only.
        if (languageRank(voice.language) > 1) {
            continue;
        }
        for (const char* offered : offeredVariants) {
            const auto variant =
                std::find_if(variants.begin(), variants.end(), [offered](const auto& known) {
                    // The library lists a variant as "!v/f1", but it is chosen by a suffix:
                    // "zlw/cs" becomes "zlw/cs+f1".
                    return known.identifier == std::string("!v/") + offered;
                });
            // A variant that is not installed is left out of the list.
            if (variant != variants.end()) {
                m_modes.push_back({voice.identifier + "+" + offered,
                                   core::utf8ToCp1250(voice.name + " (" + variant->name + ")")});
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

std::unique_ptr<speech::VoiceEngine> EspeakEnumerator::select(const speech::VoiceMode& mode) {
    return std::make_unique<EspeakEngine>(m_synthesizer, mode.modeId, m_notResponding);
}

}  // namespace platform
