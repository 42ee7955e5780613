/*
 * Runs short BASIC programs, written as C++ strings, through the parser and the interpreter and
 * compares what a RecordingHost gathered from them: printed lines, sounds and counted steps. Input
 * goes the other way, from lists put into the host before the run. Programs meant to fail are
 * judged by the BasicError that leaves run: its fault, its BASIC line number and its wording. The
 * two large tables each feed a test function of the same name, which is called once for each row.
 */
#include "basic/basicerror.h"
#include "basic/interpreter.h"
#include "basic/parser.h"
#include "core/codepage.h"
#include "core/texts.h"
#include "fakes/recordinghost.h"

#include <QTest>

namespace {

// Parses and runs the program on a fresh host; the lines it printed, the last one left open.
std::vector<std::string> run(const std::string& source, fakes::RecordingHost& host) {
    // Neither parsing nor running is guarded here, so a BasicError from either goes straight to
    // the caller, and the fault tests need not know which of the two found it. The program is a
    // named local and so outlives the temporary interpreter.
    const basic::Program program = basic::parseProgram(source);
    basic::Interpreter(program, host).run();
    return host.lines;
}

// For programs that need nothing prepared in the host. The host dies on return, which does no harm
// because the lines are returned by value.
std::vector<std::string> run(const std::string& source) {
    fakes::RecordingHost host;
    return run(source, host);
}

}  // namespace

// The parser and the interpreter over a host of the test's own: no window, no voice, no sound.
class TestInterpreter : public QObject {
    Q_OBJECT

private slots:
    void statementsRunInTheirOrder_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("printed");
        // Semicolons join items without a space, and a PRINT that does not end in one closes its
        // line. The last entry is then the new, still empty line, which is why most expected lists
        // end in "". 7 / 2 gives 3.5, so division keeps the fraction.
        QTest::newRow("items and separators")
            << "10 PRINT \"a\"; 1 + 2; \"b\"\n20 PRINT 7 / 2" << QStringList{"a3b", "3.5", ""};
        QTest::newRow("jumps skip lines")
            << "10 GOTO 30\n20 PRINT \"no\"\n30 PRINT \"yes\"" << QStringList{"yes", ""};
        // i takes 10, 6 and 2; the next value, -2, is past 1 and ends the loop. The semicolon
        // after i keeps all three on one open line, so the list has no closing "".
        QTest::newRow("a loop counts with its step")
            << "10 FOR i = 10 TO 1 STEP -4: PRINT i;: NEXT i" << QStringList{"1062"};
        QTest::newRow("a subroutine returns after its call")
            << "10 GOSUB 40\n20 PRINT \"back\"\n30 END\n40 PRINT \"in\"\n50 RETURN"
            << QStringList{"in", "back", ""};
        QTest::newRow("a false condition skips the rest of the line")
            << "10 IF 1 > 2 THEN PRINT \"no\"\n20 PRINT \"after\"" << QStringList{"after", ""};
        QTest::newRow("a false condition skips what follows its line number")
            << "10 IF 0 THEN 30: PRINT \"no\"\n20 PRINT \"after\"\n30 END"
            << QStringList{"after", ""};
        QTest::newRow("a true condition jumps to its line number")
            << "10 IF 1 THEN 30: PRINT \"no\"\n20 PRINT \"no\"\n30 PRINT \"there\""
            << QStringList{"there", ""};
        // The accepted side of the nesting limit: 199 pairs still give 1, while the fault table
        // has 8000 pairs refused as tooComplex.
        QTest::newRow("expressions nest as deep as the limit")
            << "10 PRINT " + QString("(").repeated(199) + "1" + QString(")").repeated(199)
            << QStringList{"1", ""};
        // Bounds are inclusive and indices start at 0, so a(3) and w$(2, 1) are the last elements.
        // Elements never assigned read as 0 and as an empty string: 7, x, 14, 0 and [] join to
        // "7x140[]".
        QTest::newRow("arrays of numbers and strings, in one and two dimensions")
            << "10 DIM a(3), w$(2, 1)\n20 a(3) = 7: w$(2, 1) = \"x\": a(1) = a(3) * 2\n"
               "30 PRINT a(3); w$(2, 1); a(1); a(0); \"[\"; w$(0, 0); \"]\""
            << QStringList{"7x140[]", ""};
        QTest::newRow("DATA is read in the order of the lines")
            << "30 READ a, b$, c$: PRINT a; b$; c$\n10 DATA 1, \"dva, tri\"\n20 DATA ctyri"
            << QStringList{"1dva, trictyri", ""};
        QTest::newRow("RESTORE starts the DATA again, or at a line")
            << "10 DATA 1, 2\n20 DATA 3\n30 READ a, b: RESTORE: READ c: RESTORE 20: READ d\n"
               "40 PRINT a; b; c; d"
            << QStringList{"1213", ""};
        QTest::newRow("a number read as a string")
            << "10 DATA 12\n20 READ a$: PRINT a$ + \"!\"" << QStringList{"12!", ""};
        QTest::newRow("THEN and ELSE parts")
            << "10 IF 1 THEN PRINT \"a\" ELSE PRINT \"b\"\n"
               "20 IF 0 THEN PRINT \"a\": PRINT \"c\" ELSE PRINT \"b\": PRINT \"d\""
            << QStringList{"a", "b", "d", ""};
        QTest::newRow("ELSE with a line number")
            << "10 IF 0 THEN 30 ELSE 40\n30 PRINT \"no\"\n40 PRINT \"yes\""
            << QStringList{"yes", ""};
        // The outer condition is true and the inner one false, so y appears only if ELSE is tied
        // to the inner IF; tied to the outer one, nothing would be printed.
        QTest::newRow("an ELSE belongs to the nearest IF")
            << "10 IF 1 THEN IF 0 THEN PRINT \"x\" ELSE PRINT \"y\"" << QStringList{"y", ""};
        QTest::newRow("ON GOTO picks a line by its place")
            << "10 ON 2 GOTO 20, 30\n20 PRINT \"a\"\n30 PRINT \"b\"" << QStringList{"b", ""};
        QTest::newRow("ON GOTO outside its list goes on")
            << "10 ON 3 GOTO 30\n20 PRINT \"next\"\n30 END" << QStringList{"next", ""};
        QTest::newRow("ON GOSUB returns after itself")
            << "10 ON 1 GOSUB 40: PRINT \"back\": END\n40 PRINT \"in\": RETURN"
            << QStringList{"in", "back", ""};
        // The passes print 0, 1 and 2 on an open line, and "after" joins it. The body of WHILE 0
        // never runs.
        QTest::newRow("WHILE tests before every pass")
            << "10 i = 0: WHILE i < 3: PRINT i;: i = i + 1: WEND\n20 WHILE 0: PRINT \"no\": WEND\n"
               "30 PRINT \"after\""
            << QStringList{"012after", ""};
        QTest::newRow("CLS empties the screen")
            << "10 PRINT \"a\": CLS: PRINT \"b\"" << QStringList{"b", ""};
        // In order: 4, -1, 0, 2, 1024, -4, 0.5, 3, 0 and 45296.5. The power binds tighter than the
        // minus before it, so -2 ^ 2 is -4, yet a minus is accepted in the exponent. INSTR counts
        // from 1 and gives 0 when nothing is found.
        QTest::newRow("functions and operators")
            << "10 PRINT SQR(16); SGN(-3); SGN(0); 17 MOD 5; 2 ^ 10; -2 ^ 2; 2 ^ -1; "
               "INSTR(\"kolo\", \"lo\"); INSTR(\"kolo\", \"x\"); TIMER"
            << QStringList{"4-1021024-40.53045296.5", ""};
        QTest::newRow("a string as long as the limit")
            << "10 a$ = \"x\"\n20 a$ = a$ + a$: IF LEN(a$) < 16384 THEN 20\n"
               "30 a$ = a$ + LEFT$(a$, 16383): PRINT LEN(a$)"
            << QStringList{"32767", ""};
        QTest::newRow("strings compare and join")
            << "10 a$ = \"ab\" + \"c\": IF a$ = \"abc\" THEN PRINT LEFT$(a$, 2); LEN(a$)"
            << QStringList{"ab3", ""};
    }

    void statementsRunInTheirOrder() {
        QFETCH(QString, source);
        QFETCH(QStringList, printed);
        QStringList got;
        // The rows are plain ASCII, so the UTF-8 from toStdString needs no conversion. A row with
        // Czech letters would have to go through utf8ToCp1250, as in
        // caseChangesKeepTheCzechLetters.
        for (const std::string& line : run(source.toStdString())) {
            got << QString::fromStdString(line);
        }
        QCOMPARE(got, printed);
    }

    // Text typed for INPUT goes into string variables and elements; a pause is the host's.
    void inputTextAndPauseGoThroughTheHost() {
        fakes::RecordingHost host;
        // Texts and numbers wait in separate lists: a$ takes "kolo", i takes the 2 from typed, and
        // w$(2) takes "pes". As i is 2, w$(i) then prints that same element.
        host.typedTexts = {"kolo", "pes"};
        host.typed = {2};
        const auto lines =
            run("10 DIM w$(3)\n20 INPUT a$, i, w$(2)\n30 PAUSE 250\n40 PRINT a$; i; w$(i)", host);
        QCOMPARE(lines.front(), std::string("kolo2pes"));
        QCOMPARE(host.sounds, std::vector<std::string>{"pause 250"});
    }

    // Czech and Slovak letters change case as the plain ones do.
    void caseChangesKeepTheCzechLetters() {
        // The whole program is turned into CP1250, where each of these letters is one byte, and
        // the output is turned back before it is compared. ß and the digit must come through
        // LCASE$ unchanged.
        const std::string source = core::utf8ToCp1250(
            "10 PRINT UCASE$(\"Žluťoučký kůň, ďábel\")\n20 PRINT LCASE$(\"ÚDĚL ŘÍŠE, Ä ß 1\")");
        const auto lines = run(source);
        QCOMPARE(core::cp1250ToUtf8(lines[0]), std::string("ŽLUŤOUČKÝ KŮŇ, ĎÁBEL"));
        QCOMPARE(core::cp1250ToUtf8(lines[1]), std::string("úděl říše, ä ß 1"));
    }

    // What the program asks of the world goes through the host, and only through it.
    void inputKeysRandomNumbersMemoryAndSoundsComeFromTheHost() {
        fakes::RecordingHost host;
        host.typed = {5, 6};
        host.keys = {"", "q"};
        host.draws = {0.25};
        const auto lines =
            run("10 INPUT a, b\n20 k$ = INKEY$: IF k$ = \"\" THEN 20\n"
                "30 PRINT a * b; k$; RND(1); PEEK(1)\n40 BEEP: CLICK 3: SOUND 100, 2, 440, 550",
                host);
        QCOMPARE(lines.front(), std::string("30q0.2542"));
        QCOMPARE(host.sounds,
                 (std::vector<std::string>{"beep", "click 3", "tones 440 550 for 100 in 2"}));
    }

    void aRunawayProgramEndsWhenTheHostAsksToStop() {
        fakes::RecordingHost host;
        host.stepLimit = 1000;
        run("10 n = n + 1: GOTO 10", host);
        // The step that goes past the limit of 1000 is counted too, which makes 1001. The program
        // ends without an exception, since one would leave this function before the comparison.
        // The L suffix gives QCOMPARE two values of the same type.
        QCOMPARE(host.steps, 1001L);
    }

    void faultsNameTheirLine_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("line");
        QTest::newRow("division by zero")
            << "10 a = 0\n20 PRINT 1 / a" << int(basic::Fault::divisionByZero) << 20;
        // The expected line is the BASIC number, 30, and not the place of the line in the source,
        // which would be 2.
        QTest::newRow("return without gosub")
            << "10 PRINT 1\n30 RETURN" << int(basic::Fault::returnWithoutGosub) << 30;
        QTest::newRow("jump to a missing line")
            << "10 GOTO 99" << int(basic::Fault::missingLine) << 10;
        QTest::newRow("next without for") << "5 NEXT i" << int(basic::Fault::nextWithoutFor) << 5;
        // These are refused for their form or range, unlike GOTO 99 above, which is a proper
        // number that no line has. 2147483648 is one more than a signed 32-bit integer holds.
        for (const char* target : {"0", "30.9", "1E10", "2147483648"}) {
            QTest::newRow(qPrintable(QString("GOTO ") + target))
                << QString("10 PRINT 1\n20 GOTO %1\n30 END").arg(target)
                << int(basic::Fault::badLineNumber) << 20;
        }
        QTest::newRow("GOSUB 0") << "10 GOSUB 0" << int(basic::Fault::badLineNumber) << 10;
        QTest::newRow("THEN 0") << "10 IF 1 THEN 0" << int(basic::Fault::badLineNumber) << 10;
        QTest::newRow("8000 parentheses")
            << "10 PRINT " + QString("(").repeated(8000) + "1" + QString(")").repeated(8000)
            << int(basic::Fault::tooComplex) << 10;
        // Length counts as complexity as well as depth: this sum has no parentheses at all, yet it
        // gives the same fault as the nested rows.
        QTest::newRow("a sum of 100000 terms")
            << "10 PRINT 1" + QString("+1").repeated(100000) << int(basic::Fault::tooComplex) << 10;
        QTest::newRow("a string of 100000 joins")
            << "10 a$ = \"a\"" + QString("+\"a\"").repeated(100000) << int(basic::Fault::tooComplex)
            << 10;
        QTest::newRow("NOT 300 times") << "10 PRINT " + QString("NOT ").repeated(300) + "1"
                                       << int(basic::Fault::tooComplex) << 10;
        QTest::newRow("IF within IF 300 times")
            << "10 " + QString("IF 1 THEN ").repeated(300) + "PRINT 1"
            << int(basic::Fault::tooComplex) << 10;
        QTest::newRow("GOSUB without end")
            << "10 GOSUB 10" << int(basic::Fault::gosubTooDeep) << 10;
        // The length runs through the powers of two, from 16384, which is accepted, to 32768, one
        // more than the 32767 reached in the table of good programs.
        QTest::newRow("a string doubled without end")
            << "10 a$ = \"ab\"\n20 a$ = a$ + a$: GOTO 20" << int(basic::Fault::stringTooLong) << 20;
        QTest::newRow("a product too large")
            << "10 a = 1E300\n20 PRINT a * a" << int(basic::Fault::overflow) << 20;
        // 2E308 lies just beyond the largest double, about 1.8E308, so the result has to be
        // checked after a sum as well as after a product.
        QTest::newRow("a sum too large")
            << "10 a = 1E308\n20 a = a + a" << int(basic::Fault::overflow) << 20;
        QTest::newRow("a number too large to write")
            << "10 PRINT 1E400" << int(basic::Fault::overflow) << 10;
        QTest::newRow("an index past the bound")
            << "10 DIM a(3)\n20 a(4) = 1" << int(basic::Fault::arrayIndex) << 20;
        QTest::newRow("a negative index")
            << "10 DIM a$(3)\n20 PRINT a$(-1)" << int(basic::Fault::arrayIndex) << 20;
        // The number of indices must match the DIM; too few is the same fault as an index out of
        // bounds.
        QTest::newRow("one index of two")
            << "10 DIM a(2, 2)\n20 PRINT a(1)" << int(basic::Fault::arrayIndex) << 20;
        QTest::newRow("an array without DIM")
            << "10 a(1) = 1" << int(basic::Fault::arrayWithoutDim) << 10;
        QTest::newRow("DIM twice")
            << "10 DIM a(2): DIM a(3)" << int(basic::Fault::arrayTwice) << 10;
        // With inclusive bounds this asks for 1001 * 1001 = 1002001 elements, and the DIM itself
        // is refused.
        QTest::newRow("an array too large")
            << "10 DIM a(1000, 1000)" << int(basic::Fault::outOfMemory) << 10;
        QTest::newRow("strings that fill the memory")
            << "10 DIM a$(1000): b$ = \"x\"\n20 b$ = b$ + b$: IF LEN(b$) < 16384 THEN 20\n"
               "30 b$ = b$ + LEFT$(b$, 16000): FOR i = 0 TO 1000: a$(i) = b$: NEXT i"
            << int(basic::Fault::outOfMemory) << 30;
        QTest::newRow("READ past the DATA")
            << "10 DATA 1\n20 READ a, b" << int(basic::Fault::outOfData) << 20;
        // The fault is named after the READ that wanted a number, not after the DATA line holding
        // the word.
        QTest::newRow("a word read as a number")
            << "10 DATA pes\n20 READ a" << int(basic::Fault::stringForNumber) << 20;
        QTest::newRow("WEND without WHILE")
            << "10 PRINT 1\n20 WEND" << int(basic::Fault::wendWithoutWhile) << 20;
        // The line named is that of the WHILE left open, not the last line of the program.
        QTest::newRow("WHILE without WEND")
            << "10 WHILE 1\n20 PRINT 1" << int(basic::Fault::whileWithoutWend) << 10;
        QTest::newRow("ELSE without IF")
            << "10 PRINT 1 ELSE PRINT 2" << int(basic::Fault::syntax) << 10;
        QTest::newRow("MOD by zero")
            << "10 PRINT 5 MOD 0" << int(basic::Fault::divisionByZero) << 10;
        QTest::newRow("a power too large")
            << "10 PRINT 10 ^ 400" << int(basic::Fault::overflow) << 10;
        QTest::newRow("the root of a negative number")
            << "10 PRINT 1\n20 PRINT SQR(-1)" << int(basic::Fault::outOfRange) << 20;
        QTest::newRow("a negative pause") << "10 PAUSE -1" << int(basic::Fault::outOfRange) << 10;
        for (const char* sound :
             {"CLICK 21", "CLICK 0", "CLICK 1E300", "SOUND 100, -1, 440", "SOUND 100, 1, 1E10",
              "SOUND 100, 1, 40000000", "SOUND 100, 1, -440"}) {
            QTest::newRow(sound) << QString("10 BEEP\n20 %1").arg(sound)
                                 << int(basic::Fault::outOfRange) << 20;
        }
    }

    // Said in the shell's language, with what the teacher wrote.
    void faultsAreSaidInTheLanguage_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("said");
        QTest::newRow("Czech") << "10 GOTO 0" << 1000 << "Řádek 10: tohle není číslo řádku: 0";
        QTest::newRow("English") << "10 CLICK 21" << 2000
                                 << "Line 10: a value out of range: CLICK 21";
        // This fault is said without the text of the program, while the two rows above end with
        // the piece that was refused.
        QTest::newRow("Slovak") << "10 PRINT (((1)))" + QString("+1").repeated(300) << 3000
                                << "Riadok 10: výraz je príliš zložitý";
    }

    void faultsAreSaidInTheLanguage() {
        QFETCH(QString, source);
        QFETCH(int, language);
        QFETCH(QString, said);
        try {
            run(source.toStdString());
            // Reached only if the program ran to its end. An exception of another type is not
            // caught below and fails the test too.
            QFAIL("no fault");
        } catch (const basic::BasicError& error) {
            QCOMPARE(QString::fromStdString(error.message(core::Texts(language))), said);
        }
    }

    // Whatever else goes wrong while a program runs is an internal error of its line, and the
    // library's own words are never said.
    void unforeseenErrorsAreInternalErrorsOfTheirLine() {
        fakes::RecordingHost host;
        host.failPrinting = true;
        try {
            // BEEP does not print and so succeeds; the error has to carry 20, the line being run
            // when printing failed.
            run("10 BEEP\n20 PRINT 1", host);
            QFAIL("no fault");
        } catch (const basic::BasicError& error) {
            QCOMPARE(int(error.fault()), int(basic::Fault::internal));
            QCOMPARE(error.line(), 20);
            // Texts made without a language speaks Czech, as 1000 does in the table above.
            QCOMPARE(error.message(core::Texts()), std::string("Řádek 20: vnitřní chyba"));
        }
    }

    void faultsNameTheirLine() {
        QFETCH(QString, source);
        QFETCH(int, fault);
        QFETCH(int, line);
        try {
            run(source.toStdString());
            QFAIL("no fault");
        } catch (const basic::BasicError& error) {
            // The fault is compared as an int, the type its column has in the table.
            QCOMPARE(int(error.fault()), fault);
            QCOMPARE(error.line(), line);
        }
    }
};

QTEST_GUILESS_MAIN(TestInterpreter)
#include "tst_interpreter.moc"
