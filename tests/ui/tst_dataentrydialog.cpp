/*
 * Drives the number-entry dialog through the machine's inputnumber and checks what is spoken,
 * which value comes back and how the program is ended. inputnumber does not return until the
 * dialog has closed, so a test first queues a zero-delay timer whose lambda runs while the dialog
 * is open, sends the keys there and gets it closed. The checks on the value follow once
 * inputnumber is back. Variables captured by reference carry what the lambda saw out to those
 * checks.
 */
#include "fakes/guardedtestmain.h"
#include "fakes/shellfixture.h"
#include "runtime/machine.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using fakes::ShellFixture;

class TestDataEntryDialog : public QObject {
    Q_OBJECT

private slots:
    // Opening is silent; the buttons say their captions; back in the edit field its text is
    // said, or "empty line" when there is none.
    void focusMovesAreSpoken() {
        ShellFixture shell;
        shell.speech.useSystemVoice = true;
        ui::DataEntryDialog& dialog = *shell.dataEntryDialog;
        std::vector<std::string> onOpen;
        std::string typed;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(dialog.isActiveWindow());
            // Copied before the first key, so that it holds what opening said and nothing from the
            // focus moves below.
            onOpen = shell.systemVoice->texts();
            QWindow* window = dialog.windowHandle();
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, '4');
            QTest::keyClick(window, '2');
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, Qt::Key_Backtab);
            QTest::keyClick(window, Qt::Key_Return);
        });
        double value = 0;
        shell.machine.inputnumber(value, runtime::InputMode::newLine);
        QCOMPARE(value, 42.0);
        QVERIFY(onOpen.empty());
        // Three Tabs go round the dialog: "Ok", "Ukončit program", then the still empty field.
        // Typing 4 and 2 adds no entry here; the next Tab says "Ok" again and Backtab returns to
        // the field, which now reads "42".
        QCOMPARE(shell.systemVoice->texts(),
                 (std::vector<std::string>{"Ok", "Ukončit program", "prázdný řádek", "Ok", "42"}));
    }

    // Answers confirmed while a focus move is still being announced are taken, and the dialog
    // opens again for the next one.
    void confirmingDuringAnAnnouncementKeepsTheDialogWorking() {
        ShellFixture shell;
        shell.speech.selectedMode = speech::VoiceMode{"cs", "Czech"};
        shell.speech.selectVoice();
        // The voice has to be selected before this line, since active() is dereferenced. The 300
        // ms keep the announcement going while the next keys arrive.
        shell.enumerator->active()->lengthMs = 300;
        ui::DataEntryDialog& dialog = *shell.dataEntryDialog;
        // The lambda may capture answer by reference because it runs inside this round's
        // inputnumber. Answers need two digits: 12.0 becomes "12" and is typed as '1' and '2'.
        for (const double answer : {12.0, 34.0}) {
            QTimer::singleShot(0, [&] {
                QTRY_VERIFY(dialog.isActiveWindow());
                QWindow* window = dialog.windowHandle();
                const std::string digits = std::to_string(int(answer));
                QTest::keyClick(window, digits[0]);
                QTest::keyClick(window, digits[1]);
                QTest::keyClick(window, Qt::Key_Tab);
                QTest::keyClick(window, Qt::Key_Backtab);
                QTest::keyClick(window, Qt::Key_Return);
            });
            double value = 0;
            shell.machine.inputnumber(value, runtime::InputMode::newLine);
            QCOMPARE(value, answer);
            QVERIFY(!dialog.isVisible());
        }
        const std::vector<std::string>& spoken = shell.enumerator->active()->texts;
        // Each of the two rounds tabs to the button once, so two "Ok" are expected.
        QCOMPARE(std::count(spoken.begin(), spoken.end(), "Ok"), 2);
    }

    // Escape is a key of the field: the dialog stays, and so does what was typed.
    void escapeLosesNothing() {
        ShellFixture shell;
        ui::DataEntryDialog& dialog = *shell.dataEntryDialog;
        bool openAfterEscape = false;
        QTimer::singleShot(0, [&] {
            QTest::keyClick(dialog.windowHandle(), '7');
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
            // Read before Return, which closes the dialog.
            openAfterEscape = dialog.isVisible() && dialog.inputEdit->text() == "7";
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        });
        double value = 3;
        shell.machine.inputnumber(value, runtime::InputMode::newLine);
        QVERIFY(openAfterEscape);
        QCOMPARE(value, 7.0);
    }

    // Every way out of the dialog saves the memory image and ends the program: the exit
    // button, Alt+F4, and the window's close button, which does what Alt+F4 does.
    void waysOutSaveAndEnd_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("exit button") << "exit button";
        QTest::newRow("Alt+F4") << "Alt+F4";
        QTest::newRow("window closed") << "window closed";
    }

    void waysOutSaveAndEnd() {
        QFETCH(QString, way);
        ShellFixture shell;
        ui::DataEntryDialog& dialog = *shell.dataEntryDialog;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(dialog.isActiveWindow());
            // These texts must match the rows above; any other text ends up in the last branch,
            // which closes the window.
            if (way == "exit button") {
                // The exit arrives as a ProcessEnded exception that the macro catches, so the test
                // process lives on.
                QVERIFY_THROWS_EXCEPTION(fakes::ProcessEnded, dialog.exitProgramButton->click());
            } else if (way == "Alt+F4") {
                QVERIFY_THROWS_EXCEPTION(
                    fakes::ProcessEnded,
                    QTest::keyClick(dialog.windowHandle(), Qt::Key_F4, Qt::AltModifier));
            } else {
                QVERIFY_THROWS_EXCEPTION(fakes::ProcessEnded, dialog.close());
            }
            // With the exit caught, inputnumber is still waiting; accepting the dialog lets it
            // return.
            dialog.accept();
        });
        double value = 0;
        shell.machine.inputnumber(value, runtime::InputMode::newLine);
        // QFileInfo gives size 0 for a file that does not exist, so this also fails when nothing
        // was saved.
        QCOMPARE(QFileInfo(shell.file("ram.dat")).size(), 65536);
    }
};

PAVENA_GUARDED_TEST_MAIN(TestDataEntryDialog)
#include "tst_dataentrydialog.moc"
