#include "fakes/fakespeech.h"
#include "fakes/privatespeechd.h"
#include "platform/speechd/speechdvoice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <cstring>

using namespace std::chrono_literals;

// Speech Dispatcher for real: a private server started by the test.
class TestSpeechd : public QObject {
    Q_OBJECT

    int m_starts = 0;
    int m_ends = 0;
    int m_notResponding = 0;
    int m_unavailable = 0;
    int m_back = 0;
    fakes::FakeSystemVoice* m_fallback = nullptr;

    std::unique_ptr<platform::SpeechdVoice> connect(
        platform::SpeechdVoice::AllowedTime allowedTime = platform::SpeechdVoice::expectedTime) {
        auto voice = std::make_unique<platform::SpeechdVoice>(
            [this] {
                auto fallback = std::make_unique<fakes::FakeSystemVoice>();
                m_fallback = fallback.get();
                return fallback;
            },
            [this] { ++m_unavailable; }, [this] { ++m_notResponding; }, [this] { ++m_back; },
            std::move(allowedTime));
        voice->setStreamHandlers([this] { ++m_starts; }, [this] { ++m_ends; });
        return voice;
    }

private slots:
    void init() {
        m_starts = m_ends = m_notResponding = m_unavailable = m_back = 0;
        m_fallback = nullptr;
    }

    void speaksAndReportsStartAndEnd_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::newRow("plain text") << "Dobrý den, kolik je dva plus tři?" << 1;
        QTest::newRow("markup") << "<speak>jedna <break time=\"100ms\"/> dva</speak>" << 9;
    }

    void speaksAndReportsStartAndEnd() {
        QFETCH(QString, text);
        QFETCH(int, flags);
        fakes::PrivateSpeechDispatcher server;
        QVERIFY(server.running());
        auto voice = connect();
        voice->speak(text.toStdString(), flags);
        QTRY_COMPARE_WITH_TIMEOUT(m_ends, 1, 20000);
        QCOMPARE(m_starts, 1);
        QCOMPARE(m_notResponding + m_unavailable, 0);
    }

    void purgeStopsWhatIsSpoken() {
        fakes::PrivateSpeechDispatcher server;
        auto voice = connect();
        voice->speak(
            "Toto je dlouhá věta, která by trvala mnoho sekund, kdyby ji nikdo "
            "nepřerušil, a proto ji přerušení musí zastavit.",
            1);
        QTRY_COMPARE_WITH_TIMEOUT(m_starts, 1, 20000);
        voice->speak("", 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_ends, 1, 3000);
    }

    void absentServiceIsToldOnceAndTheFallbackSpeaks() {
        qputenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/speechd.sock");
        auto voice = connect();
        voice->speak("jedna", 1);
        voice->speak("dva", 1);
        qunsetenv("SPEECHD_ADDRESS");
        QTRY_COMPARE(m_unavailable, 1);
        QVERIFY(m_fallback != nullptr);
        QCOMPARE(m_fallback->texts(), (std::vector<std::string>{"jedna", "dva"}));
        QTRY_COMPARE(m_ends, 2);
    }

    // Stopping speech never reaches for the service: a key that only stops is not answered by
    // a notice, which comes with the first thing that is really to be said.
    void stoppingDoesNotReachForTheService() {
        qputenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/speechd.sock");
        auto voice = connect();
        voice->speak("", speech::SystemVoice::purgeBeforeSpeak);
        QCOMPARE(m_unavailable, 0);
        voice->speak("jedna", speech::SystemVoice::async);
        qunsetenv("SPEECHD_ADDRESS");
        QTRY_COMPARE(m_unavailable, 1);
        QCOMPARE(m_fallback->texts(), std::vector<std::string>{"jedna"});
    }

    // A server without sound reports the start of a message and never its end: once its
    // allowed time has passed, the fallback voice says it, the user is told once, and the
    // fallback speaks from then on.
    void watchdogEndsAndFallsBack() {
        fakes::PrivateSpeechDispatcher server(false);
        auto voice = connect([](const std::string&) { return 1500ms; });
        voice->speak("ahoj", 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_ends, 1, 10000);
        QCOMPARE(m_notResponding, 1);
        QVERIFY(m_fallback != nullptr);
        QCOMPARE(m_fallback->texts(), std::vector<std::string>{"ahoj"});
        voice->speak("znovu", 1);
        QCOMPARE(m_fallback->texts(), (std::vector<std::string>{"ahoj", "znovu"}));
        QTRY_COMPARE(m_ends, 2);
        QCOMPARE(m_notResponding, 1);
    }

    // The service killed while it speaks is noticed by its closed socket, and the fallback
    // says the sentence it did not finish and speaks on; a retry once it is back reaches it
    // again and says so, once; a retry while it is still gone says nothing.
    void serviceKilledAndStartedAgainIsUsedAgain() {
        auto server = std::make_unique<fakes::PrivateSpeechDispatcher>();
        auto voice = connect();
        const std::string sentence =
            "Toto je dlouhá věta, kterou služba nedořekne, protože skončí dřív, než ji dočte.";
        voice->speak(sentence, 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_starts, 1, 20000);
        server->stopService();
        // Well before the sentence's allowed time: the socket tells.
        QTRY_COMPARE_WITH_TIMEOUT(m_notResponding, 1, 2000);
        QVERIFY(m_fallback != nullptr);
        QCOMPARE(m_fallback->texts(), std::vector<std::string>{sentence});
        voice->retryService();
        voice->speak("jedna", 1);
        QTRY_COMPARE(m_fallback->texts().back(), std::string("jedna"));
        QCOMPARE(m_unavailable + m_back, 0);
        server->startService();
        QVERIFY(server->running());
        voice->speak("dva", 1);
        QCOMPARE(m_fallback->texts().back(), std::string("dva"));
        voice->retryService();
        const int ends = m_ends;
        voice->speak("tři", 1);
        QTRY_COMPARE(m_back, 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_ends, ends + 1, 20000);
        QCOMPARE(m_notResponding, 1);
    }

    // A service that accepts the connection and never answers holds neither the caller nor a
    // run: the caller goes on at once, and after the time allowed for connecting the fallback
    // says what was waiting, and a stop in between ends it at once.
    void serviceThatNeverAnswersHoldsNothing() {
        QTemporaryDir folder;
        const QString socket = folder.filePath("speechd.sock");
        // Connections wait in the listening socket's queue, taken and never answered.
        const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.toLocal8Bit().constData(),
                     sizeof(address.sun_path) - 1);
        QCOMPARE(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        QCOMPARE(::listen(silent, 8), 0);
        qputenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).toLocal8Bit());
        auto voice = connect();
        voice->speak("jedna", 1);
        voice->speak("dva", 1);
        QCOMPARE(m_unavailable + m_ends, 0);
        voice->speak("", speech::SystemVoice::purgeBeforeSpeak);
        QCOMPARE(m_ends, 2);
        voice->speak("tři", 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_unavailable, 1, 10000);
        qunsetenv("SPEECHD_ADDRESS");
        QCOMPARE(m_fallback->texts(), std::vector<std::string>{"tři"});
        QTRY_COMPARE(m_ends, 3);
        voice.reset();
        ::close(silent);
    }

    // The engine's bars map onto the service's -100 to 100 around its module's normal rate
    // (170 words a minute), pitch and volume.
    void prosodyMapsOntoTheServicesScale_data() {
        QTest::addColumn<int>("wordsPerMinute");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("volumeLevel");
        QTest::addColumn<QList<int>>("service");  // rate, pitch, volume
        QTest::newRow("normal") << 170 << 50 << 255 << QList<int>{0, 0, 0};
        QTest::newRow("slowest, lowest, silent") << 80 << 0 << 0 << QList<int>{-100, -100, -100};
        QTest::newRow("fastest, highest") << 450 << 100 << 255 << QList<int>{100, 100, 0};
        QTest::newRow("between") << 125 << 75 << 127 << QList<int>{-50, 50, -51};
    }

    void prosodyMapsOntoTheServicesScale() {
        QFETCH(int, wordsPerMinute);
        QFETCH(int, pitch);
        QFETCH(int, volumeLevel);
        QFETCH(QList<int>, service);
        const auto mapped =
            platform::SpeechdVoice::serviceProsodyOf({wordsPerMinute, pitch, volumeLevel});
        QCOMPARE((QList<int>{mapped.rate, mapped.pitch, mapped.volume}), service);
    }
};

QTEST_GUILESS_MAIN(TestSpeechd)
#include "tst_speechd.moc"
