/*
 * Checks the table of words spoken for single characters: how a file is read into it, which files
 * are refused, which bytes count as capitals, and what is heard for a character. load takes the
 * file that echoFileName gives for the language of the texts, which is czech.eky unless a test
 * changes the language, and speak finds its words in the table. A new ShellFixture already has a
 * filled table, so tests that look at a load's own result clear the table first. Table texts are
 * bytes of Windows-1250, converted where a test compares them with UTF-8.
 */
#include "core/codepage.h"
#include "core/messages.h"
#include "fakes/files.h"
#include "fakes/shellfixture.h"
#include "speech/echo.h"

#include <QFile>
#include <QTest>
#include <set>

using speech::CodePage;

namespace {

// Puts a file from the test data in place of the fixture's czech.eky. The old file goes first, as
// QFile::copy does not overwrite; the table is cleared so that words found later come from the
// next load. The caller still has to call load.
void useEchoFile(fakes::ShellFixture& shell, const QString& fixture) {
    QFile::remove(shell.file("czech.eky"));
    QVERIFY(
        QFile::copy(QStringLiteral(PAVENA_TEST_DATA "/echo/") + fixture, shell.file("czech.eky")));
    shell.echo.table.fill({});
}

// Characters a pupil can type on a Czech or Slovak keyboard or meet on the screen.
std::vector<std::uint8_t> typableCharacters() {
    // Backspace, Tab, Enter and Escape; the loop below adds the printable ASCII range, 32 to 126.
    std::vector<std::uint8_t> codes = {8, 9, 13, 27};
    for (int code = 32; code < 127; ++code) {
        codes.push_back(std::uint8_t(code));
    }
    // The literal is UTF-8, with more than one byte for a character here; the conversion makes
    // each a single byte, the form of a table code.
    const std::string accented =
        core::utf8ToCp1250("áäčďéěíĺľňóôöŕřšťúůüýžÁÄČĎÉĚÍĹĽŇÓÔÖŔŘŠŤÚŮÜÝŽ§°´ˇ¨€×÷");
    for (const char c : accented) {
        codes.push_back(std::uint8_t(c));
    }
    return codes;
}

}  // namespace

class TestEcho : public QObject {
    Q_OBJECT

private slots:
    void loaderFollowsTheFileFormat() {
        fakes::ShellFixture shell;
        useEchoFile(shell, "entries.eky");
        shell.echo.load(speech::echoFileName(shell.texts));
        const auto& table = shell.echo.table;
        QCOMPARE(int(table[0].code), 61);
        QCOMPARE(table[0].text, std::string("="));
        // A code is kept in one byte, so 321 - 256 = 65. The next entry has code 65 as well and
        // still gets a record of its own.
        QCOMPARE(int(table[1].code), 65);  // written as 321
        QCOMPARE(core::cp1250ToUtf8(table[1].text), std::string("velké á"));
        QCOMPARE(int(table[2].code), 65);  // the empty line took no record
        QCOMPARE(int(table[3].code), 66);
        QCOMPARE(table[3].text, std::string());
        QCOMPARE(int(table[4].code), 0);
    }

    void entriesPast256WrapToTheFirstRecord() {
        fakes::ShellFixture shell;
        useEchoFile(shell, "wraps.eky");
        shell.echo.load(speech::echoFileName(shell.texts));
        QCOMPARE(int(shell.echo.table[0].code), 0);
        // z255 filled the last record, so the entry after it starts again at record 0 and replaces
        // what was there.
        QCOMPARE(shell.echo.table[0].text, std::string("z256"));
        QCOMPARE(shell.echo.table[255].text, std::string("z255"));
    }

    // A line that does not read refuses the file; the table in use stays as it was, and the
    // message names the file and the line.
    void badLineStopsTheLoadAndIsNamed_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("where");
        QTest::newRow("no equals sign") << "noequals.eky"
                                        << "czech.eky:3: ";
        QTest::newRow("code not a number") << "notanumber.eky"
                                           << "czech.eky:2: ";
    }

    void badLineStopsTheLoadAndIsNamed() {
        QFETCH(QString, fixture);
        QFETCH(QString, where);
        fakes::ShellFixture shell;
        useEchoFile(shell, fixture);
        // useEchoFile cleared this table, so the comparison at the end shows that the good lines
        // before the bad one were not stored either.
        const auto inUse = shell.echo.table;
        try {
            shell.echo.load(speech::echoFileName(shell.texts));
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            QVERIFY2(QString(error.what()).startsWith(where), error.what());
        }
        for (std::size_t record = 0; record < inUse.size(); ++record) {
            QCOMPARE(shell.echo.table[record].text, inUse[record].text);
        }
    }

    // An empty table, or one cut inside its last entry, is refused with its name (and line).
    void emptyOrCutTableIsRefused_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("where");
        // An empty file has no line to name, so the message has the file name alone.
        QTest::newRow("empty") << QByteArray() << "czech.eky: ";
        // Lines count from 1. The second line looks like a whole entry, and its missing line end
        // is the one sign of the cut.
        QTest::newRow("cut inside an entry") << QByteArray("48=nula\r\n49=jed") << "czech.eky:2: ";
    }

    void emptyOrCutTableIsRefused() {
        QFETCH(QByteArray, content);
        QFETCH(QString, where);
        fakes::ShellFixture shell;
        QVERIFY(fakes::writeFile(shell.file("czech.eky"), content));
        try {
            shell.echo.load(speech::echoFileName(shell.texts));
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            QVERIFY2(QString(error.what()).startsWith(where), error.what());
        }
    }

    // A row gives the number of a code page, 22 bytes that are small letters in it, their 22
    // capitals and the section sign's byte. The page matters: 0xA7 is a capital in the first row,
    // a small letter in the second and the section sign in the last two.
    void capitalsInEveryCodePage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QByteArray>("smalls");
        QTest::addColumn<QByteArray>("capitals");
        QTest::addColumn<int>("section");
        QTest::newRow("Kamenicky") << 0
                                   << QByteArray(
                                          "\xA0\x84\x87\x83\x82\x88\xA1\x8D\x8C\xA4\xA2"
                                          "\x93\x94\xAA\xA9\xA8\x9F\xA3\x96\x81\x98\x91")
                                   << QByteArray(
                                          "\x8F\x8E\x80\x85\x90\x89\x8B\x8A\x9C\xA5\x95"
                                          "\xA7\x99\xAB\x9E\x9B\x86\x97\xA6\x9A\x9D\x92")
                                   << 0xAD;
        QTest::newRow("CP852") << 1
                               << QByteArray(
                                      "\xA0\x84\x9F\xD4\x82\xD8\xA1\x92\x96\xE5\xA2"
                                      "\x93\x94\xEA\xFD\xE7\x9C\xA3\x85\x81\xEC\xA7")
                               << QByteArray(
                                      "\xB5\x8E\xAC\xD2\x90\xB7\xD6\x91\x95\xD5\xE0"
                                      "\xE2\x99\xE8\xFC\xE6\x9B\xE9\xDE\x9A\xED\xA6")
                               << 0xF5;
        QTest::newRow("Windows-1250") << 2
                                      << QByteArray(
                                             "\xE1\xE4\xE8\xEF\xE9\xEC\xED\xE5\xBE\xF2\xF3"
                                             "\xF4\xF6\xE0\xF8\x9A\x9D\xFA\xF9\xFC\xFD\x9E")
                                      << QByteArray(
                                             "\xC1\xC4\xC8\xCF\xC9\xCC\xCD\xC5\xBC\xD2\xD3"
                                             "\xD4\xD6\xC0\xD8\x8A\x8D\xDA\xD9\xDC\xDD\x8E")
                                      << 0xA7;
        QTest::newRow("ISO 8859-2") << 3
                                    << QByteArray(
                                           "\xE1\xE4\xE8\xEF\xE9\xEC\xED\xE5\xB5\xF2\xF3"
                                           "\xF4\xF6\xE0\xF8\xB9\xBB\xFA\xF9\xFC\xFD\xBE")
                                    << QByteArray(
                                           "\xC1\xC4\xC8\xCF\xC9\xCC\xCD\xC5\xA5\xD2\xD3"
                                           "\xD4\xD6\xC0\xD8\xA9\xAB\xDA\xD9\xDC\xDD\xAE")
                                    << 0xA7;
    }

    void capitalsInEveryCodePage() {
        QFETCH(int, page);
        QFETCH(QByteArray, smalls);
        QFETCH(QByteArray, capitals);
        QFETCH(int, section);
        const auto codePage = CodePage(page);
        for (int i = 0; i < 22; ++i) {
            QVERIFY(!speech::isCapital(std::uint8_t(smalls[i]), codePage));
            QVERIFY(speech::isCapital(std::uint8_t(capitals[i]), codePage));
        }
        QVERIFY(!speech::isCapital(std::uint8_t(section), codePage));
        // ASCII letters and digits have the same bytes in the four pages, so one check serves each
        // row.
        QVERIFY(speech::isCapital('A', codePage) && speech::isCapital('Z', codePage));
        QVERIFY(!speech::isCapital('a', codePage) && !speech::isCapital('5', codePage));
    }

    // What is heard for one character: the capital tone first for a capital alone, then its
    // words; nothing for NUL, an empty text or before a voice is ready.
    void echoOfACharacter_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("tone");
        QTest::addColumn<QString>("spoken");
        // Both sizes of the letter have the same words, so the tone is what tells the capital from
        // the small one.
        QTest::newRow("capital A acute") << QByteArray("\xC1") << true << "dlouhé á";
        QTest::newRow("small a acute") << QByteArray("\xE1") << false << "dlouhé á";
        QTest::newRow("section sign") << QByteArray("\xA7") << false << "paragraf";
        QTest::newRow("capital Z") << QByteArray("Z") << true << "zet";
        QTest::newRow("digit") << QByteArray("5") << false << "pět";
        // The words are those of the first character; the tone is left out, though that character
        // is a capital.
        QTest::newRow("two characters") << QByteArray("\xC1x") << false << "dlouhé á";
        // Built from a count, because a literal would end at the NUL and give the empty text of
        // the next row.
        QTest::newRow("NUL") << QByteArray(1, '\0') << false << "";
        QTest::newRow("empty") << QByteArray() << false << "";
    }

    void echoOfACharacter() {
        QFETCH(QByteArray, text);
        QFETCH(bool, tone);
        QFETCH(QString, spoken);
        fakes::ShellFixture shell;
        // A voice has to be selected before speak says anything, and the log is cleared after that
        // so that the sounds counted are those of speak.
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
        shell.sounds.log.clear();
        shell.echo.speak(text.toStdString());
        const auto& texts = shell.enumerator->active()->texts;
        QCOMPARE(texts.empty() ? QString() : QString::fromStdString(core::cp1250ToUtf8(texts[0])),
                 spoken);
        QCOMPARE(std::count(shell.sounds.log.begin(), shell.sounds.log.end(), "snd11 play"),
                 tone ? 1 : 0);
    }

    void nothingBeforeAVoiceIsReady() {
        fakes::ShellFixture shell;
        shell.sounds.log.clear();
        shell.echo.speak("A");
        QVERIFY(shell.sounds.log.empty());
        // speak does not select a voice by itself.
        QCOMPARE(shell.enumerator->selections, 0);
    }

    // The system voice reads the words as markup, queued without a wait.
    void systemVoiceGetsMarkup() {
        fakes::ShellFixture shell;
        shell.speech.useSystemVoice = true;
        shell.speech.voiceReady = true;
        shell.echo.speak("-");
        QCOMPARE(shell.systemVoice->calls.size(), std::size_t(1));
        // This path gets UTF-8, while the enumerated voice is given the table's Windows-1250
        // bytes.
        QCOMPARE(shell.systemVoice->calls[0].text, std::string("mínus"));
        QCOMPARE(shell.systemVoice->calls[0].flags,
                 speech::SystemVoice::async | speech::SystemVoice::isMarkup);
    }

    // Every character a pupil can type has words in each shipped table, and the words are
    // valid markup for the system voice.
    void shippedTablesCoverEveryTypableCharacter_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("Czech") << 1000;
        QTest::newRow("English") << 2000;
        QTest::newRow("Slovak") << 3000;
    }

    void shippedTablesCoverEveryTypableCharacter() {
        QFETCH(int, language);
        fakes::ShellFixture shell;
        shell.texts.setLanguageBase(language);
        // Clears the words the fixture came with, which would otherwise hide those the shipped
        // file lacks.
        shell.echo.table.fill({});
        shell.echo.load(speech::echoFileName(shell.texts));
        std::set<std::uint8_t> missing;
        for (const std::uint8_t code : typableCharacters()) {
            // Finds the first record with the code; a record without words counts as missing too.
            const auto record =
                std::find_if(shell.echo.table.begin(), shell.echo.table.end(),
                             [code](const speech::EchoKey& key) { return key.code == code; });
            if (record == shell.echo.table.end() || record->text.empty()) {
                missing.insert(code);
            } else {
                // Text without these three characters can be sent as markup without escaping.
                QVERIFY2(record->text.find_first_of("<>&") == std::string::npos,
                         record->text.c_str());
            }
        }
        QVERIFY2(missing.empty(), qPrintable(QString::number(missing.size()) + " without words"));
    }
};

QTEST_MAIN(TestEcho)
#include "tst_echo.moc"
