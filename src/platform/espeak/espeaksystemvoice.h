#pragma once

#include "espeaksynthesizer.h"
#include "speech/engines.h"

#include <QObject>

namespace platform {

// The system voice spoken by eSpeak NG, for when the system's voice service cannot be used.
class EspeakSystemVoice : public speech::SystemVoice, private EspeakListener {
public:
    EspeakSystemVoice(EspeakSynthesizer& synthesizer, std::string voice,
                      std::function<void()> notresponding);
    ~EspeakSystemVoice() override;

    void Speak(const std::string& text, int flags) override;
    void setstreamhandlers(std::function<void()> startstream,
                           std::function<void()> endstream) override;

private:
    void utterancestarted(std::uint64_t id) override;
    void utteranceended(std::uint64_t id) override;
    void notresponding() override;
    void post(std::function<void()> report);

    EspeakSynthesizer& m_synthesizer;
    std::string m_voice;
    std::function<void()> m_notresponding;
    std::function<void()> m_startstream;
    std::function<void()> m_endstream;
    QObject m_uithread;  // reports posted to the user-interface thread die with the voice
};

}  // namespace platform
