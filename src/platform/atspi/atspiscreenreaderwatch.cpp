/*
 * Gathers signs of a running screen reader from D-Bus and from the process list. running() sends
 * its questions without waiting and returns what is known so far; answers arrive later through
 * whenAnswered() and go to update(), which calls the changed handler only when a flag changes. The
 * first question about listeners opens a private connection to the accessibility bus, whose
 * signals then cause the list to be asked for again. A lost connection is noticed at the next
 * question and opened anew by the one after it.
 */
#include "platform/atspi/atspiscreenreaderwatch.h"

#include <unistd.h>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

// A desktop that does not answer within this is taken to have no screen reader.
constexpr int answerTimeoutMs = 1000;

const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString registryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString registryInterface = QStringLiteral("org.a11y.atspi.Registry");

}  // namespace

AtspiScreenReaderWatch::AtspiScreenReaderWatch()
    : m_busName(QStringLiteral("pavena-accessibility")) {}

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
    // The two specific names match as prefixes, so that longer forms count too. The broad names
    // must match whole: as a prefix, "object:" would also take in "object:state-changed:checked",
    // which says nothing about focus.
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
        // The process folder also holds entries that are not processes; only wholly numeric names
        // are.
        if (!number) {
            continue;
        }
        QFile name(proc.filePath(entry + QStringLiteral("/comm")));
        // The name in comm ends with a line break, hence the trimming. A process that ended after
        // the listing fails to open and is passed over.
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "orca") {
            continue;
        }
        // The folder belongs to the user the process runs as, so another user's reader on the same
        // machine does not count.
        if (QFileInfo(proc.filePath(entry)).ownerId() == me) {
            return true;
        }
    }
    return false;
}

void AtspiScreenReaderWatch::askReaderSwitch() {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        return;
    }
    QDBusMessage question = QDBusMessage::createMethodCall(
        busService, busPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    question << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    whenAnswered(session.asyncCall(question, answerTimeoutMs), [this](const QDBusMessage& answer) {
        // An error or a timeout is not a ReplyMessage, so it counts as the switch being off. The
        // property's value comes wrapped in a D-Bus variant, which is opened before it is read as
        // a boolean.
        const bool on = answer.type() == QDBusMessage::ReplyMessage &&
                        !answer.arguments().isEmpty() &&
                        answer.arguments().front().value<QDBusVariant>().variant().toBool();
        update(m_readerSwitchOn, on);
    });
}

void AtspiScreenReaderWatch::connectAccessibilityBus() {
    QDBusConnection session = QDBusConnection::sessionBus();
    // running() may be called again while the address is still awaited; the flag keeps a second
    // connection from being started under the same name.
    if (m_connecting || !session.isConnected()) {
        return;
    }
    m_connecting = true;
    const QDBusMessage question = QDBusMessage::createMethodCall(busService, busPath, busService,
                                                                 QStringLiteral("GetAddress"));
    whenAnswered(session.asyncCall(question, answerTimeoutMs), [this](const QDBusMessage& answer) {
        // Cleared before the checks, so that after a failure the next call can try again.
        m_connecting = false;
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
            return;
        }
        QDBusConnection bus =
            QDBusConnection::connectToBus(answer.arguments().front().toString(), m_busName);
        if (!bus.isConnected()) {
            // The failed connection is still held under this name and would be handed back by the
            // next attempt, so it is dropped.
            QDBusConnection::disconnectFromBus(m_busName);
            return;
        }
        m_connected = true;
        // Both signals share one slot, because it asks for the whole list again instead of
        // tracking single changes.
        for (const char* signal : {"EventListenerRegistered", "EventListenerDeregistered"}) {
            bus.connect(registryService, registryPath, registryInterface,
                        QString::fromLatin1(signal), this, SLOT(onListenersChanged()));
        }
        // Asking after subscribing means that a listener registered in between is not missed.
        askListeners();
    });
}

void AtspiScreenReaderWatch::askListeners() {
    if (!m_connected) {
        connectAccessibilityBus();
        return;
    }
    QDBusConnection bus(m_busName);
    if (!bus.isConnected()) {
        // The list of a bus that is gone says nothing any more, so its sign is withdrawn; with
        // m_connected false, the next call connects from the start.
        QDBusConnection::disconnectFromBus(m_busName);
        m_connected = false;
        update(m_focusListeners, false);
        return;
    }
    const QDBusMessage question = QDBusMessage::createMethodCall(
        registryService, registryPath, registryInterface, QStringLiteral("GetRegisteredEvents"));
    whenAnswered(bus.asyncCall(question, answerTimeoutMs), [this](const QDBusMessage& answer) {
        bool found = false;
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
            // The argument must be const: on a non-const QDBusArgument, beginStructure() would be
            // the overload that writes.
            const auto listeners = answer.arguments().front().value<QDBusArgument>();
            listeners.beginArray();
            while (!listeners.atEnd()) {
                QString listener;
                QString event;
                listeners.beginStructure();
                // The fields must be read in the order they were sent, the listener's bus name
                // before its event, though only the event matters here.
                listeners >> listener >> event;
                listeners.endStructure();
                found = found || isFocusEvent(event);
            }
            listeners.endArray();
        }
        update(m_focusListeners, found);
    });
}

void AtspiScreenReaderWatch::whenAnswered(const QDBusPendingCall& call,
                                          std::function<void(const QDBusMessage&)> answered) {
    // As a child of this object the watcher goes with it, and so does the connection below, so no
    // answer reaches a watch already destroyed.
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, answered = std::move(answered)] {
                answered(watcher->reply());
                // The watcher is still sending its signal here, so it is deleted only once control
                // is back in the event loop.
                watcher->deleteLater();
            });
}

void AtspiScreenReaderWatch::update(bool& known, bool now) {
    // A handler may call running(), which asks everything again; staying silent on an unchanged
    // answer keeps that from going round without end.
    if (known == now) {
        return;
    }
    // Stored before the handler is called, so that a running() inside it already sees the new
    // value.
    known = now;
    if (m_changed) {
        m_changed();
    }
}

bool AtspiScreenReaderWatch::running() {
    // The desktop's answers come later and are reported through the changed handler; the window
    // never waits for them, as the reader may itself be waiting for the window.
    askListeners();
    askReaderSwitch();
    // Both flags start false and hold the answers to earlier questions, so at the first call only
    // the process list can give true.
    return m_focusListeners || m_readerSwitchOn || orcaProcessIn(QStringLiteral("/proc"));
}

void AtspiScreenReaderWatch::onListenersChanged() {
    askListeners();
}

}  // namespace platform
