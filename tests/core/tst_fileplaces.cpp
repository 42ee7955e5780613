/*
 * Runs core::locateFiles, the lookups of core::FilePlaces and core::makeUserFolders against real
 * files in a fakes::WorkFolder that is new for each test function and data row. The layout tests
 * put files on disk first, because the answer depends on what lies beside the executable, and pass
 * the environment as a function, so the process's own HOME and XDG variables play no part. The
 * lookup and folder-making tests fill a FilePlaces by hand, so they do not depend on locateFiles.
 */
#include "core/fileplaces.h"
#include "core/texts.h"
#include "core/usererror.h"
#include "fakes/files.h"
#include "fakes/workfolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTest>

namespace {

// Paths of a test are written with "@" for its folder.
QString under(const QString& root, const QString& path) {
    // replace() changes the string in place, hence the copy. An empty path stays empty, so a row
    // can expect "no such place" with "".
    return QString(path).replace(QLatin1Char('@'), root);
}

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A failed QVERIFY leaves only this helper: the failure is recorded, but the calling test goes on.
// mkpath() also succeeds for a folder that exists, so several files can share one.
void makeFile(const QString& path) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(fakes::writeFile(path, "x"));
}

// The map is captured by value, so the returned function may outlive the argument. A variable that
// is not in the map reads as an empty string, the same as one set to "".
core::Environment environmentOf(const QMap<QString, QString>& variables) {
    return [variables](const char* name) {
        return variables.value(QString::fromLatin1(name)).toStdString();
    };
}

}  // namespace

class TestFilePlaces : public QObject {
    Q_OBJECT

    std::unique_ptr<fakes::WorkFolder> m_folder;
    // Usable only between init() and cleanup(); outside them m_folder is null.
    QString root() const { return m_folder->path(); }

private slots:
    void init() { m_folder = std::make_unique<fakes::WorkFolder>(); }
    // Qt Test calls this after a failed check too, so a failing row leaves no folder object to the
    // next.
    void cleanup() { m_folder.reset(); }

    // Qt Test builds the rows before it calls init(), when root() cannot be used yet. The paths
    // therefore carry "@", which the test itself replaces.
    void placesFollowTheLayout_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("userData");
        QTest::addColumn<QString>("oldSettings");

        QTest::newRow("portable folder") << "@/run/pavena" << QStringList{"@/run/sounds.dat"} << ""
                                         << "" << false << "@/run"
                                         << "@/run/pavena.ini"
                                         << ""
                                         << "";
        // The settings file is named after the executable: drill gives drill.ini, not pavena.ini.
        QTest::newRow("portable folder of a renamed executable")
            << "@/stick/drill" << QStringList{"@/stick/sounds.dat", "@/stick/drill.ini"} << ""
            << "" << false << "@/stick"
            << "@/stick/drill.ini"
            << ""
            << "";
        // With no sounds.dat beside the executable, the shipped folder is found from the
        // executable's own: @/usr/bin leads to @/usr/share/pavena. Empty XDG variables fall back
        // to .config and .local/share under HOME.
        QTest::newRow("installed, default folders")
            << "@/usr/bin/pavena" << QStringList{"@/usr/share/pavena/sounds.dat"} << ""
            << "" << true << "@/usr/share/pavena"
            << "@/home/.config/pavena/pavena.ini"
            << "@/home/.local/share/pavena"
            << "";
        QTest::newRow("installed, the user's XDG folders")
            << "@/prefix/bin/pavena" << QStringList{"@/prefix/share/pavena/sounds.dat"} << "@/cfg"
            << "@/dat" << true << "@/prefix/share/pavena"
            << "@/cfg/pavena/pavena.ini"
            << "@/dat/pavena"
            << "";
        // "cfg" and "dat" have no "@", so they reach locateFiles as relative paths and the HOME
        // defaults apply. No sounds.dat exists anywhere here, yet the layout still counts as
        // installed and the shared folder is still named.
        QTest::newRow("relative XDG folders are not taken")
            << "@/usr/bin/pavena" << QStringList{} << "cfg"
            << "dat" << true << "@/usr/share/pavena"
            << "@/home/.config/pavena/pavena.ini"
            << "@/home/.local/share/pavena"
            << "";
        // An ini file beside the executable does not make the folder portable, as sounds.dat
        // would. It is only reported as oldSettingsFile, while settingsFile stays under .config.
        QTest::newRow("installed with settings beside the executable")
            << "@/usr/bin/pavena"
            << QStringList{"@/usr/share/pavena/sounds.dat", "@/usr/bin/pavena.ini"} << ""
            << "" << true << "@/usr/share/pavena"
            << "@/home/.config/pavena/pavena.ini"
            << "@/home/.local/share/pavena"
            << "@/usr/bin/pavena.ini";
    }

    void placesFollowTheLayout() {
        QFETCH(QString, executable);
        QFETCH(QStringList, files);
        QFETCH(QString, configHome);
        QFETCH(QString, dataHome);
        for (const QString& file : files) {
            makeFile(under(root(), file));
        }
        // The executable itself is never made, only its folder. The row without files needs this,
        // since makeFile() has made no folders for it.
        QVERIFY(QDir().mkpath(QFileInfo(under(root(), executable)).absolutePath()));
        const core::FilePlaces places =
            core::locateFiles(under(root(), executable).toStdString(),
                              environmentOf({{"HOME", root() + "/home"},
                                             {"XDG_CONFIG_HOME", under(root(), configHome)},
                                             {"XDG_DATA_HOME", under(root(), dataHome)}}));
        // QTEST compares with the raw column, which suits a bool. The path columns must go through
        // under() first, so they are fetched and compared by hand.
        QTEST(places.installed, "installed");
        QFETCH(QString, shipped);
        QFETCH(QString, settings);
        QFETCH(QString, userData);
        QFETCH(QString, oldSettings);
        QCOMPARE(text(places.shippedFolder), under(root(), shipped));
        QCOMPARE(text(places.settingsFile), under(root(), settings));
        QCOMPARE(text(places.userDataFolder), under(root(), userData));
        QCOMPARE(text(places.oldSettingsFile), under(root(), oldSettings));
        // Only the number is checked: two folders for an installed program, none for a portable
        // one.
        QCOMPARE(places.userFolders.size(), places.installed ? 2u : 0u);
    }

    // A broken sounds.dat link still marks the folder as portable: the user is then told of that
    // link, not of a file missing from a shared folder they never had.
    void aBrokenWaveBankLinkKeepsTheFolderPortable() {
        QVERIFY(QDir().mkpath(root() + "/run"));
        // The target is never made, so a check that follows the link would report no file;
        // locateFiles has to notice the link itself.
        QVERIFY(QFile::link("missing.dat", root() + "/run/sounds.dat"));
        const core::FilePlaces places = core::locateFiles(
            (root() + "/run/pavena").toStdString(), environmentOf({{"HOME", root() + "/home"}}));
        QVERIFY(!places.installed);
        QCOMPARE(text(places.shipped("sounds.dat")), root() + "/run/sounds.dat");
    }

    // A copied folder the user cannot write keeps no settings there, but still ships its files.
    void unwritablePortableFolderShipsItsFilesAndKeepsNothing() {
        if (::geteuid() == 0) {
            QSKIP("every folder is writable to root");
        }
        // Has to come before the chmod, after which nothing can be created in the folder.
        makeFile(root() + "/stick/sounds.dat");
        QVERIFY(::chmod((root() + "/stick").toLocal8Bit().constData(), 0555) == 0);
        // Write permission returns right after this call and before the checks: a failed check
        // leaves the function at once, and files in a read-only folder could not be deleted.
        const core::FilePlaces places = core::locateFiles(
            (root() + "/stick/pavena").toStdString(), environmentOf({{"HOME", root() + "/home"}}));
        ::chmod((root() + "/stick").toLocal8Bit().constData(), 0755);
        // Here installed means that the user's own folders are used; the shipped folder is still
        // the one beside the executable.
        QVERIFY(places.installed);
        QCOMPARE(text(places.shippedFolder), root() + "/stick");
        QCOMPARE(text(places.settingsFile), root() + "/home/.config/pavena/pavena.ini");
    }

    // A teacher's own file in the working folder wins over the shipped one; the user's data
    // folder holds what the shell keeps.
    void lookupsPreferTheWorkingFolder_data() {
        QTest::addColumn<QString>("shippedFolder");
        QTest::addColumn<QString>("userDataFolder");
        QTest::addColumn<QStringList>("inWorkingFolder");
        QTest::addColumn<QString>("sounds");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("ram");

        // With both folders empty, each lookup gives the bare name, even though no such file
        // exists.
        QTest::newRow("working folder only") << ""
                                             << "" << QStringList{} << "sounds.dat"
                                             << "data.dta"
                                             << "ram.dat";
        QTest::newRow("installed, nothing of the user's")
            << "/usr/share/pavena"
            << "/home/u/.local/share/pavena" << QStringList{} << "/usr/share/pavena/sounds.dat"
            << "/home/u/.local/share/pavena/data.dta"
            << "/home/u/.local/share/pavena/ram.dat";
        // All three files are in the working folder, but only shipped() and userData() prefer
        // them; kept() still answers with the user's data folder.
        QTest::newRow("installed, the teacher's own files")
            << "/usr/share/pavena"
            << "/home/u/.local/share/pavena" << QStringList{"sounds.dat", "data.dta", "ram.dat"}
            << "sounds.dat"
            << "data.dta"
            << "/home/u/.local/share/pavena/ram.dat";
    }

    void lookupsPreferTheWorkingFolder() {
        QFETCH(QString, shippedFolder);
        QFETCH(QString, userDataFolder);
        QFETCH(QStringList, inWorkingFolder);
        for (const QString& file : inWorkingFolder) {
            // The expected bare names are relative, so they point at these files only while the
            // work folder is the current folder.
            makeFile(m_folder->file(file));
        }
        core::FilePlaces places;
        places.shippedFolder = shippedFolder.toStdString();
        places.userDataFolder = userDataFolder.toStdString();
        QTEST(text(places.shipped("sounds.dat")), "sounds");
        QTEST(text(places.userData("data.dta")), "data");
        QTEST(text(places.kept("ram.dat")), "ram");
    }

    void userFoldersAreMadeForTheUserAlone() {
        QVERIFY(QDir().mkpath(root() + "/home"));
        core::FilePlaces places;
        // The first entry needs its parent .config made as well; the second already exists and
        // must be left as it is.
        places.userFolders = {(root() + "/home/.config/pavena").toStdString(),
                              (root() + "/home").toStdString()};
        QVERIFY(core::makeUserFolders(places, core::Texts()).empty());
        for (const char* made : {"/home/.config", "/home/.config/pavena"}) {
            struct stat status = {};
            QVERIFY(::stat((root() + made).toLocal8Bit().constData(), &status) == 0);
            // The mask drops the file-type bits that st_mode also holds.
            QCOMPARE(status.st_mode & 0777, 0700u);
        }
        struct stat home = {};
        QVERIFY(::stat((root() + "/home").toLocal8Bit().constData(), &home) == 0);
        // Relies on a umask that leaves others some rights: with 022, mkpath() made the folder
        // 0755, and it must not have been narrowed to 0700.
        QVERIFY((home.st_mode & 0777) != 0700);
    }

    // One folder that cannot be made keeps no other from being made.
    void aFolderThatCannotBeMadeIsNamed() {
        // A regular file stands where the home folder should be, so nothing can be made below it.
        // Its entry comes first in the list, which shows that the loop goes on after a failure.
        makeFile(root() + "/home");
        core::FilePlaces places;
        places.userFolders = {(root() + "/home/.config/pavena").toStdString(),
                              (root() + "/data/pavena").toStdString()};
        const auto notMade = core::makeUserFolders(places, core::Texts());
        QCOMPARE(notMade.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(notMade.front().folder.string()),
                 root() + "/home/.config/pavena");
        // The whole text is compared: the full path, the Czech wording that a default core::Texts
        // gives, and the reason in brackets.
        QCOMPARE(QString::fromStdString(notMade.front().message),
                 root() +
                     "/home/.config/pavena: složku nelze vytvořit, a proto se do ní nic "
                     "neuloží (není to složka)");
        QVERIFY(QFileInfo(root() + "/data/pavena").isDir());
    }
};

QTEST_GUILESS_MAIN(TestFilePlaces)
#include "tst_fileplaces.moc"
