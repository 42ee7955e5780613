/*
 * Checks where text lands on the machine's screen of 24 rows by 80 columns, where the cursor ends,
 * and what is spoken after which pause. Time is the counter m_clock: the sleeper set in init adds
 * each pause to it instead of waiting, and the fixture gets its address, so the fake voice's calls
 * carry times from the same counter. Tests of the screen set the separator and call put; tests of
 * speech go through printtext and printnumber, which take it as an argument.
 */
#include "core/eventpump.h"
#include "fakes/machinefixture.h"
#include "runtime/machine.h"

#include <QTest>

using namespace std::chrono_literals;

class TestScreen : public QObject {
    Q_OBJECT

    std::chrono::milliseconds m_clock{0};
    // Declared after m_clock, whose address it is given, so that it is destroyed first.
    std::unique_ptr<fakes::MachineFixture> m_run;

    void placeCursor(int column, int row) {
        m_run->machine.screen.cursor.setColumn(static_cast<std::uint8_t>(column));
        m_run->machine.screen.cursor.setRow(static_cast<std::uint8_t>(row));
    }

private slots:
    void init() {
        m_clock = 0ms;
        m_run = std::make_unique<fakes::MachineFixture>(&m_clock);
        m_run->machine.setSleeper([this](std::chrono::milliseconds pause) { m_clock += pause; });
    }

    void cleanup() { m_run.reset(); }

    // A row gives the cursor's start, the length of the text and the separator's number, then the
    // place where the cursor must end. Separator 0 ends the line, 1 stays after the text and 2
    // goes on to the next zone.
    void putScreenMovesTheCursor_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("separator");
        QTest::addColumn<int>("endColumn");
        QTest::addColumn<int>("endRow");

        QTest::newRow("stay after item") << 0 << 3 << 5 << 1 << 5 << 3;
        QTest::newRow("new line") << 10 << 3 << 5 << 0 << 0 << 4;
        // 70 + 10 = 80: the cursor rests past the last column, and the wrap waits until more text
        // comes.
        QTest::newRow("exact fit does not wrap") << 70 << 3 << 10 << 1 << 80 << 3;
        QTest::newRow("exact fit, tab ends the line") << 70 << 3 << 10 << 2 << 0 << 4;
        QTest::newRow("200 characters from column 0") << 0 << 5 << 200 << 1 << 40 << 7;
        // Of the 30 characters 20 fill row 23; the screen then scrolls and the other 10 go on the
        // new row 23.
        QTest::newRow("wrap past the last row scrolls") << 60 << 23 << 30 << 1 << 10 << 23;
        QTest::newRow("new line from the last row scrolls") << 0 << 23 << 3 << 0 << 0 << 23;
        // Zones start at multiples of 8 and a cursor already on one stays, yet from column 9 the
        // tab goes to 10, not to 16. Past column 72 no zone is left before 80, so the line ends.
        QTest::newRow("tab from column 9 moves one") << 0 << 0 << 9 << 2 << 10 << 0;
        QTest::newRow("tab from column 10") << 0 << 0 << 10 << 2 << 16 << 0;
        QTest::newRow("tab at column 16 stays") << 0 << 0 << 16 << 2 << 16 << 0;
        QTest::newRow("tab at column 72 stays") << 0 << 0 << 72 << 2 << 72 << 0;
        QTest::newRow("tab at column 73 ends the line") << 0 << 0 << 73 << 2 << 0 << 1;
        QTest::newRow("tab at column 79") << 0 << 0 << 79 << 2 << 0 << 1;
        QTest::newRow("empty text with new line") << 30 << 2 << 0 << 0 << 0 << 3;
    }

    void putScreenMovesTheCursor() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, length);
        QFETCH(int, separator);
        QFETCH(int, endColumn);
        QFETCH(int, endRow);
        placeCursor(column, row);
        m_run->machine.screen.separator = static_cast<runtime::PrintEnd>(separator);
        m_run->machine.screen.put(std::string(static_cast<std::size_t>(length), 'x'));
        QCOMPARE(int(m_run->machine.screen.cursor.column()), endColumn);
        QCOMPARE(int(m_run->machine.screen.cursor.row()), endRow);
        QCOMPARE(m_run->machine.screen.lines.size(), std::size_t(24));
    }

    void longTextFillsRowsAndOverwrites() {
        // The old text in row 7 shows that the last 40 of the 200 characters replace the cells
        // they cover and leave the rest.
        m_run->machine.screen.lines[7] = std::string(80, '-');
        placeCursor(0, 5);
        m_run->machine.screen.separator = runtime::PrintEnd::stay;
        m_run->machine.screen.put(std::string(80, 'a') + std::string(80, 'b') +
                                  std::string(40, 'c'));
        QCOMPARE(m_run->machine.screen.lines[5], std::string(80, 'a'));
        QCOMPARE(m_run->machine.screen.lines[6], std::string(80, 'b'));
        QCOMPARE(m_run->machine.screen.lines[7], std::string(40, 'c') + std::string(40, '-'));
        QVERIFY(m_run->machine.screen.lines[8].empty());
    }

    void fullLineThenMoreTextStartsTheNextRow() {
        placeCursor(70, 2);
        m_run->machine.screen.separator = runtime::PrintEnd::stay;
        m_run->machine.screen.put(std::string(10, 'a'));
        // The cursor stands at column 80 after the first text, so this one begins at column 0 of
        // row 3.
        m_run->machine.screen.put("next");
        QCOMPARE(m_run->machine.screen.lines[2], std::string(70, ' ') + std::string(10, 'a'));
        QCOMPARE(m_run->machine.screen.lines[3], "next" + std::string(76, ' '));
        QCOMPARE(int(m_run->machine.screen.cursor.column()), 4);
    }

    void scrollingDropsTheTopLine() {
        m_run->machine.screen.lines[0] = "top";
        m_run->machine.screen.lines[1] = "second";
        placeCursor(0, 23);
        m_run->machine.screen.separator = runtime::PrintEnd::newLine;
        // The line end on row 23 moves the rows up by one: the text written there is found in row
        // 22 and a new empty row comes in below.
        m_run->machine.screen.put("bottom");
        QCOMPARE(m_run->machine.screen.lines.size(), std::size_t(24));
        QCOMPARE(m_run->machine.screen.lines[0], "second");
        QCOMPARE(m_run->machine.screen.lines[22], "bottom" + std::string(74, ' '));
        QVERIFY(m_run->machine.screen.lines[23].empty());
    }

    void emptyTextPadsTheLineAndSpeaksNothing() {
        placeCursor(3, 4);
        m_run->machine.printtext("", runtime::PrintEnd::stay);
        QCOMPARE(m_run->machine.screen.lines[4], std::string(80, ' '));
        QVERIFY(m_run->spoken.voice->calls.empty());
    }

    // Punctuation at the start of a text is not spoken but turned into pauses of 300 ms a mark, as
    // in the row with two stops and a semicolon: 3 times 300 is 900. Blanks before the last such
    // mark are dropped with it, and blanks after it are kept.
    void printtextSpeaksAfterPauses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<int>("pauseMs");

        QTest::newRow("plain text, leading blanks kept") << "  kolik je "
                                                         << "  kolik je " << 0;
        QTest::newRow("single blank") << " "
                                      << " " << 0;
        QTest::newRow("full stop then word") << ".ahoj"
                                             << "ahoj" << 300;
        QTest::newRow("blanks, stops and semicolon") << "  ..;slovo"
                                                     << "slovo" << 900;
        QTest::newRow("blank after the punctuation is kept") << ", dobre"
                                                             << " dobre" << 300;
        QTest::newRow("question mark and comma") << "?,x"
                                                 << "x" << 600;
        QTest::newRow("stop in the middle") << "a.b"
                                            << "a.b" << 0;
        QTest::newRow("only three stops") << "..."
                                          << "" << 900;
    }

    void printtextSpeaksAfterPauses() {
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QFETCH(int, pauseMs);
        const std::string shown = text.toStdString();
        m_run->machine.printtext(shown, runtime::PrintEnd::newLine);
        QCOMPARE(m_run->machine.screen.lines[0].substr(0, shown.size()), shown);
        if (spoken.isEmpty()) {
            QVERIFY(m_run->spoken.voice->calls.empty());
        } else {
            QCOMPARE(m_run->spoken.voice->calls.size(), std::size_t(1));
            QCOMPARE(m_run->spoken.voice->calls[0].text, spoken.toStdString());
            QCOMPARE(m_run->spoken.voice->calls[0].at.count(), pauseMs);
            QVERIFY(!m_run->speech.systemVoiceSpeaking);
        }
        QCOMPARE(m_clock.count(), pauseMs);
    }

    void printnumberSpeaksItsText() {
        m_run->machine.printnumber(runtime::PrintEnd::stay, -3);
        m_run->machine.printnumber(runtime::PrintEnd::nextZone, 0.5);
        // -3 ends at column 2 and 0.5 at column 5; the zone end then pads with three blanks up to
        // column 8.
        QCOMPARE(m_run->machine.screen.lines[0].substr(0, 8), std::string("-30.5   "));
        QCOMPARE(m_run->spoken.voice->texts(), (std::vector<std::string>{"-3", "0.5"}));
        QCOMPARE(int(m_run->machine.screen.cursor.column()), 8);
    }
};

QTEST_GUILESS_MAIN(TestScreen)
#include "tst_screen.moc"
