// Prints how soon the user hears what the program does, measured on a real audio output: a
// private PulseAudio whose only output is a null sink, its monitor recorded with time stamps.
// Beside each of our figures stands the tool a blind Linux user already has, on the same
// output in the same run, trial by trial in turn: Speech Dispatcher on one lasting connection
// (spd_say, spd_cancel) and paplay of a short WAV file; and, as the floor of the sound library
// the program mixes with, a bare OpenAL client that plays a beep on OpenAL's own output, with
// the short periods a low latency needs there and with OpenAL's default periods.
// Usage: bench_latency [TRIALS]   (bench_latency --bare CONFIG STAMPFILE is one bare beep)
#include "bareopenal.h"
#include "busyprocessor.h"
#include "core/codepage.h"
#include "core/settings.h"
#include "espeakvoice.h"
#include "fakes/monitorrecorder.h"
#include "fakes/privatespeechd.h"
#include "fakes/servicesfixture.h"
#include "fakes/shippedwavebank.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "platform/openal/openaldevice.h"
#include "platform/openal/openalwavelist.h"
#include "sound/sounds.h"
#include "spawn.h"
#include "speech/echo.h"
#include "speech/speaking.h"
#include "statistics.h"
#include "ui/dataentrydialog.h"

#include <speech-dispatcher/libspeechd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

namespace {

using bench::spawn;
using fakes::monotonicNanoseconds;

// A bare OpenAL client: opens OpenAL's own output with the configuration named, then plays a
// beep of 50 ms and writes the moment it started it into the stamp file.
int playBareBeep(const char* config, const char* stampFile) {
    setenv("ALSOFT_CONF", config, 1);
    bench::BareOpenalClient client(1000, 0.05, false);
    if (!client.opened()) {
        return 1;
    }
    // The output runs, as the program's does, before the beep comes.
    QTest::qSleep(300);
    const long long started = monotonicNanoseconds();
    client.play();
    std::ofstream(stampFile) << started;
    QTest::qSleep(300);
    return 0;
}

constexpr float speechLevel = 0.01f;
constexpr float cueLevel = 0.005f;
constexpr long long millisecond = 1000000;

// A measure of one trial: milliseconds, or below zero when nothing was heard.
using Trial = std::function<double()>;

void settle(int milliseconds) {
    QTest::qWait(milliseconds);
}

struct Figures {
    std::vector<double> values;
    int unheard = 0;
    int thrownOut = 0;  // trials that found sound already playing

    void add(double value) {
        if (value < 0) {
            ++unheard;
        } else {
            values.push_back(value);
        }
    }
    double quantile(double q) const { return bench::quantile(values, q); }
    std::string text() const {
        char line[128];
        std::snprintf(line, sizeof line, "%6.1f ms  [%5.1f-%5.1f] n=%zu%s%s", quantile(0.5),
                      quantile(0.1), quantile(0.9), values.size(),
                      unheard ? (" unheard " + std::to_string(unheard)).c_str() : "",
                      thrownOut ? (" thrown out " + std::to_string(thrownOut)).c_str() : "");
        return line;
    }
};

// A short 1 kHz beep for paplay, of the loudness of our own cues.
std::string writeBeepWave(const QString& folder) {
    const std::string path = (folder + "/beep.wav").toStdString();
    const int rate = 44100;
    std::vector<std::int16_t> samples(rate / 10);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::int16_t(12000 * std::sin(2 * M_PI * 1000 * double(i) / rate));
    }
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    std::ofstream file(path, std::ios::binary);
    const auto put = [&file](auto value) {
        file.write(reinterpret_cast<const char*>(&value), sizeof value);
    };
    file.write("RIFF", 4);
    put(std::uint32_t(36 + dataBytes));
    file.write("WAVEfmt ", 8);
    put(std::uint32_t(16));
    put(std::uint16_t(1));
    put(std::uint16_t(1));
    put(std::uint32_t(rate));
    put(std::uint32_t(rate * 2));
    put(std::uint16_t(2));
    put(std::uint16_t(16));
    file.write("data", 4);
    put(dataBytes);
    file.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return path;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::string(argv[1]) == "--bare") {
        return playBareBeep(argv[2], argv[3]);
    }
    const int trials = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sound library reads the program's own configuration, as the program does, unless
    // another is named to compare.
    setenv("ALSOFT_CONF", PAVENA_RUN_DIR "/alsoft.conf", 0);
    QApplication application(argc, argv);
    fakes::PrivateSpeechDispatcher server;
    if (!server.running()) {
        std::fprintf(stderr, "Speech Dispatcher did not start\n");
        return 1;
    }
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(PAVENA_RUN_DIR "/czech.eky"), folder.filePath("czech.eky"));
    const std::string beepWave = writeBeepWave(folder.path());
    if (chdir(folder.path().toLocal8Bit().constData()) != 0) {
        return 1;
    }
    fakes::MonitorRecorder recorder("nullsink.monitor");

    fakes::ServicesFixture house;
    platform::OpenalDevice device;
    platform::OpenalWaveList waves(device);
    waves.setItems(fakes::shippedWaveItems());
    house.cues.setWaveList(&waves);
    house.settings.soundCuesOn = true;
    house.settings.soundVolume = 0;
    platform::EspeakSynthesizer synthesizer(device);
    bench::takeUpEspeakVoice(synthesizer, house.speech, house.settings);
    house.echo.load(speech::echoFileName(house.texts));

    ui::DataEntryDialog dialog(house.services());
    dialog.show();
    if (!QTest::qWaitForWindowActive(&dialog)) {
        return 1;
    }
    QWidget* field = dialog.inputEdit;

    char* error = nullptr;
    SPDConnection* peer = spd_open2("bench", "peer", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (peer == nullptr) {
        std::fprintf(stderr, "Speech Dispatcher: %s\n", error ? error : "no connection");
        return 1;
    }
    spd_set_language(peer, "cs");

    const std::string word = core::utf8ToCp1250("sedm");
    const std::string letter = "k";
    const std::string sentence =
        core::utf8ToCp1250("Tohle je dlouhá věta, kterou přeruší stisk klávesy.");
    const std::string sentenceUtf8 = core::cp1250ToUtf8(sentence);

    // Each trial starts in silence and gives the milliseconds it measured.
    const auto heardAfter = [&](long long from, int windowMs, float level) {
        return recorder.firstSound(from, from + windowMs * millisecond, level);
    };
    // True once the sink has been silent for 150 ms (the last 20 ms may not be recorded
    // yet); false when sound goes on for 5 s.
    const auto waitForSilence = [&](float level) {
        for (int waited = 0; waited < 100; ++waited) {
            const long long now = monotonicNanoseconds();
            if (recorder.firstSound(now - 170 * millisecond, now - 20 * millisecond, level) < 0) {
                return true;
            }
            settle(50);
        }
        return false;
    };
    const auto silentAfter = [&](long long from, float level) {
        // Sound that was playing when the stop came, or it measures nothing.
        if (recorder.firstSound(from - 30 * millisecond, from, level) < 0) {
            return -1.0;
        }
        // However long the stop takes: no cap below what is measured.
        waitForSilence(level);
        return recorder.lastSound(from, monotonicNanoseconds(), level);
    };
    const auto ours = [&](const std::string& text) -> Trial {
        return [&, text] {
            const long long start = monotonicNanoseconds();
            house.speech.speaktext(text);
            settle(150);
            return heardAfter(start, 500, speechLevel);
        };
    };
    const auto theirs = [&](const std::string& text) -> Trial {
        return [&, text] {
            const long long start = monotonicNanoseconds();
            spd_say(peer, SPD_TEXT, text.c_str());
            settle(700);
            spd_cancel(peer);
            settle(100);
            return heardAfter(start, 500, speechLevel);
        };
    };
    const auto cue = [&](const std::function<void()>& play) -> Trial {
        return [&, play] {
            const long long start = monotonicNanoseconds();
            play();
            settle(300);
            return heardAfter(start, 300, cueLevel);
        };
    };
    const auto key = [&](Qt::Key pressed) { QTest::keyClick(field, pressed); };
    const std::string self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toStdString();
    const std::string stampFile = folder.filePath("stamp").toStdString();
    const std::string shortConfig = folder.filePath("short.conf").toStdString();
    std::ofstream(shortConfig) << "[general]\ndrivers = pulse\nperiod_size = 64\nperiods = 4\n";
    const std::string defaultConfig = folder.filePath("default.conf").toStdString();
    std::ofstream(defaultConfig) << "[general]\ndrivers = pulse\n";
    const auto bare = [&](const std::string& config) -> Trial {
        return [&, config] {
            const pid_t player = spawn({self, "--bare", config, stampFile});
            waitpid(player, nullptr, 0);
            long long started = 0;
            std::ifstream(stampFile) >> started;
            settle(100);
            return started > 0 ? heardAfter(started, 300, cueLevel) : -1.0;
        };
    };

    std::vector<std::pair<std::string, Trial>> kinds = {
        {"speaktext, a word", ours(word)},
        {"spd_say, a word", theirs("sedm")},
        {"speaktext, a letter", ours(letter)},
        {"spd_say, a letter", theirs(letter)},
        {"stopspeech to silence",
         [&] {
             house.speech.speaknowait(sentence);
             settle(400);
             const long long stop = monotonicNanoseconds();
             house.speech.stopspeech();
             settle(300);
             return silentAfter(stop, speechLevel);
         }},
        {"spd_cancel to silence",
         [&] {
             spd_say(peer, SPD_TEXT, sentenceUtf8.c_str());
             settle(700);
             const long long stop = monotonicNanoseconds();
             spd_cancel(peer);
             settle(300);
             return silentAfter(stop, speechLevel);
         }},
        {"playclick", cue([&house] { house.cues.playclick(2); })},
        {"playbeep", cue([&house] { house.cues.playbeep(); })},
        {"bare OpenAL client, 4 x 64 frames", bare(shortConfig)},
        {"bare OpenAL client, default periods", bare(defaultConfig)},
        {"paplay, a short WAV", cue([&] {
             const pid_t player = spawn({"paplay", beepWave});
             QTimer::singleShot(1000, [player] { waitpid(player, nullptr, 0); });
         })},
        {"answer dialog: key to echo",
         [&] {
             dialog.inputEdit->clear();
             const long long start = monotonicNanoseconds();
             key(Qt::Key_5);
             settle(500);
             return heardAfter(start, 400, speechLevel);
         }},
        {"answer dialog: next key to silence",
         [&] {
             dialog.inputEdit->clear();
             key(Qt::Key_5);
             settle(150);
             // A function key stops the echo and says nothing itself (a lone modifier does
             // nothing at all, as a screen reader's copies of it must not cut speech).
             const long long stop = monotonicNanoseconds();
             key(Qt::Key_F5);
             settle(300);
             return silentAfter(stop, speechLevel);
         }},
    };

    // Everything once, unmeasured: the servers load their modules on first use.
    for (auto& [name, trial] : kinds) {
        trial();
    }
    // Every trial starts in silence: one that finds sound still playing (a peer's tail) is
    // thrown out and counted, as it would measure the other sound.
    const auto measure = [&] {
        std::map<std::string, Figures> figures;
        for (int round = 0; round < trials; ++round) {
            for (auto& [name, trial] : kinds) {
                settle(100);
                if (!waitForSilence(cueLevel)) {
                    ++figures[name].thrownOut;
                    continue;
                }
                const long long start = monotonicNanoseconds();
                const double measured = trial();
                if (recorder.firstSound(start - 20 * millisecond, start, cueLevel) >= 0) {
                    ++figures[name].thrownOut;
                } else {
                    figures[name].add(measured);
                }
            }
        }
        return figures;
    };
    const std::map<std::string, Figures> idle = measure();
    const double idleLoad = bench::loadAverage();
    std::map<std::string, Figures> busy;
    double busyLoad = 0;
    {
        bench::BusyProcessor processor;
        settle(2000);
        busy = measure();
        busyLoad = bench::loadAverage();
    }

    // Ten keys 50 ms apart: each echo is cut by the next, so the last ends as one alone would.
    Figures tenKeys;
    for (int round = 0; round < 5; ++round) {
        dialog.inputEdit->clear();
        settle(200);
        long long lastKey = 0;
        for (int i = 0; i < 10; ++i) {
            lastKey = monotonicNanoseconds();
            key(Qt::Key_5);
            settle(50);
        }
        settle(1200);
        tenKeys.add(recorder.lastSound(lastKey, lastKey + 2000 * millisecond, speechLevel));
    }
    Figures oneKey;
    for (int round = 0; round < 5; ++round) {
        dialog.inputEdit->clear();
        settle(200);
        const long long start = monotonicNanoseconds();
        key(Qt::Key_5);
        settle(1200);
        oneKey.add(recorder.lastSound(start, start + 2000 * millisecond, speechLevel));
    }

    // What short periods cost: the whole process's processor time while a sentence is spoken.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const long long spokenFrom = monotonicNanoseconds();
    house.speech.speaktext(sentence);
    const double spokenMs = double(monotonicNanoseconds() - spokenFrom) / millisecond;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto cpuMs = [](const rusage& usage) {
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    };
    const double speakingLoad = (cpuMs(after) - cpuMs(before)) / spokenMs * 100;

    // The first cue after the device went to sleep, beside one while it is awake.
    Figures afterSleep;
    for (int round = 0; round < 10; ++round) {
        for (int waited = 0; waited < 60 && !device.sleeping(); ++waited) {
            settle(50);
        }
        afterSleep.add(cue([&house] { house.cues.playclick(2); })());
    }

    std::printf(
        "Latency on a PulseAudio null sink, %d trials each, median [10th-90th "
        "percentile]; the shell's output: %s\n\n",
        trials, device.description().c_str());
    const auto table = [&](std::map<std::string, Figures> figures, const char* how, double load) {
        std::printf("%s (load average %.1f)\n\n", how, load);
        const auto row = [&](const char* what, const std::string& our, const std::string& their) {
            const Figures& a = figures[our];
            const Figures& b = figures[their];
            std::printf("%-36s %s\n%-36s %s\n%-36s %.2f\n\n", (what + (": " + our)).c_str(),
                        a.text().c_str(), ("  beside " + their).c_str(), b.text().c_str(),
                        "  ratio ours / peer", a.quantile(0.5) / b.quantile(0.5));
        };
        row("speech start", "speaktext, a word", "spd_say, a word");
        row("speech start", "speaktext, a letter", "spd_say, a letter");
        row("speech stop", "stopspeech to silence", "spd_cancel to silence");
        row("cue", "playclick", "paplay, a short WAV");
        row("cue", "playbeep", "paplay, a short WAV");
        row("cue", "playbeep", "bare OpenAL client, 4 x 64 frames");
        row("cue", "playbeep", "bare OpenAL client, default periods");
        row("echo", "answer dialog: key to echo", "spd_say, a letter");
        row("echo cut", "answer dialog: next key to silence", "spd_cancel to silence");
    };
    table(idle, "Idle", idleLoad);
    table(busy, "Two busy processes on every core", busyLoad);
    std::printf("ten keys 50 ms apart, last key to silence: %s\n", tenKeys.text().c_str());
    std::printf("  one key alone, key to silence:          %s\n", oneKey.text().c_str());
    std::printf("playclick on a sleeping device:           %s\n", afterSleep.text().c_str());
    std::printf("processor load while a %.1f s sentence is spoken: %.1f %%\n", spokenMs / 1000,
                speakingLoad);

    spd_close(peer);
    house.speech.releaseSpeech();
    house.cues.setWaveList(nullptr);
    return 0;
}
