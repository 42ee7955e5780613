#include "core/eventpump.h"
#include "core/messages.h"
#include "core/settings.h"
#include "fakes/fakespeech.h"
#include "fakes/memorysettingsstore.h"
#include "platform/qt/qteventpump.h"
#include "speech/speaking.h"

#include <QTest>
#include <QTimer>

using speech::VoiceAttribute;

namespace {

class RecordingBars : public speech::VoiceAttributeBars {
public:
    struct Range {
        int minimum, maximum, position;
        std::optional<int> tick;
        bool operator==(const Range&) const = default;
    };
    void setBarRange(VoiceAttribute attribute, int minimum, int maximum, int position,
                     std::optional<int> tick) override {
        ranges[attribute] = {minimum, maximum, position, tick};
    }
    void enableBars() override { enabled = true; }

    std::map<VoiceAttribute, Range> ranges;
    bool enabled = false;
};

}  // namespace

class TestSpeaking : public QObject {
    Q_OBJECT

    platform::QtEventPump m_pump;
    fakes::FakeVoiceEnumerator* m_enumerator = nullptr;
    fakes::FakeSystemVoice* m_voice = nullptr;
    std::vector<std::string> m_messages;

    fakes::FakeVoiceEngine& engine() { return *m_enumerator->active(); }

    // The enumerated-voice path with its first voice selected, as after a first Start.
    void selectFirstVoice() {
        speech::selectedMode = m_enumerator->voices.front();
        speech::selectVoice();
    }

private slots:
    void init() {
        core::setEventPump(&m_pump);
        m_messages.clear();
        core::setMessageShower([this](const std::string& text) { m_messages.push_back(text); });
        speech::setEngineFactories(
            [this] {
                auto made = std::make_unique<fakes::FakeVoiceEnumerator>(
                    std::vector<speech::VoiceMode>{{"cs", "Czech"}, {"en", "English"}});
                m_enumerator = made.get();
                return made;
            },
            [this] {
                auto made = std::make_unique<fakes::FakeSystemVoice>();
                m_voice = made.get();
                return made;
            });
        speech::initSpeech();
        speech::setUpSystemVoice();
        speech::engineEvents = std::make_unique<speech::EngineEvents>();
        core::voiceAllowed = true;
    }

    void cleanup() {
        speech::releaseSpeech();
        speech::setEngineFactories(nullptr, nullptr);
        speech::setAttributeBars(nullptr);
        core::setMessageShower(nullptr);
        core::setEventPump(nullptr);
    }

    void beforeAVoiceIsSelectedNothingSpeaks() {
        speech::speaktext("ahoj");
        speech::speaknowait("ahoj");
        speech::stopspeech();
        QCOMPARE(m_enumerator->selections, 0);
        QVERIFY(m_voice->calls.empty());
    }

    void keyStopDuringAWaitEndsIt_data() {
        QTest::addColumn<bool>("systemVoice");
        QTest::newRow("enumerated voice") << false;
        QTest::newRow("system voice") << true;
    }

    // An engine that would speak forever: only the stop a key press makes ends the wait.
    void keyStopDuringAWaitEndsIt() {
        QFETCH(bool, systemVoice);
        m_enumerator->enginesNeverEnd = true;
        m_voice->neverEnds = true;
        selectFirstVoice();
        speech::useSystemVoice = systemVoice;
        bool stillSpeaking = false;
        QTimer::singleShot(20, [&] {
            stillSpeaking = speech::engineSpeaking || speech::systemVoiceSpeaking;
            speech::stopspeech();
        });
        speech::speaktext("dlouha veta");
        QVERIFY(stillSpeaking);
        QVERIFY(!speech::engineSpeaking && !speech::systemVoiceSpeaking);
        if (systemVoice) {
            QCOMPARE(m_voice->calls.back().flags, int(speech::SystemVoice::purgeBeforeSpeak));
        } else {
            QCOMPARE(engine().resets, 1);
        }
    }

    void speechNotAllowedSilencesOnlyTheEnumeratedVoice() {
        selectFirstVoice();
        core::voiceAllowed = false;
        speech::speaktext("a");
        speech::speaknowait("b");
        QVERIFY(engine().texts.empty());
        speech::useSystemVoice = true;
        speech::speaktext("c");
        QCOMPARE(m_voice->texts(), std::vector<std::string>{"c"});
    }

    // Beside a screen reader the shell's own words queue with the reader's in the voice service,
    // in the engine's tempo; announcements of windows are the reader's, not the shell's.
    void besideAScreenReaderTheSystemVoiceSpeaksInTheEnginesPlace_data() {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("userChoseSystemVoice");
        QTest::newRow("alone") << false << false;
        QTest::newRow("beside a screen reader") << true << false;
        QTest::newRow("beside, the system voice chosen") << true << true;
    }

    void besideAScreenReaderTheSystemVoiceSpeaksInTheEnginesPlace() {
        QFETCH(bool, beside);
        QFETCH(bool, userChoseSystemVoice);
        selectFirstVoice();
        speech::useSystemVoice = userChoseSystemVoice;
        speech::setBesideScreenReader(beside);
        const speech::Prosody fast{450, 40, 200};
        speech::setEngineProsody(fast);
        speech::announce("Nastaveni zvuku");
        speech::speaktext("kolik je 2+3");
        const bool throughService = beside || userChoseSystemVoice;
        QCOMPARE(engine().texts.empty(), throughService);
        if (!throughService) {
            QCOMPARE(engine().texts, (std::vector<std::string>{"Nastaveni zvuku", "kolik je 2+3"}));
            return;
        }
        QCOMPARE(m_voice->texts(), std::vector<std::string>{"kolik je 2+3"});
        QCOMPARE(m_voice->prosody, userChoseSystemVoice ? std::nullopt : std::optional(fast));
        speech::stopspeech();
        QCOMPARE(m_voice->calls.back().flags, int(speech::SystemVoice::purgeBeforeSpeak));
    }

    void emptyTextReturnsAtOnce() {
        selectFirstVoice();
        speech::speaktext("");
        QVERIFY(engine().texts.empty());
        speech::useSystemVoice = true;
        speech::systemVoiceSpeaking = false;
        speech::speaktext("");
        QVERIFY(m_voice->calls.empty());
        QVERIFY(!speech::systemVoiceSpeaking);
    }

    void systemVoiceGetsUtf8AndTheAsyncFlag() {
        speech::useSystemVoice = true;
        speech::speaktext(
            "p\xF8"
            "\xEDklad");
        speech::speaknowait("dal\x9A\xED");
        QCOMPARE(m_voice->calls.size(), std::size_t(2));
        QCOMPARE(m_voice->calls[0].text, std::string("příklad"));
        QCOMPARE(m_voice->calls[0].flags, int(speech::SystemVoice::async));
        QCOMPARE(m_voice->calls[1].text, std::string("další"));
    }

    // A text of symbols alone is spoken by the names of its characters on both paths; a text
    // with a letter or a digit is read as it stands.
    void symbolsAloneAreSpokenByTheirNames_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("byNames");
        QTest::newRow("minus") << QByteArray("-") << true;
        QTest::newRow("plus") << QByteArray("+") << true;
        QTest::newRow("several signs with blanks") << QByteArray(" - + ") << true;
        QTest::newRow("section sign") << QByteArray("\xA7") << true;
        QTest::newRow("sum") << QByteArray("5 - 3") << false;
        QTest::newRow("word") << QByteArray("kolik je ") << false;
        QTest::newRow("accented letter") << QByteArray("\x9A") << false;
        QTest::newRow("blanks only") << QByteArray("  ") << false;
    }

    void symbolsAloneAreSpokenByTheirNames() {
        QFETCH(QByteArray, text);
        QFETCH(bool, byNames);
        speech::useSystemVoice = true;
        speech::speaktext(text.toStdString());
        QCOMPARE(m_voice->calls.back().flags & speech::SystemVoice::characterNames,
                 byNames ? int(speech::SystemVoice::characterNames) : 0);
        speech::useSystemVoice = false;
        selectFirstVoice();
        speech::speaktext(text.toStdString());
        const auto& named = m_enumerator->active()->namedTexts;
        QCOMPARE(named.size(), std::size_t(byNames ? 1 : 0));
    }

    // A wait ends with the end of whichever stream ends first, as the flag is shared.
    void systemVoiceWaitEndsWithAnEarlierStream() {
        speech::useSystemVoice = true;
        speech::speaknowait("prvni");
        speech::speaktext("druha");
        QVERIFY(!speech::systemVoiceSpeaking);
        QCOMPARE(m_voice->texts(), (std::vector<std::string>{"prvni", "druha"}));
    }

    void engineSlowToStartIsNotWaitedFor() {
        m_enumerator->configure = [](fakes::FakeVoiceEngine& slow) { slow.startDelayMs = 200; };
        selectFirstVoice();
        speech::speaktext("pozde");
        QVERIFY(!speech::engineSpeaking);
        QTRY_VERIFY(speech::engineSpeaking);
        QTRY_VERIFY(!speech::engineSpeaking);
    }

    void stopWhileSilentSendsNothing() {
        selectFirstVoice();
        speech::stopspeech();
        QCOMPARE(engine().resets, 0);
    }

    void selectVoiceReadsTheEngineRanges() {
        RecordingBars bars;
        speech::setAttributeBars(&bars);
        m_enumerator->configure = [](fakes::FakeVoiceEngine& made) {
            made.ranges.erase(VoiceAttribute::pitch);
        };
        selectFirstVoice();
        QVERIFY(speech::voiceReady);
        QVERIFY(bars.enabled);
        QCOMPARE(bars.ranges.size(), std::size_t(2));
        QCOMPARE(bars.ranges[VoiceAttribute::speed], (RecordingBars::Range{80, 450, 175, 37}));
        QCOMPARE(bars.ranges[VoiceAttribute::volume],
                 (RecordingBars::Range{0, 255, 200, std::nullopt}));
        QCOMPARE(engine().ranges[VoiceAttribute::speed].value, 175u);
        QCOMPARE(engine().ranges[VoiceAttribute::volume].value, 0xC800C800u);
        // A second selection replaces the engine; the old one is no longer registered.
        selectFirstVoice();
        QCOMPARE(m_enumerator->selections, 2);
    }

    void noVoicesAreToldOnce() {
        speech::voiceEnumerator.reset();
        speech::selectVoice();
        speech::selectVoice();
        QCOMPARE(m_messages.size(), std::size_t(1));
        QCOMPARE(m_messages[0], std::string("Nelze povolit hlas. Žádné hlasy nejsou k dispozici."));
        QVERIFY(!speech::voiceReady);
    }
};

QTEST_GUILESS_MAIN(TestSpeaking)
#include "tst_speaking.moc"
