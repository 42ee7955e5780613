/*
 * Plays key presses and releases at the real window and checks what comes of them: codes in the
 * machine's key buffer, spoken texts, the focus, or speech being cut off. The play helper turns
 * short step names into key events and notes the buffer after each one, so a table row can state
 * exactly when a code appears and when it goes. Tests that need keys during a run send them from
 * the program itself or from a timer queued before Start. The window must be active before any key
 * is sent.
 */
#include "braille/brailletable.h"
#include "core/codepage.h"
#include "core/owntexts.h"
#include "core/texts.h"
#include "fakes/guardedtestmain.h"
#include "fakes/shellfixture.h"
#include "runtime/machine.h"
#include "ui/mainwindowkeys.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>

namespace {

// A name missing here makes at() in play throw, so a key used in a new step needs an entry first.
const std::map<QString, Qt::Key> keyNames = {
    {"A", Qt::Key_A},
    {"B", Qt::Key_B},
    {"F", Qt::Key_F},
    {"D", Qt::Key_D},
    {"S", Qt::Key_S},
    {"J", Qt::Key_J},
    {"K", Qt::Key_K},
    {"L", Qt::Key_L},
    {"1", Qt::Key_1},
    {"Space", Qt::Key_Space},
    {"Return", Qt::Key_Return},
    {"Escape", Qt::Key_Escape},
    {"Backspace", Qt::Key_Backspace},
    {"Shift", Qt::Key_Shift},
    {"F6", Qt::Key_F6},
    {"F7", Qt::Key_F7},
    {"F8", Qt::Key_F8},
    {"Up", Qt::Key_Up},
    {"Down", Qt::Key_Down},
    {"Left", Qt::Key_Left},
    {"Right", Qt::Key_Right},
};

// The text a key types, as a keyboard would give it.
QString typedText(Qt::Key key, bool shift) {
    // Qt numbers the letter keys in sequence, so the offset from Key_A gives the letter: Key_D is
    // 3 further on, which makes 'a' + 3 = 'd'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(char16_t('a' + (key - Qt::Key_A)));
        return shift ? letter.toUpper() : letter;
    }
    // Shift changes nothing for these keys. Arrows, function keys and Shift itself type no text,
    // so they fall through to an empty string.
    switch (key) {
        case Qt::Key_1:
            return "1";
        case Qt::Key_Space:
            return " ";
        case Qt::Key_Return:
            return "\r";
        case Qt::Key_Escape:
            return "\x1b";
        case Qt::Key_Backspace:
            return "\b";
        default:
            return {};
    }
}

// Plays "+Key" (press) and "-Key" (release) steps at the window as a keyboard would, and returns
// the key buffer after each step, one code a character.
QStringList play(QWindow* window, const runtime::Machine& machine, const QStringList& steps) {
    // Modifiers last for one call of play: a Shift pressed in one call is not held in the next.
    Qt::KeyboardModifiers modifiers;
    QStringList buffers;
    for (const QString& step : steps) {
        const Qt::Key key = keyNames.at(step.mid(1));
        const bool press = step.startsWith('+');
        // The flag is changed before the event is sent, so the press of Shift already carries the
        // modifier and its release no longer does.
        if (key == Qt::Key_Shift) {
            modifiers.setFlag(Qt::ShiftModifier, press);
        }
        const QString text = press ? typedText(key, modifiers.testFlag(Qt::ShiftModifier)) : "";
        QTest::sendKeyEvent(press ? QTest::Press : QTest::Release, window, key, text, modifiers);
        // Reading the buffer here does not empty it, so a code that stays shows up again in the
        // following steps. An empty buffer gives an empty string, and "a" gives "61".
        buffers << QString::fromLatin1(QByteArray::fromStdString(machine.waitingKey()).toHex());
    }
    return buffers;
}

}  // namespace

// Braille mode and ordinary typing share the same keys, so the buffer rows cover both, with the
// mode as their first column.
class TestMainWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void keysReachTheKeyBuffer_data() {
        QTest::addColumn<bool>("brailleMode");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("buffers");  // hex of the key buffer after each step

        // A letter is put in the buffer at its release, while Enter, Escape, Backspace, function
        // keys and arrows are there from the press.
        QTest::newRow("letter at its release")
            << false << QStringList{"+A", "-A"} << QStringList{"", "61"};
        QTest::newRow("Enter when pressed, kept at release")
            << false << QStringList{"+Return", "-Return"} << QStringList{"0d", "0d"};
        QTest::newRow("Escape") << false << QStringList{"+Escape"} << QStringList{"1b"};
        QTest::newRow("Backspace and Shift+Backspace")
            << false << QStringList{"+Backspace", "-Backspace", "+Shift", "+Backspace"}
            << QStringList{"08", "08", "08", "19"};
        // F6, F7 and F8 give the codes 8, 7 and 13. The first and last are those of Backspace and
        // Enter, but here the release takes them away again.
        QTest::newRow("F6 F7 F8, each vanishing at release")
            << false << QStringList{"+F6", "-F6", "+F7", "-F7", "+F8", "-F8"}
            << QStringList{"08", "", "07", "", "0d", ""};
        QTest::newRow("arrow, emptied at release")
            << false << QStringList{"+Up", "-Up"} << QStringList{"81", ""};
        // Held arrows add up on a base of 0x80: Up 1, Down 2, Left 4, Right 8. Up and Right make
        // 0x89 = 137, and Down on top of them 0x8b = 139. The row names use decimal, the buffers
        // hex.
        QTest::newRow("Up and Right 137, with Down 139")
            << false << QStringList{"+Up", "+Right", "+Down"} << QStringList{"81", "89", "8b"};
        QTest::newRow("Left and Right 140")
            << false << QStringList{"+Left", "+Right"} << QStringList{"84", "8c"};
        QTest::newRow("Shift+Up 145")
            << false << QStringList{"+Shift", "+Up"} << QStringList{"", "91"};
        QTest::newRow("Up with Space 161")
            << false << QStringList{"+Space", "+Up"} << QStringList{"", "a1"};
        // Shift adds 16 and Space 32 to the arrow code: 128 + 2 + 16 + 32 = 178, which is b2.
        QTest::newRow("Down with Shift and Space 178")
            << false << QStringList{"+Shift", "+Space", "+Down"} << QStringList{"", "", "b2"};
        // With both keys down, the first release gives the key pressed last, b, and the second
        // release empties the buffer.
        QTest::newRow("overlapping letters")
            << false << QStringList{"+A", "+B", "-A", "-B"} << QStringList{"", "", "62", ""};
        // A modifier may arrive late through a screen reader's bridge: it must not take a key
        // from the program.
        QTest::newRow("Shift alone leaves the key")
            << false << QStringList{"+A", "-A", "+Shift", "-Shift"}
            << QStringList{"", "61", "61", "61"};

        // A chord is taken at its first release. The second release must not give a letter of its
        // own, such as the "a" that F gives alone.
        QTest::newRow("chord F+D gives b once")
            << true << QStringList{"+F", "+D", "-F", "-D"} << QStringList{"", "", "62", ""};
        QTest::newRow("space alone")
            << true << QStringList{"+Space", "-Space"} << QStringList{"", "20"};
        // L alone is the capital sign and puts nothing in the buffer. It counts for one letter:
        // the first F gives "A" (41), the next one "a" (61).
        QTest::newRow("capital sign, then F")
            << true << QStringList{"+L", "-L", "+F", "-F", "+F", "-F"}
            << QStringList{"", "", "", "41", "41", "61"};
        // S, J, K and L together are the number sign. Unlike the capital sign it stays in force: F
        // gives "1" and F with D then gives "2".
        QTest::newRow("number sign, then F and F+D")
            << true << QStringList{"+S", "+J", "+K", "+L", "-S", "-J", "-K",
                                   "-L", "+F", "-F", "+F", "+D", "-D", "-F"}
            << QStringList{"", "", "", "", "", "", "", "", "", "31", "31", "31", "32", ""};
        // The digit key gives no code in braille mode, yet it still cancels the capital, so F
        // comes out small.
        QTest::newRow("a digit key ends a pending prefix")
            << true << QStringList{"+L", "-L", "+1", "-1", "+F", "-F"}
            << QStringList{"", "", "", "", "", "61"};
        QTest::newRow("space ends a pending capital")
            << true << QStringList{"+L", "-L", "+Space", "-Space", "+F", "-F"}
            << QStringList{"", "", "", "20", "20", "61"};
        // What counts is the set of keys held at the first release, here F, D and S together,
        // which give "l" (6c). The order in which they are let go does not matter.
        QTest::newRow("chord changed before release")
            << true << QStringList{"+F", "+D", "+S", "-D", "-F", "-S"}
            << QStringList{"", "", "", "6c", "", ""};
    }

    void keysReachTheKeyBuffer() {
        QFETCH(bool, brailleMode);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, buffers);
        fakes::ShellFixture shell;
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        // The mode is set directly in the settings, so no shortcut leaves traces in the buffer
        // before the steps begin.
        shell.settings.brailleKeys = brailleMode;
        QCOMPARE(play(shell.mainWindow->windowHandle(), shell.machine, steps), buffers);
    }

    // As a pupil would: braille mode switched on with Ctrl+B, then a chord, read by a program
    // that polls the keys.
    void programPollingKeysGetsAChord() {
        std::string got;
        fakes::ShellFixture::Options options;
        // Filled in after the window is shown; the program runs later and reaches it by reference.
        QWindow* window = nullptr;
        options.program = [&](runtime::Machine& machine) {
            while ((got = machine.inkey()).empty()) {
                QThread::msleep(1);
            }
            // D's release has already produced the letter, so F is let go here, after the poll,
            // and is not left held down when the run ends.
            play(window, machine, {"-F"});
        };
        fakes::ShellFixture shell(options);
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        window = shell.mainWindow->windowHandle();
        QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(shell.settings.brailleKeys);
        QVERIFY(shell.ini().contains("[keyboard]\nbraillekeys=1\n"));
        // Start blocks until the program ends, so the chord has to be queued before it.
        QTimer::singleShot(0, [&] { play(window, shell.machine, {"+F", "+D", "-D"}); });
        shell.mainWindow->onStartTriggered();
        QCOMPARE(got, std::string("b"));
        QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!shell.settings.brailleKeys);
        QVERIFY(shell.ini().contains("[keyboard]\nbraillekeys=0\n"));
    }

    // A shortcut whose command cannot run now says why: during a run, that it waits for the end;
    // with the system voice on, that the voice dialog is for the eSpeak NG voices.
    void aCommandThatCannotRunSaysWhy() {
        std::vector<std::string> saidDuringTheRun;
        fakes::ShellFixture::Options options;
        QWindow* window = nullptr;
        fakes::ShellFixture* current = nullptr;
        options.program = [&](runtime::Machine& machine) {
            QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
            machine.inkey();
            // The texts are copied inside the run, because the end of the run is spoken as well
            // and would then be the last text.
            saidDuringTheRun = current->systemVoice->texts();
        };
        fakes::ShellFixture shell(options);
        current = &shell;
        // The state of a switched-on system voice is put together by hand. Calling setChecked does
        // not emit triggered, so the speech flag and the disabled voice command have to be set
        // too.
        shell.speech.useSystemVoice = true;
        shell.mainWindow->systemVoiceAction->setChecked(true);
        shell.mainWindow->voiceAction->setEnabled(false);
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        window = shell.mainWindow->windowHandle();
        shell.mainWindow->onStartTriggered();
        QVERIFY(!saidDuringTheRun.empty());
        QCOMPARE(saidDuringTheRun.back(), shell.texts.own(core::OwnText::availableAfterTheRun));
        // Ctrl+H belongs to the voice command, disabled above. Qt does not fire the shortcut of a
        // disabled action, so the explanation has to come from the key press itself.
        QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(shell.systemVoice->texts().back(),
                 shell.texts.own(core::OwnText::voiceOfTheSystem));
    }

    // Ctrl+P says the new state in the voice that speaks from then on, taken up at once.
    void systemVoiceSwitchSaysItsState() {
        fakes::ShellFixture shell;
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        QWindow* window = shell.mainWindow->windowHandle();
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
        // The system voice keeps its texts in UTF-8, whereas the enumerator's voice gets code page
        // 1250, so only the second comparison converts.
        QCOMPARE(shell.systemVoice->texts().back(),
                 std::string("Používat systémový hlas, zaškrtnuto"));
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
        // The voice must be ready as soon as the switch is off, and this is checked before the
        // active voice is dereferenced.
        QVERIFY(shell.speech.voiceReady);
        QCOMPARE(core::cp1250ToUtf8(shell.enumerator->active()->texts.back()),
                 std::string("Používat systémový hlas, nezaškrtnuto"));
    }

    // A screen reader's bridge posts a copy of each key after the real one has gone by: Alt must
    // open the menu bar once, not open it and close it again.
    void altOpensTheMenuOnceWhateverTheBridgePostsLater() {
        fakes::ShellFixture shell;
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        QWindow* window = shell.mainWindow->windowHandle();
        // The second round shows that the first left nothing behind that would make the next Alt
        // act differently.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::sendKeyEvent(QTest::Press, window, Qt::Key_Alt, QString(), Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Alt, QString(), Qt::NoModifier);
            QCOMPARE(QApplication::focusWidget(), shell.mainWindow->mainMenu);
            // The copies are posted rather than sent, so they arrive after the real press and
            // release have been dealt with. Qt takes ownership of posted events and deletes them.
            QCoreApplication::postEvent(
                window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
            QCoreApplication::postEvent(
                window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), shell.mainWindow->mainMenu);
            // Escape has to bring the focus back to the screen, which is also where the next round
            // starts from.
            QTest::keyClick(window, Qt::Key_Escape);
            QCOMPARE(QApplication::focusWidget(), shell.mainWindow->screenView);
        }
    }

    void keyPressStopsSpeech_data() {
        // The second column says whether the key cuts speech off; keys that merely modify others
        // must not.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("stops");
        QTest::newRow("A") << int(Qt::Key_A) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        // Ctrl of Ctrl+S reaches the window after the run has started when a screen reader
        // holds the keys: it must not cut the first line.
        for (const auto& [name, key] : std::initializer_list<std::pair<const char*, Qt::Key>>{
                 {"Control", Qt::Key_Control},
                 {"Shift", Qt::Key_Shift},
                 {"Alt", Qt::Key_Alt},
                 {"AltGr", Qt::Key_AltGr},
                 {"Meta", Qt::Key_Meta},
                 {"Super", Qt::Key_Super_L},
                 {"Caps Lock", Qt::Key_CapsLock}}) {
            QTest::newRow(name) << int(key) << false;
        }
    }

    void keyPressStopsSpeech() {
        QFETCH(int, key);
        QFETCH(bool, stops);
        fakes::ShellFixture shell;
        shell.speech.useSystemVoice = true;
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        // Whatever was spoken while the window came up is dropped, so that just the calls caused
        // by this key are counted.
        shell.systemVoice->calls.clear();
        QWindow* window = shell.mainWindow->windowHandle();
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key(key), QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key(key), QString(), Qt::NoModifier);
        // Alt alone enters the menu bar, which says so after what is being said.
        const auto stopped = std::count_if(
            shell.systemVoice->calls.begin(), shell.systemVoice->calls.end(), [](const auto& call) {
                // The flags of a call are a bit set, so the purge bit is tested by itself.
                return (call.flags & speech::SystemVoice::purgeBeforeSpeak) != 0;
            });
        // Exactly one stop is expected for a press and release together, so a release that also
        // cut the speech would fail.
        QCOMPARE(stopped, stops ? 1 : 0);
    }
};

PAVENA_GUARDED_TEST_MAIN(TestMainWindowKeys)
#include "tst_mainwindowkeys.moc"
