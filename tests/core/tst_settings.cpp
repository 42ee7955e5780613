/*
 * Checks how settings are read from and written to an ini file, from the path of the file down to
 * single values. Settings works on top of ProfileFile, which finds keys in the file and rewrites
 * it, while the language is passed between Settings and Texts as a base number. Most tests write
 * an ini file, call one of the two and compare the file's whole contents. Others make a write
 * fail, let the file grow too large, or add an old file to read from.
 */
#include "core/atomicfile.h"
#include "core/profilevalues.h"
#include "core/settings.h"
#include "core/texts.h"
#include "fakes/files.h"
#include "fakes/workfolder.h"
#include "fakes/writelimit.h"
#include "platform/posix/profilefile.h"

#include <QFile>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<fakes::WorkFolder> m_folder;
    // ProfileFile words its errors with this object, and a language set later shows in them.
    // init() therefore assigns a new value to it and keeps the object itself.
    core::Texts m_texts;
    std::unique_ptr<platform::ProfileFile> m_file;
    std::unique_ptr<core::Settings> m_settings;

    QString iniPath() const { return m_folder->file("drill.ini"); }
    // Each character becomes one Latin-1 byte, so this suits only text within Latin-1.
    void writeIni(const QString& text) { QVERIFY(fakes::writeFile(iniPath(), text.toLatin1())); }

private slots:
    void init() {
        m_folder = std::make_unique<fakes::WorkFolder>();
        m_texts = core::Texts();
        // The ini file does not exist yet. Tests that write it afterwards count on ProfileFile
        // looking at the disk when it reads, not when it is constructed.
        m_file = std::make_unique<platform::ProfileFile>(iniPath().toStdString(), m_texts);
        m_settings = std::make_unique<core::Settings>(*m_file);
    }

    void cleanup() {
        // Reverse order of init(): Settings works on the ProfileFile, which must not go first.
        m_settings.reset();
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
        // The dot belongs to a folder, so nothing is cut and .ini is added to the name.
        QTest::newRow("dotted folder") << "/x/my.apps/drill"
                                       << "/x/my.apps/drill.ini";
        // Only what follows the last dot is replaced: "drill.v2.exe" keeps its "v2".
        QTest::newRow("last extension only") << "/x/drill.v2.exe"
                                             << "/x/drill.v2.ini";
    }

    void settingsFileSitsBesideTheExecutable() {
        QFETCH(QString, executable);
        QFETCH(QString, settings);
        QCOMPARE(QString::fromStdString(core::settingsPathFor(executable.toStdString()).string()),
                 settings);
    }

    void missingFileIsCreatedWithOnlyTheVoiceKey_data() {
        QTest::addColumn<bool>("speechAvailable");
        QTest::newRow("speech available") << true;
        QTest::newRow("no speech") << false;
    }

    // Speech missing at the first start is not stored as the user's choice: the next start,
    // with an engine there, speaks.
    void missingFileIsCreatedWithOnlyTheVoiceKey() {
        QFETCH(bool, speechAvailable);
        const core::SettingsMarks marks = m_settings->read(speechAvailable);
        // The same text is expected in both rows: 1 is stored even when speech is missing.
        QCOMPARE(QString::fromLatin1(fakes::readFile(iniPath())),
                 QString("[voice]\nvoiceallowed=1\n"));
        // The value in memory, unlike the stored one, follows whether speech is available now.
        QCOMPARE(m_settings->voiceAllowed, speechAvailable);
        QVERIFY(!marks.useSystemVoice && !marks.brailleKeyboard);
        QVERIFY(m_settings->soundCuesOn);
        QCOMPARE(m_settings->soundVolume, 0);
    }

    void readSettingsReadsEveryKeyWithoutRegardToCase() {
        // Besides letter case, the text has CRLF line ends and spaces around "=". The values
        // differ from those a missing file gives, so a key that was passed over would show.
        writeIni(
            "[VOICE]\r\nvoiceallowed = 0\r\nSAPI5=1\r\n"
            "[Sounds]\r\nPavenaSounds=0\r\nsndvolume=-2500\r\n"
            "[keyboard]\r\nbraillekeys=1\r\n");
        const core::SettingsMarks marks = m_settings->read(true);
        QVERIFY(!m_settings->voiceAllowed);
        QVERIFY(!m_settings->soundCuesOn);
        QCOMPARE(m_settings->soundVolume, -2500);
        QVERIFY(m_settings->brailleKeys);
        QVERIFY(marks.useSystemVoice);
        QVERIFY(marks.brailleKeyboard);
    }

    // 77 and true are the defaults the test passes in. An integer of 77 therefore means that the
    // value did not read, and a boolean of true may be the default as well.
    void valuesThatDoNotReadGiveTheDefault_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("hexadecimal 0x") << "0x10" << 16 << true;
        // "$" marks hexadecimal just as "0x" does: 1 * 16 + 15 = 31.
        QTest::newRow("hexadecimal $") << "$1F" << 31 << true;
        QTest::newRow("negative") << "-10000" << -10000 << true;
        QTest::newRow("word") << "loud" << 77 << true;
        // Words are not booleans: this is true only because the default is.
        QTest::newRow("yes") << "yes" << 77 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("two") << "2" << 2 << true;
        QTest::newRow("empty") << "" << 77 << true;
        // The value has to read as a whole; the leading 12 is not taken.
        QTest::newRow("trailing garbage") << "12ab" << 77 << true;
        // Past the range of a 32-bit int, so the default is given and not a clipped number.
        QTest::newRow("too large") << "99999999999" << 77 << true;
        QTest::newRow("quoted") << "\"5\"" << 5 << true;
    }

    void valuesThatDoNotReadGiveTheDefault() {
        QFETCH(QString, value);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        writeIni("[sounds]\nsndvolume=" + value + "\n");
        // The row's value is stored once and read both ways, the second time with the names in
        // other letter case.
        QCOMPARE(core::readInteger(*m_file, "sounds", "sndvolume", 77), integer);
        QCOMPARE(core::readBool(*m_file, "Sounds", "SNDVOLUME", true), boolean);
    }

    void writesKeepTheRestOfTheFile() {
        writeIni(
            "; teacher's notes\n[Voice]\nperson=Anna\nSAPI5=0\n\n[environment]\nlanguage=2000\n");
        m_settings->soundVolume = -300;
        // The user's choice is a field apart from voiceAllowed, which also depends on the speech
        // engine. This is the value expected in the file as voiceallowed=1.
        m_settings->voiceAllowedChoice = true;
        // A new key goes to the end of its section, before the blank line, and sections not there
        // yet are added at the end of the file. The note, person and SAPI5 stay as they were.
        m_settings->write();
        m_texts.setLanguageBase(3000);
        m_settings->writeLanguage(m_texts.languageBase());
        QCOMPARE(QString::fromLatin1(fakes::readFile(iniPath())),
                 QString("; teacher's notes\n[Voice]\nperson=Anna\nSAPI5=0\nvoiceallowed=1\n\n"
                         "[environment]\nlanguage=3000\n\n[sounds]\npavenasounds=1\n"
                         "sndvolume=-300\n\n[keyboard]\nbraillekeys=0\n"));
        m_texts.setLanguageBase(m_settings->readLanguage());
        QCOMPARE(m_texts.languageBase(), 3000);
    }

    // The last program comes back as it was stored, Czech letters and all; a path the file
    // could not give back unchanged is not stored at all.
    void lastProgramIsKeptOnlyWhenItComesBackUnchanged_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Czech letters") << QByteArray("/home/učitel/lekce č. 1.bas") << true;
        // The closing quote is part of the name. Quotes are taken off a value such as "5" in
        // quotes, but this one starts with a slash and must keep its own.
        QTest::newRow("quoted name") << QByteArray("/home/\"a\".bas\"") << true;
        // Stored as it is, this path would end its line and add a [voice] section that turns the
        // voice off. The last check of the test looks for that.
        QTest::newRow("line break") << QByteArray("/tmp/a\n[voice]\nvoiceallowed=0") << false;
        QTest::newRow("carriage return") << QByteArray("/tmp/a.bas\r") << false;
        QTest::newRow("tab") << QByteArray("/tmp/a\tb.bas") << false;
        // Spaces around a value are not kept when it is read, so this path would come back
        // shorter.
        QTest::newRow("space at the end") << QByteArray("/tmp/a.bas ") << false;
        QTest::newRow("relative") << QByteArray("lekce.bas") << false;
        // The slash and 2046 letters make 2047 bytes, the longest path kept; one more byte and it
        // is refused.
        QTest::newRow("2047 bytes") << QByteArray("/" + QByteArray(2046, 'a')) << true;
        QTest::newRow("2048 bytes") << QByteArray("/" + QByteArray(2047, 'a')) << false;
    }

    void lastProgramIsKeptOnlyWhenItComesBackUnchanged() {
        QFETCH(QByteArray, path);
        QFETCH(bool, kept);
        m_texts.setLanguageBase(1000);
        // The file then holds another key, which has to read the same after the path is stored or
        // refused.
        m_settings->writeLanguage(m_texts.languageBase());
        QCOMPARE(m_settings->writeLastProgram(path.toStdString()), kept);
        // A refused path leaves nothing to read: the answer is an empty string.
        QCOMPARE(m_settings->readLastProgram(), kept ? path.toStdString() : std::string());
        m_texts.setLanguageBase(m_settings->readLanguage());
        QCOMPARE(m_texts.languageBase(), 1000);
        QCOMPARE(core::readBool(*m_file, "voice", "voiceallowed", true), true);
    }

    void languageDefaultsToCzech() {
        // Set to another language first, so that the 1000 checked below can come only from
        // readLanguage().
        m_texts.setLanguageBase(2000);
        m_texts.setLanguageBase(m_settings->readLanguage());
        QCOMPARE(m_texts.languageBase(), 1000);
    }

    void failedWriteNamesTheFileAndKeepsIt() {
        // 28 bytes of settings, 3000 semicolons and a line end make 3029 bytes. The file is
        // rewritten whole, so a save is sure to run into the limit of 1000 below.
        const QString old = "[environment]\nlanguage=2000\n" + QString(3000, ';') + "\n";
        writeIni(old);
        m_texts.setLanguageBase(3000);
        try {
            // The limit lives only within the try block and is gone before the handler and the
            // checks after it run.
            fakes::WriteLimit fullDisk(1000);
            m_settings->writeLanguage(m_texts.languageBase());
            QFAIL("the write did not fail");
        } catch (const core::FileWriteError& error) {
            // In the language of the moment, Slovak here.
            QVERIFY2(QString::fromUtf8(error.what())
                         .startsWith(iniPath() + ": nedá sa zapísať, zostáva, ako bol ("),
                     error.what());
        }
        QCOMPARE(QString::fromLatin1(fakes::readFile(iniPath())), old);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{"drill.ini"});
    }

    // The file is read once for many keys, yet a change made on disk by someone else is seen
    // at the next read, and our own write is read back.
    void changesOnDiskAreSeenAtTheNextRead() {
        writeIni("[voice]\nspeed=100\n");
        QCOMPARE(m_file->read("voice", "speed").value_or(""), std::string("100"));
        // The new value is one character longer, so the file differs in size even if both writes
        // get the same time stamp.
        writeIni("[voice]\nspeed=2000\n");
        QCOMPARE(m_file->read("voice", "speed").value_or(""), std::string("2000"));
        m_file->write("voice", "pitch", "50");
        QCOMPARE(m_file->read("voice", "pitch").value_or(""), std::string("50"));
        QCOMPARE(m_file->read("voice", "speed").value_or(""), std::string("2000"));
        // With the file gone, values read earlier must not be given out any more.
        QVERIFY(QFile::remove(iniPath()));
        QVERIFY(!m_file->read("voice", "speed"));
    }

    // A file larger than any settings of ours is neither read nor written over, and says why.
    void oversizedFileIsLeftAlone() {
        // The text around the semicolons puts the file 19 bytes over the limit. speed=100 stands
        // at the very start, so reading just a part of the file would find it.
        const QByteArray huge = "[voice]\nspeed=100\n" +
                                QByteArray(int(platform::ProfileFile::largestSize), ';') + "\n";
        QVERIFY(fakes::writeFile(iniPath(), huge));
        m_texts.setLanguageBase(1000);
        QCOMPARE(m_file->problem(), std::string("je větší než 1 MB, a proto se nečte"));
        QVERIFY(!m_file->read("voice", "speed"));
        // Writing on top of a file that was not read would lose its contents, so the write throws.
        QVERIFY_THROWS_EXCEPTION(core::FileWriteError, m_file->write("voice", "speed", "200"));
        QCOMPARE(fakes::readFile(iniPath()), huge);
    }

    // An installed program reads the settings of the old place until the user has their own;
    // they then hold everything the old file held, which stays as it was.
    void oldFileIsReadUntilTheOwnOneIsWritten_data() {
        QTest::addColumn<bool>("keepOwnCopy");
        QTest::newRow("first change") << false;
        QTest::newRow("copied at start") << true;
    }

    void oldFileIsReadUntilTheOwnOneIsWritten() {
        QFETCH(bool, keepOwnCopy);
        const QString oldPath = m_folder->file("old.ini");
        const QByteArray old = "; the school's settings\n[voice]\nspeed=300\n";
        QVERIFY(fakes::writeFile(oldPath, old));
        const QString ownPath = m_folder->file("own.ini");
        // The last argument is the old file. No own file exists yet, and exists() is true all the
        // same, thanks to the old one.
        platform::ProfileFile file(ownPath.toStdString(), m_texts, core::systemSaveSteps(),
                                   oldPath.toStdString());
        QVERIFY(file.exists() && file.readsOldFile());
        QCOMPARE(file.read("voice", "speed").value_or(""), std::string("300"));
        if (keepOwnCopy) {
            file.keepOwnCopy();
            QCOMPARE(fakes::readFile(ownPath), old);
        } else {
            // The first write carries the old contents over, comment included, and adds the new
            // key at the end of [voice].
            file.write("voice", "pitch", "60");
            QCOMPARE(fakes::readFile(ownPath), old + "pitch=60\n");
        }
        QVERIFY(!file.readsOldFile());
        QCOMPARE(fakes::readFile(oldPath), old);
        // From now on the old file has no say: it holds 100, but the own file still gives 300.
        QVERIFY(fakes::writeFile(oldPath, "[voice]\nspeed=100\n"));
        QCOMPARE(file.read("voice", "speed").value_or(""), std::string("300"));
    }

    // An old file that cannot be read is passed over: the user's own settings are made anew.
    void unreadableOldFileIsPassedOver() {
        const QString oldPath = m_folder->file("old.ini");
        // A folder under the old file's name: the path exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(oldPath));
        const QString ownPath = m_folder->file("own.ini");
        platform::ProfileFile file(ownPath.toStdString(), m_texts, core::systemSaveSteps(),
                                   oldPath.toStdString());
        QVERIFY(!file.readsOldFile() && !file.exists());
        file.write("voice", "speed", "200");
        QCOMPARE(fakes::readFile(ownPath), QByteArray("[voice]\nspeed=200\n"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
