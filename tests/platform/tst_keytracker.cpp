/*
 * Feeds hand-made key events to a key tracker and checks which virtual key each gives, which keys
 * count as held and in what order strokes are reported. A new tracker is made before each case,
 * and its two callbacks append to m_strokes. The tracker holds a release back for a short time, so
 * cases that expect a key to be up let the event loop run, while those that expect a reaction at
 * once check straight after feed.
 */
#include "platform/qt/keytracker.h"

#include <QKeyEvent>
#include <QTest>

namespace {

// Builds an event as the window system would deliver it. The timestamp is set separately because
// this constructor does not take one; it is a plain number chosen by the case and need not follow
// the clock.
std::unique_ptr<QKeyEvent> keyEvent(QEvent::Type type, Qt::Key key, quint32 scanCode,
                                    quint64 timestamp, const QString& text = {},
                                    bool autoRepeat = false) {
    auto event =
        std::make_unique<QKeyEvent>(type, key, Qt::NoModifier, scanCode, 0, 0, text, autoRepeat);
    event->setTimestamp(timestamp);
    return event;
}

}  // namespace

class TestKeyTracker : public QObject {
    Q_OBJECT

    std::vector<std::pair<char, int>> m_strokes;  // '+' or '-' and the virtual key
    // Declared after m_strokes, so it is destroyed first and its callbacks cannot write to a
    // vector that is gone.
    std::unique_ptr<platform::KeyTracker> m_tracker;

private slots:
    void init() {
        m_strokes.clear();
        m_tracker = std::make_unique<platform::KeyTracker>(
            [this](const platform::KeyStroke& stroke) {
                m_strokes.emplace_back('+', stroke.virtualKey);
            },
            [this](const platform::KeyStroke& stroke) {
                m_strokes.emplace_back('-', stroke.virtualKey);
            });
    }

    // The place on the keyboard decides, whatever symbol the layout puts there.
    void lettersAndDigitsByTheirPlace_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("scanCode");
        QTest::addColumn<int>("virtualKey");
        // Scan code 41 gives 'F' in this row and the next, although the layouts report different
        // Qt keys.
        QTest::newRow("F on a Czech layout") << int(Qt::Key_F) << 41 << int('F');
        QTest::newRow("F place on Dvorak gives U") << int(Qt::Key_U) << 41 << int('F');
        QTest::newRow("L place on AZERTY") << int(Qt::Key_L) << 46 << int('L');
        QTest::newRow("Czech digit row gives a letter") << int(Qt::Key_Egrave) << 11 << int('2');
        // With scan code 0 there is no place to go by, so the Qt key decides.
        QTest::newRow("synthetic event without a place") << int(Qt::Key_K) << 0 << int('K');
        QTest::newRow("arrow") << int(Qt::Key_Up) << 111 << 38;
        QTest::newRow("F6") << int(Qt::Key_F6) << 72 << 117;
        // Neither a place nor a known Qt key: the result is 0, which stands for no virtual key.
        QTest::newRow("unknown") << int(Qt::Key_MediaPlay) << 0 << 0;
    }

    void lettersAndDigitsByTheirPlace() {
        QFETCH(int, key);
        QFETCH(int, scanCode);
        QFETCH(int, virtualKey);
        const auto event = keyEvent(QEvent::KeyPress, Qt::Key(key), quint32(scanCode), 1);
        QCOMPARE(platform::KeyTracker::virtualKeyOf(*event), virtualKey);
    }

    // Shift+1 presses as "!" and releases as "1": the same place, so the key is up again.
    void keyReleasedUnderAnotherSymbolIsUp() {
        m_tracker->feed(*keyEvent(QEvent::KeyPress, Qt::Key_Exclam, 10, 1, "!"));
        QVERIFY(m_tracker->isHeld('1'));
        m_tracker->feed(*keyEvent(QEvent::KeyRelease, Qt::Key_1, 10, 2));
        // The release is held back at first, so the key goes up only after events have been
        // handled for a while.
        QTRY_VERIFY(!m_tracker->isHeld('1'));
    }

    // A release with the timestamp of the press right after it was an auto-repeat: it is
    // dropped and the key stays held, so a chord is not read too early.
    void falseAutoRepeatReleaseIsDropped() {
        m_tracker->feed(*keyEvent(QEvent::KeyPress, Qt::Key_F, 41, 100, "f"));
        m_tracker->feed(*keyEvent(QEvent::KeyPress, Qt::Key_D, 40, 105, "d"));
        m_tracker->feed(*keyEvent(QEvent::KeyRelease, Qt::Key_F, 41, 600));
        m_tracker->feed(*keyEvent(QEvent::KeyPress, Qt::Key_F, 41, 600, "f"));
        // Twice the delay, so that a release merely held back, not dropped, would have been
        // reported by now.
        QTest::qWait(2 * platform::KeyTracker::releaseDelayMs);
        QVERIFY(m_tracker->isHeld('F') && m_tracker->isHeld('D'));
        // F's second press is reported as another '+', with no '-' before it.
        QCOMPARE(m_strokes,
                 (std::vector<std::pair<char, int>>{{'+', 'F'}, {'+', 'D'}, {'+', 'F'}}));
    }

    void realReleaseArrivesShortlyAfter() {
        m_tracker->feed(*keyEvent(QEvent::KeyPress, Qt::Key_F, 41, 100, "f"));
        m_tracker->feed(*keyEvent(QEvent::KeyRelease, Qt::Key_F, 41, 300));
        // No event has been handled since the release was fed, so it is still held back and the
        // key counts as down.
        QVERIFY(m_tracker->isHeld('F'));
        QTRY_VERIFY(!m_tracker->isHeld('F'));
        QCOMPARE(m_strokes, (std::vector<std::pair<char, int>>{{'+', 'F'}, {'-', 'F'}}));
    }

    // A release held back comes before any later press of another key.
    void heldBackReleaseKeepsItsOrder() {
        m_tracker->feed(*keyEvent(QEvent::KeyPress, Qt::Key_F, 41, 100, "f"));
        m_tracker->feed(*keyEvent(QEvent::KeyRelease, Qt::Key_F, 41, 300));
        // Its timestamp, 301, differs from the release's 300 and the key is another one, so the
        // release is genuine. It must be reported within this very call; the checks below do not
        // wait.
        m_tracker->feed(*keyEvent(QEvent::KeyPress, Qt::Key_D, 40, 301, "d"));
        QCOMPARE(m_strokes,
                 (std::vector<std::pair<char, int>>{{'+', 'F'}, {'-', 'F'}, {'+', 'D'}}));
        QVERIFY(!m_tracker->isHeld('F'));
    }

    void autoRepeatReleasesAndClearing() {
        m_tracker->feed(*keyEvent(QEvent::KeyPress, Qt::Key_J, 0, 1, "j"));
        m_tracker->feed(*keyEvent(QEvent::KeyRelease, Qt::Key_J, 0, 2, {}, true));
        QVERIFY(m_tracker->isHeld('J'));
        // Takes effect at once, without waiting for a release or the event loop.
        m_tracker->clear();
        QVERIFY(!m_tracker->isHeld('J'));
    }
};

QTEST_MAIN(TestKeyTracker)
#include "tst_keytracker.moc"
