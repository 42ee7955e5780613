#pragma once

#include "speech/engines.h"
#include "speech/speaking.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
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

    void Speak(const std::string& text, int flags) override {
        calls.push_back({text, flags, m_clock ? *m_clock : std::chrono::milliseconds(0)});
        if ((flags & purgebeforespeak) != 0 && m_streams > 0) {
            m_streams = 0;
            QTimer::singleShot(0, &m_context, m_endstream);
        }
        if (text.empty()) {
            return;
        }
        ++m_streams;
        QTimer::singleShot(0, &m_context, m_startstream);
        if (!neverends) {
            QTimer::singleShot(0, &m_context, [this] {
                if (m_streams > 0) {
                    --m_streams;
                    m_endstream();
                }
            });
        }
    }

    void setstreamhandlers(std::function<void()> startstream,
                           std::function<void()> endstream) override {
        m_startstream = std::move(startstream);
        m_endstream = std::move(endstream);
    }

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
    bool neverends = false;

private:
    const std::chrono::milliseconds* m_clock;
    std::function<void()> m_startstream;
    std::function<void()> m_endstream;
    int m_streams = 0;
    QObject m_context;  // posted reports die with the fake
};

// Makes a fake system voice the voice of every print for the life of the object.
class SpeakingThroughFakeVoice {
public:
    explicit SpeakingThroughFakeVoice(const std::chrono::milliseconds* clock = nullptr) {
        auto fake = std::make_unique<FakeSystemVoice>(clock);
        voice = fake.get();
        speech::setenginefactories(nullptr, [&fake] { return std::move(fake); });
        speech::setupvoice5();
        speech::setenginefactories(nullptr, nullptr);
        speech::usesapi5 = true;
        speech::voiceready = true;
    }
    ~SpeakingThroughFakeVoice() { speech::releasespeech(); }
    SpeakingThroughFakeVoice(const SpeakingThroughFakeVoice&) = delete;
    SpeakingThroughFakeVoice& operator=(const SpeakingThroughFakeVoice&) = delete;

    FakeSystemVoice* voice;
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

    explicit FakeVoiceEngine(std::string modeid) : modeid(std::move(modeid)) {}

    void TextData(const std::string& text) override {
        texts.push_back(text);
        if (m_sink == nullptr) {
            return;
        }
        if (m_pending++ == 0) {
            QTimer::singleShot(startdelayms, &m_context, [sink = m_sink] { sink->AudioStart(); });
        }
        if (!neverends) {
            QTimer::singleShot(2 * startdelayms, &m_context, [this] { finishone(); });
        }
    }
    void AudioReset() override {
        ++resets;
        if (m_pending > 0) {
            m_pending = 0;
            QTimer::singleShot(0, &m_context, [sink = m_sink] {
                if (sink) {
                    sink->AudioStop();
                }
            });
        }
    }
    void Inject(const std::string& tag) override {
        tags.push_back(tag);
        if (taglog != nullptr) {
            taglog->push_back(tag);
        }
    }
    std::optional<std::uint32_t> AttributeGet(speech::VoiceAttribute attribute) override {
        const auto found = ranges.find(attribute);
        if (found == ranges.end()) {
            return std::nullopt;
        }
        return found->second.value;
    }
    bool AttributeSet(speech::VoiceAttribute attribute, std::uint32_t value) override {
        const auto found = ranges.find(attribute);
        if (found == ranges.end()) {
            return false;
        }
        Range& range = found->second;
        range.value = std::clamp(value, range.minimum, range.maximum);
        return true;
    }
    void Register(speech::TTTSNotifySink* sink) override { m_sink = sink; }
    void UnRegister() override { m_sink = nullptr; }

    std::string modeid;
    std::vector<std::string> texts;
    std::vector<std::string> tags;
    std::vector<std::string>* taglog = nullptr;  // outlives the engine
    int resets = 0;
    bool neverends = false;
    int startdelayms = 0;  // an engine slower to start than the first round of events
    std::map<speech::VoiceAttribute, Range> ranges = {
        {speech::VoiceAttribute::speed, {80, 450, 175}},
        {speech::VoiceAttribute::pitch, {0, 100, 50}},
        {speech::VoiceAttribute::volume, {0, 0xFFFFFFFF, 0xC800C800}},
    };

private:
    void finishone() {
        if (m_pending > 0 && --m_pending == 0 && m_sink != nullptr) {
            m_sink->AudioStop();
        }
    }

    speech::TTTSNotifySink* m_sink = nullptr;
    int m_pending = 0;
    QObject m_context;  // posted reports die with the fake
};

// Lists the voices it was given; every Select makes a new FakeVoiceEngine. Only the last one
// made is alive: a selection releases the engine before it.
class FakeVoiceEnumerator : public speech::VoiceEnumerator {
public:
    explicit FakeVoiceEnumerator(std::vector<speech::VoiceMode> voices)
        : voices(std::move(voices)) {}

    std::vector<speech::VoiceMode> modes() override { return voices; }
    std::unique_ptr<speech::VoiceEngine> Select(const speech::VoiceMode& mode) override {
        auto engine = std::make_unique<FakeVoiceEngine>(mode.modeid);
        engine->neverends = enginesneverend;
        engine->taglog = &taglog;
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
    std::vector<std::string> taglog;  // every tag any engine was given
    bool enginesneverend = false;
    std::function<void(FakeVoiceEngine&)> configure;

private:
    FakeVoiceEngine* m_active = nullptr;
};

}  // namespace fakes
