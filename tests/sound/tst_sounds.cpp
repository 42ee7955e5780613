/*
 * Checks which bank items the cues play, at what rate and for how long, by reading the log of a
 * wave list that records the calls it gets. Most tests wire up the cues by hand with a small bank,
 * a tone timer that notes its starts, and a memory of the last octave and duration which is passed
 * in with every tone call. The later tests start the whole shell, because keys, real waiting times
 * and the menu switches need its window and event loop. Tones block until their time is up, except
 * the pairs played by the menu switches.
 */
#include "core/messages.h"
#include "core/texts.h"
#include "fakes/files.h"
#include "fakes/memorysettingsstore.h"
#include "fakes/qttonetimer.h"
#include "fakes/recordingwavelist.h"
#include "fakes/shellfixture.h"
#include "fakes/workfolder.h"
#include "sound/sounds.h"
#include "sound/tonememory.h"
#include "sound/wavefile.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

// Builds items that share one tiny wave: the tests tell them apart by name, so the sound itself
// does not matter.
std::vector<sound::WaveItem> bank(const std::vector<std::string>& names) {
    const std::int16_t samples[] = {0, 100, 0, -100};
    std::vector<sound::WaveItem> items;
    for (const std::string& name : names) {
        items.push_back({name, false, 1, sound::makeWave(samples, 8000, 1)});
    }
    return items;
}

}  // namespace

class TestSounds : public QObject {
    Q_OBJECT

    platform::QtEventPump m_pump;
    fakes::MemorySettingsStore m_store;
    // Keeps to the store declared above it; members are constructed in the order of declaration,
    // so the store has to stay first.
    core::Settings m_settings{m_store};
    core::Texts m_texts;
    core::Messages m_messages;
    std::unique_ptr<sound::Cues> m_cues;
    fakes::RecordingWaveList m_list;
    std::unique_ptr<fakes::QtToneTimer> m_timer;
    sound::ToneMemory m_tones;

private slots:
    void init() {
        // A tone's item is named by its place in the chord and then its octave: snd25 is the
        // second tone in octave 5.
        m_list.setItems(
            bank({"beep", "click16", "snd11", "snd13", "snd15", "snd25", "snd23", "snd12"}));
        // Cleared after the bank is set, so the log begins with the test's own calls.
        m_list.log.clear();
        m_cues = std::make_unique<sound::Cues>(m_settings, m_pump, m_texts, m_messages);
        // The timer needs the cues and the cues need the timer, so the cues are built first and
        // are given the timer afterwards.
        m_timer = std::make_unique<fakes::QtToneTimer>(*m_cues);
        m_cues->setWaveList(&m_list);
        m_cues->setToneTimer(m_timer.get());
        // A fresh memory holds octave 1 and duration 1, which the rows below with unusable values
        // rely on.
        m_tones = sound::ToneMemory();
        m_settings.soundCuesOn = true;
        m_settings.soundVolume = 0;
    }

    void cleanup() { m_cues.reset(); }

    void playtonesRules_data() {
        QTest::addColumn<QList<double>>("tones");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("octave");
        QTest::addColumn<QStringList>("log");
        // The milliseconds the timer is started with, or -1 if it must not be started.
        QTest::addColumn<int>("timer");

        // The rate is 64 times the frequency: 300 gives 19200 and 450 gives 28800. Both tones are
        // started before the one wait, and neither is stopped until it is over.
        QTest::newRow("two tones together, then stopped")
            << QList<double>{300, 450} << 30.0 << 5.0
            << QStringList{"snd15 looped", "snd15 rate 19200", "snd15 volume 0", "snd15 play",
                           "snd25 looped", "snd25 rate 28800", "snd25 volume 0", "snd25 play",
                           "snd15 stop",   "snd25 stop"}
            << 30;
        // 0.7 is cut to 0, and 0 is played as 2 Hz, hence the rate of 2 x 64 = 128.
        QTest::newRow("value 0 and 0.7 are 2 Hz")
            << QList<double>{0.7} << 10.0 << 1.0
            << QStringList{"snd11 looped", "snd11 rate 128", "snd11 volume 0", "snd11 play",
                           "snd11 stop"}
            << 10;
        QTest::newRow("octave above 9 and a negative duration take the last ones")
            << QList<double>{440} << -1.0 << 12.0
            << QStringList{"snd11 looped", "snd11 rate 28160", "snd11 volume 0", "snd11 play",
                           "snd11 stop"}
            << 1;
        // All three are cut, not rounded: 1000 x 64 = 64000, octave 3 and 5 ms.
        QTest::newRow("fractions are cut")
            << QList<double>{1000.9} << 5.9 << 3.7
            << QStringList{"snd13 looped", "snd13 rate 64000", "snd13 volume 0", "snd13 play",
                           "snd13 stop"}
            << 5;
        QTest::newRow("no tones: silence for the duration")
            << QList<double>{} << 20.0 << 1.0 << QStringList{} << 20;
        // 0.5 is cut to 0, so the timer is not started, but the tone is still started and stopped.
        QTest::newRow("under a millisecond ends at once")
            << QList<double>{440} << 0.5 << 1.0
            << QStringList{"snd11 looped", "snd11 rate 28160", "snd11 volume 0", "snd11 play",
                           "snd11 stop"}
            << -1;
    }

    void playtonesRules() {
        QFETCH(QList<double>, tones);
        QFETCH(double, duration);
        QFETCH(double, octave);
        QFETCH(QStringList, log);
        QFETCH(int, timer);
        m_cues->playtones(std::vector<double>(tones.begin(), tones.end()), duration, octave,
                          m_tones);
        QStringList actual;
        for (const std::string& entry : m_list.log) {
            actual << QString::fromStdString(entry);
        }
        QCOMPARE(actual, log);
        QCOMPARE(m_timer->starts, timer < 0 ? std::vector<int>{} : std::vector<int>{timer});
        // No wait may be left pending once the call has returned.
        QVERIFY(!m_cues->toneWaiting());
    }

    void lastOctaveAndDurationCarryOver() {
        m_cues->playtones({400}, 20, 3, m_tones);
        // Neither -5 nor 10 is usable, so the 20 ms and octave 3 of the call before are taken.
        m_cues->playtones({600}, -5, 10, m_tones);
        // One tone makes five entries (looped, rate, volume, play, stop), so index 5 is the first
        // entry of the second call.
        QCOMPARE(m_list.log[5], std::string("snd13 looped"));
        QCOMPARE(m_timer->starts, (std::vector<int>{20, 20}));
    }

    void soundsOffPlaysNothingAndKeepsTheMemory() {
        m_cues->playtones({400}, 20, 3, m_tones);
        m_settings.soundCuesOn = false;
        QElapsedTimer elapsed;
        elapsed.start();
        // If this tone were waited for, its 5000 ms would exceed the limit of 4000 checked below.
        m_cues->playtones({400}, 5000, 2, m_tones);
        m_cues->playbeep();
        m_cues->playclick(16);
        QVERIFY(elapsed.elapsed() < 4000);
        // The skipped call must not leave its octave 2 and its 5000 ms behind for later tones.
        QCOMPARE(m_tones.lastOctave, 3);
        QCOMPARE(m_tones.lastDuration, 20.0);
        QCOMPARE(m_list.log.size(), std::size_t(5));
    }

    void moreThan255TonesAreCut() {
        std::vector<sound::WaveItem> items;
        std::vector<std::string> names;
        // The bank has an item for the 256th tone too, so it is the limit that stops the playing
        // at 255 and not a missing item.
        for (int i = 1; i <= 256; ++i) {
            names.push_back("snd" + std::to_string(i) + "1");
        }
        m_list.setItems(bank(names));
        m_list.log.clear();
        m_cues->playtones(std::vector<double>(300, 440), 1, 1, m_tones);
        QCOMPARE(std::count_if(m_list.log.begin(), m_list.log.end(),
                               [](const std::string& e) { return e.ends_with(" play"); }),
                 255);
    }

    // A tone item the bank lacks is told once, by its name as the octave was written, in the
    // user's language; the other tones sound and the wait goes on as usual.
    void missingToneIsToldOnceAndTheOthersSound_data() {
        QTest::addColumn<QList<double>>("tones");
        QTest::addColumn<double>("octave");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("played");
        // In octave 3 the bank has items for the first two tones but not for the third.
        QTest::newRow("third tone") << QList<double>{300, 400, 500} << 3.0 << "snd33"
                                    << QStringList{"snd13 play", "snd23 play"};
        // -1.7 is cut to -1 and used as it is, giving the name snd1-1. Only an octave above 9 is
        // replaced by the last one.
        QTest::newRow("negative octave") << QList<double>{300} << -1.7 << "snd1-1" << QStringList{};
    }

    void missingToneIsToldOnceAndTheOthersSound() {
        QFETCH(QList<double>, tones);
        QFETCH(double, octave);
        QFETCH(QString, missing);
        QFETCH(QStringList, played);
        std::vector<std::string> messages;
        m_messages.setShower([&](const std::string& text) { messages.push_back(text); });
        // The second round has to play and wait as the first did, but without telling the user
        // again.
        for (int round = 0; round < 2; ++round) {
            m_list.log.clear();
            m_cues->playtones({tones.begin(), tones.end()}, 10, octave, m_tones);
            QStringList plays;
            for (const std::string& entry : m_list.log) {
                if (entry.ends_with(" play")) {
                    plays << QString::fromStdString(entry);
                }
            }
            QCOMPARE(plays, played);
        }
        // The function set above refers to a local list, so it is removed before that list goes.
        m_messages.setShower(nullptr);
        QCOMPARE(messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(messages.front()),
                 "Ve zvukové bance sounds.dat chybí zvuk " + missing);
        // One start for each round: the wait takes place even when no tone could be played.
        QCOMPARE(m_timer->starts.size(), std::size_t(2));
    }

    // After the start-up message about a damaged bank, the cues are silent and say nothing.
    void damagedBankLeavesTheCuesSilent() {
        fakes::WorkFolder folder;
        QVERIFY(fakes::writeFile(folder.file("sounds.dat"), "not a bank"));
        // The bank set in init was playable, so it is this failed load that silences the cues
        // below.
        QVERIFY_THROWS_EXCEPTION(sound::SoundFileError,
                                 m_cues->loadWaveBank(sound::waveBankFileName));
        std::vector<std::string> messages;
        m_messages.setShower([&](const std::string& text) { messages.push_back(text); });
        m_list.log.clear();
        m_cues->playbeep();
        m_cues->playclick(16);
        m_cues->playtones({400, 500}, 10, 1, m_tones);
        m_messages.setShower(nullptr);
        QVERIFY(messages.empty());
        QVERIFY(std::none_of(m_list.log.begin(), m_list.log.end(),
                             [](const std::string& e) { return e.ends_with("play"); }));
    }

    void beepAndClickPlayOnceAndWait() {
        m_settings.soundVolume = -1500;
        m_cues->playbeep();
        // 16.9 is cut to 16 and so names click16.
        m_cues->playclick(16.9);
        QCOMPARE(m_list.log,
                 (std::vector<std::string>{"beep volume -1500", "beep play wait",
                                           "click16 volume -1500", "click16 play wait"}));
    }

    void missingBankIsToldAndDamagedBankNamed() {
        fakes::WorkFolder folder;
        std::vector<std::string> messages;
        m_messages.setShower([&](const std::string& text) { messages.push_back(text); });
        // A missing file is told to the user and gives false, whereas a damaged one throws and
        // leaves the telling to the caller.
        QVERIFY(!m_cues->loadWaveBank(sound::waveBankFileName));
        QCOMPARE(messages, std::vector<std::string>{"Nelze nalézt soubor sounds.dat"});
        QVERIFY(fakes::writeFile(folder.file("sounds.dat"), "not a bank"));
        try {
            m_cues->loadWaveBank(sound::waveBankFileName);
            QFAIL("no error");
        } catch (const sound::SoundFileError& error) {
            // Named, said in the user's language, with the format's own words in brackets.
            QVERIFY(
                QString::fromUtf8(error.what()).startsWith("sounds.dat: je poškozený (at byte"));
        }
        m_messages.setShower(nullptr);
    }

    // In the program: a key pressed during a long tone ends its wait at once and the tone stops.
    void keyPressEndsAToneWait() {
        fakes::ShellFixture shell;
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        shell.sounds.log.clear();
        // The tone call below blocks, so the key press is scheduled first and arrives while the
        // wait is handling events.
        QTimer::singleShot(50,
                           [&] { QTest::keyClick(shell.mainWindow->windowHandle(), Qt::Key_A); });
        QElapsedTimer elapsed;
        elapsed.start();
        shell.cues.playtones({440}, 2000, 1, m_tones);
        // The key comes after about 50 ms of a 2000 ms tone. The limit of 1500 leaves room for a
        // slow machine and still shows that the wait was cut short.
        QVERIFY2(elapsed.elapsed() < 1500, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(shell.sounds.log.back(), std::string("snd11 stop"));
    }

    // A tone wait is timed precisely: it never ends before its time is up.
    void toneWaitNeverEndsEarly() {
        fakes::ShellFixture shell;
        // Repeated because a timer that fires early may do so just now and then.
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer elapsed;
            elapsed.start();
            shell.cues.playtones({440}, 200, 1, m_tones);
            QVERIFY2(elapsed.elapsed() >= 200, qPrintable(QString::number(elapsed.elapsed())));
        }
    }

    // Both switches of the settings menu: a rising pair when switched on, a falling one when off.
    void switchesPlayRisingThenFallingPairs_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("braille keyboard") << "braille";
        QTest::newRow("system voice") << "system voice";
    }

    void switchesPlayRisingThenFallingPairs() {
        QFETCH(QString, action);
        fakes::ShellFixture shell;
        QAction* toggle = action == "braille" ? shell.mainWindow->brailleKeyboardAction
                                              : shell.mainWindow->systemVoiceAction;
        shell.sounds.log.clear();
        // Gathers the rates anew at each call, so the retrying comparisons below see what has been
        // logged meanwhile. The rates alone are enough to tell a rising pair from a falling one.
        const auto rates = [&shell] {
            QStringList found;
            for (const std::string& entry : shell.sounds.log) {
                if (entry.find(" rate ") != std::string::npos) {
                    found << QString::fromStdString(entry);
                }
            }
            return found;
        };
        // Each pair sounds in its time without holding up the menu.
        toggle->trigger();
        // The trigger has returned with just the first tone started. The second needs the event
        // loop, which the next comparison runs while it retries.
        QCOMPARE(rates().size(), 1);
        QTRY_COMPARE(rates().size(), 2);
        toggle->trigger();
        QTRY_COMPARE(rates().size(), 4);
        // Waits for the last tone to stop, so the fixture is not taken down in the middle of a
        // pair.
        QTRY_COMPARE(shell.sounds.log.back(), std::string("snd13 stop"));
        // Divided by 64 these are 400 and 600 Hz on switching on, then 600 and 400 on switching
        // off. The tones of a pair follow one another, so both use the first tone's item in octave
        // 3.
        QCOMPARE(rates(), (QStringList{"snd13 rate 25600", "snd13 rate 38400", "snd13 rate 38400",
                                       "snd13 rate 25600"}));
    }
};

QTEST_MAIN(TestSounds)
#include "tst_sounds.moc"
