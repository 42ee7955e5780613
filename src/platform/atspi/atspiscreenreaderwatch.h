#pragma once

#include "speech/screenreaderwatch.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// A screen reader found the ways the desktop shows one: listeners for focus events registered
// with the accessibility registry (a reader registers them when it starts and they go when it
// ends), the desktop's screen-reader switch, or a process "orca" of this user. It only reads:
// the desktop's switch is never written, as writing it starts a reader on some desktops. The
// accessibility bus's own "enabled" flag is no sign: it stays set after a reader has ended.
class AtspiScreenReaderWatch : public QObject, public speech::ScreenReaderWatch {
    Q_OBJECT

public:
    AtspiScreenReaderWatch();
    ~AtspiScreenReaderWatch() override;

    bool running() override;
    void setChangedHandler(std::function<void()> changed) override;

    // True for an event name a screen reader listens to and other clients rarely do.
    static bool isFocusEvent(const QString& event);
    // A process named "orca" of this user in the given process folder.
    static bool orcaProcessIn(const QString& procFolder);

private slots:
    void onListenersChanged();

private:
    void askReaderSwitch();
    void connectAccessibilityBus();
    void askListeners();
    void whenAnswered(const QDBusPendingCall& call,
                      std::function<void(const QDBusMessage&)> answered);
    // Takes a new answer, and reports it when it changes what is known.
    void update(bool& known, bool now);

    std::function<void()> m_changed;
    QString m_busName;
    bool m_connecting = false;
    bool m_connected = false;
    bool m_focusListeners = false;
    bool m_readerSwitchOn = false;
};

}  // namespace platform
