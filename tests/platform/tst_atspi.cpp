/*
 * Checks, without a live desktop or a running Orca, how a screen reader is noticed, matched to
 * this desktop and asked for its key echo settings. The rows of each data slot feed the slot of
 * the same name, and Qt Test runs that slot once per row. Event names and desktop identities are
 * passed in directly, while processes and settings are laid out as files in a temporary folder
 * whose path the tested function receives. Every row builds its own folder, so no row depends on
 * another.
 */
#include "platform/atspi/atspiscreenreaderwatch.h"
#include "platform/atspi/orcakeyecho.h"
#include "platform/atspi/readerprocess.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the parent folders first, so "77/comm" can be written into an empty folder. A failed
// QVERIFY marks the test as failed but returns only from this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Ends every entry with a NUL, the last one too, as /proc does in "environ" and "cmdline":
// {"orca", "-u"} becomes 8 bytes. An empty list gives an empty array.
QByteArray nulSeparated(const QStringList& entries) {
    QByteArray joined;
    for (const QString& entry : entries) {
        joined += entry.toLocal8Bit() + '\0';
    }
    return joined;
}

}  // namespace

class TestAtspi : public QObject {
    Q_OBJECT

private slots:
    void focusEventsTellAScreenReader_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("reader");
        QTest::newRow("focus") << "focus:" << true;
        QTest::newRow("focused state") << "object:state-changed:focused" << true;
        QTest::newRow("every state") << "object:state-changed" << true;
        QTest::newRow("every object event") << "object:" << true;
        // Sharing a namespace with the focus events is not enough: "object:" counts, but
        // "object:text-changed" and the checked state do not.
        QTest::newRow("window only") << "window:activate" << false;
        QTest::newRow("text only") << "object:text-changed" << false;
        QTest::newRow("another state") << "object:state-changed:checked" << false;
        QTest::newRow("nothing") << "" << false;
        // The registry's own answer spells them the D-Bus way.
        QTest::newRow("registry: focus") << "Focus::" << true;
        // This spelling differs from "object:state-changed:focused" in its hyphen as well as its
        // capitals, so ignoring case alone would not match it.
        QTest::newRow("registry: focused state") << "Object:StateChanged:Focused" << true;
        QTest::newRow("registry: every state") << "Object:StateChanged:" << true;
        QTest::newRow("registry: every object event") << "Object::" << true;
        QTest::newRow("registry: window") << "Window:Activate:" << false;
        QTest::newRow("registry: text") << "Object:TextChanged:" << false;
    }

    void focusEventsTellAScreenReader() {
        QFETCH(QString, event);
        QFETCH(bool, reader);
        QCOMPARE(platform::AtspiScreenReaderWatch::isFocusEvent(event), reader);
    }

    void theDesktopDecidesWhoseReaderItIs_data() {
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<bool>("same");
        const QString bus = "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus";
        // Ours is always display :0 with the user's bus. A differing display decides even when the
        // bus is the same; the bus decides when the other side names no display; a side that names
        // neither is no match.
        QTest::newRow("same display and bus") << QStringList{"DISPLAY=:0", bus} << true;
        QTest::newRow("another display, the user's one bus")
            << QStringList{"DISPLAY=:1", bus} << false;
        QTest::newRow("only the bus, the same") << QStringList{bus} << true;
        QTest::newRow("only another bus")
            << QStringList{"DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/other"} << false;
        QTest::newRow("nothing known") << QStringList{} << false;
    }

    void theDesktopDecidesWhoseReaderItIs() {
        QFETCH(QStringList, theirs);
        QFETCH(bool, same);
        const auto ours = platform::DesktopIdentity::fromEnviron(
            nulSeparated({"DISPLAY=:0", "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus"}));
        QCOMPARE(ours.sameDesktop(platform::DesktopIdentity::fromEnviron(nulSeparated(theirs))),
                 same);
    }

    // A process folder as /proc lays it out: one folder a process, its name in "comm", its
    // environment in "environ", its arguments in "cmdline".
    void anOrcaOfThisUserOnThisDesktopIsFound_data() {
        QTest::addColumn<QStringList>("processes");  // "folder=name=DISPLAY"
        QTest::addColumn<QString>("found");
        QTest::newRow("none") << QStringList{} << "";
        // "orcas" runs on the right display, so only its name rules it out: the name must match
        // whole, not by its beginning.
        QTest::newRow("others") << QStringList{"12=bash=:5", "40=orcas=:5"} << "";
        QTest::newRow("orca") << QStringList{"12=bash=:5", "77=orca=:5"} << "77";
        QTest::newRow("orca of another display") << QStringList{"77=orca=:6"} << "";
        // The search must go on past an Orca that belongs to another display.
        QTest::newRow("the one of this display") << QStringList{"70=orca=:6", "77=orca=:5"} << "77";
        // Name and display both match here, so the folder name alone excludes it.
        QTest::newRow("not a process folder") << QStringList{"self=orca=:5"} << "";
    }

    void anOrcaOfThisUserOnThisDesktopIsFound() {
        QFETCH(QStringList, processes);
        QFETCH(QString, found);
        QTemporaryDir proc;
        for (const QString& process : processes) {
            // "77=orca=:5" splits into folder 77, name orca and display :5, so no part may itself
            // contain "=".
            const QStringList parts = process.split('=');
            writeFile(proc.filePath(parts[0] + "/comm"), parts[1].toUtf8() + "\n");
            writeFile(proc.filePath(parts[0] + "/environ"),
                      nulSeparated({"HOME=/home/pupil", "DISPLAY=" + parts[2]}));
        }
        // Only the display is set, and the written environments name no bus either, so the display
        // decides each row.
        platform::DesktopIdentity ours;
        ours.display = ":5";
        const auto orca = platform::orcaOnDesktop(proc.path(), ours);
        // A null QString equals the empty one in the rows that expect no process.
        QCOMPARE(orca ? QFileInfo(orca->processFolder).fileName() : QString(), found);
    }

    void orcasSettingsFolderIsTheOneItWasStartedWith_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("folder");
        QTest::newRow("its default")
            << QStringList{"/usr/bin/python3", "/usr/bin/orca"} << QStringList{"HOME=/home/pupil"}
            << "/home/pupil/.local/share/orca";
        QTest::newRow("the data home")
            << QStringList{"orca"} << QStringList{"HOME=/home/pupil", "XDG_DATA_HOME=/data"}
            << "/data/orca";
        // The folder is the argument right after "-u"; what follows it is not part of the path.
        QTest::newRow("-u") << QStringList{"orca", "-u", "/prefs", "--debug"}
                            << QStringList{"HOME=/home/pupil"} << "/prefs";
        // With an empty environment, the folder can come only from the arguments.
        QTest::newRow("--user-prefs=")
            << QStringList{"orca", "--user-prefs=/prefs"} << QStringList{} << "/prefs";
    }

    void orcasSettingsFolderIsTheOneItWasStartedWith() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(QString, folder);
        QTemporaryDir proc;
        writeFile(proc.filePath("9/comm"), "orca\n");
        writeFile(proc.filePath("9/environ"), nulSeparated(environment));
        writeFile(proc.filePath("9/cmdline"), nulSeparated(arguments));
        // Neither side names a display or a bus in these rows, and the process must still be
        // found.
        const auto orca = platform::orcaOnDesktop(proc.path(), platform::DesktopIdentity{});
        // Stops the test here when nothing was found, before the empty optional is dereferenced.
        QVERIFY(orca);
        QCOMPARE(orca->settingsFolder, folder);
    }

    // Orca's settings as its own preferences dialogs write them.
    void orcasKeyEchoIsReadAsOrcaReadsIt_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("application");
        QTest::addColumn<QString>("echoed");  // of "a1 ."
        const QByteArray noApp;
        QTest::newRow("no settings: Orca's defaults") << QByteArray() << noApp << "a1 .";
        QTest::newRow("key echo off")
            << QByteArray(R"({"general": {"enableKeyEcho": false}, "profiles": {"default": {}}})")
            << noApp << "";
        QTest::newRow("digits off")
            << QByteArray(R"({"general": {"enableNumericKeys": false}, "profiles": {}})") << noApp
            << "a .";
        // The starting profile is a pair, and its second entry, "quiet", is the key under
        // "profiles".
        QTest::newRow("the starting profile overrides")
            << QByteArray(R"({"general": {"startingProfile": ["Quiet", "quiet"]},
                              "profiles": {"quiet": {"enableKeyEcho": false}}})")
            << noApp << "";
        QTest::newRow("echo by character without key echo")
            << QByteArray(R"({"general": {"enableKeyEcho": false, "enableEchoByCharacter": true},
                              "profiles": {}})")
            << noApp << "a1 .";
        QTest::newRow("off for this program only")
            << QByteArray()
            << QByteArray(R"({"profiles": {"default": {"general": {"enableKeyEcho": false}}}})")
            << "";
        QTest::newRow("a damaged file is Orca's defaults")
            << QByteArray("{\"general\": {\"enableKeyEcho\": fal") << noApp << "a1 .";
    }

    void orcasKeyEchoIsReadAsOrcaReadsIt() {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, application);
        QFETCH(QString, echoed);
        QTemporaryDir folder;
        // Empty content stands for a file that does not exist, not for an empty one.
        if (!user.isEmpty()) {
            writeFile(folder.filePath("user-settings.conf"), user);
        }
        if (!application.isEmpty()) {
            writeFile(folder.filePath("app-settings/pavena.conf"), application);
        }
        const speech::ReaderKeyEcho echo = platform::orcaKeyEcho(folder.path(), "pavena");
        QString said;
        // The QByteArray yields just the four characters; looping over the literal itself would
        // include its closing NUL.
        for (const char c : QByteArray("a1 .")) {
            if (echo.echoes(static_cast<std::uint8_t>(c))) {
                said += QLatin1Char(c);
            }
        }
        QCOMPARE(said, echoed);
        // Deletions stay echoed in every row, even where key echo is off and no character is.
        QVERIFY(echo.deletions);
    }
};

QTEST_GUILESS_MAIN(TestAtspi)
#include "tst_atspi.moc"
