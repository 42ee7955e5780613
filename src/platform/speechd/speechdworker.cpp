#include "platform/speechd/speechdworker.h"

#include "core/trace.h"

#include <poll.h>
#include <speech-dispatcher/libspeechd.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

// How often an idle connection looks whether the service closed its socket.
constexpr std::chrono::milliseconds socketCheckInterval{200};

enum class Notice { begun, ended, cancelled };

struct Command {
    enum class Kind { say, cancel, check } kind;
    std::uint64_t token = 0;
    std::string text;
    bool ssml = false;
    ServiceProsody prosody;
};

}  // namespace

struct SpeechdWorker::State : std::enable_shared_from_this<State> {
    QObject* context = nullptr;
    Reports reports;
    std::string language;
    // Where the service is, read from the environment by the caller; none for the default.
    SPDConnectionAddress* address = nullptr;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Command> commands;
    bool quitting = false;
    bool abandoned = false;  // also read on the context's thread, where it is set
    std::atomic<std::int64_t> callStarted{0};

    // The service's message ids and the caller's tokens; notices that come before spd_say has
    // returned the id wait for it.
    std::map<std::size_t, std::uint64_t> tokens;
    std::map<std::size_t, std::vector<Notice>> early;

    // Runs report on the context's thread while the worker is not abandoned.
    void post(std::function<void(Reports&)> report) {
        std::lock_guard lock(mutex);
        postLocked(std::move(report));
    }
    void postLocked(std::function<void(Reports&)> report) {
        if (abandoned) {
            return;
        }
        QMetaObject::invokeMethod(
            context,
            [self = shared_from_this(), report = std::move(report)] {
                if (!self->abandoned) {
                    report(self->reports);
                }
            },
            Qt::QueuedConnection);
    }

    void deliverLocked(std::uint64_t token, Notice notice) {
        if (notice == Notice::begun) {
            postLocked([token](Reports& reports) { reports.begun(token); });
        } else {
            const bool whole = notice == Notice::ended;
            postLocked([token, whole](Reports& reports) { reports.ended(token, whole); });
        }
    }

    // On the library's own thread.
    void notified(std::size_t message, Notice notice) {
        std::lock_guard lock(mutex);
        const auto found = tokens.find(message);
        if (found == tokens.end()) {
            early[message].push_back(notice);
            return;
        }
        const std::uint64_t token = found->second;
        if (notice != Notice::begun) {
            tokens.erase(found);
        }
        deliverLocked(token, notice);
    }

    void queued(std::size_t message, std::uint64_t token) {
        std::lock_guard lock(mutex);
        tokens[message] = token;
        const auto waiting = early.find(message);
        if (waiting == early.end()) {
            return;
        }
        for (const Notice notice : waiting->second) {
            if (notice != Notice::begun) {
                tokens.erase(message);
            }
            deliverLocked(token, notice);
        }
        early.erase(waiting);
    }

    template <typename Call>
    auto timed(Call call) {
        callStarted = std::chrono::steady_clock::now().time_since_epoch().count();
        auto result = call();
        callStarted = 0;
        return result;
    }

    void run();
    bool execute(SPDConnection* connection, const Command& command, bool& ssml,
                 std::optional<ServiceProsody>& applied);
};

namespace {

// The library's callbacks carry no pointer back, only the client's id: each connection is
// found by it, so that a connection left behind never reports into its successor. Never
// destroyed: a thread the service still holds may come back to it while the program ends.
std::mutex& registryMutex = *new std::mutex;
auto& registry = *new std::map<std::size_t, std::weak_ptr<SpeechdWorker::State>>;

void notify(std::size_t message, std::size_t client, Notice notice) {
    std::shared_ptr<SpeechdWorker::State> state;
    {
        std::lock_guard lock(registryMutex);
        const auto found = registry.find(client);
        if (found != registry.end()) {
            state = found->second.lock();
        }
    }
    if (state) {
        state->notified(message, notice);
    }
}

void onBegin(std::size_t message, std::size_t client, SPDNotificationType) {
    notify(message, client, Notice::begun);
}
void onEnd(std::size_t message, std::size_t client, SPDNotificationType) {
    notify(message, client, Notice::ended);
}
void onCancel(std::size_t message, std::size_t client, SPDNotificationType) {
    notify(message, client, Notice::cancelled);
}

bool socketClosed(const SPDConnection* connection) {
    // The library closes its socket when it reads the end of it.
    pollfd watched{connection->socket, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) > 0 &&
           (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

bool SpeechdWorker::State::execute(SPDConnection* connection, const Command& command, bool& ssml,
                                   std::optional<ServiceProsody>& applied) {
    if (command.kind == Command::Kind::cancel) {
        return timed([&] { return spd_cancel(connection); }) == 0;
    }
    if (command.kind == Command::Kind::check) {
        // A setting asked again: its answer is only "done" or an error (the library's own
        // questions read their answer unchecked and crash on a connection that is gone).
        return timed([&] { return spd_set_notification_on(connection, SPD_BEGIN); }) == 0;
    }
    if (command.ssml != ssml) {
        timed([&] {
            return spd_set_data_mode(connection, command.ssml ? SPD_DATA_SSML : SPD_DATA_TEXT);
        });
        ssml = command.ssml;
    }
    if (applied != command.prosody) {
        timed([&] {
            spd_set_voice_rate(connection, command.prosody.rate);
            spd_set_voice_pitch(connection, command.prosody.pitch);
            return spd_set_volume(connection, command.prosody.volume);
        });
        applied = command.prosody;
    }
    const int message =
        timed([&] { return spd_say(connection, SPD_MESSAGE, command.text.c_str()); });
    if (message < 0) {
        return false;
    }
    core::trace("queued", std::to_string(message) + " " + command.text);
    queued(static_cast<std::size_t>(message), command.token);
    return true;
}

void SpeechdWorker::State::run() {
    char* error = nullptr;
    SPDConnection* connection = timed([&] {
        return spd_open2("pavena", "main", nullptr, SPD_MODE_THREADED, address, 1, &error);
    });
    std::free(error);
    if (address != nullptr) {
        SPDConnectionAddress__free(address);
        address = nullptr;
    }
    if (connection != nullptr) {
        connection->callback_begin = onBegin;
        connection->callback_end = onEnd;
        connection->callback_cancel = onCancel;
    }
    // A service that took the connection and then answered nothing, or went, fails here; its
    // client id is asked only of one that answers, as libspeechd 0.12 reads that answer
    // unchecked and crashes on a connection that is gone.
    const bool answered = connection != nullptr && timed([&] {
                              return spd_set_notification_on(connection, SPD_BEGIN) == 0 &&
                                     spd_set_notification_on(connection, SPD_END) == 0 &&
                                     spd_set_notification_on(connection, SPD_CANCEL) == 0 &&
                                     spd_set_language(connection, language.c_str()) == 0 &&
                                     spd_set_data_mode(connection, SPD_DATA_TEXT) == 0;
                          });
    if (connection != nullptr && !answered) {
        spd_close(connection);
        connection = nullptr;
    }
    if (connection != nullptr) {
        const int client = timed([&] { return spd_get_client_id(connection); });
        {
            std::lock_guard lock(registryMutex);
            registry[static_cast<std::size_t>(client)] = weak_from_this();
        }
        post([](Reports& reports) { reports.opened(true); });
        bool ssml = false;
        std::optional<ServiceProsody> applied;
        for (;;) {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, socketCheckInterval,
                          [this] { return quitting || !commands.empty(); });
            if (quitting) {
                break;
            }
            if (commands.empty()) {
                lock.unlock();
                if (socketClosed(connection)) {
                    post([](Reports& reports) { reports.lost(); });
                    break;
                }
                continue;
            }
            const Command command = std::move(commands.front());
            commands.pop_front();
            lock.unlock();
            if (!execute(connection, command, ssml, applied)) {
                post([](Reports& reports) { reports.lost(); });
                break;
            }
        }
        {
            std::lock_guard lock(registryMutex);
            registry.erase(static_cast<std::size_t>(client));
        }
        spd_close(connection);
    } else {
        post([](Reports& reports) { reports.opened(false); });
    }
}

SpeechdWorker::SpeechdWorker(QObject* context, Reports reports, std::string language)
    : m_state(std::make_shared<State>()) {
    // A service that dies under a write must end that write with an error, not the program.
    std::signal(SIGPIPE, SIG_IGN);
    m_state->context = context;
    m_state->reports = std::move(reports);
    m_state->language = std::move(language);
    char* error = nullptr;
    m_state->address = spd_get_default_address(&error);
    std::free(error);
    std::thread([state = m_state] { state->run(); }).detach();
}

SpeechdWorker::~SpeechdWorker() {
    abandon();
}

void SpeechdWorker::say(std::uint64_t token, const std::string& text, bool ssml,
                        ServiceProsody prosody) {
    std::lock_guard lock(m_state->mutex);
    m_state->commands.push_back({Command::Kind::say, token, text, ssml, prosody});
    m_state->wake.notify_one();
}

void SpeechdWorker::cancel() {
    std::lock_guard lock(m_state->mutex);
    // What waits to be said is cancelled before it reaches the service.
    std::erase_if(m_state->commands,
                  [](const Command& command) { return command.kind == Command::Kind::say; });
    m_state->commands.push_back({Command::Kind::cancel, 0, {}, false, {}});
    m_state->wake.notify_one();
}

void SpeechdWorker::checkService() {
    std::lock_guard lock(m_state->mutex);
    m_state->commands.push_back({Command::Kind::check, 0, {}, false, {}});
    m_state->wake.notify_one();
}

std::optional<std::chrono::steady_clock::duration> SpeechdWorker::waitingFor() const {
    const std::int64_t started = m_state->callStarted;
    if (started == 0) {
        return std::nullopt;
    }
    return std::chrono::steady_clock::now().time_since_epoch() -
           std::chrono::steady_clock::duration(started);
}

void SpeechdWorker::abandon() {
    std::lock_guard lock(m_state->mutex);
    m_state->abandoned = true;
    m_state->quitting = true;
    m_state->commands.clear();
    m_state->wake.notify_one();
}

}  // namespace platform
