/*
 * Turns the speech interface's calls into utterances for the shared eSpeak NG synthesizer and
 * carries its reports back to the user-interface thread. Each way of speaking converts its text to
 * UTF-8 and goes through queue, which copies the current voice, rate, pitch and volume, so a later
 * change touches only later utterances. m_pending counts utterances from queue to utteranceEnded:
 * leaving zero posts audioStarted, coming back to zero gives audioStopped.
 */
#include "platform/espeak/espeakengine.h"

#include "core/codepage.h"
#include "speech/characternames.h"
#include "speech/speaking.h"

#include <QMetaObject>
#include <algorithm>
#include <charconv>
#include <regex>

namespace platform {
namespace {

constexpr int minimumRate = 80;
constexpr int maximumRate = 450;
constexpr int maximumPitch = 100;
// eSpeak NG's normal loudness; above it the voice distorts, which a child should not hear.
constexpr int loudestVolume = 100;

// Keeps bits 8 to 15 of the left channel: 0x80008000 gives 0x8000 >> 8 = 128, and a value below
// 256 gives 0.
int clampedVolumeLevel(std::uint32_t value) {
    return static_cast<int>((value & 0xFFFF) >> 8);
}

}  // namespace

EspeakEngine::EspeakEngine(EspeakSynthesizer& synthesizer, std::string voice,
                           std::function<void()> notResponding)
    : m_synthesizer(synthesizer),
      m_voice(std::move(voice)),
      m_notResponding(std::move(notResponding)) {}

// Detaching waits for a listener call in progress, so the worker holds no pointer to the engine
// once its members go.
EspeakEngine::~EspeakEngine() {
    m_synthesizer.detach(this);
}

void EspeakEngine::speak(const std::string& text) {
    queue(core::cp1250ToUtf8(text), false);
}

void EspeakEngine::speakInLanguage(const std::string& text, const std::string& language) {
    queue(core::cp1250ToUtf8(text), false, language);
}

void EspeakEngine::speakCharacterNames(const std::string& text) {
    queue(speech::characterNamesMarkup(core::cp1250ToUtf8(text)), true);
}

void EspeakEngine::queue(std::string utf8, bool markup, std::string language) {
    // Counted before the synthesizer gets the text, so its end cannot arrive uncounted, and
    // counted even without a sink. The posted report looks at m_sink again, as clearEvents may
    // have run in between.
    if (m_pending++ == 0 && m_sink != nullptr) {
        QMetaObject::invokeMethod(
            &m_uiThread,
            [this] {
                if (m_sink != nullptr) {
                    m_sink->audioStarted();
                }
            },
            Qt::QueuedConnection);
    }
    EspeakUtterance utterance;
    utterance.text = std::move(utf8);
    utterance.ssml = markup;
    utterance.voice = m_voice;
    utterance.language = std::move(language);
    utterance.rate = m_rate;
    utterance.pitch = m_pitch;
    // Whole-number scaling of 0..255 to 0..100: 255 gives 100, 128 gives 50.
    utterance.volume = m_volumeLevel * loudestVolume / 255;
    m_synthesizer.speak(std::move(utterance), this);
}

void EspeakEngine::stop() {
    m_synthesizer.cancel(this);
}

void EspeakEngine::injectTag(const std::string& tag) {
    static const std::regex control(R"(\\(Pit|Spd|Vol)=(\d+)\\)");
    std::smatch match;
    if (!std::regex_match(tag, match, control)) {
        return;
    }
    std::uint32_t value = 0;
    const std::string digits = match[2];
    // A number too big for 32 bits leaves value at 0, which the speed attribute then raises to 80.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const std::string which = match[1];
    const auto attribute = which == "Pit"   ? speech::VoiceAttribute::pitch
                           : which == "Spd" ? speech::VoiceAttribute::speed
                                            : speech::VoiceAttribute::volume;
    setAttributeValue(attribute, value);
}

std::optional<std::uint32_t> EspeakEngine::attributeValue(speech::VoiceAttribute attribute) {
    switch (attribute) {
        case speech::VoiceAttribute::speed:
            return static_cast<std::uint32_t>(m_rate);
        case speech::VoiceAttribute::pitch:
            return static_cast<std::uint32_t>(m_pitch);
        case speech::VoiceAttribute::volume: {
            // Level 255 becomes 0xFF00 in both halves, 0xFF00FF00, which setAttributeValue turns
            // back into 255.
            const auto channel = static_cast<std::uint32_t>(m_volumeLevel) << 8;
            return channel | (channel << 16);
        }
    }
    return std::nullopt;
}

bool EspeakEngine::setAttributeValue(speech::VoiceAttribute attribute, std::uint32_t value) {
    switch (attribute) {
        case speech::VoiceAttribute::speed:
            m_rate = static_cast<int>(std::clamp<std::uint32_t>(value, minimumRate, maximumRate));
            return true;
        case speech::VoiceAttribute::pitch:
            m_pitch = static_cast<int>(std::min<std::uint32_t>(value, maximumPitch));
            return true;
        case speech::VoiceAttribute::volume:
            m_volumeLevel = clampedVolumeLevel(value);
            return true;
    }
    return false;
}

void EspeakEngine::setEvents(speech::EngineEvents* sink) {
    m_sink = sink;
}

void EspeakEngine::clearEvents() {
    m_sink = nullptr;
}

void EspeakEngine::utteranceStarted(std::uint64_t) {}

void EspeakEngine::utteranceEnded(std::uint64_t) {
    // Runs on the worker, or on the cancelling thread for dropped utterances; posting keeps
    // m_pending on one thread.
    QMetaObject::invokeMethod(
        &m_uiThread,
        [this] {
            if (m_pending > 0 && --m_pending == 0 && m_sink != nullptr) {
                m_sink->audioStopped();
            }
        },
        Qt::QueuedConnection);
}

void EspeakEngine::notResponding() {
    // The count stays as it is here, because the synthesizer still reports the end of the same
    // utterance afterwards.
    const auto tell = [this] { m_notResponding(); };
    QMetaObject::invokeMethod(&m_uiThread, tell, Qt::QueuedConnection);
}

}  // namespace platform
