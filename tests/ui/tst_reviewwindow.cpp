/*
 * Presses keys in the screen review window and compares what the fake voice said, how many clicks
 * were played and where the caret ended. The usual course is to fill the machine's screen and
 * select a voice with knownScreen, hand the key presses to whenActive, and only then call
 * openReview. That call comes back once the window is closed, so the code given to whenActive has
 * to finish with Escape and collect its results before that key. Texts and sounds pile up in logs
 * kept by the fakes, which is why they are cleared or copied at chosen moments.
 */
#include "core/codepage.h"
#include "fakes/guardedtestmain.h"
#include "fakes/shellfixture.h"
#include "fakes/whenactive.h"
#include "runtime/machine.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

using fakes::ShellFixture;

namespace {

// Pads with blanks, or cuts, to the full screen width. The width is counted in bytes, so accented
// text has to come in as CP1250, one byte a character: "hodnotím známkou 2" takes 18 bytes there
// but 20 in UTF-8, which would leave the line two characters short.
std::string screenLine(const std::string& text) {
    std::string line = text;
    line.resize(runtime::screenColumns, ' ');
    return line;
}

// Keys as a pupil presses them in the review: named keys, "Ctrl+Right", "Down*23" for 23 presses.
void press(QWindow* window, const QString& key) {
    // A name missing from this table makes named.at() throw std::out_of_range, so a new key must
    // be added here before a row can use it.
    static const std::map<QString, Qt::Key> named = {
        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
        {"F2", Qt::Key_F2},
    };
    const QStringList counted = key.split('*');
    // "Down*23" splits into "Down" and "23"; without a star there is one press. A count that is
    // not a number becomes 0 and presses nothing.
    const int times = counted.size() > 1 ? counted[1].toInt() : 1;
    QString name = counted[0];
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (name.startsWith("Ctrl+")) {
        modifiers = Qt::ControlModifier;
        // "Ctrl+" is five characters, so "Ctrl+Right" leaves "Right" for the lookup.
        name = name.mid(5);
    }
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(window, named.at(name), modifiers);
    }
}

}  // namespace

// Qt Test runs the private slots; one ending in _data fills the table for the slot of the same
// name, which then runs once a row. Every test builds a ShellFixture of its own, so the arming of
// an edge, the caret and the logs start afresh.
class TestReviewWindow : public QObject {
    Q_OBJECT

    struct Review {
        QStringList spoken;  // trimmed, as the keys made them, without the opening word
        int clicks = 0;
        int line = 0;  // 1-based, of the caret
        int column = 0;
    };

    // Opens the review over the known screen, presses the keys, and closes it with Escape.
    static Review reviewWith(ShellFixture& shell, const QStringList& keys) {
        Review review;
        ui::ReviewWindow& window = *shell.reviewWindow;
        // Registered before openReview, because that call does not return until the window is
        // closed.
        fakes::whenActive(window, [&] {
            // The window has already said its opening word and played its tones by now; clearing
            // leaves only what the keys cause.
            shell.enumerator->active()->texts.clear();
            shell.sounds.log.clear();
            for (const QString& key : keys) {
                press(window.windowHandle(), key);
            }
            // Gathered before Escape, or the closing words would end up among the texts of the
            // keys.
            for (const std::string& text : shell.enumerator->active()->texts) {
                review.spoken << QString::fromStdString(core::cp1250ToUtf8(text)).trimmed();
            }
            review.clicks = int(
                std::count(shell.sounds.log.begin(), shell.sounds.log.end(), "click16 play wait"));
            const QTextCursor caret = window.screenCopy->textCursor();
            // Qt counts blocks and positions from 0, the expected values from 1.
            review.line = caret.blockNumber() + 1;
            review.column = caret.positionInBlock() + 1;
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        });
        window.openReview();
        return review;
    }

    static void knownScreen(ShellFixture& shell) {
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
        shell.machine.screen.clear();
        shell.machine.screen.lines[0] = screenLine("kolik je 5 + 3");
        shell.machine.screen.lines[1] = screenLine("12 34,56");
        shell.machine.screen.lines[3] = screenLine(core::utf8ToCp1250("hodnotím známkou 2"));
        shell.machine.screen.lines[4] = screenLine("");
    }

private slots:
    // An empty "spoken" means that the words are not compared in that row, not that silence is
    // expected.
    void keysReadTheScreen_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");

        QTest::newRow("down reads the next line")
            << QStringList{"Down"} << QStringList{"12 34,56"} << 0 << 2 << 1;
        QTest::newRow("a line never written is an empty line")
            << QStringList{"Down", "Down"} << QStringList{"12 34,56", "prázdný řádek"} << 0 << 3
            << 1;
        QTest::newRow("a printed line of blanks is an empty line too")
            << QStringList{"Down*4"}
            << QStringList{"12 34,56", "prázdný řádek", "hodnotím známkou 2", "prázdný řádek"} << 0
            << 5 << 1;
        QTest::newRow("up against the top arms, then clicks, down disarms")
            << QStringList{"Down", "Up", "Up", "Down", "Up"}
            << QStringList{"12 34,56", "kolik je 5 + 3", "kolik je 5 + 3", "12 34,56",
                           "kolik je 5 + 3"}
            << 1 << 1 << 1;
        QTest::newRow("the empty line after the screen is the bottom edge")
            << QStringList{"Down*24", "Down"} << QStringList{} << 1 << 25 << 1;
        QTest::newRow("right says the character after the caret")
            << QStringList{"Right"} << QStringList{"ó"} << 0 << 1 << 2;
        QTest::newRow("left at the start arms, then clicks")
            << QStringList{"Left", "Left"} << QStringList{"ká", "ká"} << 1 << 1 << 1;
        // In "12 34,56" the caret goes from column 1 to column 4, and the word read there ends at
        // the comma.
        QTest::newRow("ctrl right reads the word at the caret")
            << QStringList{"Down", "Ctrl+Right"} << QStringList{"12 34,56", "34"} << 0 << 2 << 4;
        QTest::newRow("F2 tells the line and the column")
            << QStringList{"Down*3", "Right*4", "F2"} << QStringList{} << 0 << 4 << 5;
    }

    void keysReadTheScreen() {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, spoken);
        QFETCH(int, clicks);
        QFETCH(int, line);
        QFETCH(int, column);
        ShellFixture shell;
        knownScreen(shell);
        const Review review = reviewWith(shell, keys);
        if (!spoken.isEmpty()) {
            QCOMPARE(review.spoken.join("|"), spoken.join("|"));
        }
        QCOMPARE(review.clicks, clicks);
        QCOMPARE(review.line, line);
        QCOMPARE(review.column, column);
    }

    // The position report counts the line and the column from 1, whatever the lines above hold.
    void positionReport_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("said");
        QTest::newRow("top left") << QStringList{"F2"} << "řádek 1, sloupec 1";
        QTest::newRow("fourth line, fifth column")
            << QStringList{"Down*3", "Right*4", "F2"} << "řádek 4, sloupec 5";
        // The line is padded to 80 columns and End puts the caret behind the last one, hence 81.
        QTest::newRow("end of a full line") << QStringList{"End", "F2"} << "řádek 1, sloupec 81";
    }

    void positionReport() {
        QFETCH(QStringList, keys);
        QFETCH(QString, said);
        ShellFixture shell;
        knownScreen(shell);
        const Review review = reviewWith(shell, keys);
        // The moves before F2 speak too, so only the last text is the report.
        QCOMPARE(review.spoken.last(), said);
    }

    // Opening and closing: the two tones together, "Obrazovka", and at the end the tones again
    // and "konec obrazovky".
    void openingAndClosingAreHeard() {
        ShellFixture shell;
        knownScreen(shell);
        shell.sounds.log.clear();
        std::vector<std::string> openingSounds;
        std::vector<std::string> openingWords;
        fakes::whenActive(*shell.reviewWindow, [&] {
            // Copied while the window is open, before Escape adds the closing words to the logs.
            openingSounds = shell.sounds.log;
            openingWords = shell.enumerator->active()->texts;
            QTest::keyClick(shell.reviewWindow->windowHandle(), Qt::Key_Escape);
        });
        shell.reviewWindow->openReview();
        for (const auto* log : {&openingSounds, &shell.sounds.log}) {
            QVERIFY(std::count(log->begin(), log->end(), "snd15 play") > 0);
            QVERIFY(std::count(log->begin(), log->end(), "snd25 play") > 0);
        }
        QCOMPARE(openingWords, std::vector<std::string>{"Obrazovka"});
        const auto& texts = shell.enumerator->active()->texts;
        QCOMPARE(core::cp1250ToUtf8(texts.back()), std::string("konec obrazovky"));
    }

    // A nonzero byte at the gate address makes openReview return at once, with no tone and no
    // word. Nothing is registered to press Escape, so a window that did open would hold the test
    // here.
    void gateInTheMemoryKeepsItClosed() {
        ShellFixture shell;
        knownScreen(shell);
        shell.machine.memory.bytes[runtime::reviewGateAddress] = 1;
        shell.sounds.log.clear();
        shell.enumerator->active()->texts.clear();
        shell.reviewWindow->openReview();
        // Put back before the checks, because a failing QVERIFY leaves the function immediately.
        shell.machine.memory.bytes[runtime::reviewGateAddress] = 0;
        QVERIFY(shell.sounds.log.empty());
        QVERIFY(shell.enumerator->active()->texts.empty());
    }

    // Before a voice is ready the keys move the caret in silence; Escape still closes.
    void withoutAVoiceTheKeysAreSilent() {
        // knownScreen is not used here, as it would select a voice.
        ShellFixture shell;
        shell.machine.screen.clear();
        ui::ReviewWindow& window = *shell.reviewWindow;
        int line = 0;
        fakes::whenActive(window, [&] {
            shell.sounds.log.clear();
            QTest::keyClick(window.windowHandle(), Qt::Key_Down);
            QTest::keyClick(window.windowHandle(), Qt::Key_Up);
            QTest::keyClick(window.windowHandle(), Qt::Key_Up);
            line = window.screenCopy->textCursor().blockNumber() + 1;
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        });
        window.openReview();
        QCOMPARE(line, 1);
        QCOMPARE(shell.enumerator->selections, 0);
    }

    // After a run, Up in the main window opens the review.
    void upInTheMainWindowOpensIt() {
        ShellFixture shell;
        knownScreen(shell);
        shell.machine.programStarted = true;
        // The window must be shown before keys are sent: a widget has no windowHandle() until its
        // native window exists.
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        bool opened = false;
        fakes::whenActive(*shell.reviewWindow, [&] {
            opened = true;
            QTest::keyClick(shell.reviewWindow->windowHandle(), Qt::Key_Escape);
        });
        QTest::keyPress(shell.mainWindow->windowHandle(), Qt::Key_Up);
        QTest::keyRelease(shell.mainWindow->windowHandle(), Qt::Key_Up);
        shell.machine.programStarted = false;
        QVERIFY(opened);
    }
};

// The moc file has to be included below because the Q_OBJECT class is defined in a .cpp file, not
// in a header.
PAVENA_GUARDED_TEST_MAIN(TestReviewWindow)
#include "tst_reviewwindow.moc"
