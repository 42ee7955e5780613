#pragma once

#include "platform/atspi/readerprocess.h"
#include "speech/screenreaderwatch.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

namespace platform {

// A screen reader found the ways the desktop shows one: listeners for focus events registered
// with the accessibility registry of this desktop (a reader registers them when it starts and
// they go when it ends, and the registry reports both as they happen), or, where there is no
// registry to ask, an Orca process of this user on this desktop. The desktop's screen-reader switch
// is a stored setting that stays on after a reader crashed or was quit: it counts only in the
// moments after it is turned on, while the reader it starts has not registered yet. The watch only
// reads: the switch is never written, as writing it starts a reader on some desktops. The
// accessibility bus's own "enabled" flag is no sign either: it stays set after a reader has ended.
class AtspiScreenReaderWatch : public QObject, public speech::ScreenReaderWatch {
    Q_OBJECT

public:
    AtspiScreenReaderWatch();
    ~AtspiScreenReaderWatch() override;

    bool running() override;
    void awaitFirstAnswers(int limitMs) override;
    speech::ReaderKeyEcho keyEcho() override;
    void setChangedHandler(std::function<void()> changed) override;

    // True for an event type a screen reader listens to and other clients rarely do, in the
    // spelling of AT-SPI's documents ("object:state-changed:focused") or the registry's D-Bus
    // spelling ("Object:StateChanged:Focused").
    static bool isFocusEvent(const QString& event);

private slots:
    void onListenersChanged();
    void onListenerGone(const QString& owner);
    void onStatusChanged(const QString& interface, const QVariantMap& changed,
                         const QStringList& invalidated);

private:
    void askReaderSwitch();
    void connectAccessibilityBus();
    void askListeners();
    void takeListeners(const QDBusMessage& answer);
    void takeReaderSwitch(bool on);
    void whenAnswered(const QDBusPendingCall& call,
                      std::function<void(const QDBusMessage&)> answered);
    // Takes a new answer, and reports it when it changes what is known.
    void update(bool& known, bool now);
    void reportChange();

    std::function<void()> m_changed;
    std::function<void()> m_answered;
    DesktopIdentity m_desktop;
    QString m_busName;
    QTimer m_readerComing;
    // The clients that listen for focus events, watched so that one that ends without
    // deregistering (a reader that crashed or was killed) is seen to go at once: the registry
    // drops such listeners without a word.
    QDBusServiceWatcher m_listenerOwners;
    QSet<QString> m_goneOwners;
    bool m_connecting = false;
    bool m_connected = false;
    bool m_askingListeners = false;
    bool m_askListenersAgain = false;
    bool m_listenersAnswered = false;
    bool m_switchAnswered = false;
    bool m_focusListeners = false;
    bool m_readerSwitchOn = false;
};

}  // namespace platform
