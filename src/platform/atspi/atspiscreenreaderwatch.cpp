#include "platform/atspi/atspiscreenreaderwatch.h"

#include <unistd.h>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

// A desktop that does not answer must not hold up the window for long.
constexpr int answerTimeoutMs = 300;

const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString registryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString registryInterface = QStringLiteral("org.a11y.atspi.Registry");

QDBusMessage ask(QDBusConnection& bus, QDBusMessage question) {
    return bus.call(question, QDBus::Block, answerTimeoutMs);
}

}  // namespace

AtspiScreenReaderWatch::AtspiScreenReaderWatch() = default;

AtspiScreenReaderWatch::~AtspiScreenReaderWatch() {
    if (m_connected) {
        QDBusConnection::disconnectFromBus(m_busName);
    }
}

void AtspiScreenReaderWatch::setChangedHandler(std::function<void()> changed) {
    m_changed = std::move(changed);
}

bool AtspiScreenReaderWatch::isFocusEvent(const QString& event) {
    return event.startsWith(QLatin1String("focus:")) ||
           event.startsWith(QLatin1String("object:state-changed:focused")) ||
           event == QLatin1String("object:state-changed") || event == QLatin1String("object:");
}

bool AtspiScreenReaderWatch::orcaProcessIn(const QString& procFolder) {
    const QDir proc(procFolder);
    const uint me = ::getuid();
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toUInt(&number);
        if (!number) {
            continue;
        }
        QFile name(proc.filePath(entry + QStringLiteral("/comm")));
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "orca") {
            continue;
        }
        if (QFileInfo(proc.filePath(entry)).ownerId() == me) {
            return true;
        }
    }
    return false;
}

bool AtspiScreenReaderWatch::readerSwitchOn() {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        return false;
    }
    QDBusMessage question = QDBusMessage::createMethodCall(
        busService, busPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    question << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    const QDBusMessage answer = ask(session, question);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        return false;
    }
    return answer.arguments().front().value<QDBusVariant>().variant().toBool();
}

std::optional<QDBusConnection> AtspiScreenReaderWatch::accessibilityBus() {
    if (m_connected) {
        QDBusConnection bus(m_busName);
        if (bus.isConnected()) {
            return bus;
        }
        QDBusConnection::disconnectFromBus(m_busName);
        m_connected = false;
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        return std::nullopt;
    }
    const QDBusMessage answer =
        ask(session, QDBusMessage::createMethodCall(busService, busPath, busService,
                                                    QStringLiteral("GetAddress")));
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        return std::nullopt;
    }
    m_busName = QStringLiteral("pavena-accessibility");
    QDBusConnection bus =
        QDBusConnection::connectToBus(answer.arguments().front().toString(), m_busName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(m_busName);
        return std::nullopt;
    }
    m_connected = true;
    for (const char* signal : {"EventListenerRegistered", "EventListenerDeregistered"}) {
        bus.connect(registryService, registryPath, registryInterface, QString::fromLatin1(signal),
                    this, SLOT(onListenersChanged()));
    }
    return bus;
}

bool AtspiScreenReaderWatch::focusListenersRegistered() {
    std::optional<QDBusConnection> bus = accessibilityBus();
    if (!bus) {
        return false;
    }
    const QDBusMessage answer =
        ask(*bus, QDBusMessage::createMethodCall(registryService, registryPath, registryInterface,
                                                 QStringLiteral("GetRegisteredEvents")));
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        return false;
    }
    const auto listeners = answer.arguments().front().value<QDBusArgument>();
    bool found = false;
    listeners.beginArray();
    while (!listeners.atEnd()) {
        QString listener;
        QString event;
        listeners.beginStructure();
        listeners >> listener >> event;
        listeners.endStructure();
        found = found || isFocusEvent(event);
    }
    listeners.endArray();
    return found;
}

bool AtspiScreenReaderWatch::running() {
    return focusListenersRegistered() || readerSwitchOn() || orcaProcessIn(QStringLiteral("/proc"));
}

void AtspiScreenReaderWatch::onListenersChanged() {
    if (m_changed) {
        m_changed();
    }
}

}  // namespace platform
