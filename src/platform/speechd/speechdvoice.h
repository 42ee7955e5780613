#pragma once

#include "platform/speechd/speechdworker.h"
#include "speech/engines.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform {

// The system voice over Speech Dispatcher, with the service's own voice and settings. It
// connects when it first has something to say, so that a program that never uses it does not
// wait for the service at start-up; every call into the service runs on a worker's thread, so
// a service that does not answer never holds the window. The service is taken as lost when it
// closes its socket, when a call waits for it longer than answerLimit (openLimit to connect),
// or when a message's end has not come within its allowed time (it may report the start and
// never the end, as it does without a working audio output). Then the fallback voice says the
// messages not finished, from the one being spoken, and speaks from then on, until
// retryService finds the service back: then it speaks again, and the user is told.
class SpeechdVoice : public speech::SystemVoice {
public:
    using Fallback = std::function<std::unique_ptr<speech::SystemVoice>()>;
    using AllowedTime = std::function<std::chrono::milliseconds(const std::string& text)>;

    static constexpr std::chrono::milliseconds openLimit{3000};
    static constexpr std::chrono::milliseconds answerLimit{1000};

    // The reports run on the user-interface thread: unavailable when the service cannot be
    // reached at first, notResponding each time it is lost, back each time it is reached again
    // after either. allowedTime says how long a message may go without its end being reported.
    SpeechdVoice(Fallback fallback, std::function<void()> unavailable,
                 std::function<void()> notResponding, std::function<void()> back,
                 AllowedTime allowedTime = expectedTime);
    ~SpeechdVoice() override;

    void speak(const std::string& text, int flags) override;
    void setStreamHandlers(std::function<void()> startStream,
                           std::function<void()> endStream) override;
    void setProsody(std::optional<speech::Prosody> prosody) override;
    void retryService() override;

    // The service's rate, pitch and volume (-100 to 100, 0 its default) closest to the engine's.
    static ServiceProsody serviceProsodyOf(const speech::Prosody& prosody);

    // A message's expected length at the slowest rate, with a margin.
    static std::chrono::milliseconds expectedTime(const std::string& text);

private:
    // A message handed to the service and not yet ended.
    struct Message {
        std::string text;
        int flags = 0;
        std::chrono::steady_clock::time_point deadline;
    };

    void connect();
    void opened(bool connected);
    void begun(std::uint64_t token);
    void ended(std::uint64_t token, bool whole);
    // The service cannot be used now: the fallback takes over, with what was not finished.
    void lose(bool toldAsUnavailable);
    void check();
    void fallback();
    void speakThroughFallback(const std::string& text, int flags);
    void endEveryMessage();

    Fallback m_makeFallback;
    std::function<void()> m_unavailable;
    std::function<void()> m_notResponding;
    std::function<void()> m_back;
    AllowedTime m_allowedTime;
    std::unique_ptr<speech::SystemVoice> m_fallback;
    std::function<void()> m_startStream;
    std::function<void()> m_endStream;
    std::optional<speech::Prosody> m_prosody;

    std::unique_ptr<SpeechdWorker> m_worker;
    bool m_connected = false;
    bool m_fellback = false;
    std::uint64_t m_nextToken = 1;
    std::map<std::uint64_t, Message> m_messages;
    std::chrono::steady_clock::time_point m_lastDeadline;
    std::chrono::steady_clock::time_point m_lastServiceCheck;
    QTimer m_checks;
    QObject m_uiThread;  // reports posted to the user-interface thread die with the voice
};

}  // namespace platform
