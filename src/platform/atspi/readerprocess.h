#pragma once

#include "core/environment.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The parts of a process's environment that tell which desktop it belongs to.
struct DesktopIdentity {
    QString display;         // DISPLAY
    QString waylandDisplay;  // WAYLAND_DISPLAY, within XDG_RUNTIME_DIR
    QString runtimeFolder;   // XDG_RUNTIME_DIR
    QString sessionBus;      // DBUS_SESSION_BUS_ADDRESS

    // From the variables an environment gives.
    static DesktopIdentity from(const core::Environment& environment);
    static DesktopIdentity ofThisProcess();
    // From the NUL-separated "NAME=value" entries of /proc/PID/environ.
    static DesktopIdentity fromEnviron(const QByteArray& environment);

    // Every part both know is the same, and they know one at least. A user's session bus can
    // serve several logins, so the display decides where both have one.
    bool sameDesktop(const DesktopIdentity& other) const;
    bool empty() const;
};

// A screen reader's process found in /proc.
struct ReaderProcess {
    QString processFolder;   // e.g. /proc/1234
    QString settingsFolder;  // where Orca keeps its settings
};

// An Orca process of this user on this desktop, in the given process folder. With nothing known
// about this desktop, any Orca of this user counts.
std::optional<ReaderProcess> orcaOnDesktop(const QString& procFolder, const DesktopIdentity& ours);

}  // namespace platform
