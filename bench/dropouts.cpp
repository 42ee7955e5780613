// Counts dropouts in what the user hears while the processor is busy: a held tone and a long
// sentence through the shell's sound path (its device and output, its wave list and speech
// engine), beside a bare OpenAL client with OpenAL's default periods and with the short periods
// a low latency needs on OpenAL's own output, on a private PulseAudio whose null sink's monitor
// is recorded. Each is played idle, then with two busy processes on every core, which the bench
// starts and stops itself. A dropout is a cut: at least 2 ms of silence with loud sound in the
// millisecond before and after it, which no fade of speech or tone makes. Also counts the
// underruns the sound server logged for each, and the processor time the player and the sound
// server took while it played.
//
//   bench_dropouts            (the whole comparison)
//   bench_dropouts --play shell|bare tone|speech   (one player; the bench runs these itself)
#include "bareopenal.h"
#include "busyprocessor.h"
#include "core/codepage.h"
#include "core/settings.h"
#include "espeakvoice.h"
#include "fakes/monitorrecorder.h"
#include "fakes/privatespeechd.h"
#include "fakes/qttonetimer.h"
#include "fakes/servicesfixture.h"
#include "fakes/shippedwavebank.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "platform/openal/openaldevice.h"
#include "platform/openal/openalwavelist.h"
#include "sound/sounds.h"
#include "spawn.h"
#include "speech/speaking.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::spawn;
using fakes::monotonicNanoseconds;

constexpr int toneSeconds = 8;
constexpr double tonePitch = 440;
constexpr float loud = 0.05f;
constexpr float silent = 1e-4f;

const char* const sentence =
    "Tento program ti bude zadávat různé příklady a tvým úkolem je vypočítat je. Při dělení "
    "zaokrouhluj výsledky na jednotky. Kolik je sedm plus osm? Kolik je devět krát šest? "
    "Správně, výborně. Kolik je dvacet děleno čtyřmi? Špatně, zkus to znovu. Hodnotím známkou "
    "jedna. Tento program ti bude zadávat různé příklady a tvým úkolem je vypočítat je.";

// The shell's own path: its device, wave list and tone timer, or its speech engine.
int playThroughShell(const std::string& what) {
    fakes::ServicesFixture house;
    platform::OpenalDevice device;
    if (what == "tone") {
        platform::OpenalWaveList waves(device);
        waves.setItems(fakes::shippedWaveItems());
        fakes::QtToneTimer timer(house.cues);
        house.cues.setWaveList(&waves);
        house.cues.setToneTimer(&timer);
        house.settings.soundCuesOn = true;
        house.settings.soundVolume = 0;
        sound::ToneMemory memory;
        house.cues.playtones({tonePitch}, toneSeconds * 1000, 1, memory);
        house.cues.setToneTimer(nullptr);
        house.cues.setWaveList(nullptr);
    } else {
        platform::EspeakSynthesizer synthesizer(device);
        bench::takeUpEspeakVoice(synthesizer, house.speech, house.settings);
        house.speech.speaktext(core::utf8ToCp1250(sentence));
        house.speech.releaseSpeech();
    }
    return 0;
}

// A bare OpenAL client: a looped sine of one second on OpenAL's default device.
int playBare() {
    bench::BareOpenalClient client(tonePitch, 1, true);
    if (!client.opened()) {
        return 1;
    }
    client.play();
    std::this_thread::sleep_for(std::chrono::seconds(toneSeconds));
    return 0;
}

std::size_t countLines(const std::string& path, const char* containing) {
    std::ifstream log(path);
    std::size_t count = 0;
    for (std::string line; std::getline(log, line);) {
        count += line.find(containing) != std::string::npos ? 1 : 0;
    }
    return count;
}

struct Heard {
    int cuts = 0;
    double soundingSeconds = 0;
    std::size_t underruns = 0;
    double playerPercent = 0;  // of one core, over the time it played
    double serverPercent = 0;
};

double processorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        ticks += i >= 14 ? std::stod(field) : 0;
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

pid_t soundServer() {
    FILE* pidof = popen("pgrep -n -x pulseaudio", "r");
    int pid = 0;
    if (pidof != nullptr) {
        pid = std::fscanf(pidof, "%d", &pid) == 1 ? pid : 0;
        pclose(pidof);
    }
    return pid;
}

// Cuts in the frames: a run of silence of at least 2 ms between loud milliseconds.
int countCuts(const std::vector<float>& frames) {
    const std::size_t millisecond = fakes::MonitorRecorder::rate / 1000;
    const auto loudIn = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < frames.size(); ++i) {
            if (std::abs(frames[i]) > loud) {
                return true;
            }
        }
        return false;
    };
    int cuts = 0;
    std::size_t i = millisecond;
    while (i < frames.size()) {
        if (std::abs(frames[i]) > silent) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < frames.size() && std::abs(frames[end]) <= silent) {
            ++end;
        }
        if (end - i >= 2 * millisecond && end + millisecond < frames.size() &&
            loudIn(i - millisecond, i) && loudIn(end, end + millisecond)) {
            ++cuts;
        }
        i = end;
    }
    return cuts;
}

double soundingSeconds(const std::vector<float>& frames) {
    std::size_t first = frames.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (std::abs(frames[i]) > loud) {
            first = std::min(first, i);
            last = i;
        }
    }
    return first < last ? double(last - first) / fakes::MonitorRecorder::rate : 0;
}

Heard play(const std::string& self, const std::string& who, const std::string& what,
           const std::string& config, const std::string& serverLog) {
    setenv("ALSOFT_CONF", config.c_str(), 1);
    const std::size_t underrunsBefore = countLines(serverLog, "underrun of '");
    fakes::MonitorRecorder recorder("nullsink.monitor");
    QTest::qWait(300);
    const pid_t server = soundServer();
    const double serverBefore = processorSeconds(server);
    const long long from = monotonicNanoseconds();
    const pid_t player = spawn({self, "--play", who, what});
    rusage used{};
    wait4(player, nullptr, 0, &used);
    const double played = double(monotonicNanoseconds() - from) / 1e9;
    Heard heard;
    heard.playerPercent = 100 *
                          (double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                           double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6) /
                          played;
    heard.serverPercent = 100 * (processorSeconds(server) - serverBefore) / played;
    QTest::qWait(300);
    const long long until = monotonicNanoseconds();
    for (int waited = 0; waited < 500 && !recorder.covers(until); ++waited) {
        QTest::qWait(10);
    }
    const std::vector<float> frames = recorder.frames(from, until);
    heard.cuts = countCuts(frames);

    heard.soundingSeconds = soundingSeconds(frames);
    heard.underruns = countLines(serverLog, "underrun of '") - underrunsBefore;
    return heard;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "--play") == 0) {
        QCoreApplication application(argc, argv);
        return std::strcmp(argv[2], "bare") == 0 ? playBare() : playThroughShell(argv[3]);
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const std::string serverLog = (folder.path() + "/pulse.log").toStdString();
    fakes::PrivateSpeechDispatcher server(true, QString::fromStdString(serverLog));
    // OpenAL's own defaults: a configuration that names only the output.
    const std::string bareConfig = (folder.path() + "/default.conf").toStdString();
    std::ofstream(bareConfig) << "[general]\ndrivers = pulse\n";
    // The shortest periods that put a sound on OpenAL's own output within a few milliseconds.
    const std::string shortConfig = (folder.path() + "/short.conf").toStdString();
    std::ofstream(shortConfig) << "[general]\ndrivers = pulse\nperiod_size = 64\nperiods = 4\n";
    const std::string shellConfig = PAVENA_RUN_DIR "/alsoft.conf";
    const std::string self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toStdString();

    struct Row {
        const char* what;
        std::string who;
        std::string sound;
        std::string config;
    };
    const std::vector<Row> rows = {
        {"shell, held tone", "shell", "tone", shellConfig},
        {"shell, speech", "shell", "speech", shellConfig},
        {"bare OpenAL client, held tone, default periods", "bare", "tone", bareConfig},
        {"bare OpenAL client, held tone, 4 x 64 frames", "bare", "tone", shortConfig},
    };
    std::printf(
        "Dropouts on a PulseAudio null sink: cuts of 2 ms or more heard, underruns the\n"
        "sound server logged, seconds sounding, processor time of the player and of the\n"
        "sound server (%% of a core); idle, then with two busy processes on every core\n\n");
    // Unmeasured: until a stream asks for a short latency, the null sink hands its monitor
    // seconds late, and the first recording would map its frames to the wrong moments.
    play(self, "bare", "tone", bareConfig, serverLog);
    for (const Row& row : rows) {
        const Heard idle = play(self, row.who, row.sound, row.config, serverLog);
        double load = 0;
        Heard busy;
        {
            bench::BusyProcessor processor;
            QTest::qWait(2000);
            busy = play(self, row.who, row.sound, row.config, serverLog);
            load = bench::loadAverage();
        }
        std::printf(
            "%-47s idle: %3d cuts %4zu underruns %5.2f s %4.1f%% %4.1f%%   busy (load %.1f): "
            "%3d cuts %4zu underruns %5.2f s %4.1f%% %4.1f%%\n",
            row.what, idle.cuts, idle.underruns, idle.soundingSeconds, idle.playerPercent,
            idle.serverPercent, load, busy.cuts, busy.underruns, busy.soundingSeconds,
            busy.playerPercent, busy.serverPercent);
        std::fflush(stdout);
    }
    return 0;
}
