#include "core/eventpump.h"
#include "core/sleep.h"
#include "fakes/fakespeech.h"
#include "platform/qt/qteventpump.h"
#include "runtime/printing.h"
#include "runtime/screen.h"

#include <QTest>

using namespace std::chrono_literals;

class TestScreen : public QObject {
    Q_OBJECT

    std::chrono::milliseconds m_clock{0};
    platform::QtEventPump m_pump;
    std::unique_ptr<fakes::SpeakingThroughFakeVoice> m_speech;

    static void placeCursor(int column, int row) {
        runtime::screenCursor.setColumn(static_cast<std::uint8_t>(column));
        runtime::screenCursor.setRow(static_cast<std::uint8_t>(row));
    }

private slots:
    void init() {
        runtime::clearScreen();
        placeCursor(0, 0);
        m_clock = 0ms;
        core::setEventPump(&m_pump);
        m_speech = std::make_unique<fakes::SpeakingThroughFakeVoice>(&m_clock);
        core::setSleeper([this](std::chrono::milliseconds pause) { m_clock += pause; });
    }

    void cleanup() {
        m_speech.reset();
        core::setEventPump(nullptr);
        core::setSleeper(nullptr);
    }

    void putScreenMovesTheCursor_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("separator");
        QTest::addColumn<int>("endColumn");
        QTest::addColumn<int>("endRow");

        QTest::newRow("stay after item") << 0 << 3 << 5 << 1 << 5 << 3;
        QTest::newRow("new line") << 10 << 3 << 5 << 0 << 0 << 4;
        QTest::newRow("exact fit does not wrap") << 70 << 3 << 10 << 1 << 80 << 3;
        QTest::newRow("exact fit, tab ends the line") << 70 << 3 << 10 << 2 << 0 << 4;
        QTest::newRow("200 characters from column 0") << 0 << 5 << 200 << 1 << 40 << 7;
        QTest::newRow("wrap past the last row scrolls") << 60 << 23 << 30 << 1 << 10 << 23;
        QTest::newRow("new line from the last row scrolls") << 0 << 23 << 3 << 0 << 0 << 23;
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
        runtime::printSeparator = static_cast<std::uint8_t>(separator);
        runtime::putScreen(std::string(static_cast<std::size_t>(length), 'x'));
        QCOMPARE(int(runtime::screenCursor.column()), endColumn);
        QCOMPARE(int(runtime::screenCursor.row()), endRow);
        QCOMPARE(runtime::screenLines.size(), std::size_t(24));
    }

    void longTextFillsRowsAndOverwrites() {
        runtime::screenLines[7] = std::string(80, '-');
        placeCursor(0, 5);
        runtime::printSeparator = 1;
        runtime::putScreen(std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c'));
        QCOMPARE(runtime::screenLines[5], std::string(80, 'a'));
        QCOMPARE(runtime::screenLines[6], std::string(80, 'b'));
        QCOMPARE(runtime::screenLines[7], std::string(40, 'c') + std::string(40, '-'));
        QVERIFY(runtime::screenLines[8].empty());
    }

    void fullLineThenMoreTextStartsTheNextRow() {
        placeCursor(70, 2);
        runtime::printSeparator = 1;
        runtime::putScreen(std::string(10, 'a'));
        runtime::putScreen("next");
        QCOMPARE(runtime::screenLines[2], std::string(70, ' ') + std::string(10, 'a'));
        QCOMPARE(runtime::screenLines[3], "next" + std::string(76, ' '));
        QCOMPARE(int(runtime::screenCursor.column()), 4);
    }

    void scrollingDropsTheTopLine() {
        runtime::screenLines[0] = "top";
        runtime::screenLines[1] = "second";
        placeCursor(0, 23);
        runtime::printSeparator = 0;
        runtime::putScreen("bottom");
        QCOMPARE(runtime::screenLines.size(), std::size_t(24));
        QCOMPARE(runtime::screenLines[0], "second");
        QCOMPARE(runtime::screenLines[22], "bottom" + std::string(74, ' '));
        QVERIFY(runtime::screenLines[23].empty());
    }

    void emptyTextPadsTheLineAndSpeaksNothing() {
        placeCursor(3, 4);
        runtime::printtext("", 1);
        QCOMPARE(runtime::screenLines[4], std::string(80, ' '));
        QVERIFY(m_speech->voice->calls.empty());
    }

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
        runtime::printtext(shown, 0);
        QCOMPARE(runtime::screenLines[0].substr(0, shown.size()), shown);
        if (spoken.isEmpty()) {
            QVERIFY(m_speech->voice->calls.empty());
        } else {
            QCOMPARE(m_speech->voice->calls.size(), std::size_t(1));
            QCOMPARE(m_speech->voice->calls[0].text, spoken.toStdString());
            QCOMPARE(m_speech->voice->calls[0].at.count(), pauseMs);
            QVERIFY(!speech::systemVoiceSpeaking);
        }
        QCOMPARE(m_clock.count(), pauseMs);
    }

    void printnumberSpeaksItsText() {
        runtime::printnumber(1, -3);
        runtime::printnumber(2, 0.5);
        QCOMPARE(runtime::screenLines[0].substr(0, 8), std::string("-30.5   "));
        QCOMPARE(m_speech->voice->texts(), (std::vector<std::string>{"-3", "0.5"}));
        QCOMPARE(int(runtime::screenCursor.column()), 8);
    }
};

QTEST_GUILESS_MAIN(TestScreen)
#include "tst_screen.moc"
