#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace platform {

// The service's rate, pitch and volume, -100 to 100 with 0 its default.
struct ServiceProsody {
    int rate = 0;
    int pitch = 0;
    int volume = 0;
    bool operator==(const ServiceProsody&) const = default;
};

// One connection to Speech Dispatcher, every call into it on a thread of its own: a service that
// accepts the socket and never answers holds that thread, not the caller. The calls run in the
// order they are asked for; their results and the service's notices arrive as queued calls on
// the context object's thread, each message named by the token the caller gave it. A connection
// whose socket the service closed is reported lost within a poll interval. Once abandoned (or
// destroyed) it reports nothing more; a thread still held by the service ends on its own when
// the call returns. Contract: one thread (the context's) calls.
class SpeechdWorker {
public:
    struct Reports {
        // The connection is open (true) or cannot be made (false).
        std::function<void(bool opened)> opened;
        std::function<void(std::uint64_t token)> begun;
        // Spoken to its end (true) or cancelled (false).
        std::function<void(std::uint64_t token, bool whole)> ended;
        // The service closed the connection or refused a message.
        std::function<void()> lost;
    };

    // Opens the connection at once; what the service says goes to language's voices.
    SpeechdWorker(QObject* context, Reports reports, std::string language);
    ~SpeechdWorker();
    SpeechdWorker(const SpeechdWorker&) = delete;
    SpeechdWorker& operator=(const SpeechdWorker&) = delete;

    void say(std::uint64_t token, const std::string& text, bool ssml, ServiceProsody prosody);
    // Cancels everything said so far.
    void cancel();
    // Asks the service something small: one that is gone or hangs shows itself, as lost or by
    // a call that waits.
    void checkService();

    // How long the call running now has waited for the service; none while no call runs.
    std::optional<std::chrono::steady_clock::duration> waitingFor() const;

    // Stops reporting; the connection closes as soon as its thread is free.
    void abandon();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace platform
