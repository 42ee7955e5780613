#include "braille/display.h"
#include "fakes/recordingdisplay.h"

#include <QTest>

using fakes::RecordingDisplay;

namespace {

std::string trimmed(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

// Which part of a line a display narrower than the screen shows.
class TestDisplay : public QObject {
    Q_OBJECT

    RecordingDisplay m_display;
    braille::Display m_shown;

private slots:
    void init() {
        m_display = RecordingDisplay();
        m_shown = braille::Display();
        m_shown.setDevice(&m_display);
    }

    // After the reader panned right, or the cursor passed the first width, the next line
    // printed without a cursor is shown from its start.
    void aNewLineIsShownFromItsStart_data() {
        QTest::addColumn<bool>("panned");
        QTest::newRow("after panning right") << true;
        QTest::newRow("after the cursor passed column 40") << false;
    }

    void aNewLineIsShownFromItsStart() {
        QFETCH(bool, panned);
        const std::string longLine(60, 'x');
        if (panned) {
            m_shown.showLine(longLine, -1);
            QVERIFY(m_shown.panRight());
        } else {
            m_shown.showLine(longLine, 50);
        }
        QCOMPARE(m_display.text, std::string(20, 'x') + std::string(20, ' '));
        m_shown.showLine("kolik je 5 + 3", -1);
        QCOMPARE(trimmed(m_display.text), std::string("kolik je 5 + 3"));
        QCOMPARE(m_display.cursor, -1);
    }

    // Showing the same line again, as when the display reconnects, keeps the reader's place;
    // a new width moves it to a whole number of widths.
    void refreshKeepsThePlace() {
        m_shown.showLine(std::string(40, 'a') + std::string(40, 'b'), -1);
        QVERIFY(m_shown.panRight());
        m_shown.refreshLine();
        QCOMPARE(m_display.text, std::string(40, 'b'));
        m_display.cells = 30;
        m_shown.refreshLine();
        QCOMPARE(m_display.text, std::string(10, 'a') + std::string(20, 'b'));
        QVERIFY(m_shown.panLeft());
        QCOMPARE(m_display.text, std::string(30, 'a'));
    }

    // With a cursor the part shown follows it.
    void thePartShownHoldsTheCursor() {
        m_shown.showLine(std::string(80, 'c'), 45);
        QCOMPARE(m_display.cursor, 5);
        m_shown.showLine(std::string(80, 'c'), 3);
        QCOMPARE(m_display.cursor, 3);
    }
};

QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
