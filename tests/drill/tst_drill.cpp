/*
 * Runs an arithmetic drill in the shell and checks what it shows, says and asks. One test types
 * into the real dialog and compares with golden files; the others feed typed lines through a
 * ScriptedDataEntry and look for lines on the screen. main() runs the whole set twice, with
 * drillUnderTest pointing first to the C++ program and then to the BASIC one, so both are held to
 * the same expectations. Random numbers are fixed through the machine's seed source wherever a
 * test needs known operands.
 */
#include "basic/source.h"
#include "core/codepage.h"
#include "fakes/drillrobot.h"
#include "fakes/files.h"
#include "fakes/golden.h"
#include "fakes/programruns.h"
#include "fakes/scripteddataentry.h"
#include "fakes/shellfixture.h"
#include "reference/drillreference.h"
#include "runtime/machine.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using fakes::ShellFixture;

namespace {

// The compiled drill, then the same drill written in BASIC: both must say, show and ask the same.
std::function<void(runtime::Machine&)> drillUnderTest;

// The program is copied from drillUnderTest at this moment, so main() must have set it before any
// fixture is made.
ShellFixture::Options drill() {
    ShellFixture::Options options;
    options.program = drillUnderTest;
    return options;
}

// Lines are trimmed, so blanks at either end make no difference in a comparison.
QString screenText(const runtime::Machine& machine) {
    QStringList lines;
    for (const std::string& line : machine.screen.lines) {
        lines << QString::fromStdString(core::cp1250ToUtf8(line)).trimmed();
    }
    return lines.join('\n') + '\n';
}

// The operands a seed gives the first exercise, with the drill's rule for them.
std::pair<int, int> firstOperands(std::uint64_t seed, double largest) {
    runtime::Random random;
    random.setSeedSource([seed] { return seed; });
    // The generator is set going with rnd(-1) before the first draw, and a is drawn before b. The
    // drill has to do the same, or the operands found here would not be the ones it asks about.
    // For a draw of 0.5 and a largest of 9, trunc(4.5) + 1 gives 5.
    random.rnd(-1);
    const int a = int(std::trunc(random.rnd(1) * largest)) + 1;
    const int b = int(std::trunc(random.rnd(1) * largest)) + 1;
    return {a, b};
}

}  // namespace

class TestDrill : public QObject {
    Q_OBJECT

    // The decimal separator and the seeds of the next run.
    char m_separator = ',';
    // Empty unless a test sets it before its run; prepare() hands it to the machine as it is.
    std::function<std::uint64_t()> m_seeds;

    // The shell's machine as a Czech pupil's run has it.
    void prepare(ShellFixture& shell) const {
        // This comes first, so that the separator and the seeds set below are the ones that stand.
        fakes::useForProgramRuns(shell.machine);
        shell.machine.decimalSeparator = m_separator;
        shell.machine.random.setSeedSource(m_seeds);
    }

    // Runs the drill with typed lines from a script, without the dialog.
    QStringList runScripted(std::deque<std::optional<std::string>> lines) {
        ShellFixture shell(drill());
        prepare(shell);
        fakes::ScriptedDataEntry entry;
        entry.lines = std::move(lines);
        entry.answerer = [] { return std::optional<std::string>("1"); };
        shell.machine.setDataEntry(&entry);
        // The whole drill runs within this call, which is why the screen can be read right after
        // it.
        shell.mainWindow->onStartTriggered();
        // The scripted entry is a local object that goes before the shell does, so the machine
        // gets its dialog back first.
        shell.machine.setDataEntry(shell.dataEntryDialog);
        // Blank lines are dropped, so callers see only lines with text.
        return screenText(shell.machine).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void init() {
        // One test object serves all rows and both runs of main(), so what a row has set must not
        // reach the next.
        m_separator = ',';
        m_seeds = nullptr;
    }

    // A pupil's whole run through the real dialog, answers typed key by key: addition with one
    // wrong answer, a letter typed at the menu, then division, and the end.
    void wholeDrillMatchesTheGoldenTranscript() {
        m_seeds = [] { return 2024u; };
        ShellFixture shell(drill());
        prepare(shell);
        // The script in order: addition, 3 exercises up to 10, three answers, 0 for another
        // series, a refused "x", division, 2 exercises up to 9, two answers, and 1 to end. The
        // robot must be in place before the start key, because the run is over when keyClick
        // returns.
        fakes::DrillRobot robot(*shell.dataEntryDialog, shell.machine.screen,
                                {"1", "3", "10", "right", "wrong", "right", "0", "x", "4", "2", "9",
                                 "right", "wrong", "1"});
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.mainWindow));
        QTest::keyClick(shell.mainWindow->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(robot.finished());
        // Start can be chosen again only once the run has ended.
        QVERIFY(shell.mainWindow->startAction->isEnabled());
        // Both drills are compared with the same two golden files, so a difference between them
        // fails one of the runs.
        fakes::compareWithGolden(screenText(shell.machine), "drill_screen.txt");
        fakes::compareWithGolden(fakes::spokenTranscript(shell.spoken()), "drill_spoken.txt");
    }

    void marksAndCounts_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("expected");
        // Multiplication, 4 exercises, largest 0, so each is 1 times 1. The answers 1, 1, 2, 1
        // give three right and one wrong, and the final 1 declines another series.
        QTest::newRow("four with one wrong: mark 2")
            << ',' << QStringList{"3", "4", "0", "1", "1", "2", "1", "1"}
            << QStringList{"vypočítal jsi správně 3 a špatně 1.", "hodnotím známkou 2"};
        // The largest number, 5, is asked for even when there are no exercises, so the script
        // needs a line for it.
        QTest::newRow("count 0: no exercise, no mark")
            << ',' << QStringList{"1", "0", "5", "1"}
            << QStringList{"dostal jsi 0 příkladů.", "vypočítal jsi správně 0 a špatně 0.",
                           "chceš počítat ještě jednou? 0 =ano, 1 =ne.", "konec programu."};
        // The count is shown as typed, but only three answers are asked for, and the 1 after them
        // ends the drill.
        QTest::newRow("count 3.5: three exercises, marked as three")
            << '.' << QStringList{"3", "3.5", "0", "1", "1", "1", "1"}
            << QStringList{"dostal jsi 3.5 příkladů.", "vypočítal jsi správně 3 a špatně 0.",
                           "hodnotím známkou 1"};
        // "2,5" counts as 2 at the menu, and the 5 is not kept for the next question: the count
        // comes from the next line, 0.
        QTest::newRow("a comma ends the value")
            << ',' << QStringList{"2,5", "0", "0", "1"}
            << QStringList{"kolik chceš příkladů?", "dostal jsi 0 příkladů."};
        QTest::newRow("menu refuses 2.5, 5, an empty line and blanks")
            << '.' << QStringList{"2.5", "5", "", "  ", "3", "0", "0", "1"}
            << QStringList{"napsal jsi špatné číslo.", "napsal jsi špatné číslo.",
                           "napsal jsi špatné číslo.", "napsal jsi špatné číslo.",
                           "dostal jsi 0 příkladů."};
        // An empty line counts as 0 here, which means yes, though the menu refuses one.
        QTest::newRow("empty repeat answer starts a new series")
            << ',' << QStringList{"1", "0", "0", "", "2", "0", "0", "1"}
            << QStringList{"chceš počítat ještě jednou? 0 =ano, 1 =ne.",
                           "1 =sčítání, 2 =odčítání, 3 =násobení, 4 =dělení",
                           "dostal jsi 0 příkladů.", "konec programu."};
        QTest::newRow("negative repeat answer is asked again")
            << ',' << QStringList{"1", "0", "0", "-1", "1"}
            << QStringList{"chceš počítat ještě jednou? 0 =ano, 1 =ne.", "napsal jsi špatné číslo.",
                           "chceš počítat ještě jednou? 0 =ano, 1 =ne.", "konec programu."};
    }

    // Scripted lines: the operands are 1 (largest 0 or 1), so every answer is known.
    void marksAndCounts() {
        QFETCH(char, separator);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, expected);
        m_separator = separator;
        std::deque<std::optional<std::string>> lines;
        for (const QString& line : typed) {
            lines.push_back(core::utf8ToCp1250(line.toStdString()));
        }
        const QStringList screen = runScripted(std::move(lines));
        // Each search starts behind the line found before, so expected lines must come in this
        // order, with others allowed between them. A message expected four times has to be there
        // four times.
        qsizetype from = 0;
        for (const QString& line : expected) {
            const qsizetype at = screen.indexOf(line, from);
            QVERIFY2(at >= 0, qPrintable(line + "\n--- screen:\n" + screen.join('\n')));
            from = at + 1;
        }
    }

    void smallLargestGivesOperandsOfOne_data() {
        QTest::addColumn<QString>("largest");
        QTest::newRow("zero") << "0";
        QTest::newRow("below one") << "0,5";
        QTest::newRow("negative") << "-7";
    }

    void smallLargestGivesOperandsOfOne() {
        QFETCH(QString, largest);
        // Division, 5 exercises, then the largest. The rest are all 1, which is both the right
        // answer to 1/1 and the way to end.
        const QStringList screen = runScripted(
            {"4", "5", core::utf8ToCp1250(largest.toStdString()), "1", "1", "1", "1", "1", "1"});
        // Five questions in all and five of them 1/1, so no other operands came up.
        QCOMPARE(screen.filter("kolik je").size(), 5);
        QCOMPARE(screen.filter("kolik je 1/1").size(), 5);
        QVERIFY(screen.contains("hodnotím známkou 1"));
    }

    void divisionTruncates_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("quotient");
        QTest::newRow("9 / 4") << 9 << 4 << 2;
        QTest::newRow("1 / 3") << 1 << 3 << 0;
        // 3.5 is cut to 3; rounding would give 4.
        QTest::newRow("7 / 2") << 7 << 2 << 3;
    }

    void divisionTruncates() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, quotient);
        // Tries seeds from 1 upwards until one gives the wanted pair. The 9 here must match the
        // "9" typed as the largest below, and both operands must lie between 1 and 9, or the
        // search would not end.
        std::uint64_t seed = 1;
        while (firstOperands(seed, 9) != std::pair(a, b)) {
            ++seed;
        }
        m_seeds = [seed] { return seed; };
        const QStringList screen = runScripted({"4", "1", "9", std::to_string(quotient), "1"});
        QVERIFY(screen.contains(QString("kolik je %1/%2").arg(a).arg(b)));
        QVERIFY(screen.contains("správně."));
    }
};

// A main() of its own is needed for the second run, and a QApplication because the tests open real
// windows.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TestDrill test;
    drillUnderTest = reference::drillProgram;
    const int compiled = QTest::qExec(&test, argc, argv);
    drillUnderTest = [](runtime::Machine& machine) {
        // fileProgram returns a function for this machine, and the last pair of brackets runs it.
        // This happens anew for each start of the drill.
        basic::fileProgram(PAVENA_DATA_DIR "/drill.bas", machine)();
    };
    const int interpreted = QTest::qExec(&test, argc, argv);
    // Either run can fail the program: results of 0 and 5 give 5, and 2 and 5 give 2.
    return compiled != 0 ? compiled : interpreted;
}
#include "tst_drill.moc"
