// Prints what the BASIC interpreter costs: the time to read and check drill.bas, and a Czech
// program as large as the shell reads (1 MB), for which the window waits; the cost of a PRINT
// item beside a direct call of printtext, statements per second in a busy loop, and the longest
// time the window waits for its events while such a loop runs. Fake speech, no pauses.
#include "basic/parser.h"
#include "basic/source.h"
#include "fakes/files.h"
#include "fakes/programruns.h"
#include "fakes/shellfixture.h"
#include "runtime/machine.h"
#include "runtime/screen.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QByteArray drill = fakes::readFile(PAVENA_DATA_DIR "/drill.bas");
    const std::string drillSource = drill.toStdString();
    const int loads = 200;
    const auto loadStart = Clock::now();
    std::size_t statements = 0;
    for (int i = 0; i < loads; ++i) {
        statements += basic::parseProgram(drillSource).statements.size();
    }
    const double loadMs = millisecondsSince(loadStart) / loads;

    std::string largest;
    for (int line = 1; largest.size() < 1000 * 1000; ++line) {
        largest += std::to_string(line) +
                   " PRINT \"příliš žluťoučký kůň úpěl ďábelské ódy\"; a; b$: a = a + 1\n";
    }
    const auto largestStart = Clock::now();
    const std::size_t largestStatements =
        basic::parseProgram(basic::sourceFromUtf8(largest)).statements.size();
    const double largestMs = millisecondsSince(largestStart);

    QTemporaryDir folder;
    const int items = 20000;
    std::function<void()> current;
    fakes::ShellFixture::Options options;
    options.program = [&current](runtime::Machine&) { current(); };
    fakes::ShellFixture shell(options);
    fakes::useForProgramRuns(shell.machine);
    const auto programFile = [&folder, &shell](const char* name, const char* source) {
        const QString path = folder.filePath(name);
        fakes::writeFile(path, source);
        return basic::fileProgram(path.toStdString(), shell.machine);
    };
    shell.speech.selectedMode = shell.enumerator->voices.front();
    shell.speech.selectVoice();
    // The screen as the run time keeps it; the window's copy would cost the same to both.
    shell.machine.screen.setListener(nullptr);

    const auto timeRun = [&](const std::function<void()>& program) {
        current = program;
        shell.enumerator->active()->texts.clear();
        const auto start = Clock::now();
        shell.mainWindow->onStartTriggered();
        return millisecondsSince(start);
    };
    const double direct = timeRun([&shell] {
        for (int i = 0; i < items; ++i) {
            shell.machine.printtext("a", runtime::PrintEnd::stay);
        }
    });
    const double interpreted =
        timeRun(programFile("print.bas", "10 FOR i = 1 TO 20000: PRINT \"a\";: NEXT i"));

    // Three statements a pass: the loop's NEXT, an assignment, an IF.
    const int passes = 1000000;
    double longestGapMs = 0;
    auto lastTurn = Clock::now();
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, millisecondsSince(lastTurn));
        lastTurn = Clock::now();
    });
    turns.start(1);
    lastTurn = Clock::now();
    const double busyMs = timeRun(programFile(
        "busy.bas", "10 FOR i = 1 TO 1000000: a = a + i * 2: IF a < 0 THEN a = 0\n20 NEXT i"));
    turns.stop();

    std::printf("reading and checking drill.bas (%zu statements): %.3f ms\n", statements / loads,
                loadMs);
    std::printf("reading and checking a %.1f MB program (%zu statements): %.1f ms\n",
                double(largest.size()) / 1e6, largestStatements, largestMs);
    std::printf(
        "a PRINT item: %.2f us interpreted, %.2f us calling printtext directly (ratio "
        "%.2f)\n",
        interpreted * 1000 / items, direct * 1000 / items, interpreted / direct);
    std::printf("busy loop: %.1f million statements a second\n", 3.0 * passes / busyMs / 1000);
    std::printf("longest wait of the window's events during the busy loop: %.1f ms\n",
                longestGapMs);
    return 0;
}
