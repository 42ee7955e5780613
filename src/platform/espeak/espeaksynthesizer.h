#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class OpenalDevice;
class OpenalStream;

// One text to speak, with the voice and the settings it is spoken with.
struct EspeakUtterance {
    std::string text;      // UTF-8
    std::string voice;     // an eSpeak NG voice name, with "+variant" where one is chosen
    std::string language;  // where not empty, a voice of this language instead (e.g. "cs")
    int rate = 175;        // words per minute
    int pitch = 50;        // 0 to 100
    int volume = 100;      // 0 to 200, 100 being the engine's normal loudness
    bool ssml = false;
};

// Hears what becomes of the utterances it queued. Called on the synthesizer's worker thread, or,
// for the queued utterances that cancel drops, on the thread that cancelled; never with the
// synthesizer's lock held, and never after detach has returned.
class EspeakListener {
public:
    virtual ~EspeakListener() = default;
    virtual void utteranceStarted(std::uint64_t id) = 0;
    // Heard to the end, cut off, or dropped before it started.
    virtual void utteranceEnded(std::uint64_t id) = 0;
    // The audio did not finish within the utterance's length and a generous margin: the
    // device is not playing. The utterance was ended.
    virtual void notResponding() = 0;
};

struct EspeakVoiceInfo {
    std::string name;        // "Czech"
    std::string identifier;  // "zlw/cs"
    std::string language;    // "cs"
};

// eSpeak NG on one worker thread that owns every call into the library: the library may be
// set up only once per process. Its audio streams into an OpenAL source, with the silence that
// leads every utterance cut away so that speech starts at once.
class EspeakSynthesizer {
public:
    // How long past its own length an utterance may take to be heard before the watchdog ends it.
    static constexpr std::chrono::milliseconds watchdogMargin{3000};

    // Throws std::runtime_error when eSpeak NG or its data cannot be set up.
    explicit EspeakSynthesizer(OpenalDevice& device);
    ~EspeakSynthesizer();
    EspeakSynthesizer(const EspeakSynthesizer&) = delete;
    EspeakSynthesizer& operator=(const EspeakSynthesizer&) = delete;

    std::vector<EspeakVoiceInfo> voices() const;
    std::vector<EspeakVoiceInfo> variants() const;

    std::uint64_t speak(EspeakUtterance utterance, EspeakListener* listener);
    // Cuts off the utterance being spoken and drops the queued ones of this listener.
    void cancel(EspeakListener* listener);
    // After it returns the listener hears nothing more; its utterances are dropped.
    void detach(EspeakListener* listener);

private:
    struct Job {
        std::uint64_t id;
        EspeakUtterance utterance;
        EspeakListener* listener;
    };

    void run();
    void speakOne(const Job& job);
    // Takes the audio of the utterance being spoken; 1 asks the library to stop at once.
    int onAudio(const short* samples, int count);
    friend struct EspeakCallback;
    void awaitPlayed(std::uint64_t id);
    // Calls the listener with the lock released, so that a listener may take locks of its own;
    // detach waits for such a call to end.
    void notify(std::unique_lock<std::mutex>& lock, EspeakListener* listener,
                void (*call)(EspeakListener& listener, std::uint64_t id), std::uint64_t id);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Listener calls in progress outside the lock, and the signal that one ended.
    int m_notifying = 0;
    std::condition_variable m_notified;
    std::deque<Job> m_queue;
    std::uint64_t m_nextId = 1;
    bool m_quit = false;
    // The job being spoken; its listener is cleared by detach.
    EspeakListener* m_currentListener = nullptr;
    bool m_cancelCurrent = false;
    int m_silenceToTrim = 0;  // samples of leading silence that may still be cut

    int m_sampleRate = 0;
    std::vector<EspeakVoiceInfo> m_voices;
    std::vector<EspeakVoiceInfo> m_variants;
    std::unique_ptr<OpenalStream> m_stream;
    std::thread m_worker;
};

}  // namespace platform
