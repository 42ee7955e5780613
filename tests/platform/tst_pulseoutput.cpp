// The program's own PulseAudio output on a private sound server, its null sink's monitor
// recorded: a remix must keep every frame of a sound that plays on and of one that starts, and
// must replace what was queued of a sound that is cut.
#include "fakes/monitorrecorder.h"
#include "fakes/privatespeechd.h"
#include "platform/pulse/pulseoutput.h"

#include <QTest>
#include <cmath>
#include <mutex>

namespace {

using fakes::monotonicNanoseconds;

constexpr std::size_t framesPerMillisecond = platform::PulseOutput::rate / 1000;

// A 1 kHz tone for as many frames as asked, then silence; counts the tone's frames it mixed.
class Tone {
public:
    void render(float* frames, std::size_t count) {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < count; ++i) {
            float value = 0;
            if (m_left > 0) {
                value = 0.3f * float(std::sin(2 * M_PI * 1000 * double(m_phase++) /
                                              platform::PulseOutput::rate));
                --m_left;
                ++m_mixed;
            }
            frames[2 * i] = value;
            frames[2 * i + 1] = value;
        }
    }
    void play(std::size_t frames) {
        std::lock_guard lock(m_mutex);
        m_left = frames;
    }
    void silence() {
        std::lock_guard lock(m_mutex);
        m_left = 0;
    }
    std::size_t mixed() {
        std::lock_guard lock(m_mutex);
        return m_mixed;
    }

private:
    std::mutex m_mutex;
    std::size_t m_left = 0;
    std::size_t m_phase = 0;
    std::size_t m_mixed = 0;
};

struct Heard {
    int milliseconds = 0;  // with the tone in them
    int gaps = 0;          // silent milliseconds between the first and the last with the tone
};

Heard hear(const fakes::MonitorRecorder& recorder, long long from) {
    const long long until = monotonicNanoseconds();
    for (int waited = 0; waited < 300 && !recorder.covers(until); ++waited) {
        QTest::qWait(10);
    }
    const std::vector<float> frames = recorder.frames(from, until);
    std::vector<bool> loud;
    for (std::size_t at = 0; at + framesPerMillisecond <= frames.size();
         at += framesPerMillisecond) {
        float peak = 0;
        for (std::size_t i = at; i < at + framesPerMillisecond; ++i) {
            peak = std::max(peak, std::abs(frames[i]));
        }
        loud.push_back(peak > 0.05f);
    }
    Heard heard;
    const auto first = std::find(loud.begin(), loud.end(), true);
    const auto last = std::find(loud.rbegin(), loud.rend(), true).base();
    for (auto it = first; it < last; ++it) {
        (*it ? heard.milliseconds : heard.gaps) += 1;
    }
    return heard;
}

}  // namespace

class TestPulseOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_server.running());
        m_recorder = std::make_unique<fakes::MonitorRecorder>("nullsink.monitor");
        m_output = std::make_unique<platform::PulseOutput>(
            [this](float* frames, std::size_t count) { m_tone.render(frames, count); },
            "tst_pulseoutput");
        // An idle null sink mixes two seconds at a time and takes up the short latency the
        // stream asks for only after them; a real output does at once.
        QTest::qWait(2500);
    }

    void cleanupTestCase() {
        m_recorder.reset();
        m_output.reset();
    }

    // A sound started after silence is written over the queued silence, whole.
    void aStartKeepsEveryFrame() {
        const long long from = monotonicNanoseconds();
        m_tone.play(200 * framesPerMillisecond);
        m_output->remix(true);
        QTest::qWait(600);
        const Heard heard = hear(*m_recorder, from);
        QVERIFY2(std::abs(heard.milliseconds - 200) <= 2,
                 qPrintable(QString::number(heard.milliseconds)));
        QCOMPARE(heard.gaps, 0);
    }

    // Other sounds starting while one plays must not skip any of it.
    void remixesWhileSoundingKeepEveryFrame() {
        const long long from = monotonicNanoseconds();
        m_tone.play(500 * framesPerMillisecond);
        m_output->remix(true);
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(20);
            m_output->remix(true);
        }
        QTest::qWait(800);
        const Heard heard = hear(*m_recorder, from);
        QVERIFY2(std::abs(heard.milliseconds - 500) <= 2,
                 qPrintable(QString::number(heard.milliseconds)));
        QCOMPARE(heard.gaps, 0);
    }

    // A cut replaces what was queued after it: less of the tone is heard than was mixed.
    void aCutSilencesWhatWasQueued() {
        const long long from = monotonicNanoseconds();
        const std::size_t before = m_tone.mixed();
        m_tone.play(5000 * framesPerMillisecond);
        m_output->remix(true);
        QTest::qWait(300);
        m_tone.silence();
        m_output->remix(false);
        QTest::qWait(500);
        const Heard heard = hear(*m_recorder, from);
        const int mixedMilliseconds = int((m_tone.mixed() - before) / framesPerMillisecond);
        QVERIFY2(mixedMilliseconds - heard.milliseconds >= 20,
                 qPrintable(QStringLiteral("mixed %1 ms, heard %2 ms")
                                .arg(mixedMilliseconds)
                                .arg(heard.milliseconds)));
        QCOMPARE(heard.gaps, 0);
    }

private:
    fakes::PrivateSpeechDispatcher m_server;
    Tone m_tone;
    std::unique_ptr<platform::PulseOutput> m_output;
    std::unique_ptr<fakes::MonitorRecorder> m_recorder;
};

QTEST_GUILESS_MAIN(TestPulseOutput)
#include "tst_pulseoutput.moc"
