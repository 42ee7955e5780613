#include "braille/brailletable.h"
#include "core/atomicfile.h"
#include "core/codepage.h"
#include "core/datafiles.h"
#include "core/messages.h"
#include "core/texts.h"
#include "fakes/files.h"
#include "fakes/servicesfixture.h"
#include "fakes/workfolder.h"
#include "platform/posix/profilefile.h"
#include "runtime/memoryimage.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <functional>

namespace {

using Loader = std::function<void()>;

// The messages of the tests, in Czech.
const core::Texts czech;

const std::map<QString, Loader>& loaders() {
    static const std::map<QString, Loader> all = {
        {"ram.dat", [] { runtime::MemoryImage(czech).load(); }},
        {"sounds.dat",
         [] {
             fakes::ServicesFixture house;
             house.cues.loadWaveBank(sound::waveBankFileName);
         }},
        {"czech.ebt", [] { braille::BrailleTable().load(czech, core::Messages()); }},
        {"czech.eky",
         [] {
             fakes::ServicesFixture house;
             house.echo.load(speech::echoFileName(house.texts));
         }},
    };
    return all;
}

}  // namespace

// Files the user owns or the program reads: what is not a regular file is refused at once and
// named, and saving never replaces what the user protected or linked.
class TestDataFiles : public QObject {
    Q_OBJECT

private slots:
    // The user is told a file's name; its whole path is for the trace.
    void messagesNameTheFile_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("told");
        QTest::newRow("a file") << "/home/pupil/.config/pavena/pavena.ini: nelze zapsat"
                                << "pavena.ini: nelze zapsat";
        QTest::newRow("a line of a file") << "/usr/share/pavena/czech.ebt:12: poškozený"
                                          << "czech.ebt:12: poškozený";
        QTest::newRow("a folder") << "/home/pupil/.config/pavena/: složku nelze vytvořit"
                                  << "pavena: složku nelze vytvořit";
        QTest::newRow("already a name") << "ram.dat: nelze zapsat"
                                        << "ram.dat: nelze zapsat";
        QTest::newRow("no file") << "Program skončil."
                                 << "Program skončil.";
    }

    // A file's name as bytes, shown: UTF-8 as it is, other bytes read as Windows-1250.
    void namesThatAreNotUtf8AreReadable_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("kočka.bas") << "kočka.bas";
        QTest::newRow("Windows-1250") << QByteArray(
                                             "k\xe1"
                                             ".bas")
                                      << "ká.bas";
        QTest::newRow("both") << QByteArray(
                                     "ž/\x9a"
                                     "a.bas")
                              << "ž/ša.bas";
        QTest::newRow("a sequence cut short") << QByteArray("a\xc5") << "aĹ";
        QTest::newRow("an overlong form") << QByteArray("\xc0\xaf") << "ŔŻ";
    }

    void namesThatAreNotUtf8AreReadable() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(core::readableAsUtf8(bytes.toStdString())), shown);
    }

    void messagesNameTheFile() {
        QFETCH(QString, text);
        QFETCH(QString, told);
        QCOMPARE(QString::fromStdString(core::namedByFile(text.toStdString())), told);
    }

    // A FIFO or a folder in place of a data file is refused without blocking, by its name.
    // The system's reason is said in the shell's language; one the shell has no words for
    // keeps the system's own.
    void systemReasonsFollowTheShellsLanguage_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("said");
        QTest::newRow("full disk, Czech") << 1000 << ENOSPC << "na disku není místo";
        QTest::newRow("full disk, Slovak") << 3000 << ENOSPC << "na disku nie je miesto";
        QTest::newRow("full disk, English") << 2000 << ENOSPC << "No space left on device";
        QTest::newRow("read-only, Czech") << 1000 << EROFS << "systém souborů je jen pro čtení";
        QTest::newRow("no words of ours") << 1000 << EXDEV << "Invalid cross-device link";
    }

    void systemReasonsFollowTheShellsLanguage() {
        QFETCH(int, base);
        QFETCH(int, error);
        QFETCH(QString, said);
        QCOMPARE(QString::fromStdString(core::systemReason(error, core::Texts(base))), said);
    }

    void notARegularFileIsRefusedByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("said");
        for (const auto& [name, loader] : loaders()) {
            QTest::newRow(qPrintable(name + " as a FIFO"))
                << name << false << name + ": není obyčejný soubor, a proto se neotevře";
            QTest::newRow(qPrintable(name + " as a folder"))
                << name << true << name + ": je složka, ne soubor";
        }
    }

    void notARegularFileIsRefusedByName() {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QString, said);
        fakes::WorkFolder work;
        if (folder) {
            QVERIFY(QDir(work.path()).mkdir(name));
        } else {
            QCOMPARE(::mkfifo(name.toLocal8Bit().constData(), 0644), 0);
        }
        try {
            loaders().at(name)();
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), said);
        }
    }

    // A FIFO named as the settings file reads as no values and is never replaced by a save.
    void settingsFileThatIsAFifoIsLeftAlone() {
        fakes::WorkFolder work;
        QCOMPARE(::mkfifo("pavena.ini", 0644), 0);
        platform::ProfileFile settings(work.file("pavena.ini").toStdString(), czech);
        QVERIFY(!settings.read("voice", "voiceallowed"));
        QVERIFY_THROWS_EXCEPTION(core::FileWriteError, settings.write("voice", "person", "x"));
        struct stat after = {};
        QCOMPARE(::stat("pavena.ini", &after), 0);
        QVERIFY(S_ISFIFO(after.st_mode));
    }

    // A save goes through a symbolic link to the file it names, and the link stays.
    void saveWritesThroughALink() {
        fakes::WorkFolder work;
        QVERIFY(QDir(work.path()).mkdir("kept"));
        QVERIFY(fakes::writeFile(work.file("kept/ram.dat"), "old"));
        QVERIFY(QFile::link("kept/ram.dat", work.file("ram.dat")));
        core::writeFileAtomically("ram.dat", "new", czech);
        QVERIFY(QFileInfo(work.file("ram.dat")).isSymLink());
        QCOMPARE(fakes::readFile(work.file("kept/ram.dat")), QByteArray("new"));
    }

    // A file the user made read-only is not replaced, even by root, and the failure is told.
    void saveLeavesAReadOnlyFileAlone() {
        fakes::WorkFolder work;
        QVERIFY(fakes::writeFile(work.file("ram.dat"), "protected"));
        QCOMPARE(::chmod("ram.dat", 0444), 0);
        try {
            core::writeFileAtomically("ram.dat", "new", czech);
            QFAIL("no error");
        } catch (const core::FileWriteError& error) {
            QVERIFY2(QString(error.what()).contains("(přístup odepřen)"), error.what());
        }
        QCOMPARE(fakes::readFile(work.file("ram.dat")), QByteArray("protected"));
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList{"ram.dat"});
    }

    // What a save killed halfway left is removed at the next start; nothing else is.
    void staleTemporariesAreRemoved() {
        fakes::WorkFolder work;
        for (const char* name : {"ram.dat", "ram.dat.pavena-tmp-Ab12Cd", "ram.dat.backup",
                                 "ram.dat.pavena-tmp-toolong1", "pavena.ini.pavena-tmp-xY9zQ1"}) {
            QVERIFY(fakes::writeFile(work.file(name), "x"));
        }
        core::removeStaleTemporaries("ram.dat");
        QCOMPARE(QDir(work.path()).entryList(QDir::Files),
                 (QStringList{"pavena.ini.pavena-tmp-xY9zQ1", "ram.dat", "ram.dat.backup",
                              "ram.dat.pavena-tmp-toolong1"}));
    }
};

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
