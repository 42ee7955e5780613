#pragma once

#include "platform/espeak/espeaksynthesizer.h"
#include "speech/engines.h"

#include <QObject>
#include <functional>

namespace platform {

// One voice of eSpeak NG as the enumerated-voice engine, with pitch, speed and volume.
// The volume attribute keeps the engine's convention of a channel in each 16-bit half; only
// bits 8 to 15 of the left one count, so the dialog's volume bar runs from 0 to 255.
class EspeakEngine : public speech::VoiceEngine, private EspeakListener {
public:
    // notResponding runs on the user-interface thread when the watchdog ended an utterance.
    EspeakEngine(EspeakSynthesizer& synthesizer, std::string voice,
                 std::function<void()> notResponding);
    ~EspeakEngine() override;

    void speak(const std::string& text) override;
    void speakInLanguage(const std::string& text, const std::string& language) override;
    void speakCharacterNames(const std::string& text) override;
    void stop() override;
    void injectTag(const std::string& tag) override;
    std::optional<std::uint32_t> attributeValue(speech::VoiceAttribute attribute) override;
    bool setAttributeValue(speech::VoiceAttribute attribute, std::uint32_t value) override;
    void setEvents(speech::EngineEvents* sink) override;
    void clearEvents() override;

private:
    void queue(std::string utf8, bool markup, std::string language = {});
    void utteranceStarted(std::uint64_t id) override;
    void utteranceEnded(std::uint64_t id) override;
    void notResponding() override;

    EspeakSynthesizer& m_synthesizer;
    std::string m_voice;
    std::function<void()> m_notResponding;
    int m_rate = 175;
    int m_pitch = 50;
    int m_volumeLevel = 255;
    speech::EngineEvents* m_sink = nullptr;
    int m_pending = 0;   // utterances given and not yet ended; user-interface thread only
    QObject m_uiThread;  // reports posted to the user-interface thread die with the engine
};

}  // namespace platform
