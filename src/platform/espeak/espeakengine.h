#pragma once

#include "espeaksynthesizer.h"
#include "speech/engines.h"

#include <QObject>
#include <functional>

namespace platform {

// One voice of eSpeak NG as the enumerated-voice engine, with pitch, speed and volume.
// The volume attribute keeps the engine's convention of a channel in each 16-bit half; only
// bits 8 to 15 of the left one count, so the dialog's volume bar runs from 0 to 255.
class EspeakEngine : public speech::VoiceEngine, private EspeakListener {
public:
    // notresponding runs on the user-interface thread when the watchdog ended an utterance.
    EspeakEngine(EspeakSynthesizer& synthesizer, std::string voice,
                 std::function<void()> notresponding);
    ~EspeakEngine() override;

    void TextData(const std::string& text) override;
    void AudioReset() override;
    void Inject(const std::string& tag) override;
    std::optional<std::uint32_t> AttributeGet(speech::VoiceAttribute attribute) override;
    bool AttributeSet(speech::VoiceAttribute attribute, std::uint32_t value) override;
    void Register(speech::TTTSNotifySink* sink) override;
    void UnRegister() override;

private:
    void utterancestarted(std::uint64_t id) override;
    void utteranceended(std::uint64_t id) override;
    void notresponding() override;

    EspeakSynthesizer& m_synthesizer;
    std::string m_voice;
    std::function<void()> m_notresponding;
    int m_rate = 175;
    int m_pitch = 50;
    int m_volumelevel = 255;
    speech::TTTSNotifySink* m_sink = nullptr;
    int m_pending = 0;   // utterances given and not yet ended; user-interface thread only
    QObject m_uithread;  // reports posted to the user-interface thread die with the engine
};

}  // namespace platform
