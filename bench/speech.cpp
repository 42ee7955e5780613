// Prints, as medians measured on OpenAL's rendered output (its wave-file backend, which mixes in
// real time, so the mixer's own buffering counts): the time from speaktext to the first audible
// sample, the time from stopspeech to silence, and the processor time used while an item of
// about three seconds is spoken and waited for.
#include "fakes/wavecapture.h"
#include "platform/codepage/cp1250.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "platform/openal/openaldevice.h"
#include "platform/qt/qteventpump.h"
#include "runtime/eventpump.h"
#include "shell/settings.h"
#include "speech/speaking.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int runs = 15;
constexpr float audible = 0.002f;

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the program's events run for a while, as its idle time would.
void idle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Frames rendered so far, and where the first and last audible frame stand after a given one.
struct Rendered {
    std::size_t frames;
    std::ptrdiff_t firstaudible;
    std::ptrdiff_t lastaudible;
};

Rendered rendered(const fakes::WaveCapture& capture, std::size_t from) {
    const auto audio = capture.read();
    const std::size_t channels = std::max(1, audio.channels);
    Rendered result{audio.samples.size() / channels, -1, -1};
    for (std::size_t frame = from; frame < result.frames; ++frame) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            if (std::abs(audio.samples[frame * channels + channel]) > audible) {
                if (result.firstaudible < 0) {
                    result.firstaudible = std::ptrdiff_t(frame);
                }
                result.lastaudible = std::ptrdiff_t(frame);
            }
        }
    }
    return result;
}

}  // namespace

int main(int argc, char* argv[]) {
    fakes::WaveCapture capture;
    QCoreApplication application(argc, argv);
    platform::QtEventPump pump;
    runtime::seteventpump(&pump);
    platform::OpenalDevice device;
    platform::EspeakSynthesizer synthesizer;
    speech::setenginefactories(
        [&] { return std::make_unique<platform::EspeakEnumerator>(synthesizer, [] {}); }, nullptr);
    speech::speechinit();
    speech::notifysink = std::make_unique<speech::TTTSNotifySink>();
    shell::voiceallowed = true;
    speech::selectedmode = speech::ttsenum->modes().front();
    speech::selectvoice();
    idle(300);
    const double rate = capture.read().rate;

    std::vector<double> startms;
    for (int run = 0; run < runs; ++run) {
        const std::size_t before = rendered(capture, 0).frames;
        speech::speaktext("ahoj");
        idle(100);
        const Rendered after = rendered(capture, before);
        if (after.firstaudible >= 0) {
            startms.push_back(double(std::size_t(after.firstaudible) - before) * 1000 / rate);
        }
    }

    std::vector<double> stopms;
    const std::string longtext =
        platform::utf8ToCp1250("Tohle je dlouhá věta, kterou přeruší stisk klávesy.");
    for (int run = 0; run < runs; ++run) {
        speech::speaknowait(longtext);
        idle(400);
        const std::size_t before = rendered(capture, 0).frames;
        speech::stopspeech();
        idle(150);
        const Rendered after = rendered(capture, before);
        stopms.push_back(after.lastaudible < 0
                             ? 0.0
                             : double(std::size_t(after.lastaudible) - before) * 1000 / rate);
    }

    const std::string threeseconds =
        platform::utf8ToCp1250("Kolik je sedm krát osm? Správně, padesát šest.");
    const double wallbefore = seconds(CLOCK_MONOTONIC);
    const double processbefore = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double waitbefore = seconds(CLOCK_THREAD_CPUTIME_ID);
    speech::speaktext(threeseconds);
    const double waitcpu = seconds(CLOCK_THREAD_CPUTIME_ID) - waitbefore;
    const double processcpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - processbefore;
    const double wall = seconds(CLOCK_MONOTONIC) - wallbefore;

    std::printf(
        "speaktext to first audible sample (one word): median %.1f ms, min %.1f ms, "
        "max %.1f ms (%zu runs)\n",
        median(startms), *std::min_element(startms.begin(), startms.end()),
        *std::max_element(startms.begin(), startms.end()), startms.size());
    std::printf("stopspeech to silence: median %.1f ms, max %.1f ms (%zu runs)\n", median(stopms),
                *std::max_element(stopms.begin(), stopms.end()), stopms.size());
    std::printf(
        "a %.1f s item spoken and waited for: %.1f ms processor time in all, %.2f ms of "
        "it in the waiting thread\n",
        wall, processcpu * 1000, waitcpu * 1000);

    speech::releasespeech();
    runtime::seteventpump(nullptr);
    return 0;
}
