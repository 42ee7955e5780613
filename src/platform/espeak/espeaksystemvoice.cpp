#include "espeaksystemvoice.h"

#include <QMetaObject>

namespace platform {

EspeakSystemVoice::EspeakSystemVoice(EspeakSynthesizer& synthesizer, std::string voice,
                                     std::function<void()> notresponding)
    : m_synthesizer(synthesizer),
      m_voice(std::move(voice)),
      m_notresponding(std::move(notresponding)) {}

EspeakSystemVoice::~EspeakSystemVoice() {
    m_synthesizer.detach(this);
}

void EspeakSystemVoice::Speak(const std::string& text, int flags) {
    if ((flags & purgebeforespeak) != 0) {
        m_synthesizer.cancel(this);
    }
    if (text.empty()) {
        return;
    }
    EspeakUtterance utterance;
    utterance.text = text;
    utterance.voice = m_voice;
    utterance.ssml = (flags & isxml) != 0;
    m_synthesizer.speak(std::move(utterance), this);
}

void EspeakSystemVoice::setstreamhandlers(std::function<void()> startstream,
                                          std::function<void()> endstream) {
    m_startstream = std::move(startstream);
    m_endstream = std::move(endstream);
}

void EspeakSystemVoice::post(std::function<void()> report) {
    QMetaObject::invokeMethod(
        &m_uithread,
        [report = std::move(report)] {
            if (report) {
                report();
            }
        },
        Qt::QueuedConnection);
}

void EspeakSystemVoice::utterancestarted(std::uint64_t) {
    post(m_startstream);
}

void EspeakSystemVoice::utteranceended(std::uint64_t) {
    post(m_endstream);
}

void EspeakSystemVoice::notresponding() {
    post(m_notresponding);
}

}  // namespace platform
