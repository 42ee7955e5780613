#include "espeakengine.h"

#include "platform/codepage/cp1250.h"
#include "speech/speaking.h"

#include <QMetaObject>
#include <algorithm>
#include <charconv>
#include <regex>

namespace platform {
namespace {

constexpr int minimumrate = 80;
constexpr int maximumrate = 450;
constexpr int maximumpitch = 100;
// eSpeak NG's normal loudness; above it the voice distorts, which a child should not hear.
constexpr int loudestvolume = 100;

int clampedvolumelevel(std::uint32_t value) {
    return static_cast<int>((value & 0xFFFF) >> 8);
}

}  // namespace

EspeakEngine::EspeakEngine(EspeakSynthesizer& synthesizer, std::string voice,
                           std::function<void()> notresponding)
    : m_synthesizer(synthesizer),
      m_voice(std::move(voice)),
      m_notresponding(std::move(notresponding)) {}

EspeakEngine::~EspeakEngine() {
    m_synthesizer.detach(this);
}

void EspeakEngine::TextData(const std::string& text) {
    if (m_pending++ == 0 && m_sink != nullptr) {
        QMetaObject::invokeMethod(
            &m_uithread,
            [this] {
                if (m_sink != nullptr) {
                    m_sink->AudioStart();
                }
            },
            Qt::QueuedConnection);
    }
    EspeakUtterance utterance;
    utterance.text = cp1250ToUtf8(text);
    utterance.voice = m_voice;
    utterance.rate = m_rate;
    utterance.pitch = m_pitch;
    utterance.volume = m_volumelevel * loudestvolume / 255;
    m_synthesizer.speak(std::move(utterance), this);
}

void EspeakEngine::AudioReset() {
    m_synthesizer.cancel(this);
}

void EspeakEngine::Inject(const std::string& tag) {
    static const std::regex control(R"(\\(Pit|Spd|Vol)=(\d+)\\)");
    std::smatch match;
    if (!std::regex_match(tag, match, control)) {
        return;
    }
    std::uint32_t value = 0;
    const std::string digits = match[2];
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const std::string which = match[1];
    const auto attribute = which == "Pit"   ? speech::VoiceAttribute::pitch
                           : which == "Spd" ? speech::VoiceAttribute::speed
                                            : speech::VoiceAttribute::volume;
    AttributeSet(attribute, value);
}

std::optional<std::uint32_t> EspeakEngine::AttributeGet(speech::VoiceAttribute attribute) {
    switch (attribute) {
        case speech::VoiceAttribute::speed:
            return static_cast<std::uint32_t>(m_rate);
        case speech::VoiceAttribute::pitch:
            return static_cast<std::uint32_t>(m_pitch);
        case speech::VoiceAttribute::volume: {
            const auto channel = static_cast<std::uint32_t>(m_volumelevel) << 8;
            return channel | (channel << 16);
        }
    }
    return std::nullopt;
}

bool EspeakEngine::AttributeSet(speech::VoiceAttribute attribute, std::uint32_t value) {
    switch (attribute) {
        case speech::VoiceAttribute::speed:
            m_rate = static_cast<int>(std::clamp<std::uint32_t>(value, minimumrate, maximumrate));
            return true;
        case speech::VoiceAttribute::pitch:
            m_pitch = static_cast<int>(std::min<std::uint32_t>(value, maximumpitch));
            return true;
        case speech::VoiceAttribute::volume:
            m_volumelevel = clampedvolumelevel(value);
            return true;
    }
    return false;
}

void EspeakEngine::Register(speech::TTTSNotifySink* sink) {
    m_sink = sink;
}

void EspeakEngine::UnRegister() {
    m_sink = nullptr;
}

void EspeakEngine::utterancestarted(std::uint64_t) {}

void EspeakEngine::utteranceended(std::uint64_t) {
    QMetaObject::invokeMethod(
        &m_uithread,
        [this] {
            if (m_pending > 0 && --m_pending == 0 && m_sink != nullptr) {
                m_sink->AudioStop();
            }
        },
        Qt::QueuedConnection);
}

void EspeakEngine::notresponding() {
    QMetaObject::invokeMethod(
        &m_uithread, [this] { m_notresponding(); }, Qt::QueuedConnection);
}

}  // namespace platform
