/*
 * Checks the conversion between UTF-8 and code page 1250 in both directions, and the event pump's
 * two ways of running the Qt event loop: waiting for a condition and handling what is already due.
 */
#include "core/codepage.h"
#include "platform/qt/qteventpump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <thread>

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void cp1250RoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Czech") << "Příliš žluťoučký kůň úpěl ďábelské ódy";
        QTest::newRow("Slovak") << "Ľúbostná báseň, ôsmy, ŕ, ĺ, ä";
        QTest::newRow("punctuation") << "„uvozovky“ – pomlčka §";
        QTest::newRow("ASCII") << "2 + 3 = 5";
    }

    void cp1250RoundTrip() {
        QFETCH(QString, text);
        const std::string cp1250 = core::utf8ToCp1250(text.toStdString());
        // The code page has one byte per character, and these characters each take one UTF-16 unit
        // in a QString, so the sizes agree.
        QCOMPARE(cp1250.size(), std::size_t(text.size()));
        QCOMPARE(QString::fromStdString(core::cp1250ToUtf8(cp1250)), text);
    }

    void charactersOutsideTheCodePage() {
        // The literals are split because a hex escape takes in as many hex digits as follow, and b
        // is one.
        QCOMPARE(core::utf8ToCp1250("a\xE2\x82\xAC"
                                    "b"),
                 std::string("a\x80"
                             "b"));  // euro
        // The three bytes of one character become a single question mark, not three.
        QCOMPARE(core::utf8ToCp1250("a\xE6\x97\xA5"
                                    "b"),
                 std::string("a?b"));  // CJK
        QCOMPARE(core::utf8ToCp1250("a\xFF"
                                    "b"),
                 std::string("a?b"));  // broken UTF-8
        // Byte 0x98 has no character in this code page, so it turns into U+FFFD, the replacement
        // character.
        QCOMPARE(core::cp1250ToUtf8("a\x98"
                                    "b"),
                 std::string("a\xEF\xBF\xBD"
                             "b"));
    }

    // A wait ends when a queued call, posted from another thread, drops the flag; while it
    // waits it sleeps instead of spinning.
    void waitSleepsUntilAQueuedCallEndsIt() {
        platform::QtEventPump pump;
        bool waiting = true;
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Queued to an object of the main thread, so the flag is changed there, inside the
            // pump's wait, and not by the worker.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { waiting = false; }, Qt::QueuedConnection);
        });
        QElapsedTimer elapsed;
        elapsed.start();
        int checks = 0;
        pump.waitWhile([&] {
            ++checks;
            return waiting;
        });
        // The worker refers to locals of this function, so it has to finish before they go.
        worker.join();
        QVERIFY(!waiting);
        // Slightly under the worker's 300 ms, to allow for timer inaccuracy.
        QVERIFY(elapsed.elapsed() >= 250);
        // A spinning wait would look at the flag many thousand times in 300 ms.
        QVERIFY2(checks < 10, qPrintable(QString::number(checks)));
    }

    void processPendingRunsWhatIsQueuedAndReturns() {
        platform::QtEventPump pump;
        int calls = 0;
        QTimer::singleShot(0, [&] { ++calls; });
        // Not due for a minute: processPending must neither run it nor wait for it, so the count
        // stays at 1.
        QTimer::singleShot(60000, [&] { ++calls; });
        pump.processPending();
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
