#include "basic/source.h"
#include "fakes/programruns.h"
#include "fakes/scripteddataentry.h"
#include "fakes/shellfixture.h"
#include "reference/drillreference.h"
#include "runtime/machine.h"

#include <QTest>
#include <deque>
#include <random>

using fakes::ShellFixture;

namespace {

// What one run of a drill left: everything said, the screen, and how often it asked.
struct Transcript {
    std::vector<std::string> spoken;
    std::deque<std::string> screen;
    int asks = 0;
    bool operator==(const Transcript&) const = default;
};

// A typed line as a pupil might type it: a right guess is luck, anything else is fair.
std::string randomLine(std::mt19937& random) {
    static const char* const lines[] = {"1",  "2",   "3", "4",    "0",   "5",    "-1", "9",   "10",
                                        "99", "2,5", "x", "",     "3,4", "12",   "-7", "1e2", "0,4",
                                        "25", "7 ",  "6", "-0,5", "1,5", "-0.5", "1.5"};
    return lines[random() % std::size(lines)];
}

}  // namespace

// The drill written in BASIC against the compiled drill: the same random seeds and the same
// randomly typed lines must give the same speech, the same screen and the same questions.
class TestDrillEquivalence : public QObject {
    Q_OBJECT

private slots:
    void randomRunsSayShowAndAskTheSame() {
        std::function<void()> current;
        ShellFixture::Options options;
        options.program = [&current](runtime::Machine&) { current(); };
        ShellFixture shell(options);
        // Each run sets its own decimal separator.
        fakes::useForProgramRuns(shell.machine);
        const std::function<void()> interpreted =
            basic::fileProgram(PAVENA_DATA_DIR "/drill.bas", shell.machine);
        const std::function<void()> compiled = [&shell] { reference::drillProgram(shell.machine); };
        // The screen is compared as the run time keeps it; laying out the window's copy of it
        // at every print would only cost time.
        shell.machine.screen.setListener(nullptr);
        const auto transcript = [&](const std::function<void()>& program, std::uint64_t seed,
                                    const std::vector<std::string>& lines) {
            current = program;
            shell.machine.random.setSeedSource([seed] { return seed; });
            shell.machine.screen.clear();
            shell.enumerator->active()->texts.clear();
            fakes::ScriptedDataEntry entry;
            entry.lines.assign(lines.begin(), lines.end());
            // Addition of 1 and 1, then the end: every script ends.
            entry.answerer = [] { return std::optional<std::string>("1"); };
            shell.machine.setDataEntry(&entry);
            shell.mainWindow->onStartTriggered();
            shell.machine.setDataEntry(shell.dataEntryDialog);
            return Transcript{shell.spoken(), shell.machine.screen.lines, entry.asks};
        };
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
        std::mt19937 random(2026);
        const int runs = 1000;
        for (int run = 0; run < runs; ++run) {
            shell.machine.decimalSeparator = run % 2 ? ',' : '.';
            const std::uint64_t seed = random();
            std::vector<std::string> lines(random() % 30);
            for (std::string& line : lines) {
                line = randomLine(random);
            }
            const Transcript reference = transcript(compiled, seed, lines);
            const Transcript basic = transcript(interpreted, seed, lines);
            if (!(reference == basic)) {
                QFAIL(qPrintable(QString("run %1 (seed %2) differs").arg(run).arg(seed)));
            }
            QVERIFY(reference.asks > 0 && !reference.spoken.empty());
        }
    }
};

QTEST_MAIN(TestDrillEquivalence)
#include "tst_drillequivalence.moc"
