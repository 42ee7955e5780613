#include "platform/atspi/atspiscreenreaderwatch.h"

#include "platform/atspi/orcakeyecho.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QStringList>

namespace platform {
namespace {

// A desktop that does not answer within this is taken to have no screen reader.
constexpr int answerTimeoutMs = 1000;
// A reader started by the desktop's switch registers its listeners within a second or two;
// until then, or this long at most, the switch stands for it.
constexpr int readerComingMs = 3000;

const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString registryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString registryInterface = QStringLiteral("org.a11y.atspi.Registry");
const QString screenReaderEnabled = QStringLiteral("ScreenReaderEnabled");

// "StateChanged" → "state-changed": the registry answers in D-Bus spelling, its signals and
// AT-SPI's documents use the other.
QString inAtspiSpelling(const QString& part) {
    QString spelled;
    for (int i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c.isUpper() && i > 0 && part[i - 1] != QLatin1Char('-')) {
            spelled += QLatin1Char('-');
        }
        spelled += c.toLower();
    }
    return spelled;
}

}  // namespace

AtspiScreenReaderWatch::AtspiScreenReaderWatch()
    : m_desktop(DesktopIdentity::ofThisProcess()),
      m_busName(QStringLiteral("pavena-accessibility")) {
    m_listenerOwners.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_listenerOwners, &QDBusServiceWatcher::serviceUnregistered, this,
            &AtspiScreenReaderWatch::onListenerGone);
    m_readerComing.setSingleShot(true);
    m_readerComing.setInterval(readerComingMs);
    connect(&m_readerComing, &QTimer::timeout, this, &AtspiScreenReaderWatch::reportChange);
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        session.connect(busService, busPath, propertiesInterface,
                        QStringLiteral("PropertiesChanged"), this,
                        SLOT(onStatusChanged(QString, QVariantMap, QStringList)));
    }
}

AtspiScreenReaderWatch::~AtspiScreenReaderWatch() {
    // Qt keeps a named connection open until it is disconnected by name, whatever happens to the
    // QDBusConnection objects.
    if (m_connected) {
        QDBusConnection::disconnectFromBus(m_busName);
    }
}

void AtspiScreenReaderWatch::setChangedHandler(std::function<void()> changed) {
    m_changed = std::move(changed);
}

bool AtspiScreenReaderWatch::isFocusEvent(const QString& event) {
    QStringList parts;
    for (const QString& part : event.split(QLatin1Char(':'))) {
        parts.append(inAtspiSpelling(part));
    }
    while (!parts.isEmpty() && parts.back().isEmpty()) {
        parts.removeLast();
    }
    if (parts.isEmpty()) {
        return false;
    }
    if (parts[0] == QLatin1String("focus")) {
        return true;
    }
    if (parts[0] != QLatin1String("object")) {
        return false;
    }
    // Every object event, every state change, or the focused state.
    return parts.size() == 1 || (parts[1] == QLatin1String("state-changed") &&
                                 (parts.size() == 2 || parts[2] == QLatin1String("focused")));
}

void AtspiScreenReaderWatch::askReaderSwitch() {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        m_switchAnswered = true;
        return;
    }
    QDBusMessage question =
        QDBusMessage::createMethodCall(busService, busPath, propertiesInterface, "Get");
    question << statusInterface << screenReaderEnabled;
    whenAnswered(session.asyncCall(question, answerTimeoutMs), [this](const QDBusMessage& answer) {
        takeReaderSwitch(answer.type() == QDBusMessage::ReplyMessage &&
                         !answer.arguments().isEmpty() &&
                         answer.arguments().front().value<QDBusVariant>().variant().toBool());
    });
}

void AtspiScreenReaderWatch::takeReaderSwitch(bool on) {
    // The switch found on at the first answer is a stored one: a reader it started would have
    // registered already. Only a switch turned on while the shell runs announces a reader.
    if (on && !m_readerSwitchOn && m_switchAnswered) {
        m_readerComing.start();
    }
    if (!on) {
        m_readerComing.stop();
    }
    m_switchAnswered = true;
    update(m_readerSwitchOn, on);
}

void AtspiScreenReaderWatch::onStatusChanged(const QString& interface, const QVariantMap& changed,
                                             const QStringList&) {
    if (interface == statusInterface && changed.contains(screenReaderEnabled)) {
        takeReaderSwitch(changed.value(screenReaderEnabled).toBool());
    }
}

void AtspiScreenReaderWatch::connectAccessibilityBus() {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (m_connecting) {
        return;
    }
    if (!session.isConnected()) {
        m_listenersAnswered = true;
        return;
    }
    m_connecting = true;
    const QDBusMessage question = QDBusMessage::createMethodCall(busService, busPath, busService,
                                                                 QStringLiteral("GetAddress"));
    whenAnswered(session.asyncCall(question, answerTimeoutMs), [this](const QDBusMessage& answer) {
        m_connecting = false;
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
            m_listenersAnswered = true;
            return;
        }
        QDBusConnection bus =
            QDBusConnection::connectToBus(answer.arguments().front().toString(), m_busName);
        if (!bus.isConnected()) {
            QDBusConnection::disconnectFromBus(m_busName);
            m_listenersAnswered = true;
            return;
        }
        m_connected = true;
        m_listenerOwners.setConnection(bus);
        for (const char* signal : {"EventListenerRegistered", "EventListenerDeregistered"}) {
            bus.connect(registryService, registryPath, registryInterface,
                        QString::fromLatin1(signal), this, SLOT(onListenersChanged()));
        }
        askListeners();
    });
}

void AtspiScreenReaderWatch::askListeners() {
    if (!m_connected) {
        connectAccessibilityBus();
        return;
    }
    // A reader registers some thirty event types at once: one question at a time, and one
    // more after it for whatever came meanwhile.
    if (m_askingListeners) {
        m_askListenersAgain = true;
        return;
    }
    QDBusConnection bus(m_busName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(m_busName);
        m_connected = false;
        m_listenersAnswered = true;
        update(m_focusListeners, false);
        return;
    }
    m_askingListeners = true;
    const QDBusMessage question = QDBusMessage::createMethodCall(
        registryService, registryPath, registryInterface, QStringLiteral("GetRegisteredEvents"));
    whenAnswered(bus.asyncCall(question, answerTimeoutMs), [this](const QDBusMessage& answer) {
        m_askingListeners = false;
        takeListeners(answer);
        if (std::exchange(m_askListenersAgain, false)) {
            askListeners();
        }
    });
}

void AtspiScreenReaderWatch::takeListeners(const QDBusMessage& answer) {
    QStringList owners;
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
        const auto listeners = answer.arguments().front().value<QDBusArgument>();
        listeners.beginArray();
        while (!listeners.atEnd()) {
            QString listener;
            QString event;
            listeners.beginStructure();
            listeners >> listener >> event;
            listeners.endStructure();
            if (isFocusEvent(event) && !m_goneOwners.contains(listener) &&
                !owners.contains(listener)) {
                owners.append(listener);
            }
        }
        listeners.endArray();
    }
    m_listenerOwners.setWatchedServices(owners);
    m_listenersAnswered = true;
    if (!owners.isEmpty()) {
        m_readerComing.stop();
    }
    update(m_focusListeners, !owners.isEmpty());
}

void AtspiScreenReaderWatch::onListenerGone(const QString& owner) {
    // Unique names are never given again on a bus: one gone stays gone.
    m_goneOwners.insert(owner);
    m_listenerOwners.removeWatchedService(owner);
    update(m_focusListeners, !m_listenerOwners.watchedServices().isEmpty());
    askListeners();
}

void AtspiScreenReaderWatch::whenAnswered(const QDBusPendingCall& call,
                                          std::function<void(const QDBusMessage&)> answered) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, answered = std::move(answered)] {
                answered(watcher->reply());
                watcher->deleteLater();
                if (m_answered) {
                    m_answered();
                }
            });
}

void AtspiScreenReaderWatch::update(bool& known, bool now) {
    if (known == now) {
        return;
    }
    known = now;
    reportChange();
}

void AtspiScreenReaderWatch::reportChange() {
    if (m_changed) {
        m_changed();
    }
}

void AtspiScreenReaderWatch::awaitFirstAnswers(int limitMs) {
    QEventLoop loop;
    const auto allAnswered = [this] { return m_listenersAnswered && m_switchAnswered; };
    m_answered = [&loop, &allAnswered] {
        if (allAnswered()) {
            loop.quit();
        }
    };
    askListeners();
    askReaderSwitch();
    if (!allAnswered()) {
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        // Keys typed meanwhile wait for the window; only the answers are taken now.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    m_answered = nullptr;
}

bool AtspiScreenReaderWatch::running() {
    // The desktop's answers come later and are reported through the changed handler; the window
    // never waits for them, as the reader may itself be waiting for the window.
    askListeners();
    askReaderSwitch();
    // The registry is the word of this desktop; a reader's process is looked for only where
    // there is no registry to ask, as a reader starting or ending has its process without its
    // listeners.
    return m_focusListeners || m_readerComing.isActive() ||
           (!m_connected && orcaOnDesktop(QStringLiteral("/proc"), m_desktop).has_value());
}

speech::ReaderKeyEcho AtspiScreenReaderWatch::keyEcho() {
    // Orca reads its settings afresh for each application it comes to; so does this, whenever
    // asked (the shell asks as its window becomes active, after Orca's own dialogs).
    const auto orca = orcaOnDesktop(QStringLiteral("/proc"), m_desktop);
    return orca ? orcaKeyEcho(orca->settingsFolder, QCoreApplication::applicationName())
                : orcaDefaultKeyEcho();
}

void AtspiScreenReaderWatch::onListenersChanged() {
    askListeners();
}

}  // namespace platform
