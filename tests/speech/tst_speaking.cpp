#include "fakes/fakespeech.h"
#include "fakes/memorysettingsstore.h"
#include "platform/qt/qteventpump.h"
#include "runtime/eventpump.h"
#include "runtime/messages.h"
#include "shell/settings.h"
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
    void setrange(VoiceAttribute attribute, int minimum, int maximum, int position,
                  std::optional<int> tick) override {
        ranges[attribute] = {minimum, maximum, position, tick};
    }
    void enablebars() override { enabled = true; }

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
    void selectfirstvoice() {
        speech::selectedmode = m_enumerator->voices.front();
        speech::selectvoice();
    }

private slots:
    void init() {
        runtime::seteventpump(&m_pump);
        m_messages.clear();
        runtime::setmessageshower([this](const std::string& text) { m_messages.push_back(text); });
        speech::setenginefactories(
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
        speech::speechinit();
        speech::setupvoice5();
        speech::notifysink = std::make_unique<speech::TTTSNotifySink>();
        shell::voiceallowed = true;
    }

    void cleanup() {
        speech::releasespeech();
        speech::setenginefactories(nullptr, nullptr);
        speech::setattributebars(nullptr);
        runtime::setmessageshower(nullptr);
        runtime::seteventpump(nullptr);
    }

    void beforeAVoiceIsSelectedNothingSpeaks() {
        speech::speaktext("ahoj");
        speech::speaknowait("ahoj");
        speech::stopspeech();
        QCOMPARE(m_enumerator->selections, 0);
        QVERIFY(m_voice->calls.empty());
    }

    void keyStopDuringAWaitEndsIt_data() {
        QTest::addColumn<bool>("systemvoice");
        QTest::newRow("enumerated voice") << false;
        QTest::newRow("system voice") << true;
    }

    // An engine that would speak forever: only the stop a key press makes ends the wait.
    void keyStopDuringAWaitEndsIt() {
        QFETCH(bool, systemvoice);
        m_enumerator->enginesneverend = true;
        m_voice->neverends = true;
        selectfirstvoice();
        speech::usesapi5 = systemvoice;
        bool stillspeaking = false;
        QTimer::singleShot(20, [&] {
            stillspeaking = speech::sapi4speaking || speech::sapi5speaking;
            speech::stopspeech();
        });
        speech::speaktext("dlouha veta");
        QVERIFY(stillspeaking);
        QVERIFY(!speech::sapi4speaking && !speech::sapi5speaking);
        if (systemvoice) {
            QCOMPARE(m_voice->calls.back().flags, int(speech::SystemVoice::purgebeforespeak));
        } else {
            QCOMPARE(engine().resets, 1);
        }
    }

    void speechNotAllowedSilencesOnlyTheEnumeratedVoice() {
        selectfirstvoice();
        shell::voiceallowed = false;
        speech::speaktext("a");
        speech::speaknowait("b");
        QVERIFY(engine().texts.empty());
        speech::usesapi5 = true;
        speech::speaktext("c");
        QCOMPARE(m_voice->texts(), std::vector<std::string>{"c"});
    }

    void emptyTextReturnsAtOnce() {
        selectfirstvoice();
        speech::speaktext("");
        QVERIFY(engine().texts.empty());
        speech::usesapi5 = true;
        speech::sapi5speaking = false;
        speech::speaktext("");
        QVERIFY(m_voice->calls.empty());
        QVERIFY(!speech::sapi5speaking);
    }

    void systemVoiceGetsUtf8AndTheAsyncFlag() {
        speech::usesapi5 = true;
        speech::speaktext(
            "p\xF8"
            "\xEDklad");
        speech::speaknowait("dal\x9A\xED");
        QCOMPARE(m_voice->calls.size(), std::size_t(2));
        QCOMPARE(m_voice->calls[0].text, std::string("příklad"));
        QCOMPARE(m_voice->calls[0].flags, int(speech::SystemVoice::async));
        QCOMPARE(m_voice->calls[1].text, std::string("další"));
    }

    // A wait ends with the end of whichever stream ends first, as the flag is shared.
    void systemVoiceWaitEndsWithAnEarlierStream() {
        speech::usesapi5 = true;
        speech::speaknowait("prvni");
        speech::speaktext("druha");
        QVERIFY(!speech::sapi5speaking);
        QCOMPARE(m_voice->texts(), (std::vector<std::string>{"prvni", "druha"}));
    }

    void engineSlowToStartIsNotWaitedFor() {
        m_enumerator->configure = [](fakes::FakeVoiceEngine& slow) { slow.startdelayms = 200; };
        selectfirstvoice();
        speech::speaktext("pozde");
        QVERIFY(!speech::sapi4speaking);
        QTRY_VERIFY(speech::sapi4speaking);
        QTRY_VERIFY(!speech::sapi4speaking);
    }

    void stopWhileSilentSendsNothing() {
        selectfirstvoice();
        speech::stopspeech();
        QCOMPARE(engine().resets, 0);
    }

    void selectvoiceReadsTheEngineRanges() {
        RecordingBars bars;
        speech::setattributebars(&bars);
        m_enumerator->configure = [](fakes::FakeVoiceEngine& made) {
            made.ranges.erase(VoiceAttribute::pitch);
        };
        selectfirstvoice();
        QVERIFY(speech::voiceready);
        QVERIFY(bars.enabled);
        QCOMPARE(bars.ranges.size(), std::size_t(2));
        QCOMPARE(bars.ranges[VoiceAttribute::speed], (RecordingBars::Range{80, 450, 175, 37}));
        QCOMPARE(bars.ranges[VoiceAttribute::volume],
                 (RecordingBars::Range{0, 255, 200, std::nullopt}));
        QCOMPARE(engine().ranges[VoiceAttribute::speed].value, 175u);
        QCOMPARE(engine().ranges[VoiceAttribute::volume].value, 0xC800C800u);
        // A second selection replaces the engine; the old one is no longer registered.
        selectfirstvoice();
        QCOMPARE(m_enumerator->selections, 2);
    }

    void noVoicesAreToldOnce() {
        speech::ttsenum.reset();
        speech::selectvoice();
        speech::selectvoice();
        QCOMPARE(m_messages.size(), std::size_t(1));
        QCOMPARE(m_messages[0], std::string("Nelze povolit hlas. Žádné hlasy nejsou k dispozici."));
        QVERIFY(!speech::voiceready);
    }
};

QTEST_GUILESS_MAIN(TestSpeaking)
#include "tst_speaking.moc"
