// Prints, as medians measured on OpenAL's rendered output (its wave-file backend, which mixes in
// real time, so the mixer's buffering counts): the time from playclick and from playtones to
// their first audible sample, and the processor time a two-second tone wait uses.
#include "sound/sounds.h"
#include "core/eventpump.h"
#include "core/settings.h"
#include "fakes/benchrendering.h"
#include "fakes/files.h"
#include "fakes/qttonetimer.h"
#include "platform/openal/openaldevice.h"
#include "platform/openal/openalwavelist.h"
#include "platform/qt/qteventpump.h"
#include "sound/wavebank.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int runs = 15;

// Milliseconds from the call to the first audible sample the call made.
template <typename Call>
double startTime(const fakes::WaveCapture& capture, Call call) {
    const std::size_t before = fakes::rendered(capture, 0).frames;
    call();
    fakes::idle(100);
    const fakes::Rendered after = fakes::rendered(capture, before);
    return after.firstAudible < 0
               ? -1
               : double(std::size_t(after.firstAudible) - before) * 1000 / capture.read().rate;
}

}  // namespace

int main(int argc, char* argv[]) {
    fakes::WaveCapture capture;
    QCoreApplication application(argc, argv);
    platform::QtEventPump pump;
    core::setEventPump(&pump);
    platform::OpenalDevice device;
    platform::OpenalWaveList list(device);
    const QByteArray bank = fakes::readFile(PAVENA_RUN_DIR "/sounds.dat");
    list.setItems(sound::readWaveBank(std::vector<std::uint8_t>(bank.begin(), bank.end())));
    fakes::QtToneTimer timer;
    sound::setWaveList(&list);
    sound::setToneTimer(&timer);
    core::soundCuesOn = true;
    fakes::idle(300);

    std::vector<double> clickMs;
    std::vector<double> toneMs;
    for (int run = 0; run < runs; ++run) {
        clickMs.push_back(startTime(capture, [] { sound::playclick(2); }));
        toneMs.push_back(startTime(capture, [] { sound::playtones({440}, 50, 1); }));
    }
    const fakes::ProcessorTime wait =
        fakes::measureProcessorTime([] { sound::playtones({440}, 2000, 1); });

    std::printf("playclick to first audible sample: %s\n", fakes::summary(clickMs).c_str());
    std::printf("playtones to first audible sample: %s\n", fakes::summary(toneMs).c_str());
    std::printf(
        "a %.1f s tone wait: %.1f ms processor time in all, %.2f ms of it in the waiting "
        "thread\n",
        wait.wallSeconds, wait.processMs, wait.threadMs);
    sound::setWaveList(nullptr);
    sound::setToneTimer(nullptr);
    core::setEventPump(nullptr);
    return 0;
}
