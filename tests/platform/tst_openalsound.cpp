/*
 * Plays shipped cues and generated tones through the sound service, and measures pitch, length and
 * silence in the captured file. Each measurement notes how many frames the file holds, plays,
 * waits briefly and cuts out the part that sounds. The device, wave list and tone timer are shared
 * by the cases, so one that changes the volume puts it back. Other cases check the choice of
 * OpenAL's configuration file through environment variables, which they restore before checking
 * results.
 */
#include "core/eventpump.h"
#include "core/settings.h"
#include "fakes/files.h"
#include "fakes/qttonetimer.h"
#include "fakes/servicesfixture.h"
#include "fakes/shippedwavebank.h"
#include "fakes/spectrum.h"
#include "fakes/wavecapture.h"
#include "fakes/workfolder.h"
#include "platform/openal/openalconfig.h"
#include "platform/openal/openaldevice.h"
#include "platform/openal/openalwavelist.h"
#include "sound/sounds.h"

#include <AL/al.h>
#include <sys/stat.h>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// The first channel of what was captured after frame from, cut to where it sounds.
std::vector<float> soundingPart(const fakes::WaveCapture::Audio& audio, std::size_t from) {
    std::vector<float> channel;
    const auto channels = static_cast<std::size_t>(audio.channels);
    // The start is given in frames but samples are interleaved: from frame 100 with two channels,
    // reading begins at sample 200 and takes every second one.
    for (std::size_t i = from * channels; i < audio.samples.size(); i += channels) {
        channel.push_back(audio.samples[i]);
    }
    // Only the two ends are trimmed; quiet samples inside stay. For example 0, 0.5, 0, 0.3, 0
    // becomes 0.5, 0, 0.3.
    const auto first =
        std::find_if(channel.begin(), channel.end(), [](float v) { return std::abs(v) > 0.01f; });
    const auto last =
        std::find_if(channel.rbegin(), channel.rend(), [](float v) { return std::abs(v) > 0.01f; });
    // When nothing is loud enough, last.base() is the beginning while first is the end; the range
    // between them would run backwards.
    if (first == channel.end()) {
        return {};
    }
    return {first, last.base()};
}

}  // namespace

// The shipped wave bank played by OpenAL into its wave-file backend, and measured there.
class TestOpenalSound : public QObject {
    Q_OBJECT

    fakes::WaveCapture m_capture;
    fakes::ServicesFixture m_house;
    std::unique_ptr<platform::OpenalDevice> m_device;
    std::unique_ptr<platform::OpenalWaveList> m_list;
    // Built on m_house.cues, so it has to stay declared after m_house.
    fakes::QtToneTimer m_timer{m_house.cues};

    std::size_t frames() const {
        const auto audio = m_capture.read();
        // The divisor is kept at 1 or more, so a capture that has no channels yet does not divide
        // by zero.
        return audio.samples.size() / std::size_t(std::max(1, audio.channels));
    }

    // Returns the sounding part of what playtones adds to the file. The wait before it lets the
    // end of an earlier sound be written ahead of the starting point, and the wait after it lets
    // the new sound's end arrive.
    std::vector<float> playAndCapture(const std::vector<double>& tones, double octave) {
        QTest::qWait(100);
        const auto before = m_capture.read();
        const std::size_t from = before.samples.size() / std::size_t(std::max(1, before.channels));
        // New for each call, so no tones remembered from an earlier case can affect this one.
        sound::ToneMemory memory;
        m_house.cues.playtones(tones, 600, octave, memory);
        QTest::qWait(150);
        return soundingPart(m_capture.read(), from);
    }

private slots:
    void initTestCase() {
        m_device = std::make_unique<platform::OpenalDevice>();
        m_list = std::make_unique<platform::OpenalWaveList>(*m_device);
        m_list->setItems(fakes::shippedWaveItems());
        m_house.cues.setWaveList(m_list.get());
        m_house.cues.setToneTimer(&m_timer);
        m_house.settings.soundCuesOn = true;
        m_house.settings.soundVolume = 0;
    }

    void cleanupTestCase() {
        // The service holds plain pointers to the list and the timer, so both are withdrawn before
        // the list is deleted.
        m_house.cues.setWaveList(nullptr);
        m_house.cues.setToneTimer(nullptr);
        m_list.reset();
        m_device.reset();
    }

    void toneSoundsAtItsPitch() {
        const auto audio = playAndCapture({440}, 1);
        const double rate = m_capture.read().rate;
        // More than half a second of frames, 22050 at 44100 Hz. As playAndCapture waits only 150
        // ms afterwards, this also needs playtones to return no sooner than near the tone's end.
        QVERIFY2(audio.size() > rate * 0.5, qPrintable(QString::number(audio.size())));
        const double measured = fakes::strongestFrequency(audio, rate, 420, 460);
        // The tolerance is one per cent of the pitch, as it is for the two tones in the next case.
        QVERIFY2(std::abs(measured - 440) < 4.4, qPrintable(QString::number(measured)));
    }

    void twoTonesSoundTogether() {
        const auto audio = playAndCapture({300, 450}, 5);
        const double rate = m_capture.read().rate;
        // The search bands do not overlap, so each tone has to be present in its own right; one
        // alone cannot satisfy both checks.
        const double low = fakes::strongestFrequency(audio, rate, 285, 315);
        const double high = fakes::strongestFrequency(audio, rate, 430, 470);
        QVERIFY2(std::abs(low - 300) < 3, qPrintable(QString::number(low)));
        QVERIFY2(std::abs(high - 450) < 4.5, qPrintable(QString::number(high)));
    }

    void silentVolumeStillTakesItsTime() {
        m_house.settings.soundVolume = -10000;
        const auto audio = playAndCapture({440}, 1);
        // Restored before the check, so a failure does not mute the cases that follow.
        m_house.settings.soundVolume = 0;
        QVERIFY(audio.empty());
    }

    void cuesFollowOneAnotherWithoutHoldingUpTheCaller() {
        QTest::qWait(50);
        const std::size_t from = frames();
        m_house.cues.playclick(2);
        m_house.cues.playbeep();
        // No event is handled meanwhile: the beep, due when the click has ended, is started by
        // a timer. A call that waited for its cue would have played both by now.
        QThread::msleep(300);
        // OpenAL mixes on a thread of its own, so the click reaches the file although this thread
        // was asleep.
        const auto clickOnly = soundingPart(m_capture.read(), from);
        // Handles events again, which lets the timer start the beep.
        QTest::qWait(400);
        const auto clickThenBeep = soundingPart(m_capture.read(), from);
        QVERIFY(!clickOnly.empty());
        // The beep must lengthen the sounding part by over a tenth of a second, 4410 frames at
        // 44100 Hz, so a slightly longer tail of the click is not enough.
        QVERIFY2(clickThenBeep.size() > clickOnly.size() + std::size_t(m_capture.read().rate / 10),
                 qPrintable(QString("%1 %2").arg(clickOnly.size()).arg(clickThenBeep.size())));
    }

    // Pausing the wave-file writer would spoil the file that these tests and the end-to-end
    // scenarios listen to.
    void aDeviceWritingAFileNeverSleeps() {
        QTest::qWait(
            int((platform::OpenalDevice::idleBeforeSleep + std::chrono::seconds(1)).count()));
        QVERIFY(!m_device->sleeping());
    }

    // A configuration file that OpenAL would block on opening is found before OpenAL opens it;
    // regular and missing ones are left to OpenAL.
    void configThatWouldHangIsFound_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("FIFO") << "fifo" << true;
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("regular file") << "file" << false;
        QTest::newRow("missing") << "missing" << false;
    }

    void configThatWouldHangIsFound() {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        const fakes::WorkFolder folder;
        const QByteArray named = qgetenv("ALSOFT_CONF");
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const QByteArray conf = QFile::encodeName(folder.file("alsoft.conf"));
        // The "missing" row matches no branch, so its folder stays empty.
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(conf.constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir(folder.path()).mkdir("alsoft.conf"));
        } else if (kind == "file") {
            QFile file(folder.file("alsoft.conf"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The home and configuration folders are redirected too, so the settings of the machine
        // running the test cannot be found instead.
        qputenv("ALSOFT_CONF", conf);
        qputenv("HOME", QFile::encodeName(folder.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
        const auto found = platform::unreadableOpenalConfig();
        // Put back before the checks, since a failing one returns from the function at once.
        qputenv("ALSOFT_CONF", named);
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(found.has_value(), refused);
        if (refused) {
            QCOMPARE(QString::fromStdString(found->string()), QString::fromUtf8(conf));
        }
    }

    // An installed executable's short periods come from the shipped folder, unless the user
    // names a configuration of their own.
    void shippedConfigIsNamedUnlessTheUserNamesOne_data() {
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<QString>("taken");
        // "shipped" is a marker: the folder is created only when the case runs, so its path is
        // filled in at the comparison.
        QTest::newRow("shipped") << QByteArray() << true << "shipped";
        QTest::newRow("the user's own")
            << QByteArray("/home/u/own.conf") << true << "/home/u/own.conf";
        QTest::newRow("none shipped") << QByteArray() << false << "";
    }

    void shippedConfigIsNamedUnlessTheUserNamesOne() {
        QFETCH(QByteArray, named);
        QFETCH(bool, shipped);
        QFETCH(QString, taken);
        const fakes::WorkFolder folder;
        if (shipped) {
            QVERIFY(fakes::writeFile(folder.file("alsoft.conf"), "[general]\nperiods = 3\n"));
        }
        const QByteArray before = qgetenv("ALSOFT_CONF");
        // Starts from an unset variable, so a name from the surroundings is not taken for the
        // user's choice.
        qunsetenv("ALSOFT_CONF");
        if (!named.isEmpty()) {
            qputenv("ALSOFT_CONF", named);
        }
        platform::useShippedOpenalConfig(QFile::encodeName(folder.path()).toStdString());
        const QString result = qEnvironmentVariable("ALSOFT_CONF");
        // An unset variable is told apart from an empty one and is unset again, not left behind
        // empty.
        if (before.isNull()) {
            qunsetenv("ALSOFT_CONF");
        } else {
            qputenv("ALSOFT_CONF", before);
        }
        // With nothing shipped or named, the result is a null string, which compares equal to the
        // empty one expected.
        QCOMPARE(result, taken == "shipped" ? folder.file("alsoft.conf") : taken);
    }

    void replacingTheItemsLetsGoOfTheirBuffers() {
        m_house.cues.playclick(2);
        QTest::qWait(100);
        // OpenAL keeps the first error until it is read, so this clears any older one that would
        // be blamed on setItems.
        alGetError();
        // OpenAL refuses to delete a buffer still attached to a source, so the sources must let go
        // of theirs first, including the one that has just played the click.
        m_list->setItems(fakes::shippedWaveItems());
        QCOMPARE(alGetError(), AL_NO_ERROR);
    }
};

QTEST_GUILESS_MAIN(TestOpenalSound)
#include "tst_openalsound.moc"
