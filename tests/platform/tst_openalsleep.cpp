/*
 * Checks when the sound device goes to sleep and what wakes or keeps it awake: a short cue, a
 * looped tone and a speech stream. All cases share one device and wave list, so each first waits
 * for sleep to start from a known state, and ends by waiting for it again.
 */
#include "core/eventpump.h"
#include "core/settings.h"
#include "fakes/servicesfixture.h"
#include "fakes/shippedwavebank.h"
#include "platform/openal/openaldevice.h"
#include "platform/openal/openalstream.h"
#include "platform/openal/openalwavelist.h"
#include "sound/sounds.h"

#include <QTest>
#include <QTimer>
#include <cmath>

// The device stops mixing while nothing sounds and starts again for the next sound. OpenAL's
// silent output stands in for a sound card: it keeps time as one does.
class TestOpenalSleep : public QObject {
    Q_OBJECT

    fakes::ServicesFixture m_house;
    std::unique_ptr<platform::OpenalDevice> m_device;
    std::unique_ptr<platform::OpenalWaveList> m_list;

    // Its count is handed to qWait as it stands, so the duration has to be in milliseconds.
    static constexpr auto pastIdle =
        platform::OpenalDevice::idleBeforeSleep + std::chrono::seconds(1);

    // Handles events while it polls and returns as soon as the device sleeps, or false after five
    // seconds.
    bool sleepsSoon() {
        return QTest::qWaitFor([this] { return m_device->sleeping(); }, 5000);
    }

private slots:
    void initTestCase() {
        // Must be set before the device is opened, as OpenAL chooses its driver then.
        qputenv("ALSOFT_DRIVERS", "null");
        m_device = std::make_unique<platform::OpenalDevice>();
        m_list = std::make_unique<platform::OpenalWaveList>(*m_device);
        m_list->setItems(fakes::shippedWaveItems());
        m_house.cues.setWaveList(m_list.get());
        m_house.settings.soundCuesOn = true;
    }

    void cleanupTestCase() {
        // The cues let go of the list before it is deleted, and the list goes before the device it
        // was built on.
        m_house.cues.setWaveList(nullptr);
        m_list.reset();
        m_device.reset();
    }

    void aCueWakesASleepingDevice() {
        QVERIFY(sleepsSoon());
        m_house.cues.playclick(2);
        QVERIFY(!m_device->sleeping());
        QVERIFY(sleepsSoon());
    }

    void aLoopedToneKeepsItAwake() {
        QVERIFY(sleepsSoon());
        m_list->find("snd11")->setLooped(true);
        m_list->find("snd11")->play(false);
        QTest::qWait(int(pastIdle.count()));
        // Noted before stop and checked after it, so a failure does not leave the tone looping.
        const bool slept = m_device->sleeping();
        m_list->find("snd11")->stop();
        QVERIFY(!slept);
        QVERIFY(sleepsSoon());
    }

    void speechStreamKeepsItAwakeUntilHeard() {
        QVERIFY(sleepsSoon());
        platform::OpenalStream stream(*m_device, 22050);
        // One second longer than the wait below, so about a second is still unheard when the
        // device is checked again.
        const auto seconds = std::chrono::duration<double>(pastIdle).count() + 1;
        std::vector<std::int16_t> tone(std::size_t(22050 * seconds));
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = std::int16_t(8000 * std::sin(double(i) * 0.1));
        }
        stream.write(tone.data(), tone.size());
        QVERIFY(!m_device->sleeping());
        QTest::qWait(int(pastIdle.count()));
        QVERIFY(!m_device->sleeping());
        QVERIFY(!stream.drained());
        QVERIFY(sleepsSoon());
        QVERIFY(stream.drained());
    }
};

QTEST_GUILESS_MAIN(TestOpenalSleep)
#include "tst_openalsleep.moc"
