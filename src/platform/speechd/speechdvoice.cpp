/*
 * Speaks through Speech Dispatcher and turns to a fallback voice when the service cannot be
 * opened, refuses a message or leaves one unfinished too long. speak connects when there is text,
 * brings prosody and data mode up to date, and notes the message's id in m_outstanding. Reports
 * come on the library's thread and are queued to the user-interface thread, where an id missing
 * from that set is ignored. Just the instance pointer crosses threads, under its mutex.
 */
#include "platform/speechd/speechdvoice.h"

#include "core/trace.h"
#include "speech/characternames.h"

#include <speech-dispatcher/libspeechd.h>

#include <QMetaObject>
#include <algorithm>
#include <mutex>

namespace platform {
namespace {

// The library's callbacks carry no pointer back, and they run on its own thread.
std::mutex instanceMutex;
// Null while no connection is open, which drops late reports.
SpeechdVoice* instance = nullptr;

constexpr std::chrono::milliseconds baseTime{5000};

// The rates of the service's eSpeak NG module at its -100, 0 and 100 (its configuration's
// EspeakMinRate, EspeakNormalRate and EspeakMaxRate).
constexpr int slowestRate = 80;
constexpr int normalRate = 170;
constexpr int fastestRate = 449;
constexpr std::chrono::milliseconds timePerCharacter{150};

}  // namespace

struct SpeechdCallbacks {
    static void post(std::size_t message, void (SpeechdVoice::*handler)(std::size_t)) {
        std::lock_guard lock(instanceMutex);
        if (instance != nullptr) {
            SpeechdVoice* voice = instance;
            // Being queued, a begin that arrives while speak still runs is handled after speak has
            // put the id into m_outstanding.
            QMetaObject::invokeMethod(
                &voice->m_uiThread, [voice, message, handler] { (voice->*handler)(message); },
                Qt::QueuedConnection);
        }
    }
    static void begin(std::size_t message, std::size_t, SPDNotificationType) {
        post(message, &SpeechdVoice::begun);
    }
    static void end(std::size_t message, std::size_t, SPDNotificationType) {
        post(message, &SpeechdVoice::ended);
    }
    static void cancel(std::size_t message, std::size_t, SPDNotificationType) {
        post(message, &SpeechdVoice::cancelled);
    }
};

SpeechdVoice::SpeechdVoice(Fallback fallback, std::function<void()> unavailable,
                           std::function<void()> notResponding, std::function<void()> back,
                           AllowedTime allowedTime)
    : m_makeFallback(std::move(fallback)),
      m_unavailable(std::move(unavailable)),
      m_notResponding(std::move(notResponding)),
      m_back(std::move(back)),
      m_allowedTime(std::move(allowedTime)) {
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, &m_uiThread, [this] { giveUp(); });
}

bool SpeechdVoice::connect() {
    if (m_connection != nullptr) {
        return true;
    }
    // After a failure the fallback is used directly until retryService clears the flag.
    if (m_fellback) {
        return false;
    }
    char* error = nullptr;
    // The library runs its callbacks only in threaded mode; the 1 lets it start the service
    // itself.
    m_connection = spd_open2("pavena", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    free(error);
    if (m_connection == nullptr) {
        // Told once: a retry that finds the service still gone says nothing more.
        const bool toldBefore = m_fallback != nullptr;
        fallback();
        if (!toldBefore && m_unavailable) {
            m_unavailable();
        }
        return false;
    }
    {
        std::lock_guard lock(instanceMutex);
        // Set before the notifications are switched on, or the first reports would find no voice.
        instance = this;
    }
    m_connection->callback_begin = SpeechdCallbacks::begin;
    m_connection->callback_end = SpeechdCallbacks::end;
    m_connection->callback_cancel = SpeechdCallbacks::cancel;
    spd_set_notification_on(m_connection, SPD_BEGIN);
    spd_set_notification_on(m_connection, SPD_END);
    spd_set_notification_on(m_connection, SPD_CANCEL);
    // What the program prints is Czech, whatever the language of the menus.
    spd_set_language(m_connection, "cs");
    spd_set_data_mode(m_connection, SPD_DATA_TEXT);
    // Both flags describe the new connection: text mode was just set, and no prosody has been
    // sent, so speak must send it again.
    m_ssml = false;
    m_prosodyApplied = false;
    if (m_fallback) {
        m_fallback->speak({}, purgeBeforeSpeak);
        m_fallback.reset();
        core::trace("service", "back");
        if (m_back) {
            m_back();
        }
    }
    return true;
}

void SpeechdVoice::retryService() {
    // The next speak with text makes the attempt; until it succeeds the fallback stays in place.
    m_fellback = false;
}

SpeechdVoice::~SpeechdVoice() {
    {
        // Cleared first so that no report is posted to a dying voice; the lock is let go before
        // spd_close so that a waiting callback can finish.
        std::lock_guard lock(instanceMutex);
        instance = nullptr;
    }
    if (m_connection != nullptr) {
        spd_close(m_connection);
    }
}

std::chrono::milliseconds SpeechdVoice::expectedTime(const std::string& text) {
    // Counts bytes: a text of 20 gives 5000 + 20 * 150 = 8000 ms.
    return baseTime + timePerCharacter * static_cast<long>(text.size());
}

void SpeechdVoice::setStreamHandlers(std::function<void()> startStream,
                                     std::function<void()> endStream) {
    m_startStream = std::move(startStream);
    m_endStream = std::move(endStream);
    if (m_fallback) {
        m_fallback->setStreamHandlers(m_startStream, m_endStream);
    }
}

SpeechdVoice::ServiceProsody SpeechdVoice::serviceProsodyOf(const speech::Prosody& prosody) {
    const int wpm = prosody.wordsPerMinute;
    // Each side of the normal rate has its own scale: 125 words a minute give -45 * 100 / 90 =
    // -50, and 310 give 140 * 100 / 279 = 50. Pitch 75 gives 50; volume 128 gives 50 - 100 = -50,
    // and 255 gives 0, the highest sent.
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

void SpeechdVoice::applyProsody() {
    // The flag tells "nothing sent yet" from "no prosody wanted", as an empty m_appliedProsody
    // stands for both.
    if (m_prosodyApplied && m_appliedProsody == m_prosody) {
        return;
    }
    const ServiceProsody wanted =
        m_prosody ? serviceProsodyOf(*m_prosody) : ServiceProsody{0, 0, 0};
    spd_set_voice_rate(m_connection, wanted.rate);
    spd_set_voice_pitch(m_connection, wanted.pitch);
    spd_set_volume(m_connection, wanted.volume);
    m_appliedProsody = m_prosody;
    m_prosodyApplied = true;
}

void SpeechdVoice::speak(const std::string& text, int flags) {
    // Stopping is no reason to reach the service: a key that only stops speech must not wait
    // for it, nor be answered by a notice that it cannot be reached.
    if (text.empty() && m_connection == nullptr) {
        if (m_fallback) {
            m_fallback->speak(text, flags);
        }
        return;
    }
    if (!connect()) {
        if (m_fallback) {
            m_fallback->speak(text, flags);
        }
        return;
    }
    if ((flags & purgeBeforeSpeak) != 0) {
        spd_cancel(m_connection);
    }
    if (text.empty()) {
        return;
    }
    applyProsody();
    const bool names = (flags & characterNames) != 0;
    const bool ssml = names || (flags & isMarkup) != 0;
    if (ssml != m_ssml) {
        spd_set_data_mode(m_connection, ssml ? SPD_DATA_SSML : SPD_DATA_TEXT);
        m_ssml = ssml;
    }
    // Each message is queued with its own start and end; a lower priority would cancel the
    // message before it.
    const std::string said = names ? speech::characterNamesMarkup(text) : text;
    const int message = spd_say(m_connection, SPD_MESSAGE, said.c_str());
    if (message < 0) {
        giveUp();
        // giveUp has closed the connection and set m_fellback, which leads this second call to the
        // fallback.
        speak(text, flags);
        return;
    }
    m_outstanding.insert(static_cast<std::size_t>(message));
    core::trace("queued", std::to_string(message) + " " + said);
    // An idle timer reports -1, so the new allowance wins; a running one keeps the later deadline:
    // 9000 ms left are not shortened by the 6500 ms that expectedTime gives a 10-byte text.
    const auto remaining = std::chrono::milliseconds(m_watchdog.remainingTime());
    m_watchdog.start(std::max(remaining, m_allowedTime(text)));
}

void SpeechdVoice::begun(std::size_t message) {
    if (m_outstanding.count(message) != 0 && m_startStream) {
        m_startStream();
    }
}

void SpeechdVoice::ended(std::size_t message) {
    // Erasing decides who goes on, so m_endStream runs once for a message even if it is reported
    // twice or after giveUp.
    if (m_outstanding.erase(message) == 0) {
        return;
    }
    if (m_outstanding.empty()) {
        m_watchdog.stop();
    }
    if (m_endStream) {
        m_endStream();
    }
}

void SpeechdVoice::cancelled(std::size_t message) {
    // Whether a line was heard whole or cut is what a test beside a screen reader asks.
    if (m_outstanding.count(message) != 0) {
        core::trace("cut", std::to_string(message));
    }
    ended(message);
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

void SpeechdVoice::giveUp() {
    m_watchdog.stop();
    {
        std::lock_guard lock(instanceMutex);
        instance = nullptr;
    }
    spd_cancel(m_connection);
    spd_close(m_connection);
    m_connection = nullptr;
    core::trace("service", "lost");
    fallback();
    // Counted and emptied before the loop, because m_endStream may call speak and change the set.
    // Each unfinished message gets its end here, as its report can no longer arrive.
    const std::size_t unfinished = m_outstanding.size();
    m_outstanding.clear();
    for (std::size_t i = 0; i < unfinished && m_endStream; ++i) {
        m_endStream();
    }
    if (m_notResponding) {
        m_notResponding();
    }
}

}  // namespace platform
