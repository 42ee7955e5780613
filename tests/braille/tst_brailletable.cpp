/*
 * Checks how a braille table is read from its file and how dot patterns become text through it.
 * Small fixture tables pin down the file format, the prefix rules and the room for entries,
 * damaged files must leave the table in use as it was, and the shipped Czech table is held against
 * an alphabet written out here. The tests work on one table member whose pending prefix carries
 * over from one pattern to the next, so the order of patterns in a sequence matters.
 */
#include "braille/brailletable.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "core/texts.h"
#include "fakes/files.h"
#include "fakes/workfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestBrailleTable : public QObject {
    Q_OBJECT

    std::vector<std::string> m_messages;
    // Left at their defaults, these give the Czech wording that the expected messages below are
    // written in.
    core::Texts m_texts;
    core::Messages m_told;
    braille::BrailleTable m_table;

    // Loads a fixture table from tests/data/braille.
    void loadFixture(const char* name) {
        // load takes its path from this field, so the name has to be set first.
        m_table.fileName = std::string(PAVENA_TEST_DATA "/braille/") + name;
        m_table.load(m_texts, m_told);
        // With nothing pending, the first pattern of a test is read without a prefix.
        m_table.pendingPrefix.clear();
    }

    // Translates a sequence of patterns; each result as the text produced, "-" for nothing.
    QStringList translate(const QStringList& patterns) {
        QStringList results;
        for (const QString& pattern : patterns) {
            // A fresh string for each pattern, because dotsToText leaves the text alone when
            // nothing matches; an empty result then means that this pattern produced nothing.
            std::string text;
            m_table.dotsToText(pattern.toStdString(), text);
            results << (text.empty() ? QStringLiteral("-") : QString::fromStdString(text));
        }
        return results;
    }

private slots:
    // Qt Test runs this before each test and each data row, so no entries, pending prefix or
    // messages are left from the one before.
    void init() {
        m_messages.clear();
        m_told.setShower([this](const std::string& text) { m_messages.push_back(text); });
        m_table = braille::BrailleTable();
    }

    void loaderFollowsTheFileFormat() {
        loadFixture("format.ebt");
        QCOMPARE(int(m_table.prefixCount), 2);
        QCOMPARE(m_table.prefixes[0].name, std::string("#cap"));
        QCOMPARE(m_table.prefixes[1].dots, std::string("3456"));
        QCOMPARE(int(m_table.charCount), 11);
        // The blank in front is part of the entry: the loader must not trim the text, nor the
        // pattern checked next.
        QCOMPARE(m_table.chars[2].text, std::string(" c"));
        QCOMPARE(m_table.chars[3].dots, std::string(" 145"));
        // Each character entry carries the name of the prefix it needs, which ties it to the
        // prefixes above.
        QCOMPARE(m_table.chars[8].prefix, std::string("#cap"));
        QCOMPARE(m_table.chars[10].prefix, std::string("#num"));
        QVERIFY(m_messages.empty());
    }

    void dotsToTextFollowsThePrefixRules_data() {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("pendingAfter");
        QTest::newRow("plain letters") << QStringList{"1", "12"} << QStringList{"a", "b"} << "";
        // The patterns " 145" and "145" differ: the first gives d and the second matches nothing.
        QTest::newRow("blanks belong to text and pattern")
            << QStringList{"14", " 145", "145"} << QStringList{" c", "d", "-"} << "";
        // A line without = serves as both pattern and text, and a pattern may itself hold the
        // sign, as 1=5 does for e.
        QTest::newRow("several characters, a line without =, = in a pattern")
            << QStringList{"2345", "novalue", "1=5"} << QStringList{"xyz", "novalue", "e"} << "";
        // Pattern 6 produces no text but sets #cap; the next 1 gives A and uses it up, so the
        // second 1 is a small a again.
        QTest::newRow("capital acts on one character")
            << QStringList{"6", "1", "1"} << QStringList{"-", "A", "a"} << "";
        // Pattern 12 has a plain entry, b, but none under #cap. It must not fall back to the plain
        // one, and the prefix is not used up.
        QTest::newRow("capital without its entry stays pending")
            << QStringList{"6", "12"} << QStringList{"-", "-"} << "#cap";
        // Unlike the capital, #num is not used up by a character, so 1 and 12 both give digits.
        // The space yields itself and clears the prefix, and 1 is a once more.
        QTest::newRow("other prefixes stay until a space")
            << QStringList{"3456", "1", "12", " ", "1"} << QStringList{"-", "1", "2", " ", "a"}
            << "";
        QTest::newRow("space clears a pending capital")
            << QStringList{"6", " "} << QStringList{"-", " "} << "";
        QTest::newRow("a prefix twice")
            << QStringList{"3456", "3456"} << QStringList{"-", "-"} << "#num";
        QTest::newRow("another prefix replaces the pending one")
            << QStringList{"3456", "6", "1"} << QStringList{"-", "-", "A"} << "";
        QTest::newRow("unknown pattern changes nothing")
            << QStringList{"6", "123456"} << QStringList{"-", "-"} << "#cap";
        QTest::newRow("ignored sections")
            << QStringList{"1356", "13456", "12356"} << QStringList{"-", "-", "-"} << "";
    }

    void dotsToTextFollowsThePrefixRules() {
        QFETCH(QStringList, patterns);
        QFETCH(QStringList, texts);
        QFETCH(QString, pendingAfter);
        loadFixture("format.ebt");
        QCOMPARE(translate(patterns), texts);
        // The text alone cannot show whether a prefix is still waiting, so the state after the
        // last pattern is checked too.
        QCOMPARE(QString::fromStdString(m_table.pendingPrefix), pendingAfter);
    }

    void unmatchedPatternLeavesTheTextAsItWas() {
        loadFixture("format.ebt");
        std::string text = "kept";
        m_table.dotsToText("123456", text);
        QCOMPARE(text, std::string("kept"));
    }

    void secondPrefixesSectionReplacesTheFirst() {
        loadFixture("secondprefixes.ebt");
        QCOMPARE(int(m_table.prefixCount), 1);
        // Pattern 6 no longer acts as a prefix, since the 1 after it gives a plain a. Pattern 46
        // from the second section does, and it stays in force for both following characters.
        QCOMPARE(translate({"6", "1", "46", "1", "1"}), (QStringList{"-", "a", "-", "Q", "Q"}));
    }

    void tableBeyondItsRoomIsCutAndTold() {
        loadFixture("toomany.ebt");
        // There is room for 10 prefixes and 255 characters. What fits is kept, and the user is
        // told once, not for each entry left out.
        QCOMPARE(int(m_table.prefixCount), 10);
        QCOMPARE(int(m_table.charCount), 255);
        QCOMPARE(m_messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(m_messages[0]).contains("toomany.ebt"));
    }

    void linesEndingInLineFeedOnlyReadToo() {
        loadFixture("lfonly.ebt");
        QCOMPARE(translate({"1"}), QStringList{"a"});
    }

    // A table with no entries (empty, random bytes) or cut inside its last entry is refused with
    // its name and line, and the table in use stays.
    void unusableTableIsRefusedAndTheOneInUseStays_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QByteArray() << "bad.ebt: nemá žádné záznamy";
        QTest::newRow("random bytes")
            << QByteArray("\x01\x9f\xee\x10zz\n", 7) << "bad.ebt: nemá žádné záznamy";
        QTest::newRow("cut inside an entry")
            << QByteArray("[characters]\r\na=1\r\nb=1") << "bad.ebt:3: záznam je useknutý";
    }

    void unusableTableIsRefusedAndTheOneInUseStays() {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        // A good table is loaded first and its answers are noted, so the check after the failed
        // load has something to compare with.
        loadFixture("format.ebt");
        const QStringList before = translate({"1", "12"});
        QTemporaryDir folder;
        const QString bad = folder.filePath("bad.ebt");
        QVERIFY(fakes::writeFile(bad, content));
        m_table.fileName = bad.toStdString();
        try {
            m_table.load(m_texts, m_told);
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            // The message starts with the path of the temporary folder, which changes from run to
            // run, so only its end is compared.
            QVERIFY2(QString::fromUtf8(error.what()).endsWith(problem), error.what());
        }
        QCOMPARE(translate({"1", "12"}), before);
    }

    void missingFileIsNamed() {
        m_table.fileName = "/nonexistent/czech.ebt";
        try {
            m_table.load(m_texts, m_told);
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            // Only the beginning is fixed; the parenthesis is still open there, and what follows
            // in it is left free.
            QVERIFY(
                QString::fromUtf8(error.what())
                    .startsWith(
                        "/nonexistent/czech.ebt: nelze přečíst (soubor nebo složka neexistuje"));
        }
    }

    // The shipped table against the Czech braille alphabet, written out here on its own.
    void shippedCzechTableHasTheCzechAlphabet() {
        m_table.fileName = PAVENA_DATA_DIR "/czech.ebt";
        m_table.load(m_texts, m_told);
        m_table.pendingPrefix.clear();
        const std::pair<const char*, const char*> alphabet[] = {
            {"a", "1"},     {"á", "16"},   {"b", "12"},    {"c", "14"},    {"č", "146"},
            {"d", "145"},   {"ď", "1456"}, {"e", "15"},    {"é", "345"},   {"ě", "126"},
            {"f", "124"},   {"g", "1245"}, {"h", "125"},   {"i", "24"},    {"í", "34"},
            {"j", "245"},   {"k", "13"},   {"l", "123"},   {"m", "134"},   {"n", "1345"},
            {"ň", "1246"},  {"o", "135"},  {"ó", "246"},   {"p", "1234"},  {"q", "12345"},
            {"r", "1235"},  {"ř", "2456"}, {"s", "234"},   {"š", "156"},   {"t", "2345"},
            {"ť", "1256"},  {"u", "136"},  {"ú", "346"},   {"ů", "23456"}, {"v", "1236"},
            {"w", "12356"}, {"x", "1346"}, {"y", "13456"}, {"ý", "12346"}, {"z", "1356"},
            {"ž", "2346"},
        };
        for (const auto& [letter, dots] : alphabet) {
            std::string small;
            m_table.dotsToText(dots, small);
            QCOMPARE(core::cp1250ToUtf8(small), std::string(letter));
            std::string capital;
            // Pattern 6 adds no text and makes the next pattern a capital. If the table lacked
            // that capital, the string would stay empty and the comparison would fail.
            m_table.dotsToText("6", capital);
            m_table.dotsToText(dots, capital);
            QCOMPARE(QString::fromStdString(core::cp1250ToUtf8(capital)),
                     QString::fromUtf8(letter).toUpper());
        }
        // The digits use the patterns of the letters a to j, with j for 0, so the number prefix
        // alone tells 1 from a.
        const std::pair<const char*, const char*> digits[] = {
            {"1", "1"},   {"2", "12"},   {"3", "14"},  {"4", "145"}, {"5", "15"},
            {"6", "124"}, {"7", "1245"}, {"8", "125"}, {"9", "24"},  {"0", "245"},
        };
        std::string text;
        // Given once ahead of the loop, because the number prefix stays in force from digit to
        // digit.
        m_table.dotsToText("3456", text);
        for (const auto& [digit, dots] : digits) {
            m_table.dotsToText(dots, text);
            // The same string is used for all digits, so this also shows that a match replaces the
            // text and does not add to it.
            QCOMPARE(text, std::string(digit));
        }
        // The space ends the number prefix; otherwise the punctuation below would be looked up
        // among the digits.
        m_table.dotsToText(" ", text);
        QCOMPARE(translate({"3", "2", "26"}), (QStringList{".", ",", "?"}));
    }
};

QTEST_GUILESS_MAIN(TestBrailleTable)
#include "tst_brailletable.moc"
