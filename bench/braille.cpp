// Prints what the braille display costs, through a real BRLTTY whose Virtual driver talks to a
// stand-in display: the time from printtext to the line arriving at the display, beside a bare
// BrlAPI client writing the same line itself; the time a display write takes on the
// user-interface thread; and the time an attempt to connect costs when no BRLTTY runs.
//
//   bench_braille [TRIALS]   (200 by default)
#include "braille/display.h"
#include "core/codepage.h"
#include "fakes/shellfixture.h"
#include "fakes/standindisplay.h"
#include "platform/brlapi/brlapidisplay.h"
#include "runtime/machine.h"
#include "statistics.h"

#include <brlapi.h>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

using bench::median;

// Waits for the stand-in display to show a text; when it arrived, or none after 5 s.
std::optional<Clock::time_point> arrival(const fakes::StandInDisplay& display,
                                         const QString& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (display.visual().startsWith(text)) {
            return display.visualArrived();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return std::nullopt;
}

// The same lines written by a client of BrlAPI of its own, as directly as the library allows.
std::vector<double> bareClientLatencies(const fakes::StandInDisplay& display, int trials) {
    std::vector<char> storage(brlapi_getHandleSize());
    auto* handle = reinterpret_cast<brlapi_handle_t*>(storage.data());
    std::vector<double> latencies;
    if (brlapi__openConnection(handle, nullptr, nullptr) < 0 ||
        brlapi__enterTtyModeWithPath(handle, nullptr, 0, nullptr) < 0) {
        return latencies;
    }
    for (int trial = 0; trial < trials; ++trial) {
        const std::string text = "bare line " + std::to_string(trial);
        std::string padded = text;
        padded.resize(fakes::StandInDisplay::cells, ' ');
        brlapi_writeArguments_t arguments = BRLAPI_WRITEARGUMENTS_INITIALIZER;
        arguments.regionBegin = 1;
        arguments.regionSize = fakes::StandInDisplay::cells;
        arguments.text = padded.c_str();
        arguments.textSize = static_cast<int>(padded.size());
        arguments.charset = const_cast<char*>("UTF-8");
        const auto start = Clock::now();
        brlapi__write(handle, &arguments);
        if (const auto arrived = arrival(display, QString::fromStdString(text + " "))) {
            latencies.push_back(millisecondsBetween(start, *arrived));
        }
    }
    brlapi__closeConnection(handle);
    return latencies;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int trials = argc > 1 ? std::max(20, std::atoi(argv[1])) : 200;

    std::vector<double> ours;
    std::vector<double> bare;
    std::vector<double> writeCosts;
    {
        fakes::PrivateBrltty brltty;
        if (!brltty.started()) {
            std::fprintf(stderr, "BRLTTY did not start\n");
            return 1;
        }
        fakes::ShellFixture::Options options;
        fakes::ShellFixture* current = nullptr;
        options.program = [&](runtime::Machine& machine) {
            for (int trial = 0; trial < trials; ++trial) {
                const std::string text = "řádek " + std::to_string(trial);
                const auto start = Clock::now();
                machine.printtext(core::utf8ToCp1250(text), runtime::PrintEnd::newLine);
                if (const auto arrived = arrival(brltty.display, QString::fromStdString(text))) {
                    ours.push_back(millisecondsBetween(start, *arrived));
                }
            }
            // The write alone as the window pays it: handed to the display's thread.
            for (int trial = 0; trial < trials * 50; ++trial) {
                const std::string line = "řádek " + std::to_string(trial);
                const auto start = Clock::now();
                current->display.showLine(line, trial % 40);
                writeCosts.push_back(millisecondsBetween(start, Clock::now()));
            }
        };
        fakes::ShellFixture shell(options);
        current = &shell;
        platform::BrlapiDisplay display([](const braille::DisplayKey&) {},
                                        [&shell] { shell.display.refreshLine(); });
        shell.display.setDevice(&display);
        if (!QTest::qWaitFor([&] { return display.cellCount() > 0; }, 10000)) {
            std::fprintf(stderr, "the display did not connect\n");
            return 1;
        }
        shell.mainWindow->onStartTriggered();
        display.setEnabled(false);
        QTest::qWait(300);
        bare = bareClientLatencies(brltty.display, trials);
        shell.display.setDevice(nullptr);
    }

    qputenv("BRLAPI_HOST", ":999");
    std::vector<double> attempts;
    std::vector<char> storage(brlapi_getHandleSize());
    auto* handle = reinterpret_cast<brlapi_handle_t*>(storage.data());
    for (int trial = 0; trial < trials; ++trial) {
        const auto start = Clock::now();
        if (brlapi__openConnection(handle, nullptr, nullptr) >= 0) {
            brlapi__closeConnection(handle);
        }
        attempts.push_back(millisecondsBetween(start, Clock::now()));
    }

    std::printf("printtext to the line on the display: median %.2f ms (%zu trials)\n", median(ours),
                ours.size());
    std::printf("a bare BrlAPI client's write to the display: median %.2f ms; ratio %.2f\n",
                median(bare), median(bare) > 0 ? median(ours) / median(bare) : 0.0);
    std::printf("a display write on the user-interface thread: median %.4f ms, max %.4f ms\n",
                median(writeCosts), *std::max_element(writeCosts.begin(), writeCosts.end()));
    std::printf("an attempt to connect with no BRLTTY: median %.3f ms\n", median(attempts));
    return 0;
}
