#pragma once

#include "speech/engines.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include <speech-dispatcher/libspeechd.h>

namespace platform {

// The system voice over Speech Dispatcher, with the service's own voice and settings. It
// connects when it first has something to say, so that a program that never uses it does not
// wait for the service at start-up. When the service cannot be reached, or stops answering (it
// may report the start of a message and never its end, as it does without a working audio
// output, and then the watchdog ends the streams itself), the fallback voice speaks from then
// on, until retryService finds the service back: then it speaks again, and the user is told.
class SpeechdVoice : public speech::SystemVoice {
public:
    using Fallback = std::function<std::unique_ptr<speech::SystemVoice>()>;
    using AllowedTime = std::function<std::chrono::milliseconds(const std::string& text)>;

    // The reports run on the user-interface thread: unavailable when the service cannot be
    // reached at first, notResponding each time it stops answering, back each time it is
    // reached again after either. allowedTime says how long a message may go without its end
    // being reported.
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
    struct ServiceProsody {
        int rate;
        int pitch;
        int volume;
    };
    static ServiceProsody serviceProsodyOf(const speech::Prosody& prosody);

    // A message's expected length with a generous margin.
    static std::chrono::milliseconds expectedTime(const std::string& text);

private:
    friend struct SpeechdCallbacks;
    // False, with the fallback in place, when the service cannot be reached.
    bool connect();
    void begun(std::size_t message);
    void ended(std::size_t message);
    void cancelled(std::size_t message);
    void fallback();
    void giveUp();

    SPDConnection* m_connection = nullptr;
    Fallback m_makeFallback;
    std::function<void()> m_unavailable;
    std::function<void()> m_notResponding;
    std::function<void()> m_back;
    AllowedTime m_allowedTime;
    std::unique_ptr<speech::SystemVoice> m_fallback;
    std::function<void()> m_startStream;
    std::function<void()> m_endStream;
    std::set<std::size_t> m_outstanding;
    void applyProsody();

    std::optional<speech::Prosody> m_prosody;
    std::optional<speech::Prosody> m_appliedProsody;
    bool m_prosodyApplied = false;
    bool m_fellback = false;
    bool m_ssml = false;
    QTimer m_watchdog;
    QObject m_uiThread;  // reports posted to the user-interface thread die with the voice
};

}  // namespace platform
