/*
 * Checks how the machine runs a program: what it resets before the body, when the end word is
 * said, how long the data file stays open, and how a process ends. The program is a lambda given
 * to runProgram, so checks inside it see the state during the run and checks after it see what the
 * run left. RecordingRunWindow notes the switching of the run commands, and the fixture's fake
 * voice notes the words. Tests that run or save make a WorkFolder first, and the files the machine
 * reads and writes are found there.
 */
#include "core/eventpump.h"
#include "core/usererror.h"
#include "fakes/files.h"
#include "fakes/machinefixture.h"
#include "fakes/workfolder.h"
#include "runtime/machine.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QTest>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// Records the state of the run commands, as the main window's menu would show it.
class RecordingRunWindow : public runtime::RunWindow {
public:
    // Takes a copy of the words said so far at the moment the commands come back, which is how a
    // test can tell which came first.
    void setRunCommandsEnabled(bool enabled) override {
        changes.push_back(enabled);
        if (enabled && spoken != nullptr) {
            spokenWhenEnabled = spoken->texts();
        }
    }
    void prepareVoice() override { ++voicePreparations; }
    // With no change recorded the commands count as enabled, so a run refused before it switches
    // them off passes the same check as one that gives them back.
    bool enabled() const { return changes.empty() || changes.back(); }
    std::vector<bool> changes;
    int voicePreparations = 0;
    const fakes::FakeSystemVoice* spoken = nullptr;
    std::vector<std::string> spokenWhenEnabled;
};

// Thrown by a test's process ender to get out of endProgram while the test process lives on.
struct ProcessEnded {};

}  // namespace

class TestRunControl : public QObject {
    Q_OBJECT

    std::unique_ptr<fakes::MachineFixture> m_run;
    RecordingRunWindow m_window;

private slots:
    void init() {
        m_run = std::make_unique<fakes::MachineFixture>();
        // This also clears the spoken pointer, which would otherwise still point to the voice of
        // the fixture before.
        m_window = {};
    }

    void cleanup() { m_run.reset(); }

    void runResetsAndEndsWithTheWordOnItsOwnLine() {
        fakes::WorkFolder folder;
        m_run->machine.screen.cursor.setColumn(17);
        m_run->machine.screen.cursor.setRow(12);
        m_run->machine.inputBuffer = "5,6";
        m_run->machine.tones.lastOctave = 4;
        m_run->machine.tones.lastDuration = 2.5;
        m_run->machine.programStarted = false;
        bool ran = false;
        m_run->machine.runProgram(m_window, [&] {
            ran = true;
            QVERIFY(!m_window.enabled());
            QVERIFY(m_run->machine.programStarted);
            QVERIFY(m_run->machine.inputBuffer.empty());
            QCOMPARE(m_run->machine.tones.lastOctave, 1);
            QCOMPARE(m_run->machine.tones.lastDuration, 1.0);
            QCOMPARE(int(m_run->machine.screen.cursor.column()), 0);
            QCOMPARE(int(m_run->machine.screen.cursor.row()), 12);
            QVERIFY(!m_run->machine.dataFile.is_open());
        });
        QVERIFY(ran);
        QCOMPARE(m_window.changes, (std::vector<bool>{false, true}));
        QCOMPARE(m_window.voicePreparations, 1);
        // The word starts at column 0 of row 12, where the cursor was left, and 6 letters plus 74
        // blanks fill the 80 columns; the line end then moves the cursor to row 13.
        QCOMPARE(m_run->machine.screen.lines[12], "hotovo" + std::string(74, ' '));
        QCOMPARE(int(m_run->machine.screen.cursor.row()), 13);
        QCOMPARE(m_run->spoken.voice->texts(), std::vector<std::string>{"hotovo"});
    }

    // The commands are back before the end word is said, so that a key pressed while it is
    // heard is the shell's.
    void theCommandsAreBackBeforeTheEndWord() {
        fakes::WorkFolder folder;
        m_window.spoken = m_run->spoken.voice;
        m_run->machine.runProgram(m_window, [] {});
        QVERIFY(m_window.spokenWhenEnabled.empty());
        QCOMPARE(m_run->spoken.voice->texts(), std::vector<std::string>{"hotovo"});
    }

    void endOfRunWordFollowsTheCurrentLanguage() {
        fakes::WorkFolder folder;
        m_run->texts.setLanguageBase(2000);
        m_run->machine.runProgram(m_window, [] {});
        QCOMPARE(m_run->spoken.voice->texts(), std::vector<std::string>{"ready"});
    }

    void dataFileIsOpenOnlyDuringTheRun() {
        fakes::WorkFolder folder;
        QVERIFY(fakes::writeFile(folder.file("data.dta"), "1,2\n"));
        std::string firstLine;
        m_run->machine.runProgram(m_window,
                                  [&] { std::getline(m_run->machine.dataFile, firstLine); });
        QCOMPARE(firstLine, std::string("1,2"));
        QVERIFY(!m_run->machine.dataFile.is_open());
    }

    // A data.dta that cannot be followed (a link to itself) is told with its name, as any file
    // problem, and the run does not start.
    void dataFileThatCannotBeOpenedIsNamed() {
        fakes::WorkFolder folder;
        // The relative target is looked up beside the link, so data.dta leads to itself and
        // opening it fails.
        QVERIFY(QFile::link("data.dta", folder.file("data.dta")));
        bool ran = false;
        try {
            m_run->machine.runProgram(m_window, [&] { ran = true; });
            QFAIL("the run started");
        } catch (const core::UserError& error) {
            QVERIFY2(std::string(error.what()).starts_with("data.dta: "), error.what());
        }
        QVERIFY(!ran);
        QVERIFY(m_window.enabled());
    }

    void errorInTheProgramGivesTheCommandsBack() {
        fakes::WorkFolder folder;
        QVERIFY(fakes::writeFile(folder.file("data.dta"), ""));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_run->machine.runProgram(m_window, [] {
            throw std::runtime_error("division by zero");
        }));
        QVERIFY(m_window.enabled());
        QVERIFY(!m_run->machine.dataFile.is_open());
        QVERIFY(m_run->spoken.voice->calls.empty());
    }

    void endProgramSavesTheImageThenEnds() {
        fakes::WorkFolder folder;
        m_run->machine.memory.bytes.fill(0);
        // One marked byte in a cleared memory shows that a byte's place in the file is its
        // address; the 65536 bytes are the whole 64 KiB.
        m_run->machine.memory.bytes[runtime::reviewGateAddress] = 1;
        m_run->machine.setProcessEnder([] { throw ProcessEnded(); });
        QVERIFY_THROWS_EXCEPTION(ProcessEnded, m_run->machine.endProgram());
        const QByteArray bytes = fakes::readFile(folder.file("ram.dat"));
        QCOMPARE(bytes.size(), 65536);
        QCOMPARE(int(bytes[runtime::reviewGateAddress]), 1);
    }

    // The speech service's library keeps a thread waiting for a line on its socket stream,
    // holding that stream's lock: ending the process must not wait for it.
    void endProcessEndsBesideAThreadReadingAStream() {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            m_run->machine.setProcessEnder(nullptr);
            int ends[2];
            if (::pipe(ends) != 0) {
                ::_exit(2);
            }
            // Nothing is written to the pipe and its write end stays open, so getline blocks
            // inside the stream.
            FILE* stream = ::fdopen(ends[0], "r");
            std::thread reader([stream] {
                char* line = nullptr;
                std::size_t size = 0;
                ::getline(&line, &size, stream);
            });
            reader.detach();
            // Gives the reader time to enter getline before the process is told to end.
            QThread::msleep(100);
            m_run->machine.endProcess();
        }
        int status = -1;
        // Polls for up to 100 times 20 ms, about 2 seconds; a status still at -1 means the child
        // has not ended.
        for (int waited = 0; waited < 100 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
            QThread::msleep(20);
        }
        if (status == -1) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            QFAIL("the process did not end");
        }
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
