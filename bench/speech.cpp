// Prints, as medians measured on OpenAL's rendered output (its wave-file backend, which mixes in
// real time, so the mixer's own buffering counts): the time from speaktext to the first audible
// sample, the time from stopspeech to silence, and the processor time used while an item of
// about three seconds is spoken and waited for.
#include "fakes/benchrendering.h"
#include "platform/codepage/cp1250.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "platform/openal/openaldevice.h"
#include "platform/qt/qteventpump.h"
#include "runtime/eventpump.h"
#include "shell/settings.h"
#include "speech/speaking.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
constexpr int runs = 15;
}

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
    fakes::idle(300);
    const double rate = capture.read().rate;

    std::vector<double> startms;
    for (int run = 0; run < runs; ++run) {
        const std::size_t before = fakes::rendered(capture, 0).frames;
        speech::speaktext("ahoj");
        fakes::idle(100);
        const fakes::Rendered after = fakes::rendered(capture, before);
        if (after.firstaudible >= 0) {
            startms.push_back(double(std::size_t(after.firstaudible) - before) * 1000 / rate);
        }
    }

    std::vector<double> stopms;
    const std::string longtext =
        platform::utf8ToCp1250("Tohle je dlouhá věta, kterou přeruší stisk klávesy.");
    for (int run = 0; run < runs; ++run) {
        speech::speaknowait(longtext);
        fakes::idle(400);
        const std::size_t before = fakes::rendered(capture, 0).frames;
        speech::stopspeech();
        fakes::idle(150);
        const fakes::Rendered after = fakes::rendered(capture, before);
        stopms.push_back(after.lastaudible < 0
                             ? 0.0
                             : double(std::size_t(after.lastaudible) - before) * 1000 / rate);
    }

    const std::string threeseconds =
        platform::utf8ToCp1250("Kolik je sedm krát osm? Správně, padesát šest.");
    const fakes::ProcessorTime wait =
        fakes::measureprocessortime([&] { speech::speaktext(threeseconds); });

    std::printf("speaktext to first audible sample (one word): %s\n",
                fakes::summary(startms).c_str());
    std::printf("stopspeech to silence: %s\n", fakes::summary(stopms).c_str());
    std::printf(
        "a %.1f s item spoken and waited for: %.1f ms processor time in all, %.2f ms of "
        "it in the waiting thread\n",
        wait.wallseconds, wait.processms, wait.threadms);

    speech::releasespeech();
    runtime::seteventpump(nullptr);
    return 0;
}
