#include "speechdvoice.h"

#include <speech-dispatcher/libspeechd.h>

#include <QMetaObject>
#include <mutex>

namespace platform {
namespace {

// The library's callbacks carry no pointer back, and they run on its own thread.
std::mutex instancemutex;
SpeechdVoice* instance = nullptr;

constexpr std::chrono::milliseconds basetime{5000};
constexpr std::chrono::milliseconds timepercharacter{150};

}  // namespace

struct SpeechdCallbacks {
    static void post(std::size_t message, void (SpeechdVoice::*handler)(std::size_t)) {
        std::lock_guard lock(instancemutex);
        if (instance != nullptr) {
            SpeechdVoice* voice = instance;
            QMetaObject::invokeMethod(
                &voice->m_uithread, [voice, message, handler] { (voice->*handler)(message); },
                Qt::QueuedConnection);
        }
    }
    static void begin(std::size_t message, std::size_t, SPDNotificationType) {
        post(message, &SpeechdVoice::begun);
    }
    static void end(std::size_t message, std::size_t, SPDNotificationType) {
        post(message, &SpeechdVoice::ended);
    }
};

SpeechdVoice::SpeechdVoice(Fallback fallback, std::function<void()> unavailable,
                           std::function<void()> notresponding, AllowedTime allowedtime)
    : m_makefallback(std::move(fallback)),
      m_unavailable(std::move(unavailable)),
      m_notresponding(std::move(notresponding)),
      m_allowedtime(std::move(allowedtime)) {
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, &m_uithread, [this] { giveup(); });
}

bool SpeechdVoice::connect() {
    if (m_connection != nullptr) {
        return true;
    }
    if (m_fellback) {
        return false;
    }
    char* error = nullptr;
    m_connection = spd_open2("pavena", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    free(error);
    if (m_connection == nullptr) {
        fallback();
        if (m_unavailable) {
            m_unavailable();
        }
        return false;
    }
    {
        std::lock_guard lock(instancemutex);
        instance = this;
    }
    m_connection->callback_begin = SpeechdCallbacks::begin;
    m_connection->callback_end = SpeechdCallbacks::end;
    m_connection->callback_cancel = SpeechdCallbacks::end;
    spd_set_notification_on(m_connection, SPD_BEGIN);
    spd_set_notification_on(m_connection, SPD_END);
    spd_set_notification_on(m_connection, SPD_CANCEL);
    // What the program prints is Czech, whatever the language of the menus.
    spd_set_language(m_connection, "cs");
    spd_set_data_mode(m_connection, SPD_DATA_TEXT);
    m_ssml = false;
    return true;
}

SpeechdVoice::~SpeechdVoice() {
    {
        std::lock_guard lock(instancemutex);
        instance = nullptr;
    }
    if (m_connection != nullptr) {
        spd_close(m_connection);
    }
}

std::chrono::milliseconds SpeechdVoice::expectedtime(const std::string& text) {
    return basetime + timepercharacter * static_cast<long>(text.size());
}

void SpeechdVoice::setstreamhandlers(std::function<void()> startstream,
                                     std::function<void()> endstream) {
    m_startstream = std::move(startstream);
    m_endstream = std::move(endstream);
    if (m_fallback) {
        m_fallback->setstreamhandlers(m_startstream, m_endstream);
    }
}

void SpeechdVoice::Speak(const std::string& text, int flags) {
    if (!connect()) {
        if (m_fallback) {
            m_fallback->Speak(text, flags);
        }
        return;
    }
    if ((flags & purgebeforespeak) != 0) {
        spd_cancel(m_connection);
    }
    if (text.empty()) {
        return;
    }
    const bool ssml = (flags & isxml) != 0;
    if (ssml != m_ssml) {
        spd_set_data_mode(m_connection, ssml ? SPD_DATA_SSML : SPD_DATA_TEXT);
        m_ssml = ssml;
    }
    // Each message is queued with its own start and end; a lower priority would cancel the
    // message before it.
    const int message = spd_say(m_connection, SPD_MESSAGE, text.c_str());
    if (message < 0) {
        giveup();
        Speak(text, flags);
        return;
    }
    m_outstanding.insert(static_cast<std::size_t>(message));
    const auto remaining = std::chrono::milliseconds(m_watchdog.remainingTime());
    m_watchdog.start(std::max(remaining, m_allowedtime(text)));
}

void SpeechdVoice::begun(std::size_t message) {
    if (m_outstanding.count(message) != 0 && m_startstream) {
        m_startstream();
    }
}

void SpeechdVoice::ended(std::size_t message) {
    if (m_outstanding.erase(message) == 0) {
        return;
    }
    if (m_outstanding.empty()) {
        m_watchdog.stop();
    }
    if (m_endstream) {
        m_endstream();
    }
}

void SpeechdVoice::fallback() {
    m_fellback = true;
    m_fallback = m_makefallback();
    if (m_fallback) {
        m_fallback->setstreamhandlers(m_startstream, m_endstream);
    }
}

void SpeechdVoice::giveup() {
    m_watchdog.stop();
    {
        std::lock_guard lock(instancemutex);
        instance = nullptr;
    }
    spd_cancel(m_connection);
    spd_close(m_connection);
    m_connection = nullptr;
    fallback();
    const std::size_t unfinished = m_outstanding.size();
    m_outstanding.clear();
    for (std::size_t i = 0; i < unfinished && m_endstream; ++i) {
        m_endstream();
    }
    if (m_notresponding) {
        m_notresponding();
    }
}

}  // namespace platform
