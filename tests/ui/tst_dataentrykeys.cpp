/*
 * Checks what a pupil hears, and what the field holds, for keys pressed in the number-entry
 * dialog: ordinary keys, braille chords, keys that a screen reader already echoes, and fast
 * capitals. Most tests go through answerWhile, which opens one INPUT, runs an action on the live
 * dialog, collects text, caret, speech and cues, and then closes it. typeInto is that with a list
 * of key names, which press turns into Qt key events. The voice has to be selected first, because
 * answerWhile reads the log of the active one.
 */
#include "braille/brailletable.h"
#include "core/codepage.h"
#include "core/settings.h"
#include "fakes/guardedtestmain.h"
#include "fakes/qttonetimer.h"
#include "fakes/recordingdisplay.h"
#include "fakes/shellfixture.h"
#include "fakes/whenactive.h"
#include "runtime/machine.h"
#include "ui/reviewwindow.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

using fakes::ShellFixture;

namespace {

// Keys as a pupil presses them: a character, a named key, "Alt+Up", "Ctrl+Left", or a braille
// chord "chord:FD" (pressed together, released together) with "chord:Space" for the space bar.
void press(QWindow* window, const QString& key) {
    static const std::map<QString, Qt::Key> named = {
        {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete},
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
        {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},
        {"Up", Qt::Key_Up},
        {"Space", Qt::Key_Space},
    };
    if (key.startsWith("chord:")) {
        const QString keys = key.mid(6);
        std::vector<Qt::Key> chord;
        if (keys == "Space") {
            chord.push_back(Qt::Key_Space);
        } else {
            for (const QChar letter : keys) {
                // Takes capitals A to Z, whose Qt codes follow one another: 'F' - 'A' is 5, and
                // Key_A + 5 is Key_F.
                chord.push_back(Qt::Key(Qt::Key_A + (letter.unicode() - 'A')));
            }
        }
        // All keys go down before the first comes up, which is what makes them one chord:
        // "chord:FD" is F down, D down, D up, F up.
        for (const Qt::Key held : chord) {
            QTest::keyPress(window, held);
        }
        for (auto held = chord.rbegin(); held != chord.rend(); ++held) {
            QTest::keyRelease(window, *held);
        }
    } else if (key.startsWith("Alt+")) {
        // at() throws std::out_of_range for a name missing from the table, so a new named key has
        // to be added there first.
        QTest::keyClick(window, named.at(key.mid(4)), Qt::AltModifier);
    } else if (key.startsWith("Ctrl+")) {
        QTest::keyClick(window, named.at(key.mid(5)), Qt::ControlModifier);
    } else if (named.count(key) != 0) {
        QTest::keyClick(window, named.at(key));
    } else {
        // Sends just the first character. A key name missing from the table also lands here, so
        // "Tab" would type a 'T'.
        QTest::keyClick(window, key.front().toLatin1());
    }
}

// The clicks, beeps and capital tones of the sound log, in order.
QStringList cues(const std::vector<std::string>& log) {
    QStringList heard;
    for (const std::string& entry : log) {
        // Entries are compared whole and the rest are skipped. A tone logs a play and later a
        // "snd11 stop"; counting the play alone gives one cue for each tone.
        if (entry == "click2 play wait") {
            heard << "click2";
        } else if (entry == "beep play wait") {
            heard << "beep";
        } else if (entry == "snd11 play") {
            heard << "tone";
        }
    }
    return heard;
}

}  // namespace

class TestDataEntryKeys : public QObject {
    Q_OBJECT

    struct Result {
        QString text;
        // A caret is never negative, so -1 means the action was not reached.
        int caret = -1;
        QStringList spoken;
        QStringList cues;
    };

    // Acts on the answer field during one INPUT, then reads what it holds and what was heard.
    static Result answerWhile(ShellFixture& shell,
                              const std::function<void(ui::DataEntryDialog&)>& act) {
        Result result;
        ui::DataEntryDialog& dialog = *shell.dataEntryDialog;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(dialog.isActiveWindow());
            // The logs are emptied once the dialog is active, so what opening it said does not
            // count as an answer to the keys.
            shell.enumerator->active()->texts.clear();
            if (shell.systemVoice != nullptr) {
                shell.systemVoice->calls.clear();
            }
            shell.sounds.log.clear();
            act(dialog);
            result.text = dialog.inputEdit->text();
            result.caret = dialog.inputEdit->cursorPosition();
            // Beside a screen reader the shell speaks through the system's voice service, which
            // takes UTF-8.
            if (shell.speech.besideScreenReader() && shell.systemVoice != nullptr) {
                // These texts go in ahead of the active voice's. If both had spoken, the list
                // would be grouped by voice and not in the order heard.
                for (const std::string& text : shell.systemVoice->texts()) {
                    result.spoken << QString::fromStdString(text);
                }
            }
            // This voice gets its texts in code page 1250, while the expected words are UTF-8, so
            // they are converted before they are compared.
            for (const std::string& text : shell.enumerator->active()->texts) {
                result.spoken << QString::fromStdString(core::cp1250ToUtf8(text));
            }
            result.cues = cues(shell.sounds.log);
            // Text and caret are already stored, so the field can be overwritten. A plain "0"
            // closes the INPUT with a number even after rows that leave "Aa" or nothing in it.
            dialog.inputEdit->setText("0");
            dialog.accept();
        });
        double value = 0;
        shell.machine.inputnumber(value, runtime::InputMode::newLine);
        return result;
    }

    // Types the keys into the answer field during one INPUT, as a pupil would.
    static Result typeInto(ShellFixture& shell, const QStringList& keys) {
        // Capturing keys by reference is enough, because answerWhile returns after the action has
        // run.
        return answerWhile(shell, [&keys](ui::DataEntryDialog& dialog) {
            for (const QString& key : keys) {
                press(dialog.windowHandle(), key);
            }
        });
    }

    // The mode has to be set before selectVoice, which makes the voice active. Call this before
    // answerWhile or typeInto, which dereference the active voice.
    static void speakWithAVoice(ShellFixture& shell) {
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
    }

private slots:
    // A chord is echoed in its current shape at every key press: F then D says "a", then "b".
    void keysAreHeard_data() {
        QTest::addColumn<bool>("braille");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QStringList>("cues");

        QTest::newRow("a digit is echoed")
            << false << QStringList{"5"} << "5" << 1 << QStringList{"pět"} << QStringList{};
        // "dva" is heard twice: once as the echo of typing 2, once as the character Backspace
        // removes.
        QTest::newRow("backspace says what it deletes")
            << false << QStringList{"1", "2", "Backspace"} << "1" << 1
            << QStringList{"jedna", "dva", "dva"} << QStringList{"click2"};
        // With nothing to delete there is no speech, and the beep follows the usual click.
        QTest::newRow("backspace on an empty line")
            << false << QStringList{"Backspace"} << "" << 0 << QStringList{}
            << QStringList{"click2", "beep"};
        // After the two echoes, Home says the character it lands on and Delete the one it removes,
        // both "jedna". The 2 moves up to the caret, which stays at 0.
        QTest::newRow("delete says what it deletes")
            << false << QStringList{"1", "2", "Home", "Delete"} << "2" << 0
            << QStringList{"jedna", "dva", "jedna", "jedna"} << QStringList{"click2"};
        QTest::newRow("delete at the end") << false << QStringList{"1", "Delete"} << "1" << 1
                                           << QStringList{"jedna"} << QStringList{"click2", "beep"};
        // The first Left at the start just repeats "jedna"; the second repeats it and beeps. The
        // outcome thus depends on the key before, not on the caret alone.
        QTest::newRow("left at the start beeps the second time")
            << false << QStringList{"1", "2", "Home", "Left", "Left"} << "12" << 0
            << QStringList{"jedna", "dva", "jedna", "jedna", "jedna"} << QStringList{"beep"};
        // Unlike on a filled line, the very first Left beeps here.
        QTest::newRow("left on an empty line beeps")
            << false << QStringList{"Left"} << "" << 0 << QStringList{} << QStringList{"beep"};
        // The first Right gives "click2", the second "click2" and "beep". The single "jedna" is
        // the echo of typing.
        QTest::newRow("right at the end clicks, then clicks and beeps")
            << false << QStringList{"1", "Right", "Right"} << "1" << 1 << QStringList{"jedna"}
            << QStringList{"click2", "click2", "beep"};
        QTest::newRow("right reads the next character")
            << false << QStringList{"1", "2", "Home", "Right"} << "12" << 1
            << QStringList{"jedna", "dva", "jedna", "dva"} << QStringList{};
        QTest::newRow("end clicks and beeps")
            << false << QStringList{"1", "End"} << "1" << 1 << QStringList{"jedna"}
            << QStringList{"click2", "beep"};
        QTest::newRow("home on an empty line says nothing")
            << false << QStringList{"Home"} << "" << 0 << QStringList{} << QStringList{};
        QTest::newRow("alt up reads the line")
            << false << QStringList{"4", "2", "Alt+Up"} << "42" << 2
            << QStringList{"čtyři", "dva", "42"} << QStringList{};
        QTest::newRow("alt up on an empty line") << false << QStringList{"Alt+Up"} << "" << 0
                                                 << QStringList{"prázdný řádek"} << QStringList{};
        // The comma parts the words: from caret 5 the move goes to 3, just behind the comma, and
        // "34" is read as one text.
        QTest::newRow("ctrl left reads the word")
            << false << QStringList{"1", "2", ",", "3", "4", "Ctrl+Left"} << "12,34" << 3
            << QStringList{"jedna", "dva", "čárka", "tři", "čtyři", "34"} << QStringList{};
        QTest::newRow("a chord is echoed and inserted")
            << true << QStringList{"chord:F"} << "a" << 1 << QStringList{"á"} << QStringList{};
        // The sign L is silent and puts nothing in the field. The first F after it gives "A" with
        // a tone, the second a plain "a" without one, so the sign covers one letter.
        QTest::newRow("the capital sign gives one capital")
            << true << QStringList{"chord:L", "chord:F", "chord:F"} << "Aa" << 2
            << QStringList{"á", "á"} << QStringList{"tone"};
        QTest::newRow("the space bar inserts a blank")
            << true << QStringList{"chord:F", "chord:Space", "chord:FD"} << "a b" << 3
            << QStringList{"á", "mezera", "á", "bé"} << QStringList{};
        // Left moves from 2 to 1 and reads "bé". D alone is echoed as "čárka" before J completes
        // the chord to "í", and the i goes in between: "aib", caret 2.
        QTest::newRow("a chord in the middle of the line")
            << true << QStringList{"chord:F", "chord:FD", "Left", "chord:DJ"} << "aib" << 2
            << QStringList{"á", "á", "bé", "bé", "čárka", "í"} << QStringList{};
        QTest::newRow("letters typed in braille mode do not reach the field")
            << true << QStringList{"1", "x"} << "" << 0 << QStringList{} << QStringList{};
    }

    void keysAreHeard() {
        QFETCH(bool, braille);
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QStringList, spoken);
        QFETCH(QStringList, cues);
        ShellFixture shell;
        speakWithAVoice(shell);
        shell.settings.brailleKeys = braille;
        const Result result = typeInto(shell, keys);
        // Put back before the checks, since a failing QCOMPARE leaves the function at once.
        shell.settings.brailleKeys = false;
        QCOMPARE(result.text, text);
        QCOMPARE(result.caret, caret);
        // Joined, so that a mismatch shows both whole sequences and not just the first entry that
        // differs.
        QCOMPARE(result.spoken.join("|"), spoken.join("|"));
        QCOMPARE(result.cues, cues);
    }

    // Beside a screen reader that echoes typed keys, the reader's echo is the only one; what the
    // reader does not say (caret words, braille chords, keys it leaves out) is still the shell's,
    // and the cues always are. Backspace's character is the reader's.
    void keysTheReaderEchoesAreLeftToIt_data() {
        QTest::addColumn<bool>("braille");
        QTest::addColumn<bool>("readerDigits");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QStringList>("cues");
        // The shell keeps quiet for all three keys, yet Backspace still clicks.
        QTest::newRow("digits and backspace") << false << true << QStringList{"1", "2", "Backspace"}
                                              << QStringList{} << QStringList{"click2"};
        QTest::newRow("backspace that empties the field")
            << false << true << QStringList{"1", "Backspace"} << QStringList{}
            << QStringList{"click2"};
        // The shell now says the digits, but not the "dva" that Backspace removes: deletions stay
        // with the reader in each row.
        QTest::newRow("the reader's echo off: digits are the shell's")
            << false << false << QStringList{"1", "2", "Backspace"} << QStringList{"jedna", "dva"}
            << QStringList{"click2"};
        // The typed digits are silent. "jedna" comes from Home and "dva" from Right.
        QTest::newRow("caret words") << false << true << QStringList{"1", "2", "Home", "Right"}
                                     << QStringList{"jedna", "dva"} << QStringList{};
        // Delete is spoken by the shell although echo.deletions is set, unlike Backspace: one
        // "jedna" is for Home, the other for the deleted character.
        QTest::newRow("delete") << false << true << QStringList{"1", "Home", "Delete"}
                                << QStringList{"jedna", "jedna"} << QStringList{"click2"};
        QTest::newRow("braille chords")
            << true << true << QStringList{"chord:F"} << QStringList{"á"} << QStringList{};
    }

    void keysTheReaderEchoesAreLeftToIt() {
        QFETCH(bool, braille);
        QFETCH(bool, readerDigits);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, spoken);
        QFETCH(QStringList, cues);
        ShellFixture shell;
        speakWithAVoice(shell);
        speech::ReaderKeyEcho echo;
        // One column switches four kinds of typed key together, while deletions are set apart from
        // them.
        echo.letters = echo.digits = echo.punctuation = echo.space = readerDigits;
        echo.deletions = true;
        shell.speech.setBesideScreenReader(true, echo);
        shell.settings.brailleKeys = braille;
        const Result result = typeInto(shell, keys);
        shell.settings.brailleKeys = false;
        QCOMPARE(result.spoken.join("|"), spoken.join("|"));
        QCOMPARE(result.cues, cues);
    }

    // Capitals typed faster than the capital tone lasts: each tone sounds its time without
    // holding up the keys, so they land and are echoed in the order typed.
    void quickCapitalsKeepTheirOrder() {
        ShellFixture shell;
        speakWithAVoice(shell);
        // Declared after shell and so destroyed before it, which is why it has to be taken out of
        // shell.cues again below.
        fakes::QtToneTimer timer(shell.cues);
        shell.cues.setToneTimer(&timer);
        const Result result = answerWhile(shell, [&shell](ui::DataEntryDialog& dialog) {
            for (const char letter : {'X', 'Y', 'Z'}) {
                const auto key = Qt::Key(Qt::Key_A + (letter - 'A'));
                // Posted, not sent, so all six events are queued before the first is handled, as
                // with a fast typist. Qt owns and deletes posted events, hence the plain new.
                QCoreApplication::postEvent(
                    dialog.inputEdit,
                    new QKeyEvent(QEvent::KeyPress, key, Qt::ShiftModifier, QString(letter)));
                QCoreApplication::postEvent(
                    dialog.inputEdit,
                    new QKeyEvent(QEvent::KeyRelease, key, Qt::ShiftModifier, QString(letter)));
            }
            // This wait runs the event loop that delivers the queued keys.
            QTRY_COMPARE(dialog.inputEdit->text(), QString("XYZ"));
            // Holds the dialog open until the last tone has ended, so that the collected cues and
            // timer.cueTones are complete.
            QTRY_VERIFY(shell.sounds.log.back() == "snd11 stop");
        });
        // Done before the checks, because a failing one returns early and would leave the cues
        // pointing at a dead timer.
        shell.cues.setToneTimer(nullptr);
        QCOMPARE(result.text, QString("XYZ"));
        QCOMPARE(result.spoken.join("|"), QString("iks|ypsilon|zet"));
        QCOMPARE(result.cues, QStringList({"tone", "tone", "tone"}));
        // One entry for each capital, so no tone was dropped or merged with the next.
        QCOMPARE(timer.cueTones, std::vector<int>({20, 20, 20}));
    }

    // Closing the review opened from the answer field puts the answer and its caret back on
    // the braille display at once.
    void closingTheReviewShowsTheAnswerAgain() {
        ShellFixture shell;
        speakWithAVoice(shell);
        fakes::RecordingDisplay display;
        // The display is a local that dies before shell, so it must be detached before the checks,
        // which can return early.
        shell.display.setDevice(&display);
        std::string shownInReview;
        std::string shownAfter;
        int caretAfter = -2;
        // Set up before the dialog opens, because Up below brings the review to the front; this
        // action notes the display and closes the review with Escape.
        fakes::whenActive(*shell.reviewWindow, [&] {
            shownInReview = display.text;
            QTest::keyClick(shell.reviewWindow->windowHandle(), Qt::Key_Escape);
        });
        ui::DataEntryDialog& dialog = *shell.dataEntryDialog;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(dialog.isActiveWindow());
            press(dialog.windowHandle(), "4");
            press(dialog.windowHandle(), "2");
            // Moves the caret from 2 to 1, a place it would not have by merely standing behind the
            // text.
            press(dialog.windowHandle(), "Left");
            press(dialog.windowHandle(), "Up");
            // Read straight after the key with no wait in between: the answer has to be back by
            // the time press returns.
            shownAfter = display.text;
            caretAfter = display.cursor;
            dialog.accept();
        });
        double value = 0;
        shell.machine.inputnumber(value, runtime::InputMode::newLine);
        shell.display.setDevice(nullptr);
        // The review shows 40 blanks, so the "42 " found afterwards must have been written again
        // once it closed.
        QCOMPARE(shownInReview, std::string(40, ' '));
        QCOMPARE(shownAfter.substr(0, 3), std::string("42 "));
        QCOMPARE(caretAfter, 1);
    }

    // value starts at 7, so the 0 must come from the empty answer and cannot be left over.
    void enterOnAnEmptyLineAnswersZero() {
        ShellFixture shell;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(shell.dataEntryDialog->isActiveWindow());
            QTest::keyClick(shell.dataEntryDialog->windowHandle(), Qt::Key_Return);
        });
        double value = 7;
        shell.machine.inputnumber(value, runtime::InputMode::newLine);
        QCOMPARE(value, 0.0);
    }

    // A prefix that stays in force, such as the number sign, still holds at the next answer.
    void numberSignCarriesOverToTheNextAnswer() {
        ShellFixture shell;
        speakWithAVoice(shell);
        shell.settings.brailleKeys = true;
        // F alone gives "a" and FD gives "b"; under the number sign they give "1" and "2". The
        // second INPUT sends no sign of its own, so its "2" shows that the prefix outlived the
        // first dialog. Both calls need the same shell, whose brailleTable holds the prefix.
        const Result first = typeInto(shell, {"chord:SJKL", "chord:F"});
        const Result second = typeInto(shell, {"chord:FD"});
        shell.settings.brailleKeys = false;
        // The sign is still in force after the second answer too, so it is cleared by hand.
        shell.brailleTable.pendingPrefix.clear();
        QCOMPARE(first.text, QString("1"));
        QCOMPARE(second.text, QString("2"));
    }
};

PAVENA_GUARDED_TEST_MAIN(TestDataEntryKeys)
#include "tst_dataentrykeys.moc"
