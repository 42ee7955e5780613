/*
 * Runs small BASIC programs through the shell's own Start action and checks what reaches the
 * screen, the speech and the message box. A shared helper writes source text to a temporary file,
 * builds a shell around it, starts it and hands back what was collected once the run is over.
 * Tests that must act during a run, by key, by timer or through the stop action, build the same
 * shell by hand and set their timers before Start, because Start does not return until the program
 * has ended.
 */
#include "basic/source.h"
#include "core/codepage.h"
#include "fakes/programruns.h"
#include "fakes/scripteddataentry.h"
#include "fakes/shellfixture.h"
#include "runtime/machine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using fakes::ShellFixture;

namespace {

// What remains of a run after its shell is gone. Screen and speech are converted from
// Windows-1250, while messages are taken as UTF-8.
struct Run {
    QStringList screen;  // the lines that hold text, trimmed, without the end-of-run word
    QStringList spoken;
    QStringList messages;  // shown in a box
};

// What Start runs: the program in the file.
std::function<void(runtime::Machine&)> programIn(const QString& file) {
    // The path is captured by value, so the closure does not depend on the caller's string.
    // fileProgram gives back a callable, and the second pair of parentheses runs it.
    return [path = file.toStdString()](runtime::Machine& machine) {
        basic::fileProgram(path, machine)();
    };
}

// Runs a program from a file of UTF-8 source, with typed lines from a script, on the machine of
// a Czech pupil's run as prepare leaves it.
Run runSource(const QString& source, const QStringList& typed = {},
              const std::function<void(runtime::Machine&)>& prepare = {}) {
    // Declared before the shell and so destroyed after it: the program file exists for as long as
    // the shell does.
    QTemporaryDir folder;
    const QString file = folder.filePath("program.bas");
    fakes::writeFile(file, source.toUtf8());
    ShellFixture::Options options;
    options.program = programIn(file);
    ShellFixture shell(options);
    fakes::useForProgramRuns(shell.machine);
    // Comes after the fakes are installed, so a sleeper or seed source set here is the one the run
    // uses.
    if (prepare) {
        prepare(shell.machine);
    }
    fakes::ScriptedDataEntry entry;
    for (const QString& line : typed) {
        // Typed text is handed over in Windows-1250, one byte a letter. A typed "kočka" then has 5
        // bytes, not the 6 of UTF-8, which is the length the INPUT row expects from LEN.
        entry.lines.push_back(core::utf8ToCp1250(line.toStdString()));
    }
    entry.answerer = [] { return std::optional<std::string>("0"); };
    // The machine gets a pointer to a local object. The dialog is put back right after the run,
    // because entry is destroyed before the shell.
    shell.machine.setDataEntry(&entry);
    // Returns when the program has ended, so the screen and the speech can be read straight after
    // it.
    shell.mainWindow->onStartTriggered();
    shell.machine.setDataEntry(shell.dataEntryDialog);
    Run run;
    for (const std::string& line : shell.machine.screen.lines) {
        // Trimming and skipping empty lines means that no test built on this helper can see
        // leading blanks, trailing blanks or an empty PRINT.
        const QString text = QString::fromStdString(core::cp1250ToUtf8(line)).trimmed();
        if (!text.isEmpty()) {
            run.screen << text;
        }
    }
    // The last line with text is the end-of-run word. The list must not be empty here, so a run
    // has to leave at least that word on the screen.
    run.screen.removeLast();
    // Nothing is taken off this list, so a test that compares speech must allow for more than the
    // program's own lines.
    for (const std::string& said : shell.spoken()) {
        run.spoken << QString::fromStdString(core::cp1250ToUtf8(said));
    }
    for (const std::string& message : shell.messages) {
        run.messages << QString::fromStdString(message);
    }
    return run;
}

}  // namespace

// Qt Test calls the private slots as tests; a slot whose name ends in _data supplies the rows for
// the slot named without that ending.
class TestBasic : public QObject {
    Q_OBJECT

private slots:
    // A program names the language it prints in on its first line, or none.
    void aProgramNamesItsLanguage_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("language");
        QTest::newRow("Czech") << "5 REM language: cs\n10 PRINT 1\n"
                               << "cs";
        // The code comes back in lower case, however the remark was written.
        QTest::newRow("any case, no blanks") << "10 rem LANGUAGE:EN-GB\n"
                                             << "en-gb";
        // The code ends at the blank, so the words in parentheses do not spoil it.
        QTest::newRow("words after the code") << "10 REM language: sk (lekcia)\n"
                                              << "sk";
        QTest::newRow("a plain remark") << "10 REM Diktát\n"
                                        << "";
        QTest::newRow("on the second line only") << "10 PRINT 1\n20 REM language: cs\n"
                                                 << "";
        QTest::newRow("not a language code") << "10 REM language: čeština\n"
                                             << "";
        // Five letters are refused as a whole, not cut down to a shorter code.
        QTest::newRow("too long a code") << "10 REM language: czech\n"
                                         << "";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void aProgramNamesItsLanguage() {
        QFETCH(QString, source);
        QFETCH(QString, language);
        // declaredLanguage is given Windows-1250 bytes, so the UTF-8 of the row is converted
        // first.
        QCOMPARE(QString::fromStdString(
                     basic::declaredLanguage(core::utf8ToCp1250(source.toStdString()))),
                 language);
    }

    void statements_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("screen");
        // A semicolon joins items with nothing between them, and 2.5 is printed with a decimal
        // comma. The bare PRINT leaves an empty line, which runSource drops.
        QTest::newRow("print items and separators")
            << "10 PRINT \"a\"; 1; \"b\"\n20 print 2.5\n30 PRINT\n40 PRINT \"c\"" << QStringList{}
            << QStringList{"a1b", "2,5", "c"};
        QTest::newRow("precedence, unary minus, LET optional")
            << "10 LET a = 2 + 3 * 4 - -1\n20 b = (2 + 3) * 4 / 8\n30 PRINT a; \" \"; b"
            << QStringList{} << QStringList{"15 2,5"};
        QTest::newRow("long names, any case, the same variable")
            << "10 Points = 3\n20 POINTS = points + 1\n30 PRINT pOiNtS" << QStringList{}
            << QStringList{"4"};
        // With step 3, i takes 1, 4 and 7. The semicolon keeps them on one line until the bare
        // PRINT ends it. Going from 5 to 1 with no STEP skips the body, yet k has already been
        // given 5.
        QTest::newRow("FOR with STEP, down, and a loop that runs no time")
            << "10 FOR i = 1 TO 7 STEP 3: PRINT i;: NEXT i\n20 PRINT\n"
               "30 FOR j = 3 TO 1 STEP -1: PRINT j;: NEXT\n40 PRINT\n"
               "50 FOR k = 5 TO 1: PRINT \"never\": NEXT k\n60 PRINT \"k=\"; k"
            << QStringList{} << QStringList{"147", "321", "k=5"};
        QTest::newRow("nested loops")
            << "10 FOR a = 1 TO 2\n20 FOR b = 1 TO 2\n30 PRINT a * 10 + b;\n40 NEXT b\n"
               "50 NEXT a\n60 PRINT"
            << QStringList{} << QStringList{"11122122"};
        QTest::newRow("IF THEN a line, IF THEN statements, GOTO, GOSUB")
            << "10 n = 0\n20 n = n + 1\n30 IF n < 3 THEN 20\n40 IF n = 3 THEN PRINT \"three\": "
               "GOSUB 100\n50 IF n = 4 THEN PRINT \"not shown\": PRINT \"nor this\"\n"
               "60 PRINT \"after\"\n70 END\n100 PRINT \"in sub\"\n110 RETURN"
            << QStringList{} << QStringList{"three", "in sub", "after"};
        // True is -1 and false is 0. The fourth item is -1 AND 0, which gives 0, and the fifth is
        // 0 OR -1, which gives -1.
        QTest::newRow("comparisons and logic give -1 and 0")
            << "10 PRINT 1 < 2; \" \"; 2 <= 1; \" \"; NOT 0; \" \"; 1 = 1 AND 2 <> 2; \" \"; "
               "1 > 2 OR 3 >= 3"
            << QStringList{} << QStringList{"-1 0 -1 0 -1"};
        QTest::newRow("FIX toward zero, INT down, ABS")
            << "10 PRINT FIX(-2.5); \" \"; INT(-2.5); \" \"; FIX(2.5); \" \"; ABS(-3)"
            << QStringList{} << QStringList{"-2 -3 2 3"};
        // The pieces after "Praha " are Pr, rah, ha and ha, so the length is 6 + 2 + 3 + 2 + 2 =
        // 15. VAL reads the digits at the front of 12abc and stops at the letter.
        QTest::newRow("strings: join, compare, functions")
            << "10 a$ = \"Praha\"\n20 b$ = a$ + \" \" + LEFT$(a$, 2) + MID$(a$, 2, 3) + "
               "RIGHT$(a$, 2) + MID$(a$, 4)\n30 PRINT b$; LEN(b$)\n"
               "40 PRINT STR$(1.5); VAL(\"12abc\"); CHR$(65); ASC(\"a\")\n"
               "50 IF a$ < \"Zlín\" AND a$ <> \"\" THEN PRINT \"ok\""
            << QStringList{} << QStringList{"Praha Prrahhaha15", "1,512A97", "ok"};
        QTest::newRow("Czech text and an apostrophe comment")
            << "10 PRINT \"příklad č. 1\" ' a comment\n20 REM nothing\n30 PRINT \"ž\""
            << QStringList{} << QStringList{"příklad č. 1", "ž"};
        // In typed input the comma separates two values, although PRINT writes it as the decimal
        // sign.
        QTest::newRow("INPUT two numbers from one line")
            << "10 INPUT a, b\n20 PRINT a + b" << QStringList{"3,4"} << QStringList{"7"};
        // The blanks around the typed word are gone before the comparison, and LEN counts 5
        // letters.
        QTest::newRow("INPUT a word, as the pupil typed it")
            << "10 INPUT w$\n20 IF w$ = \"kočka\" THEN PRINT \"správně\"; LEN(w$) ELSE PRINT w$"
            << QStringList{" kočka "} << QStringList{"správně5"};
        // The mark stands ahead of the first line number and must not hide it, and the carriage
        // returns must not become part of the statements.
        QTest::newRow("a source with a byte-order mark and CRLF lines")
            << "\xEF\xBB\xBF"
               "10 PRINT \"x\"\r\n20 PRINT \"y\"\r\n"
            << QStringList{} << QStringList{"x", "y"};
    }

    void statements() {
        QFETCH(QString, source);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, screen);
        QCOMPARE(runSource(source, typed).screen, screen);
    }

    void theReadmeExampleRuns() {
        QFile readme(QStringLiteral(PAVENA_DATA_DIR "/../README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        // The opening fence with its line end is 9 characters long; skipping them makes the
        // example begin at its first program line. It runs up to the next fence.
        const qsizetype start = text.indexOf("```basic\n") + 9;
        const QString example = text.mid(start, text.indexOf("```", start) - start);
        const Run run = runSource(example);
        QCOMPARE(run.screen.filter("kolik je ").size(), 5);
        QCOMPARE(run.screen.last(), QStringLiteral("konec."));
    }

    void waitingForAKeyLeavesTheProcessorBe() {
        std::vector<std::chrono::milliseconds> sleeps;
        const auto prepare = [&sleeps](runtime::Machine& machine) {
            // Records the pauses instead of sleeping, so the test can count them and takes no real
            // time over them.
            machine.setSleeper(
                [&sleeps](std::chrono::milliseconds pause) { sleeps.push_back(pause); });
            machine.deliverKey("q");
        };
        const Run run = runSource(
            "10 k$ = INKEY$: n = n + 1: IF k$ = \"\" AND n < 5 THEN 10\n20 PRINT k$; n\n"
            "30 k$ = INKEY$: m = m + 1: IF k$ = \"\" AND m < 5 THEN 30\n40 PRINT m",
            {}, prepare);
        QCOMPARE(run.screen, (QStringList{"q1", "5"}));
        QCOMPARE(std::count(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(3)), 5);
    }

    void escapeTwiceInTheMainWindowStopsARun() {
        QTemporaryDir folder;
        const QString file = folder.filePath("loop.bas");
        // The program has no end of its own, so a stop from outside is needed for Start to return.
        fakes::writeFile(file, "10 PRINT \"for ever\"\n20 n = n + 1: GOTO 20");
        ShellFixture::Options options;
        options.program = programIn(file);
        ShellFixture shell(options);
        shell.mainWindow->show();
        // The key events go to the native window, which exists only after show, so the test waits
        // until it is exposed before it takes the handle.
        QVERIFY(QTest::qWaitForWindowExposed(shell.mainWindow));
        QWindow* window = shell.mainWindow->windowHandle();
        // Fires while onStartTriggered is still running, which works because the run lets the
        // event loop deliver timers and keys.
        QTimer::singleShot(100, shell.mainWindow, [window] {
            QTest::keyClick(window, Qt::Key_Escape);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // Turns false if ten seconds pass without the keys ending the run. That timer then stops
        // the program itself, so a failure shows up as a failed check and not as a test that
        // hangs.
        bool stoppedByTheKeys = true;
        // With the fixture as its context, the timer dies with it.
        QTimer::singleShot(10000, shell.mainWindow, [&stoppedByTheKeys, &shell] {
            stoppedByTheKeys = false;
            shell.machine.requestStop();
        });
        shell.mainWindow->onStartTriggered();
        QVERIFY(stoppedByTheKeys);
        QVERIFY(shell.mainWindow->startAction->isEnabled());
    }

    // A pause is quiet, and the pupil's stop ends it at once.
    void aStopEndsAPause() {
        QTemporaryDir folder;
        const QString file = folder.filePath("pause.bas");
        fakes::writeFile(file, "10 PAUSE 600000\n20 PRINT \"after\"");
        ShellFixture::Options options;
        options.program = programIn(file);
        ShellFixture shell(options);
        QTimer::singleShot(100, shell.mainWindow, [&shell] { shell.machine.requestStop(); });
        QElapsedTimer took;
        took.start();
        shell.mainWindow->onStartTriggered();
        // The stop is asked for after 100 ms, so a bound of one minute leaves ample room on a slow
        // machine.
        QVERIFY(took.elapsed() < 60000);
        // Just the end-of-run word is spoken: the statement after the pause did not run, and the
        // stop adds no words.
        QCOMPARE(shell.spoken(), std::vector<std::string>{"hotovo"});
    }

    void theStopCommandStopsARun() {
        QTemporaryDir folder;
        const QString file = folder.filePath("loop.bas");
        fakes::writeFile(file, "10 GOTO 10");
        ShellFixture::Options options;
        options.program = programIn(file);
        ShellFixture shell(options);
        QVERIFY(!shell.mainWindow->stopAction->isEnabled());
        bool enabledDuringTheRun = false;
        // The state during a run can be seen only from inside it, so the timer notes it first and
        // then triggers the action. If the order were reversed, the action might already be
        // disabled when it is read.
        QTimer::singleShot(100, shell.mainWindow, [&] {
            enabledDuringTheRun = shell.mainWindow->stopAction->isEnabled();
            shell.mainWindow->stopAction->trigger();
        });
        shell.mainWindow->onStartTriggered();
        QVERIFY(enabledDuringTheRun);
        QVERIFY(!shell.mainWindow->stopAction->isEnabled());
    }

    void printedTextIsSpoken() {
        const Run run = runSource("10 PRINT \"kolik je \"; 2; \"+\"; 3");
        // The list is searched for whole entries, so this asks for every one of these items to be
        // spoken as a piece of its own, trailing blank included.
        QVERIFY2(run.spoken.contains("kolik je ") && run.spoken.contains("2") &&
                     run.spoken.contains("3"),
                 qPrintable(run.spoken.join('|')));
    }

    void randomizeAndRndFollowTheRunTime() {
        const Run run = runSource(
            "10 RANDOMIZE\n20 PRINT INT(RND(1) * 1000)", {},
            [](runtime::Machine& machine) { machine.random.setSeedSource([] { return 7u; }); });
        runtime::Random random;
        random.setSeedSource([] { return 7u; });
        random.rnd(-1);
        QCOMPARE(run.screen, QStringList{QString::number(int(std::floor(random.rnd(1) * 1000)))});
    }

    void faults_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("screen");
        // Found before the program runs: nothing of it is printed.
        QTest::newRow("unknown statement")
            << "10 PRINT \"a\"\n20 PRIN \"b\"" << QStringList{"Řádek 20: neznámý příkaz PRIN"};
        QTest::newRow("jump to a missing line")
            << "10 PRINT \"a\"\n20 GOTO 99"
            << QStringList{"Řádek 20: skok na řádek, který neexistuje: 99"};
        QTest::newRow("a string where a number is wanted")
            << "10 PRINT \"a\"\n20 a = \"x\""
            << QStringList{"Řádek 20: tady má být číslo, ne text"};
        QTest::newRow("a number where a string is wanted")
            << "10 a$ = 1" << QStringList{"Řádek 10: tady má být text, ne číslo"};
        QTest::newRow("a character Windows-1250 lacks")
            << "10 PRINT \"a\"\n20 PRINT \"→\""
            << QStringList{"Řádek 20: znak, který program nemůže zobrazit"};
        // With no BASIC number to quote, the message gives the line's place in the file. The empty
        // line counts, so this is 3.
        QTest::newRow("a character Windows-1250 lacks on a line without a number")
            << "10 PRINT \"a\"\n\n→" << QStringList{"Řádek 3: znak, který program nemůže zobrazit"};
        // The source ends where a closing parenthesis is expected, and the message shows an
        // ellipsis because there is no text left to quote.
        QTest::newRow("syntax") << "10 PRINT (1 + 2"
                                << QStringList{"Řádek 10: tomuto zápisu nerozumím: …"};
        QTest::newRow("a name is plain letters, whatever the locale")
            << "10 žák = 1" << QStringList{"Řádek 10: tomuto zápisu nerozumím: ž"};
        QTest::newRow("program text in a message")
            << "10 PRINT \"příliš" << QStringList{"Řádek 10: tomuto zápisu nerozumím: \"příliš"};
        QTest::newRow("a line without a number")
            << "PRINT 1" << QStringList{"Řádek 1: tomuto zápisu nerozumím: PRINT 1"};
        // Found while it runs: what came before stays printed.
        QTest::newRow("NEXT without FOR")
            << "10 PRINT \"a\"\n20 NEXT i" << QStringList{"a", "Řádek 20: NEXT bez FOR"};
        QTest::newRow("RETURN without GOSUB")
            << "10 PRINT \"a\"\n20 RETURN" << QStringList{"a", "Řádek 20: RETURN bez GOSUB"};
        QTest::newRow("division by zero") << "10 PRINT \"a\"\n20 b = 0\n30 PRINT 1 / b"
                                          << QStringList{"a", "Řádek 30: dělení nulou"};
        QTest::newRow("a loop that runs no time and has no NEXT")
            << "10 FOR i = 2 TO 1\n20 PRINT i" << QStringList{"Řádek 10: FOR bez NEXT"};
        QTest::newRow("a jump to line 0")
            << "10 PRINT \"a\"\n20 GOTO 0" << QStringList{"Řádek 20: tohle není číslo řádku: 0"};
        // A sound the wave bank lacks is the program's fault, with no box in the middle of a run.
        QTest::newRow("a click the bank lacks")
            << "10 PRINT \"a\"\n20 CLICK 21"
            << QStringList{"a", "Řádek 20: hodnota mimo rozsah: CLICK 21"};
        QTest::newRow("a tone in no octave")
            << "10 SOUND 10, -1, 440" << QStringList{"Řádek 10: hodnota mimo rozsah: SOUND -1"};
        // What once took the shell down or spoke a library's words.
        QTest::newRow("8000 parentheses")
            << "10 PRINT " + QString("(").repeated(8000) + "1" + QString(")").repeated(8000)
            << QStringList{"Řádek 10: výraz je příliš složitý"};
        // There is no nesting in the source here, yet a long chain of terms meets the same limit
        // as deep parentheses.
        QTest::newRow("a sum of 100000 terms") << "10 PRINT 1" + QString("+1").repeated(100000)
                                               << QStringList{"Řádek 10: výraz je příliš složitý"};
        QTest::newRow("GOSUB without end")
            << "10 GOSUB 10" << QStringList{"Řádek 10: příliš mnoho GOSUB bez RETURN"};
        // The text starts at 2 characters and doubles: 13 rounds give 16384, and the next would
        // give 32768, one more than the limit.
        QTest::newRow("a string doubled without end")
            << "10 a$ = \"ab\"\n20 a$ = a$ + a$: GOTO 20"
            << QStringList{"Řádek 20: text je delší než 32767 znaků"};
        QTest::newRow("a jump to line 1E10")
            << "10 GOTO 1E10" << QStringList{"Řádek 10: tohle není číslo řádku: 1E10"};
        QTest::newRow("a jump to line 30.9")
            << "10 GOTO 30.9\n30 END" << QStringList{"Řádek 10: tohle není číslo řádku: 30.9"};
        // The value is written out in full here, while the jump to 1E10 is quoted as it stands in
        // the source.
        QTest::newRow("a tone too high")
            << "10 SOUND 100, 1, 1E10"
            << QStringList{"Řádek 10: hodnota mimo rozsah: SOUND 10000000000"};
        QTest::newRow("a number too large")
            << "10 a = 1E300\n20 PRINT a * a" << QStringList{"Řádek 20: číslo je příliš velké"};
    }

    void faults() {
        QFETCH(QString, source);
        QFETCH(QStringList, screen);
        const Run run = runSource(source);
        QCOMPARE(run.screen, screen);
        // A fault must be heard as well as seen, in the same order as on the screen. Only the
        // front of the speech is compared, because the end-of-run word follows.
        QCOMPARE(run.spoken.mid(0, screen.size()), screen);
        QCOMPARE(run.messages, QStringList());
    }

    // A file too large to be a lesson is not read: a message names it, and nothing runs.
    void aProgramOverOneMegabyteIsRefused() {
        QTemporaryDir folder;
        const QString file = folder.filePath("velky.bas");
        // The program is valid and the rest is blanks, so size is the one reason to refuse it: 7 +
        // 1048576 bytes is 7 over the megabyte.
        fakes::writeFile(file, "10 END\n" + QByteArray(1024 * 1024, ' '));
        ShellFixture shell;
        try {
            // Called directly and not through Start, so the exception reaches the test and its
            // whole text, path included, can be compared.
            basic::fileProgram(file.toStdString(), shell.machine)();
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     file + ": je větší než 1 MB, a proto se nečte");
        }
    }
};

// Builds a GUI application object, which the main window and the key events need.
QTEST_MAIN(TestBasic)
#include "tst_basic.moc"
