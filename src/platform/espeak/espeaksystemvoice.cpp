/*
 * Turns requests to speak into utterances for a shared synthesizer and passes that synthesizer's
 * reports back as callbacks. Reports go through post, which queues them for the thread m_uiThread
 * belongs to, the one that constructed the voice.
 */
#include "platform/espeak/espeaksystemvoice.h"

#include "speech/characternames.h"

#include <QMetaObject>

namespace platform {

EspeakSystemVoice::EspeakSystemVoice(EspeakSynthesizer& synthesizer, std::string voice,
                                     std::function<void()> notResponding)
    : m_synthesizer(synthesizer),
      m_voice(std::move(voice)),
      m_notResponding(std::move(notResponding)) {}

EspeakSystemVoice::~EspeakSystemVoice() {
    // Runs before any member is destroyed, so the handlers and m_uiThread still exist during the
    // call.
    m_synthesizer.detach(this);
}

void EspeakSystemVoice::speak(const std::string& text, int flags) {
    if ((flags & purgeBeforeSpeak) != 0) {
        m_synthesizer.cancel(this);
    }
    // A purge with empty text therefore only cancels.
    if (text.empty()) {
        return;
    }
    EspeakUtterance utterance;
    const bool names = (flags & characterNames) != 0;
    utterance.text = names ? speech::characterNamesMarkup(text) : text;
    utterance.voice = m_voice;
    // Character names arrive as generated markup, so they count as SSML even without isMarkup.
    utterance.ssml = names || (flags & isMarkup) != 0;
    m_synthesizer.speak(std::move(utterance), this);
}

void EspeakSystemVoice::setStreamHandlers(std::function<void()> startStream,
                                          std::function<void()> endStream) {
    m_startStream = std::move(startStream);
    m_endStream = std::move(endStream);
}

void EspeakSystemVoice::post(std::function<void()> report) {
    QMetaObject::invokeMethod(
        &m_uiThread,
        [report = std::move(report)] {
            // Calling an unset std::function would throw.
            if (report) {
                report();
            }
        },
        Qt::QueuedConnection);
}

void EspeakSystemVoice::utteranceStarted(std::uint64_t) {
    post(m_startStream);
}

void EspeakSystemVoice::utteranceEnded(std::uint64_t) {
    post(m_endStream);
}

void EspeakSystemVoice::notResponding() {
    post(m_notResponding);
}

}  // namespace platform
