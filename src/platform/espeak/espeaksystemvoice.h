#pragma once

#include "platform/espeak/espeaksynthesizer.h"
#include "speech/engines.h"

#include <QObject>

namespace platform {

// The system voice spoken by eSpeak NG, for when the system's voice service cannot be used.
class EspeakSystemVoice : public speech::SystemVoice, private EspeakListener {
public:
    EspeakSystemVoice(EspeakSynthesizer& synthesizer, std::string voice,
                      std::function<void()> notResponding);
    ~EspeakSystemVoice() override;

    void speak(const std::string& text, int flags) override;
    void setStreamHandlers(std::function<void()> startStream,
                           std::function<void()> endStream) override;

private:
    void utteranceStarted(std::uint64_t id) override;
    void utteranceEnded(std::uint64_t id) override;
    void notResponding() override;
    void post(std::function<void()> report);

    EspeakSynthesizer& m_synthesizer;
    std::string m_voice;
    std::function<void()> m_notResponding;
    std::function<void()> m_startStream;
    std::function<void()> m_endStream;
    QObject m_uiThread;  // reports posted to the user-interface thread die with the voice
};

}  // namespace platform
