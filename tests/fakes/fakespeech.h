#pragma once

#include "speech/engines.h"
#include "speech/speaking.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fakes {

// A system voice that records what it is given and reports each stream's start and end later,
// through the event loop, as the real service does. One that "never ends" reports the start only.
class FakeSystemVoice : public speech::SystemVoice {
public:
    struct Call {
        std::string text;
        int flags;
        std::chrono::milliseconds at;
    };

    explicit FakeSystemVoice(const std::chrono::milliseconds* clock = nullptr) : m_clock(clock) {}

    void speak(const std::string& text, int flags) override {
        calls.push_back({text, flags, m_clock ? *m_clock : std::chrono::milliseconds(0)});
        if ((flags & purgeBeforeSpeak) != 0 && m_streams > 0) {
            m_streams = 0;
            QTimer::singleShot(0, &m_context, m_endStream);
        }
        if (text.empty()) {
            return;
        }
        ++m_streams;
        QTimer::singleShot(0, &m_context, m_startStream);
        if (!neverEnds) {
            QTimer::singleShot(0, &m_context, [this] {
                if (m_streams > 0) {
                    --m_streams;
                    m_endStream();
                }
            });
        }
    }

    void setStreamHandlers(std::function<void()> startStream,
                           std::function<void()> endStream) override {
        m_startStream = std::move(startStream);
        m_endStream = std::move(endStream);
    }

    void setProsody(std::optional<speech::Prosody> given) override { prosody = given; }

    // The texts spoken, in order, without the stops.
    std::vector<std::string> texts() const {
        std::vector<std::string> spoken;
        for (const Call& call : calls) {
            if (!call.text.empty()) {
                spoken.push_back(call.text);
            }
        }
        return spoken;
    }

    std::vector<Call> calls;
    bool neverEnds = false;
    std::optional<speech::Prosody> prosody;

private:
    const std::chrono::milliseconds* m_clock;
    std::function<void()> m_startStream;
    std::function<void()> m_endStream;
    int m_streams = 0;
    QObject m_context;  // posted reports die with the fake
};

// Makes a fake system voice the voice of every print of the speech service for the life of the
// object.
class SpeakingThroughFakeVoice {
public:
    explicit SpeakingThroughFakeVoice(speech::Speech& speech,
                                      const std::chrono::milliseconds* clock = nullptr)
        : m_speech(speech) {
        auto fake = std::make_unique<FakeSystemVoice>(clock);
        voice = fake.get();
        speech.setEngineFactories(nullptr, [&fake] { return std::move(fake); });
        speech.setUpSystemVoice();
        speech.setEngineFactories(nullptr, nullptr);
        speech.useSystemVoice = true;
        speech.voiceReady = true;
    }
    ~SpeakingThroughFakeVoice() { m_speech.releaseSpeech(); }
    SpeakingThroughFakeVoice(const SpeakingThroughFakeVoice&) = delete;
    SpeakingThroughFakeVoice& operator=(const SpeakingThroughFakeVoice&) = delete;

    FakeSystemVoice* voice;

private:
    speech::Speech& m_speech;
};

// An enumerated-voice engine whose attributes clamp to set ranges and whose reports come later
// through the event loop.
class FakeVoiceEngine : public speech::VoiceEngine {
public:
    struct Range {
        std::uint32_t minimum;
        std::uint32_t maximum;
        std::uint32_t value;
    };

    explicit FakeVoiceEngine(std::string modeId) : modeId(std::move(modeId)) {}

    void speakCharacterNames(const std::string& text) override {
        namedTexts.push_back(text);
        speak(text);
    }
    void speak(const std::string& text) override {
        texts.push_back(text);
        if (m_sink == nullptr) {
            return;
        }
        if (m_pending++ == 0) {
            QTimer::singleShot(startDelayMs, &m_context, [sink = m_sink] { sink->audioStarted(); });
        }
        if (!neverEnds) {
            QTimer::singleShot(2 * startDelayMs + lengthMs, &m_context, [this] { finishOne(); });
        }
    }
    void stop() override {
        ++resets;
        if (m_pending > 0) {
            m_pending = 0;
            QTimer::singleShot(0, &m_context, [sink = m_sink] {
                if (sink) {
                    sink->audioStopped();
                }
            });
        }
    }
    void injectTag(const std::string& tag) override {
        tags.push_back(tag);
        if (tagLog != nullptr) {
            tagLog->push_back(tag);
        }
    }
    std::optional<std::uint32_t> attributeValue(speech::VoiceAttribute attribute) override {
        const auto found = ranges.find(attribute);
        if (found == ranges.end()) {
            return std::nullopt;
        }
        return found->second.value;
    }
    bool setAttributeValue(speech::VoiceAttribute attribute, std::uint32_t value) override {
        const auto found = ranges.find(attribute);
        if (found == ranges.end()) {
            return false;
        }
        Range& range = found->second;
        range.value = std::clamp(value, range.minimum, range.maximum);
        return true;
    }
    void setEvents(speech::EngineEvents* sink) override { m_sink = sink; }
    void clearEvents() override { m_sink = nullptr; }

    std::string modeId;
    std::vector<std::string> texts;
    std::vector<std::string> namedTexts;  // those of texts spoken by their characters' names
    std::vector<std::string> tags;
    std::vector<std::string>* tagLog = nullptr;  // outlives the engine
    int resets = 0;
    bool neverEnds = false;
    int startDelayMs = 0;  // an engine slower to start than the first round of events
    int lengthMs = 0;      // how long each text sounds beyond its start
    std::map<speech::VoiceAttribute, Range> ranges = {
        {speech::VoiceAttribute::speed, {80, 450, 175}},
        {speech::VoiceAttribute::pitch, {0, 100, 50}},
        {speech::VoiceAttribute::volume, {0, 0xFFFFFFFF, 0xC800C800}},
    };

private:
    void finishOne() {
        if (m_pending > 0 && --m_pending == 0 && m_sink != nullptr) {
            m_sink->audioStopped();
        }
    }

    speech::EngineEvents* m_sink = nullptr;
    int m_pending = 0;
    QObject m_context;  // posted reports die with the fake
};

// Lists the voices it was given; every select makes a new FakeVoiceEngine. Only the last one
// made is alive: a selection releases the engine before it.
class FakeVoiceEnumerator : public speech::VoiceEnumerator {
public:
    explicit FakeVoiceEnumerator(std::vector<speech::VoiceMode> voices)
        : voices(std::move(voices)) {}

    std::vector<speech::VoiceMode> modes() override { return voices; }
    std::unique_ptr<speech::VoiceEngine> select(const speech::VoiceMode& mode) override {
        auto engine = std::make_unique<FakeVoiceEngine>(mode.modeId);
        engine->neverEnds = enginesNeverEnd;
        engine->tagLog = &tagLog;
        if (configure) {
            configure(*engine);
        }
        m_active = engine.get();
        ++selections;
        return engine;
    }

    FakeVoiceEngine* active() const { return m_active; }

    std::vector<speech::VoiceMode> voices;
    int selections = 0;
    std::vector<std::string> tagLog;  // every tag any engine was given
    bool enginesNeverEnd = false;
    std::function<void(FakeVoiceEngine&)> configure;

private:
    FakeVoiceEngine* m_active = nullptr;
};

}  // namespace fakes
