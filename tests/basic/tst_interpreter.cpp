#include "basic/basicerror.h"
#include "basic/interpreter.h"
#include "basic/parser.h"
#include "fakes/recordinghost.h"

#include <QTest>

namespace {

// Parses and runs the program on a fresh host; the lines it printed, the last one left open.
std::vector<std::string> run(const std::string& source, fakes::RecordingHost& host) {
    const basic::Program program = basic::parseProgram(source);
    basic::Interpreter(program, host).run();
    return host.lines;
}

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
        QTest::newRow("items and separators")
            << "10 PRINT \"a\"; 1 + 2; \"b\"\n20 PRINT 7 / 2" << QStringList{"a3b", "3.5", ""};
        QTest::newRow("jumps skip lines")
            << "10 GOTO 30\n20 PRINT \"no\"\n30 PRINT \"yes\"" << QStringList{"yes", ""};
        QTest::newRow("a loop counts with its step")
            << "10 FOR i = 10 TO 1 STEP -4: PRINT i;: NEXT i" << QStringList{"1062"};
        QTest::newRow("a subroutine returns after its call")
            << "10 GOSUB 40\n20 PRINT \"back\"\n30 END\n40 PRINT \"in\"\n50 RETURN"
            << QStringList{"in", "back", ""};
        QTest::newRow("a false condition skips the rest of the line")
            << "10 IF 1 > 2 THEN PRINT \"no\"\n20 PRINT \"after\"" << QStringList{"after", ""};
        QTest::newRow("strings compare and join")
            << "10 a$ = \"ab\" + \"c\": IF a$ = \"abc\" THEN PRINT LEFT$(a$, 2); LEN(a$)"
            << QStringList{"ab3", ""};
    }

    void statementsRunInTheirOrder() {
        QFETCH(QString, source);
        QFETCH(QStringList, printed);
        QStringList got;
        for (const std::string& line : run(source.toStdString())) {
            got << QString::fromStdString(line);
        }
        QCOMPARE(got, printed);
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
        QCOMPARE(host.steps, 1001L);
    }

    void faultsNameTheirLine_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("line");
        QTest::newRow("division by zero")
            << "10 a = 0\n20 PRINT 1 / a" << int(basic::Fault::divisionByZero) << 20;
        QTest::newRow("return without gosub")
            << "10 PRINT 1\n30 RETURN" << int(basic::Fault::returnWithoutGosub) << 30;
        QTest::newRow("jump to a missing line")
            << "10 GOTO 99" << int(basic::Fault::missingLine) << 10;
        QTest::newRow("next without for") << "5 NEXT i" << int(basic::Fault::nextWithoutFor) << 5;
    }

    void faultsNameTheirLine() {
        QFETCH(QString, source);
        QFETCH(int, fault);
        QFETCH(int, line);
        try {
            run(source.toStdString());
            QFAIL("no fault");
        } catch (const basic::BasicError& error) {
            QCOMPARE(int(error.fault()), fault);
            QCOMPARE(error.line(), line);
        }
    }
};

QTEST_GUILESS_MAIN(TestInterpreter)
#include "tst_interpreter.moc"
