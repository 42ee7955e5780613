/*
 * Finds a running Orca by walking a /proc-like folder, and tells whether it belongs to the same
 * desktop as this program. orcaOnDesktop() filters processes by name, owner and desktop, then
 * derives the settings folder from the command line and environment of the process it found.
 * DesktopIdentity is built through one routine for both this process and a foreign one, so the two
 * sides compare like with like.
 */
#include "platform/atspi/readerprocess.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace platform {
namespace {

// /proc files are small; a limit keeps a strange one from being read whole.
constexpr qint64 procFileLimit = 256 * 1024;

QByteArray readProcFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The limit is put on the read, as /proc reports a size of 0 for such files; anything beyond
    // it is cut off.
    return file.read(procFileLimit);
}

std::string environValue(const QByteArray& environment, const QByteArray& name) {
    // The "=" belongs to the prefix, so that HOME does not match an entry such as HOMEPATH=x. An
    // unset variable and an empty one give the same empty result.
    const QByteArray prefix = name + '=';
    for (const QByteArray& entry : environment.split('\0')) {
        if (entry.startsWith(prefix)) {
            return entry.mid(prefix.size()).toStdString();
        }
    }
    return {};
}

// Orca's settings folder: "-u DIR" or "--user-prefs[=]DIR" on its command line, else
// $XDG_DATA_HOME/orca, else ~/.local/share/orca, all as the Orca process sees them.
QString orcaSettingsFolder(const QString& processFolder, const QByteArray& environment) {
    const QList<QByteArray> arguments = readProcFile(processFolder + "/cmdline").split('\0');
    QString folder;
    // No early exit: the last folder option given wins. An empty value counts as no option, and
    // the environment decides below.
    for (int i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        if ((argument == "-u" || argument == "--user-prefs") && i + 1 < arguments.size()) {
            folder = QString::fromLocal8Bit(arguments[i + 1]);
        } else if (argument.startsWith("--user-prefs=")) {
            // sizeof counts the closing NUL, so 14 - 1 skips the 13 characters of the option.
            folder = QString::fromLocal8Bit(argument.mid(int(sizeof("--user-prefs=")) - 1));
        }
    }
    if (!folder.isEmpty()) {
        // A relative folder is resolved against the working directory of the Orca process, not
        // this program's: "prefs" with a cwd of /home/u gives /home/u/prefs.
        if (QDir::isRelativePath(folder)) {
            const QString cwd = QFileInfo(processFolder + "/cwd").symLinkTarget();
            folder = QDir(cwd).absoluteFilePath(folder);
        }
        return folder;
    }
    const QString data = QString::fromLocal8Bit(environValue(environment, "XDG_DATA_HOME"));
    if (!data.isEmpty() && QDir::isAbsolutePath(data)) {
        return data + "/orca";
    }
    return QString::fromLocal8Bit(environValue(environment, "HOME")) + "/.local/share/orca";
}

}  // namespace

DesktopIdentity DesktopIdentity::from(const core::Environment& environment) {
    const auto value = [&environment](const char* name) {
        return QString::fromLocal8Bit(environment(name));
    };
    return {value("DISPLAY"), value("WAYLAND_DISPLAY"), value("XDG_RUNTIME_DIR"),
            value("DBUS_SESSION_BUS_ADDRESS")};
}

DesktopIdentity DesktopIdentity::ofThisProcess() {
    return from(core::processEnvironment);
}

DesktopIdentity DesktopIdentity::fromEnviron(const QByteArray& environment) {
    return from([&environment](const char* name) { return environValue(environment, name); });
}

bool DesktopIdentity::empty() const {
    // runtimeFolder is left out, as it only qualifies a Wayland display and cannot match a desktop
    // by itself.
    return display.isEmpty() && waylandDisplay.isEmpty() && sessionBus.isEmpty();
}

bool DesktopIdentity::sameDesktop(const DesktopIdentity& other) const {
    const auto both = [](const QString& a, const QString& b) {
        return !a.isEmpty() && !b.isEmpty();
    };
    // The first kind of part known to both sides decides alone: displays :0 and :1 differ even on
    // a shared session bus. With no kind in common the answer is false.
    if (both(display, other.display)) {
        return display == other.display;
    }
    if (both(waylandDisplay, other.waylandDisplay)) {
        return waylandDisplay == other.waylandDisplay && runtimeFolder == other.runtimeFolder;
    }
    return both(sessionBus, other.sessionBus) && sessionBus == other.sessionBus;
}

std::optional<ReaderProcess> orcaOnDesktop(const QString& procFolder, const DesktopIdentity& ours) {
    const QDir proc(procFolder);
    const uint me = ::getuid();
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        // Process folders have purely numeric names; this passes over entries such as "self" and
        // "sys".
        entry.toUInt(&number);
        if (!number) {
            continue;
        }
        const QString folder = proc.filePath(entry);
        // The kernel ends comm with a newline, hence trimmed(). A process that ended since the
        // listing reads as empty and is skipped here.
        if (readProcFile(folder + "/comm").trimmed() != "orca" ||
            QFileInfo(folder).ownerId() != me) {
            continue;
        }
        const QByteArray environment = readProcFile(folder + "/environ");
        // An environment that cannot be read has no parts and matches no desktop, so such a
        // process counts only when ours is empty too.
        if (!ours.empty() && !ours.sameDesktop(DesktopIdentity::fromEnviron(environment))) {
            continue;
        }
        return ReaderProcess{folder, orcaSettingsFolder(folder, environment)};
    }
    return std::nullopt;
}

}  // namespace platform
