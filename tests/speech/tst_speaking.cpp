/*
 * Checks the two paths of Speech, the engine of an enumerated voice and the system voice: which of
 * them gets a text, in what form and with which flags, and when a wait ends. init makes a new
 * Speech whose factories hand it fakes, and keeps plain pointers to look into them. It selects no
 * enumerated voice, so tests of that path call selectFirstVoice first, while tests of the other
 * set useSystemVoice. The event pump is Qt's own, so timers fire while speaktext waits.
 */
#include "core/eventpump.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/texts.h"
#include "fakes/fakespeech.h"
#include "fakes/memorysettingsstore.h"
#include "platform/qt/qteventpump.h"
#include "speech/speaking.h"

#include <QTest>
#include <QTimer>

using speech::VoiceAttribute;

namespace {

// Keeps the last range set for an attribute, so that a test can see which bars selectVoice filled
// and with what.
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
    // Members are destroyed from last to first: the store outlives the settings built on it, and
    // the Speech goes before the settings, pump, texts and messages it was given.
    fakes::MemorySettingsStore m_store;
    core::Settings m_settings{m_store};
    core::Texts m_texts;
    core::Messages m_told;
    std::unique_ptr<speech::Speech> m_speech;
    // Not owned: the factories in init set this pointer and m_voice, and the objects go with the
    // Speech. Resetting voiceEnumerator ends this one sooner.
    fakes::FakeVoiceEnumerator* m_enumerator = nullptr;
    fakes::FakeSystemVoice* m_voice = nullptr;
    std::vector<std::string> m_messages;

    fakes::FakeVoiceEngine& engine() { return *m_enumerator->active(); }

    // The enumerated-voice path with its first voice selected, as after a first Start.
    void selectFirstVoice() {
        // selectVoice takes the voice named in selectedMode, so the mode is set first.
        m_speech->selectedMode = m_enumerator->voices.front();
        m_speech->selectVoice();
    }

private slots:
    void init() {
        m_messages.clear();
        m_speech = std::make_unique<speech::Speech>(m_settings, m_pump, m_texts, m_told);
        m_told.setShower([this](const std::string& text) { m_messages.push_back(text); });
        // The factories must be in place before initSpeech and setUpSystemVoice, which make the
        // voices through them.
        m_speech->setEngineFactories(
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
        m_speech->initSpeech();
        m_speech->setUpSystemVoice();
        m_speech->engineEvents = std::make_unique<speech::EngineEvents>(*m_speech);
        // The settings outlive a single test, and one of the tests turns this off.
        m_settings.voiceAllowed = true;
    }

    void cleanup() { m_speech.reset(); }

    void beforeAVoiceIsSelectedNothingSpeaks() {
        m_speech->speaktext("ahoj");
        m_speech->speaknowait("ahoj");
        m_speech->stopspeech();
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
        m_speech->useSystemVoice = systemVoice;
        bool stillSpeaking = false;
        // The timer fires inside the wait of speaktext below and plays the part of the key press.
        // Had speaktext returned without waiting, it would not have fired and stillSpeaking would
        // still be false.
        QTimer::singleShot(20, [&] {
            stillSpeaking = m_speech->engineSpeaking || m_speech->systemVoiceSpeaking;
            m_speech->stopspeech();
        });
        m_speech->speaktext("dlouha veta");
        QVERIFY(stillSpeaking);
        QVERIFY(!m_speech->engineSpeaking && !m_speech->systemVoiceSpeaking);
        if (systemVoice) {
            // The system voice is stopped by a call with the purge flag, the engine by a reset.
            QCOMPARE(m_voice->calls.back().flags, int(speech::SystemVoice::purgeBeforeSpeak));
        } else {
            QCOMPARE(engine().resets, 1);
        }
    }

    void speechNotAllowedSilencesOnlyTheEnumeratedVoice() {
        selectFirstVoice();
        m_settings.voiceAllowed = false;
        m_speech->speaktext("a");
        m_speech->speaknowait("b");
        QVERIFY(engine().texts.empty());
        // Speech is still not allowed here: the setting holds back the engine, not the system
        // voice.
        m_speech->useSystemVoice = true;
        m_speech->speaktext("c");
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
        m_speech->useSystemVoice = userChoseSystemVoice;
        m_speech->setBesideScreenReader(beside);
        const speech::Prosody fast{450, 40, 200};
        m_speech->setEngineProsody(fast);
        m_speech->announce("Nastaveni zvuku");
        m_speech->speaktext("kolik je 2+3");
        // Either setting sends the words to the system voice. Alone, the engine gets both the
        // announcement and the text; through the service the announcement is left out.
        const bool throughService = beside || userChoseSystemVoice;
        QCOMPARE(engine().texts.empty(), throughService);
        if (!throughService) {
            QCOMPARE(engine().texts, (std::vector<std::string>{"Nastaveni zvuku", "kolik je 2+3"}));
            return;
        }
        QCOMPARE(m_voice->texts(), std::vector<std::string>{"kolik je 2+3"});
        // The engine's prosody is passed on when the system voice stands in for the engine; a user
        // who chose the system voice hears it with its own, so none is set.
        QCOMPARE(m_voice->prosody, userChoseSystemVoice ? std::nullopt : std::optional(fast));
        m_speech->stopspeech();
        QCOMPARE(m_voice->calls.back().flags, int(speech::SystemVoice::purgeBeforeSpeak));
    }

    void emptyTextReturnsAtOnce() {
        selectFirstVoice();
        m_speech->speaktext("");
        QVERIFY(engine().texts.empty());
        m_speech->useSystemVoice = true;
        m_speech->systemVoiceSpeaking = false;
        m_speech->speaktext("");
        QVERIFY(m_voice->calls.empty());
        // No stream was started, so no end of one would lower the flag if it had been raised.
        QVERIFY(!m_speech->systemVoiceSpeaking);
    }

    void systemVoiceGetsUtf8AndTheAsyncFlag() {
        m_speech->useSystemVoice = true;
        // The text is bytes of Windows-1250: 0xF8 and 0xED become ř and í in UTF-8.
        m_speech->speaktext(
            "p\xF8"
            "\xEDklad");
        m_speech->speaknowait("dal\x9A\xED");
        QCOMPARE(m_voice->calls.size(), std::size_t(2));
        QCOMPARE(m_voice->calls[0].text, std::string("příklad"));
        // speaktext waits, but the waiting is done in Speech: the voice is called without a wait.
        QCOMPARE(m_voice->calls[0].flags, int(speech::SystemVoice::async));
        QCOMPARE(m_voice->calls[1].text, std::string("další"));
    }

    // A control character a program printed (a key it read) never reaches an engine.
    void controlCharactersAreHeardAsBlanks() {
        m_speech->useSystemVoice = true;
        m_speech->speaktext("to bylo \x1b");
        QCOMPARE(m_voice->calls.back().text, std::string("to bylo  "));
        m_speech->useSystemVoice = false;
        selectFirstVoice();
        m_speech->speaktext("tab\there\x7f");
        QCOMPARE(engine().texts.back(), std::string("tab here "));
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
        // In Windows-1250 this byte is the letter š, so the text is read as a word.
        QTest::newRow("accented letter") << QByteArray("\x9A") << false;
        // Blanks have no symbol among them to be named, so the text goes as it stands.
        QTest::newRow("blanks only") << QByteArray("  ") << false;
    }

    void symbolsAloneAreSpokenByTheirNames() {
        QFETCH(QByteArray, text);
        QFETCH(bool, byNames);
        m_speech->useSystemVoice = true;
        m_speech->speaktext(text.toStdString());
        QCOMPARE(m_voice->calls.back().flags & speech::SystemVoice::characterNames,
                 byNames ? int(speech::SystemVoice::characterNames) : 0);
        m_speech->useSystemVoice = false;
        selectFirstVoice();
        m_speech->speaktext(text.toStdString());
        const auto& named = m_enumerator->active()->namedTexts;
        QCOMPARE(named.size(), std::size_t(byNames ? 1 : 0));
    }

    // A wait ends with the end of whichever stream ends first, as the flag is shared.
    void systemVoiceWaitEndsWithAnEarlierStream() {
        m_speech->useSystemVoice = true;
        m_speech->speaknowait("prvni");
        m_speech->speaktext("druha");
        QVERIFY(!m_speech->systemVoiceSpeaking);
        QCOMPARE(m_voice->texts(), (std::vector<std::string>{"prvni", "druha"}));
    }

    void engineSlowToStartIsNotWaitedFor() {
        // The engine made by the selection reports its start 200 ms late; speaktext gives up
        // waiting for it before that, and the flag goes up and down later, while QTRY_VERIFY runs
        // the event loop.
        m_enumerator->configure = [](fakes::FakeVoiceEngine& slow) { slow.startDelayMs = 200; };
        selectFirstVoice();
        m_speech->speaktext("pozde");
        QVERIFY(!m_speech->engineSpeaking);
        QTRY_VERIFY(m_speech->engineSpeaking);
        QTRY_VERIFY(!m_speech->engineSpeaking);
    }

    void stopWhileSilentSendsNothing() {
        selectFirstVoice();
        m_speech->stopspeech();
        QCOMPARE(engine().resets, 0);
    }

    void selectVoiceReadsTheEngineRanges() {
        RecordingBars bars;
        m_speech->setAttributeBars(&bars);
        m_enumerator->configure = [](fakes::FakeVoiceEngine& made) {
            // An engine without a pitch range leaves that bar unset, so two ranges arrive.
            made.ranges.erase(VoiceAttribute::pitch);
        };
        selectFirstVoice();
        QVERIFY(m_speech->voiceReady);
        QVERIFY(bars.enabled);
        QCOMPARE(bars.ranges.size(), std::size_t(2));
        // The tick of 37 is a tenth of the span: (450 - 80) / 10.
        QCOMPARE(bars.ranges[VoiceAttribute::speed], (RecordingBars::Range{80, 450, 175, 37}));
        QCOMPARE(bars.ranges[VoiceAttribute::volume],
                 (RecordingBars::Range{0, 255, 200, std::nullopt}));
        QCOMPARE(engine().ranges[VoiceAttribute::speed].value, 175u);
        // The volume of 200 is 0xC8; the engine's number has it as the high byte of both 16-bit
        // halves, 200 * 256 = 0xC800.
        QCOMPARE(engine().ranges[VoiceAttribute::volume].value, 0xC800C800u);
        // A second selection replaces the engine; the old one is no longer registered.
        selectFirstVoice();
        QCOMPARE(m_enumerator->selections, 2);
    }

    void noVoicesAreToldOnce() {
        // Without an enumerator no voice can be selected; the second try must not add a second
        // message.
        m_speech->voiceEnumerator.reset();
        m_speech->selectVoice();
        m_speech->selectVoice();
        QCOMPARE(m_messages.size(), std::size_t(1));
        QCOMPARE(m_messages[0], std::string("Nelze povolit hlas. Žádné hlasy nejsou k dispozici."));
        QVERIFY(!m_speech->voiceReady);
    }
};

QTEST_GUILESS_MAIN(TestSpeaking)
#include "tst_speaking.moc"
