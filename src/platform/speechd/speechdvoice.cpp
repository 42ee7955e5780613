#include "platform/speechd/speechdvoice.h"

#include "core/trace.h"
#include "speech/characternames.h"

#include <algorithm>

namespace platform {
namespace {

// What the program prints is Czech, whatever the language of the menus.
constexpr const char* serviceLanguage = "cs";

constexpr std::chrono::milliseconds checkInterval{100};
// While messages are out, the service is asked this often whether it is still there.
constexpr std::chrono::milliseconds serviceCheckInterval{500};

// A message's allowed time: its length at the service's slowest rate (80 words a minute, about
// 130 ms a character) and a margin for a service that is slow to start.
constexpr std::chrono::milliseconds marginTime{2000};
constexpr std::chrono::milliseconds timePerCharacter{130};

// The rates of the service's eSpeak NG module at its -100, 0 and 100 (its configuration's
// EspeakMinRate, EspeakNormalRate and EspeakMaxRate).
constexpr int slowestRate = 80;
constexpr int normalRate = 170;
constexpr int fastestRate = 449;

}  // namespace

SpeechdVoice::SpeechdVoice(Fallback fallback, std::function<void()> unavailable,
                           std::function<void()> notResponding, std::function<void()> back,
                           AllowedTime allowedTime)
    : m_makeFallback(std::move(fallback)),
      m_unavailable(std::move(unavailable)),
      m_notResponding(std::move(notResponding)),
      m_back(std::move(back)),
      m_allowedTime(std::move(allowedTime)) {
    m_checks.setInterval(checkInterval);
    QObject::connect(&m_checks, &QTimer::timeout, &m_uiThread, [this] { check(); });
}

SpeechdVoice::~SpeechdVoice() = default;

std::chrono::milliseconds SpeechdVoice::expectedTime(const std::string& text) {
    return marginTime + timePerCharacter * static_cast<long>(text.size());
}

void SpeechdVoice::connect() {
    SpeechdWorker::Reports reports;
    reports.opened = [this](bool connected) { opened(connected); };
    reports.begun = [this](std::uint64_t token) { begun(token); };
    reports.ended = [this](std::uint64_t token, bool whole) { ended(token, whole); };
    reports.lost = [this] { lose(false); };
    m_worker = std::make_unique<SpeechdWorker>(&m_uiThread, std::move(reports), serviceLanguage);
    m_checks.start();
}

void SpeechdVoice::opened(bool connected) {
    if (!connected) {
        lose(true);
        return;
    }
    m_connected = true;
    // The messages' times run from now: the time to connect had its own limit.
    m_lastDeadline = std::chrono::steady_clock::now();
    for (auto& entry : m_messages) {
        entry.second.deadline = m_lastDeadline + m_allowedTime(entry.second.text);
        m_lastDeadline = entry.second.deadline;
    }
    if (m_fallback) {
        m_fallback->speak({}, purgeBeforeSpeak);
        m_fallback.reset();
        core::trace("service", "back");
        if (m_back) {
            m_back();
        }
    }
}

void SpeechdVoice::retryService() {
    // The next speak with text makes the attempt; until it succeeds the fallback stays in place.
    m_fellback = false;
}

void SpeechdVoice::setStreamHandlers(std::function<void()> startStream,
                                     std::function<void()> endStream) {
    m_startStream = std::move(startStream);
    m_endStream = std::move(endStream);
    if (m_fallback) {
        m_fallback->setStreamHandlers(m_startStream, m_endStream);
    }
}

ServiceProsody SpeechdVoice::serviceProsodyOf(const speech::Prosody& prosody) {
    const int wpm = prosody.wordsPerMinute;
    const int rate = wpm < normalRate ? (wpm - normalRate) * 100 / (normalRate - slowestRate)
                                      : (wpm - normalRate) * 100 / (fastestRate - normalRate);
    return {std::clamp(rate, -100, 100), std::clamp((prosody.pitch - 50) * 2, -100, 100),
            std::clamp(prosody.volumeLevel * 100 / 255 - 100, -100, 0)};
}

void SpeechdVoice::setProsody(std::optional<speech::Prosody> prosody) {
    m_prosody = prosody;
    if (m_fallback) {
        m_fallback->setProsody(prosody);
    }
}

void SpeechdVoice::speak(const std::string& text, int flags) {
    // Stopping is no reason to reach the service: a key that only stops speech must not wait
    // for it, nor be answered by a notice that it cannot be reached.
    if (m_fellback || (text.empty() && !m_worker)) {
        speakThroughFallback(text, flags);
        return;
    }
    if (!m_worker) {
        connect();
    }
    if ((flags & purgeBeforeSpeak) != 0) {
        m_worker->cancel();
        endEveryMessage();
    }
    if (text.empty()) {
        return;
    }
    const bool names = (flags & characterNames) != 0;
    const bool ssml = names || (flags & isMarkup) != 0;
    const std::uint64_t token = m_nextToken++;
    // Each message may take its own time after the ones before it.
    const auto now = std::chrono::steady_clock::now();
    const auto deadline = std::max(now, m_lastDeadline) + m_allowedTime(text);
    m_lastDeadline = deadline;
    m_messages[token] = {text, flags & ~purgeBeforeSpeak, deadline};
    m_worker->say(token, names ? speech::characterNamesMarkup(text) : text, ssml,
                  m_prosody ? serviceProsodyOf(*m_prosody) : ServiceProsody{});
}

void SpeechdVoice::begun(std::uint64_t token) {
    const auto found = m_messages.find(token);
    if (found == m_messages.end()) {
        return;
    }
    found->second.deadline = std::chrono::steady_clock::now() + m_allowedTime(found->second.text);
    if (m_startStream) {
        m_startStream();
    }
}

void SpeechdVoice::ended(std::uint64_t token, bool whole) {
    const auto found = m_messages.find(token);
    if (found == m_messages.end()) {
        return;
    }
    // Whether a line was heard whole or cut is what a test beside a screen reader asks.
    if (!whole) {
        core::trace("cut", found->second.text);
    }
    m_messages.erase(found);
    if (m_endStream) {
        m_endStream();
    }
}

void SpeechdVoice::endEveryMessage() {
    for (const auto& entry : std::exchange(m_messages, {})) {
        core::trace("cut", entry.second.text);
        if (m_endStream) {
            m_endStream();
        }
    }
    m_lastDeadline = {};
}

void SpeechdVoice::check() {
    if (!m_worker) {
        m_checks.stop();
        return;
    }
    const auto limit = m_connected ? answerLimit : openLimit;
    const auto waiting = m_worker->waitingFor();
    if (waiting && *waiting > limit) {
        lose(!m_connected);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (m_connected && !m_messages.empty() && now - m_lastServiceCheck >= serviceCheckInterval) {
        m_lastServiceCheck = now;
        m_worker->checkService();
    }
    if (m_connected && std::any_of(m_messages.begin(), m_messages.end(), [now](const auto& entry) {
            return entry.second.deadline < now;
        })) {
        lose(false);
    }
}

void SpeechdVoice::lose(bool neverConnected) {
    core::trace("service", neverConnected ? "unavailable" : "lost");
    m_checks.stop();
    m_worker->abandon();
    m_worker.reset();
    const bool wasConnected = std::exchange(m_connected, false);
    const auto unfinished = std::exchange(m_messages, {});
    m_lastDeadline = {};
    // Told once: a retry that finds the service still gone says nothing more.
    const bool toldBefore = m_fallback != nullptr;
    fallback();
    if (wasConnected || !neverConnected) {
        if (m_notResponding) {
            m_notResponding();
        }
    } else if (!toldBefore && m_unavailable) {
        m_unavailable();
    }
    // The fallback says what the service did not finish, from the message being spoken on.
    for (const auto& [token, message] : unfinished) {
        speakThroughFallback(message.text, message.flags);
    }
}

void SpeechdVoice::speakThroughFallback(const std::string& text, int flags) {
    if (m_fallback) {
        m_fallback->speak(text, flags);
    } else if (!text.empty() && m_endStream) {
        // Nobody can say it: it ends at once, so that nothing waits for it.
        m_endStream();
    }
}

void SpeechdVoice::fallback() {
    m_fellback = true;
    if (m_fallback) {
        return;
    }
    m_fallback = m_makeFallback();
    if (m_fallback) {
        m_fallback->setStreamHandlers(m_startStream, m_endStream);
        m_fallback->setProsody(m_prosody);
    }
}

}  // namespace platform
