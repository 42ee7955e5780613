/*
 * Speaks through a real synthesizer and audio device, and judges the result by how long each call
 * blocks and by the samples captured from the output. One device, synthesizer and speech object
 * are set up before the first test and shared by them all, so a voice, a rate or a program
 * language set in one test is still there for the next. For that reason every test that speaks
 * selects its voice first, and changed settings are mostly put back. Sound is measured from the
 * sample count taken before speaking, since the capture keeps growing over the whole run.
 */
#include "core/codepage.h"
#include "core/eventpump.h"
#include "core/settings.h"
#include "fakes/servicesfixture.h"
#include "fakes/wavecapture.h"
#include "platform/espeak/espeakenumerator.h"
#include "platform/espeak/espeaksynthesizer.h"
#include "platform/openal/openaldevice.h"
#include "speech/speaking.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using speech::VoiceAttribute;

namespace {

class RecordingBars : public speech::VoiceAttributeBars {
public:
    void setBarRange(VoiceAttribute attribute, int minimum, int maximum, int position,
                     std::optional<int>) override {
        // Kept as minimum, maximum, position, the order in which the expected triples are written:
        // {80, 450, 175} is a range of 80 to 450 standing at 175.
        ranges[attribute] = {minimum, maximum, position};
    }
    void enableBars() override {}
    std::map<VoiceAttribute, std::array<int, 3>> ranges;
};

}  // namespace

// eSpeak NG and OpenAL for real: the audio goes to OpenAL's wave-file backend and is read back.
class TestEspeak : public QObject {
    Q_OBJECT

    fakes::WaveCapture m_capture;
    fakes::ServicesFixture m_house;
    // Created in initTestCase, when the capture above already exists. The synthesizer is built on
    // this device and declared after it, so it is also destroyed first.
    std::unique_ptr<platform::OpenalDevice> m_device;
    std::unique_ptr<platform::EspeakSynthesizer> m_synthesizer;
    // Raised by the callback given to the enumerator. Ordinary speech must leave it at 0; the
    // watchdog test expects exactly 1 and clears it again.
    int m_notResponding = 0;

    // Selects by exact mode id. An id that no mode has leaves the earlier selection in place, and
    // that one is then selected again without an error.
    void selectVoice(const std::string& modeId) {
        for (const speech::VoiceMode& mode : m_house.speech.voiceEnumerator->modes()) {
            if (mode.modeId == modeId) {
                m_house.speech.selectedMode = mode;
            }
        }
        m_house.speech.selectVoice();
    }

private slots:
    void initTestCase() {
        m_device = std::make_unique<platform::OpenalDevice>();
        m_synthesizer = std::make_unique<platform::EspeakSynthesizer>(*m_device);
        // The factories have to be in place before initSpeech, which is expected to leave an
        // enumerator behind.
        m_house.speech.setEngineFactories(
            [this] {
                return std::make_unique<platform::EspeakEnumerator>(*m_synthesizer,
                                                                    [this] { ++m_notResponding; });
            },
            nullptr);
        m_house.speech.initSpeech();
        m_house.speech.engineEvents = std::make_unique<speech::EngineEvents>(m_house.speech);
        m_house.settings.voiceAllowed = true;
        // The tests dereference the enumerator unchecked; when this fails, Qt Test runs none of
        // them.
        QVERIFY(m_house.speech.voiceEnumerator);
    }

    void cleanupTestCase() {
        // Taken down from the user to the used: speech first, then the factory that dereferences
        // the synthesizer, then the synthesizer, and last the device it plays on.
        m_house.speech.releaseSpeech();
        m_house.speech.setEngineFactories(nullptr, nullptr);
        m_synthesizer.reset();
        m_device.reset();
    }

    void czechAndSlovakComeFirst() {
        const auto modes = m_house.speech.voiceEnumerator->modes();
        QVERIFY(modes.size() > 10);
        QCOMPARE(modes[0].modeName, std::string("Czech"));
        QCOMPARE(modes[0].modeId, std::string("zlw/cs"));
        QVERIFY(modes[1].modeName.starts_with("Czech ("));
        const auto slovak = std::find_if(
            modes.begin(), modes.end(), [](const auto& mode) { return mode.modeName == "Slovak"; });
        const auto english = std::find_if(modes.begin(), modes.end(), [](const auto& mode) {
            return mode.modeName.starts_with("English");
        });
        QVERIFY(slovak != modes.end() && english != modes.end());
        QVERIFY(slovak < english);
        // Together with the check of the first mode: Czech, "Czech (...", Slovak passes, while any
        // other language standing before Slovak fails.
        QVERIFY(std::all_of(modes.begin(), slovak,
                            [](const auto& mode) { return mode.modeName.starts_with("Czech"); }));
    }

    void probingReadsTheRealRanges() {
        RecordingBars bars;
        // The ranges are reported while the voice is being selected, so the bars are attached
        // before it. They are local and must be detached before the function ends. An attribute
        // never reported would read as {0, 0, 0} and fail the comparison.
        m_house.speech.setAttributeBars(&bars);
        selectVoice("zlw/cs");
        m_house.speech.setAttributeBars(nullptr);
        QCOMPARE(bars.ranges[VoiceAttribute::speed], (std::array<int, 3>{80, 450, 175}));
        QCOMPARE(bars.ranges[VoiceAttribute::pitch], (std::array<int, 3>{0, 100, 50}));
        QCOMPARE(bars.ranges[VoiceAttribute::volume], (std::array<int, 3>{0, 255, 255}));
    }

    // Czech text with diacritics is spoken aloud: the wait lasts as long as the audio, and the
    // captured output holds speech, not silence.
    void czechTextIsReallySpoken() {
        selectVoice("zlw/cs");
        const std::size_t before = m_capture.read().samples.size();
        QElapsedTimer elapsed;
        elapsed.start();
        m_house.speech.speaktext(core::utf8ToCp1250("Příliš žluťoučký kůň úpěl ďábelské ódy."));
        const qint64 spokenMs = elapsed.elapsed();
        QVERIFY2(spokenMs > 1000, qPrintable(QString::number(spokenMs)));
        QVERIFY(!m_house.speech.engineSpeaking);
        // Gives the last of the audio time to reach the capture before it is read.
        QTest::qWait(100);
        const fakes::WaveCapture::Audio audio = m_capture.read();
        QVERIFY(audio.rate > 0 && audio.channels > 0);
        const double loudness = fakes::rms(audio.samples, before);
        QVERIFY2(loudness > 0.01, qPrintable(QString::number(loudness)));
        QCOMPARE(m_notResponding, 0);
    }

    // How long a text sounds, silence left out, as captured: 10 ms windows with speech in them.
    int soundingWindows(const std::function<void()>& speak) {
        const std::size_t before = m_capture.read().samples.size();
        speak();
        QTest::qWait(100);
        const fakes::WaveCapture::Audio audio = m_capture.read();
        // Samples of the channels are interleaved, so a window counts them all: at 44100 Hz in
        // stereo it is 882 samples. An incomplete window at the end is not counted.
        const std::size_t window = static_cast<std::size_t>(audio.rate * audio.channels / 100);
        int sounding = 0;
        for (std::size_t at = before; at + window <= audio.samples.size(); at += window) {
            float loudest = 0;
            for (std::size_t i = at; i < at + window; ++i) {
                loudest = std::max(loudest, std::abs(audio.samples[i]));
            }
            sounding += loudest > 0.01F ? 1 : 0;
        }
        return sounding;
    }

    // What a Czech program prints, spoken by an English voice in the program's language, sounds
    // as the Czech voice says it, not as the English voice reads Czech letters.
    void aProgramsLanguageIsHeard() {
        const std::string line = core::utf8ToCp1250("Příliš žluťoučký kůň úpěl ďábelské ódy.");
        selectVoice("zlw/cs");
        const int czech = soundingWindows([&] { m_house.speech.speaktext(line); });
        selectVoice("gmw/en");
        const int english = soundingWindows([&] { m_house.speech.speaktext(line); });
        // An English shell running a Czech program.
        m_house.texts = core::Texts(core::Texts::englishBase);
        m_house.speech.setProgramLanguage("cs");
        const int inCzech = soundingWindows([&] { m_house.speech.speakProgramText(line); });
        m_house.speech.setProgramLanguage({});
        // Texts and program language go back to their defaults before the checks, because a
        // failing check returns at once and would leave them changed for later tests.
        m_house.texts = core::Texts();
        const QString figures = QString("Czech %1, English %2, English voice in Czech %3")
                                    .arg(czech)
                                    .arg(english)
                                    .arg(inCzech);
        // Both limits scale with the Czech length, in whole windows. With 300 windows the English
        // voice speaking Czech may differ by at most 6, and plain English must differ by more than
        // 12. Had nothing sounded at all, the second check would fail as 0 > 0.
        QVERIFY2(std::abs(inCzech - czech) <= czech / 50, qPrintable(figures));
        QVERIFY2(std::abs(english - czech) > czech / 25, qPrintable(figures));
    }

    // A text of symbols alone, such as the drill's operator signs, is heard: the voice says the
    // names of the characters instead of passing over them in silence.
    void symbolsAloneAreHeard_data() {
        QTest::addColumn<QString>("text");
        for (const char* text : {"-", "+", "*", "/", ":", "=", "?", "-+"}) {
            // The symbol is also the row's name, so a failure tells which one was silent.
            QTest::newRow(text) << text;
        }
    }

    void symbolsAloneAreHeard() {
        QFETCH(QString, text);
        selectVoice("zlw/cs");
        const std::size_t before = m_capture.read().samples.size();
        QElapsedTimer elapsed;
        elapsed.start();
        m_house.speech.speaktext(text.toStdString());
        const qint64 spokenMs = elapsed.elapsed();
        QVERIFY2(spokenMs > 150, qPrintable(QString::number(spokenMs)));
        QTest::qWait(100);
        const double loudness = fakes::rms(m_capture.read().samples, before);
        QVERIFY2(loudness > 0.01, qPrintable(QString::number(loudness)));
    }

    // At volume 0 the engine's audio is all zeros; the wait still lasts as long as the words.
    void silentVoiceStillTakesItsTime() {
        selectVoice("zlw/cs");
        m_house.speech.activeEngine->injectTag("\\Vol=0\\");
        QElapsedTimer elapsed;
        elapsed.start();
        m_house.speech.speaktext("jedna dva tri ctyri pet sest sedm osm devet deset");
        const qint64 silentMs = elapsed.elapsed();
        // Full volume is restored before the check, since a failure returns here and would leave
        // the voice mute for the tests after it.
        m_house.speech.activeEngine->injectTag("\\Vol=65535\\");
        QVERIFY2(silentMs > 1500, qPrintable(QString::number(silentMs)));
    }

    void resetCutsTheAudioOff() {
        selectVoice("zlw/cs");
        QElapsedTimer elapsed;
        elapsed.start();
        // Scheduled beforehand because speaktext blocks; the stop can only arrive if events are
        // handled during that wait.
        QTimer::singleShot(300, [this] { m_house.speech.stopspeech(); });
        m_house.speech.speaktext(std::string(
            "Toto je dlouha veta, ktera by trvala mnoho sekund, kdyby ji nikdo neprerusil. "
            "Proto ji preruseni musi zastavit okamzite."));
        QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(!m_house.speech.engineSpeaking);
        // Silence after the stop: the last 100 ms captured are quiet.
        QTest::qWait(200);
        const auto audio = m_capture.read();
        // A tenth of a second over all channels, 8820 samples at 44100 Hz in stereo. The wait of
        // 200 ms puts this tail wholly after the stop. The capture must be longer than the tail,
        // or the unsigned subtraction below would wrap.
        const std::size_t tail = std::size_t(audio.rate / 10 * audio.channels);
        QVERIFY(fakes::rms(audio.samples, audio.samples.size() - tail) < 0.001);
    }

    // A device that stops playing never lets the audio drain: the watchdog ends the utterance,
    // reports the end and tells once, instead of leaving the program waiting for good.
    void watchdogEndsSpeechThatIsNeverHeard() {
        selectVoice("zlw/cs");
        ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
        // Pausing is an OpenAL Soft extension, so its functions are looked up at run time and come
        // back null where it is missing.
        const auto pause =
            reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        const auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
            alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        QVERIFY(pause && resume);
        pause(device);
        m_house.speech.speaktext("ahoj");
        // Resumed before any check can return, as the later tests play on the same device.
        resume(device);
        QVERIFY(!m_house.speech.engineSpeaking);
        // Retried while events are processed, so the notice may also arrive after speaktext has
        // returned.
        QTRY_COMPARE(m_notResponding, 1);
        m_notResponding = 0;
    }

    void injectedSettingsChangeWhatIsHeard() {
        selectVoice("zlw/cs");
        m_house.speech.activeEngine->injectTag("\\Spd=450\\");
        QElapsedTimer fast;
        fast.start();
        m_house.speech.speaktext("jedna dva tri ctyri pet sest sedm osm devet deset");
        const qint64 fastMs = fast.elapsed();
        m_house.speech.activeEngine->injectTag("\\Spd=100\\");
        QElapsedTimer slow;
        slow.start();
        m_house.speech.speaktext("jedna dva tri ctyri pet sest sedm osm devet deset");
        // The rates are 4.5 times apart, but only more than double the time is asked for, as
        // pauses need not scale with the rate: after 1000 ms fast, slow must exceed 2000 ms.
        QVERIFY2(slow.elapsed() > 2 * fastMs,
                 qPrintable(QString("%1 %2").arg(slow.elapsed()).arg(fastMs)));
    }
};

// Needs no window system, yet provides the event loop that the timers and waits depend on.
QTEST_GUILESS_MAIN(TestEspeak)
#include "tst_espeak.moc"
