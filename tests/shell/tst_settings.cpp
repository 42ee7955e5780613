/*
 * Reads and writes the settings through a real ini file in a temporary folder and compares the
 * file's exact text afterwards. The values live in variables of the shell namespace, and the file
 * is reached through a pointer set by setsettingsfile, so both outlast a test and have to be put
 * in order around it. The cases cover where the file lies, how its values are read, what a write
 * leaves untouched and what remains when a write fails.
 */
#include "fakes/files.h"
#include "fakes/workfolder.h"
#include "fakes/writelimit.h"
#include "platform/posix/profilefile.h"
#include "runtime/atomicfile.h"
#include "shell/profilevalues.h"
#include "shell/resourcelocalizer.h"
#include "shell/settings.h"

#include <QFile>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<fakes::WorkFolder> m_folder;
    // Owned here; the shell is given the bare pointer.
    std::unique_ptr<platform::ProfileFile> m_file;

    QString inipath() const { return m_folder->file("drill.ini"); }
    void writeini(const QString& text) { QVERIFY(fakes::writefile(inipath(), text.toLatin1())); }

private slots:
    void init() {
        m_folder = std::make_unique<fakes::WorkFolder>();
        m_file = std::make_unique<platform::ProfileFile>(inipath().toStdString());
        shell::setsettingsfile(m_file.get());
        // Known values to start from, since an earlier test may have changed them. The language
        // base is not among them: tests that depend on it set it themselves.
        shell::voiceallowed = false;
        shell::pavenasounds = true;
        shell::sndvolume = 0;
        shell::braillekeys = false;
    }

    void cleanup() {
        // Taken back before the file object is destroyed, so that the shell is not left with a
        // dangling pointer.
        shell::setsettingsfile(nullptr);
        m_file.reset();
        m_folder.reset();
    }

    void settingsFileSitsBesideTheExecutable_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("settings");
        QTest::newRow("plain") << "/opt/pavena/pavena"
                               << "/opt/pavena/pavena.ini";
        QTest::newRow("extension replaced") << "/x/drill.exe"
                                            << "/x/drill.ini";
        // The dot in the folder's name is not taken for the start of an extension.
        QTest::newRow("dotted folder") << "/x/my.apps/drill"
                                       << "/x/my.apps/drill.ini";
        QTest::newRow("last extension only") << "/x/drill.v2.exe"
                                             << "/x/drill.v2.ini";
    }

    void settingsFileSitsBesideTheExecutable() {
        QFETCH(QString, executable);
        QFETCH(QString, settings);
        QCOMPARE(QString::fromStdString(shell::settingspathfor(executable.toStdString()).string()),
                 settings);
    }

    void missingFileIsCreatedWithOnlyTheVoiceKey_data() {
        QTest::addColumn<bool>("speechavailable");
        QTest::newRow("speech available") << true;
        QTest::newRow("no speech") << false;
    }

    void missingFileIsCreatedWithOnlyTheVoiceKey() {
        QFETCH(bool, speechavailable);
        const shell::SettingsMarks marks = shell::readsettings(speechavailable);
        // The key missing from the file is written with the availability of speech as its value, 1
        // or 0. The other settings keep their defaults and are not written.
        QCOMPARE(QString::fromLatin1(fakes::readfile(inipath())),
                 QString("[voice]\nvoiceallowed=%1\n").arg(speechavailable));
        QCOMPARE(shell::voiceallowed, speechavailable);
        QVERIFY(!marks.usesapi5 && !marks.braillekeyboard);
        QVERIFY(shell::pavenasounds);
        QCOMPARE(shell::sndvolume, 0);
    }

    void readsettingsReadsEveryKeyWithoutRegardToCase() {
        // Section and key names differ in case from the written form, blanks surround an equals
        // sign and the lines end in CR LF; none of this may matter.
        writeini(
            "[VOICE]\r\nvoiceallowed = 0\r\nSAPI5=1\r\n"
            "[Sounds]\r\nPavenaSounds=0\r\nsndvolume=-2500\r\n"
            "[keyboard]\r\nbraillekeys=1\r\n");
        // Speech is available here, but the stored 0 takes precedence over that.
        const shell::SettingsMarks marks = shell::readsettings(true);
        QVERIFY(!shell::voiceallowed);
        QVERIFY(!shell::pavenasounds);
        QCOMPARE(shell::sndvolume, -2500);
        QVERIFY(shell::braillekeys);
        QVERIFY(marks.usesapi5);
        QVERIFY(marks.braillekeyboard);
    }

    void valuesThatDoNotReadGiveTheDefault_data() {
        QTest::addColumn<QString>("value");
        // What is expected when 77 is the default. No row stores 77, so getting it back means that
        // the text was not accepted as a number.
        QTest::addColumn<int>("integer");
        // The default is true, so true follows both from a number other than 0 and from text that
        // does not read; just "0" gives false.
        QTest::addColumn<bool>("boolean");
        QTest::newRow("hexadecimal 0x") << "0x10" << 16 << true;
        // The dollar sign marks hexadecimal as 0x does: 1F is 16 + 15 = 31.
        QTest::newRow("hexadecimal $") << "$1F" << 31 << true;
        QTest::newRow("negative") << "-10000" << -10000 << true;
        QTest::newRow("word") << "loud" << 77 << true;
        QTest::newRow("yes") << "yes" << 77 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("two") << "2" << 2 << true;
        QTest::newRow("empty") << "" << 77 << true;
        // The leading 12 is not used: a value reads as a whole or not at all.
        QTest::newRow("trailing garbage") << "12ab" << 77 << true;
        QTest::newRow("too large") << "99999999999" << 77 << true;
        QTest::newRow("quoted") << "\"5\"" << 5 << true;
    }

    void valuesThatDoNotReadGiveTheDefault() {
        QFETCH(QString, value);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        writeini("[sounds]\nsndvolume=" + value + "\n");
        QCOMPARE(shell::readinteger(*m_file, "sounds", "sndvolume", 77), integer);
        QCOMPARE(shell::readbool(*m_file, "Sounds", "SNDVOLUME", true), boolean);
    }

    void writesKeepTheRestOfTheFile() {
        // The comment, the unknown key and the blank line have to survive the writes below.
        writeini(
            "; teacher's notes\n[Voice]\nperson=Anna\nSAPI5=0\n\n[environment]\nlanguage=2000\n");
        shell::sndvolume = -300;
        shell::voiceallowed = true;
        shell::writesettings();
        shell::langbase = 3000;
        shell::writelanguage();
        // An existing section takes a new key after its last one, whatever the case of its name;
        // an existing key is changed in place. Missing sections go to the end, each after a blank
        // line.
        QCOMPARE(QString::fromLatin1(fakes::readfile(inipath())),
                 QString("; teacher's notes\n[Voice]\nperson=Anna\nSAPI5=0\nvoiceallowed=1\n\n"
                         "[environment]\nlanguage=3000\n\n[sounds]\npavenasounds=1\n"
                         "sndvolume=-300\n\n[keyboard]\nbraillekeys=0\n"));
        shell::readlanguage();
        QCOMPARE(shell::langbase, 3000);
    }

    void languageDefaultsToCzech() {
        // Differs from the default, so the 1000 must come from the reading, which finds no file.
        shell::langbase = 2000;
        shell::readlanguage();
        QCOMPARE(shell::langbase, 1000);
    }

    void failedWriteNamesTheFileAndKeepsIt() {
        // The 3000 semicolons make the file larger than the limit of 1000 below, so writing it
        // anew cannot succeed.
        const QString old = "[environment]\nlanguage=2000\n" + QString(3000, ';') + "\n";
        writeini(old);
        shell::langbase = 3000;
        try {
            fakes::WriteLimit fulldisk(1000);
            shell::writelanguage();
            QFAIL("the write did not fail");
        } catch (const runtime::FileWriteError& error) {
            QVERIFY(QString(error.what()).startsWith("Unable to write to " + inipath()));
        }
        QCOMPARE(QString::fromLatin1(fakes::readfile(inipath())), old);
        // A failed write must not leave a temporary file beside the old one either.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{"drill.ini"});
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
