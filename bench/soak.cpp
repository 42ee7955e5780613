// Long use: the drill run again and again back to back, with an instant fake voice, answers
// typed key by key into the real answer dialog among random editing keys, and random keys and
// braille chords in the main window between runs. Prints the memory held after the first and
// the last hundred runs and the time per run. Not part of the quick tests.
//
//   bench_soak [RUNS]   (2000 by default)
#include "basic/source.h"
#include "fakes/drillrobot.h"
#include "fakes/shellfixture.h"

#include <sys/resource.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

// Resident memory now, in kilobytes.
long residentKilobytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Answers each question of the drill while the dialog is open: editing keys at random, the
// field emptied, then the answer typed key by key and Enter.
class Pupil {
public:
    Pupil(ui::DataEntryDialog& dialog, const runtime::Screen& screen, std::mt19937& random)
        : m_dialog(dialog), m_screen(screen), m_random(random) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(1);
    }

    std::deque<std::string> script;

private:
    void act() {
        if (!m_dialog.isVisible() || script.empty()) {
            return;
        }
        QWindow* window = m_dialog.windowHandle();
        static const Qt::Key noise[] = {Qt::Key_Left,  Qt::Key_Right,     Qt::Key_Home,
                                        Qt::Key_End,   Qt::Key_Backspace, Qt::Key_Delete,
                                        Qt::Key_Space, Qt::Key_A,         Qt::Key_5};
        for (int i = int(m_random() % 6); i > 0; --i) {
            QTest::keyClick(window, noise[m_random() % std::size(noise)]);
        }
        if (m_random() % 4 == 0) {
            QTest::keyClick(window, Qt::Key_Up, Qt::AltModifier);
        }
        QTest::keyClick(window, Qt::Key_End);
        while (!m_dialog.inputEdit->text().isEmpty()) {
            QTest::keyClick(window, Qt::Key_Backspace);
        }
        std::string line = script.front();
        script.pop_front();
        if (line == "right" || line == "wrong") {
            line = std::to_string(fakes::DrillRobot::rightAnswer(m_screen) +
                                  (line == "wrong" ? 1 : 0));
        }
        for (const char c : line) {
            QTest::keyClick(window, c);
        }
        QTest::keyClick(window, Qt::Key_Return);
    }

    ui::DataEntryDialog& m_dialog;
    const runtime::Screen& m_screen;
    std::mt19937& m_random;
    QTimer m_timer;
};

// Random keys in the main window, in plain and in braille mode, as a pupil waiting would.
void keysInTheMainWindow(QWindow* window, core::Settings& settings, std::mt19937& random) {
    static const Qt::Key letters[] = {Qt::Key_F, Qt::Key_D, Qt::Key_S, Qt::Key_J,
                                      Qt::Key_K, Qt::Key_L, Qt::Key_X, Qt::Key_Space};
    settings.brailleKeys = random() % 2 == 0;
    for (int i = int(random() % 8); i > 0; --i) {
        const Qt::Key first = letters[random() % std::size(letters)];
        const Qt::Key second = letters[random() % std::size(letters)];
        QTest::keyPress(window, first);
        QTest::keyPress(window, second);
        QTest::keyRelease(window, second);
        QTest::keyRelease(window, first);
    }
    settings.brailleKeys = false;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    fakes::ShellFixture::Options options;
    options.program = [](runtime::Machine& machine) {
        basic::fileProgram(PAVENA_DATA_DIR "/drill.bas", machine)();
    };
    fakes::ShellFixture shell(options);
    shell.machine.setSleeper([](std::chrono::milliseconds) {});
    shell.speech.selectedMode = shell.enumerator->voices.front();
    shell.speech.selectVoice();
    shell.mainWindow->show();
    if (!QTest::qWaitForWindowExposed(shell.mainWindow)) {
        return 1;
    }
    QWindow* window = shell.mainWindow->windowHandle();

    std::mt19937 random(2026);
    Pupil pupil(*shell.dataEntryDialog, shell.machine.screen, random);
    long afterFirstHundred = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 1; run <= runs; ++run) {
        keysInTheMainWindow(window, shell.settings, random);
        const int operation = int(random() % 4) + 1;
        const int exercises = int(random() % 3) + 1;
        pupil.script = {std::to_string(operation), std::to_string(exercises),
                        random() % 2 ? "9" : "99"};
        for (int i = 0; i < exercises; ++i) {
            pupil.script.push_back(random() % 3 ? "right" : "wrong");
        }
        pupil.script.push_back("1");  // the end
        shell.mainWindow->onStartTriggered();
        // What the voice was given and the cues played are kept by the fakes; the real engine
        // and sound device keep nothing.
        shell.enumerator->active()->texts.clear();
        shell.sounds.log.clear();
        if (run == 100) {
            afterFirstHundred = residentKilobytes();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("runs of the drill: %d\n", runs);
    std::printf("time per run: %.1f ms\n", seconds * 1000 / runs);
    std::printf("resident memory after 100 runs: %ld KiB, after %d runs: %ld KiB\n",
                afterFirstHundred, runs, residentKilobytes());
    std::printf("peak resident memory: %ld KiB\n", peakKilobytes());
    return 0;
}
