// Prints, as medians measured on OpenAL's rendered output (its wave-file backend, which mixes in
// real time, so the mixer's own buffering counts): the time from speaktext to the first audible
// sample, the time from stopspeech to silence, and the processor time used while an item of
// about three seconds is spoken and waited for.
#include "core/codepage.h"
#include "core/eventpump.h"
#include "core/settings.h"
#include "fakes/benchrendering.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "platform/openal/openaldevice.h"
#include "platform/qt/qteventpump.h"
#include "speech/speaking.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
// Speaks through an eSpeak voice into a captured OpenAL output and finds the delays in the samples
// themselves. One setup serves three measurements in turn: starting a word, breaking off a
// sentence, and waiting for a whole item. The first two note how many frames are rendered so far,
// make the call, idle while the output grows, and then look only at the frames added since.
constexpr int runs = 15;
}

int main(int argc, char* argv[]) {
    fakes::WaveCapture capture;
    QCoreApplication application(argc, argv);
    platform::QtEventPump pump;
    core::setEventPump(&pump);
    platform::OpenalDevice device;
    platform::EspeakSynthesizer synthesizer(device);
    speech::setEngineFactories(
        [&] { return std::make_unique<platform::EspeakEnumerator>(synthesizer, [] {}); }, nullptr);
    speech::initSpeech();
    speech::engineEvents = std::make_unique<speech::EngineEvents>();
    core::voiceAllowed = true;
    speech::selectedMode = speech::voiceEnumerator->modes().front();
    speech::selectVoice();
    fakes::idle(300);
    const double rate = capture.read().rate;

    std::vector<double> startMs;
    for (int run = 0; run < runs; ++run) {
        const std::size_t before = fakes::rendered(capture, 0).frames;
        speech::speaktext("ahoj");
        fakes::idle(100);
        const fakes::Rendered after = fakes::rendered(capture, before);
        // A run with nothing audible adds no measure, so the median may rest on fewer than 15
        // runs.
        if (after.firstAudible >= 0) {
            // Frames become milliseconds: at 44100 frames a second, a first sound 1323 frames
            // after the call gives 30 ms.
            startMs.push_back(double(std::size_t(after.firstAudible) - before) * 1000 / rate);
        }
    }

    std::vector<double> stopMs;
    const std::string longText =
        core::utf8ToCp1250("Tohle je dlouhá věta, kterou přeruší stisk klávesy.");
    for (int run = 0; run < runs; ++run) {
        speech::speaknowait(longText);
        // The sentence has to be sounding when it is broken off, or there would be no tail to
        // measure.
        fakes::idle(400);
        const std::size_t before = fakes::rendered(capture, 0).frames;
        speech::stopspeech();
        fakes::idle(150);
        const fakes::Rendered after = fakes::rendered(capture, before);
        // No audible frame after the call means silence came at once, which counts as 0 ms instead
        // of being left out.
        stopMs.push_back(after.lastAudible < 0
                             ? 0.0
                             : double(std::size_t(after.lastAudible) - before) * 1000 / rate);
    }

    const std::string threeSeconds =
        core::utf8ToCp1250("Kolik je sedm krát osm? Správně, padesát šest.");
    const fakes::ProcessorTime wait =
        fakes::measureProcessorTime([&] { speech::speaktext(threeSeconds); });

    std::printf("speaktext to first audible sample (one word): %s\n",
                fakes::summary(startMs).c_str());
    std::printf("stopspeech to silence: %s\n", fakes::summary(stopMs).c_str());
    std::printf(
        "a %.1f s item spoken and waited for: %.1f ms processor time in all, %.2f ms of "
        "it in the waiting thread\n",
        wait.wallSeconds, wait.processMs, wait.threadMs);

    // Speech is released and the pump unset while the locals of main that they rely on still
    // exist.
    speech::releaseSpeech();
    core::setEventPump(nullptr);
    return 0;
}
