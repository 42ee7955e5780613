/*
 * Checks the main window from outside: a test builds a ShellFixture, triggers commands, keys or
 * menu signals on its window, and compares captions, enabled states, the text of the settings
 * file, messages and spoken texts. Programs under test are lambdas run by Start, so a check can
 * also be made from inside a run. Start, key clicks and the environment dialog work synchronously,
 * which is why results can be read on the very next line. Work that must happen inside a modal
 * dialog is queued with a zero timer before the dialog is opened.
 */
#include "core/codepage.h"
#include "core/resourcelocalizer.h"
#include "core/usererror.h"
#include "fakes/files.h"
#include "fakes/guardedtestmain.h"
#include "fakes/memorysettingsstore.h"
#include "fakes/shellfixture.h"
#include "runtime/machine.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using fakes::ProcessEnded;

namespace {

// The fixture with the run's program and settings as a test of the main window wants them.
fakes::ShellFixture::Options with(std::function<void(runtime::Machine&)> program,
                                  core::SettingsStore* settings = nullptr) {
    // The settings pointer is borrowed, not owned. The tests declare their store before the
    // fixture, so that the store is destroyed after it. With the default nullptr the fixture is
    // left without a store from the test.
    fakes::ShellFixture::Options options;
    options.program = std::move(program);
    options.settings = settings;
    return options;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot with the rest of that name. State does not pass from one test to another, because a
// test that needs a shell builds its own.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // The expected name is the last part of the path up to its first dot.
    void programNameIsCutBeforeTheFirstDot_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/opt/pavena/pavena"
                               << "pavena";
        // The folder has to go before the dot is looked for: cutting "/x/my.apps/drill.exe" at its
        // first dot would leave "/x/my".
        QTest::newRow("extension") << "/x/drill.exe"
                                   << "drill";
        // Cutting at the last dot instead would turn "drill.v2.exe" into "drill.v2" and fail the
        // row after this one.
        QTest::newRow("dotted folder") << "/x/my.apps/drill.exe"
                                       << "drill";
        QTest::newRow("two dots") << "/x/drill.v2.exe"
                                  << "drill";
    }

    void programNameIsCutBeforeTheFirstDot() {
        QFETCH(QString, executable);
        QFETCH(QString, name);
        QCOMPARE(ui::MainWindow::programName(executable), name);
    }

    // Pins down the state of a start with no stored choices: Czech texts, an idle shell and an
    // empty screen.
    void startUpShowsTitleMenusAndABlankScreen() {
        fakes::ShellFixture shell;
        ui::MainWindow& form = *shell.mainWindow;
        QCOMPARE(form.windowTitle(), QString("drill - Překladač Pavena Basicu"));
        QCOMPARE(form.programMenu->title(), QString("&Program"));
        QCOMPARE(form.settingsMenu->title(), QString("Na&stavení"));
        QCOMPARE(form.helpMenu->title(), QString("Ná&pověda"));
        // Captions are compared with their "&", so moving a menu mnemonic to another letter fails
        // here as well. An empty QKeySequence asserts that the command has no shortcut.
        const struct {
            QAction* item;
            const char* caption;
            QKeySequence shortcut;
        } items[] = {
            {form.openProgramAction, "&Otevřít program…", QKeySequence("Ctrl+O")},
            {form.startAction, "&Spustit", QKeySequence("Ctrl+S")},
            {form.stopAction, "&Zastavit program", QKeySequence()},
            {form.exitAction, "Kon&ec", QKeySequence()},
            {form.brailleKeyboardAction, "&Braillská klávesnice", QKeySequence("Ctrl+B")},
            {form.brailleDisplayAction, "Braillský řá&dek", QKeySequence()},
            {form.soundsAction, "&Zvuky...", QKeySequence("Ctrl+D")},
            {form.voiceAction, "&Hlas...", QKeySequence("Ctrl+H")},
            {form.systemVoiceAction, "&Používat systémový hlas", QKeySequence("Ctrl+P")},
            {form.environmentAction, "Prostř&edí...", QKeySequence("Ctrl+E")},
            {form.aboutAction, "O progr&amu", QKeySequence()},
        };
        for (const auto& item : items) {
            QCOMPARE(item.item->text(), QString(item.caption));
            QCOMPARE(item.item->shortcut(), item.shortcut);
        }
        // The whole list is compared, so the order counts, and a separator added to the menu would
        // fail this too, since Qt keeps separators among a menu's actions.
        QCOMPARE(form.programMenu->actions(),
                 (QList<QAction*>{form.openProgramAction, form.startAction, form.stopAction,
                                  form.exitAction}));
        QVERIFY(!form.stopAction->isEnabled());
        QVERIFY(form.screenView->isReadOnly());
        // Twenty-four empty lines are joined by 23 line breaks, hence 23 characters here and 24
        // blocks in the next check.
        QCOMPARE(form.screenView->toPlainText(), QString(23, '\n'));
        QCOMPARE(form.screenView->document()->blockCount(), 24);
        // Comparing the complete file shows that a first start stores the speech choice and
        // nothing else, so a default that began to be written at start-up would be noticed here.
        QCOMPARE(shell.ini(), QString("[voice]\nvoiceallowed=1\n"));
        QVERIFY(form.voiceAction->isEnabled());
    }

    // Speech missing at the first start is off for that start, but not stored as a choice: the
    // next start, with voices there, speaks.
    void withoutVoicesSpeechIsOffForThisStartOnly() {
        // The file must still hold voiceallowed=1 although the voice command is disabled; storing
        // 0 here would keep later starts silent even with voices installed.
        fakes::ShellFixture::Options options;
        options.enumeratedVoices = false;
        fakes::ShellFixture shell(options);
        QCOMPARE(shell.ini(), QString("[voice]\nvoiceallowed=1\n"));
        QVERIFY(!shell.mainWindow->voiceAction->isEnabled());
        // A run without any voice has to finish as usual: no message is shown and Start is
        // available again afterwards.
        shell.mainWindow->onStartTriggered();
        QVERIFY(shell.messages.empty());
        QVERIFY(shell.mainWindow->startAction->isEnabled());
    }

    // Values are seeded by section and key before the fixture is built, because the window takes
    // its captions and check marks from them at start-up. Language "2000" is the English set of
    // texts.
    void storedSettingsSetLanguageAndMarks() {
        fakes::MemorySettingsStore settings;
        settings.values[{"environment", "language"}] = "2000";
        settings.values[{"voice", "voiceallowed"}] = "1";
        settings.values[{"voice", "sapi5"}] = "1";
        settings.values[{"keyboard", "braillekeys"}] = "1";
        fakes::ShellFixture shell(with([](runtime::Machine&) {}, &settings));
        ui::MainWindow& form = *shell.mainWindow;
        QCOMPARE(form.windowTitle(), QString("drill - Pavena Basic Interpreter"));
        QCOMPARE(form.startAction->text(), QString("&Start"));
        QVERIFY(form.systemVoiceAction->isChecked());
        QVERIFY(form.brailleKeyboardAction->isChecked());
        QVERIFY(shell.settings.brailleKeys);
        // Speech is allowed, but the system voice needs no voice dialog.
        QVERIFY(!form.voiceAction->isEnabled());
    }

    // The braille display is on unless switched off; switching is heard, stored and passed on.
    void brailleDisplaySwitchIsStored() {
        // Two shells are used: the first switches the display off, the second starts from a store
        // that already holds that choice.
        fakes::ShellFixture shell;
        ui::MainWindow& form = *shell.mainWindow;
        QVERIFY(form.brailleDisplayAction->isChecked());
        // The spy has to be connected before the trigger, as it records only signals emitted after
        // its creation. The signal's first argument is the new state, so switching from on to off
        // gives false.
        QSignalSpy switched(&form, &ui::MainWindow::brailleDisplaySwitched);
        form.brailleDisplayAction->trigger();
        QCOMPARE(switched.count(), 1);
        QCOMPARE(switched.at(0).at(0).toBool(), false);
        QVERIFY(shell.ini().contains("[braille]\ndisplay=0\n"));
        // A fresh store is filled with the value the first shell wrote, which keeps this check on
        // reading the setting at start-up.
        fakes::MemorySettingsStore settings;
        settings.values[{"voice", "voiceallowed"}] = "1";
        settings.values[{"braille", "display"}] = "0";
        fakes::ShellFixture restarted(with([](runtime::Machine&) {}, &settings));
        QVERIFY(!restarted.mainWindow->brailleDisplayAction->isChecked());
        // This goes back to the first shell: its settings in memory must have followed the switch,
        // not just its file.
        QVERIFY(!shell.settings.brailleDisplay);
    }

    void unwritableSettingsAreToldAndTheStartGoesOn() {
        // The store is empty, so the start has a choice to write and meets the refusal at once.
        // Comparing the whole list also proves that the message comes once.
        fakes::MemorySettingsStore settings;
        settings.refuseWrites = true;
        fakes::ShellFixture shell(with([](runtime::Machine&) {}, &settings));
        QCOMPARE(shell.messages, std::vector<std::string>{"Unable to write to /memory/pavena.ini"});
        QCOMPARE(shell.mainWindow->screenView->document()->blockCount(), 24);
        QVERIFY(shell.mainWindow->startAction->isEnabled());
    }

    // A settings file that refuses every write is told once; Start runs and speaks each time,
    // the commands that store a choice work for this start, and a screen reader found again
    // and again is told of once.
    void unwritableSettingsNeverBlockARun() {
        fakes::MemorySettingsStore settings;
        settings.refuseWrites = true;
        settings.values[{"environment", "screenreader"}] = "on";
        fakes::ShellFixture shell(with([](runtime::Machine&) {}, &settings));
        // Three rounds, because a message repeated per run or per refresh would not show up in a
        // single one.
        for (int start = 0; start < 3; ++start) {
            shell.mainWindow->onStartTriggered();
            // Beside a screen reader the shell speaks through the system's speech service.
            QCOMPARE(shell.systemVoice->texts().back(), std::string("hotovo"));
            shell.mainWindow->screenReaderMenu->refresh();
        }
        // The switch must take effect in memory even though its write is refused.
        shell.mainWindow->brailleKeyboardAction->trigger();
        QVERIFY(shell.settings.brailleKeys);
        // This single message has to cover the start, three runs, three refreshes and the keyboard
        // switch, so it is counted at the very end.
        QCOMPARE(shell.messages.size(), std::size_t(1));
    }

    // One change of the user's is one write of the file, so that a kill never leaves part of it.
    void oneChangeIsOneWrite() {
        fakes::MemorySettingsStore settings;
        settings.values[{"voice", "voiceallowed"}] = "1";
        fakes::ShellFixture shell(with([](runtime::Machine&) {}, &settings));
        shell.mainWindow->onStartTriggered();
        // Writes made by the start and by the first run are not what is measured, so the counter
        // is cleared after them.
        settings.writes = 0;
        shell.mainWindow->brailleKeyboardAction->trigger();
        QCOMPARE(settings.writes, 1);
        shell.voiceDialog->saveVoice();
        // The counter runs on from the check before: one write for the keyboard switch plus one
        // for saving the voice makes two.
        QCOMPARE(settings.writes, 2);
    }

    void ctrlSRunsTheProgramWithTheCommandsDisabled() {
        std::vector<bool> duringRun;
        // The program needs the window, but the lambda is made before the fixture exists. It
        // therefore goes through this pointer, which must be set before Start is triggered.
        fakes::ShellFixture* current = nullptr;
        fakes::ShellFixture shell(with([&](runtime::Machine& machine) {
            ui::MainWindow& form = *current->mainWindow;
            // The order of this list is the order of the expected values below: seven commands
            // disabled, then exit and the braille keyboard, which stay available during a run.
            for (QAction* item :
                 {form.startAction, form.openProgramAction, form.soundsAction,
                  form.environmentAction, form.voiceAction, form.systemVoiceAction,
                  form.helpMenu->menuAction(), form.exitAction, form.brailleKeyboardAction}) {
                duringRun.push_back(item->isEnabled());
            }
            machine.printtext("ahoj", runtime::PrintEnd::newLine);
        }));
        current = &shell;
        shell.mainWindow->show();
        // The key is sent to the native window handle, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(shell.mainWindow));
        QTest::keyClick(shell.mainWindow->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(duringRun,
                 (std::vector<bool>{false, false, false, false, false, false, false, true, true}));
        QCOMPARE(shell.spoken(), (std::vector<std::string>{"ahoj", "hotovo"}));
        // A screen row is padded to 80 columns: 4 letters of "ahoj" and 76 spaces, then the line
        // break and the 6 letters of "hotovo" make 80 + 1 + 6 = 87 characters.
        QCOMPARE(shell.mainWindow->screenView->toPlainText().left(87),
                 QString("ahoj" + QString(76, ' ') + "\nhotovo"));
        // The seven commands seen disabled inside the run must be back once it has ended.
        for (QAction* item : {shell.mainWindow->startAction, shell.mainWindow->openProgramAction,
                              shell.mainWindow->soundsAction, shell.mainWindow->environmentAction,
                              shell.mainWindow->voiceAction, shell.mainWindow->systemVoiceAction,
                              shell.mainWindow->helpMenu->menuAction()}) {
            QVERIFY(item->isEnabled());
        }
    }

    void failingRunIsToldAndGivesTheCommandsBack() {
        // The error leaves the program as an exception; the shell has to turn it into a message
        // with the same text and still do its clean-up after the run.
        fakes::ShellFixture shell(with(
            [](runtime::Machine&) { throw core::UserError("data.dta: something went wrong"); }));
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.mainWindow));
        QTest::keyClick(shell.mainWindow->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(shell.messages, std::vector<std::string>{"data.dta: something went wrong"});
        QVERIFY(shell.mainWindow->startAction->isEnabled());
        QVERIFY(shell.mainWindow->helpMenu->menuAction()->isEnabled());
    }

    void exitWhenIdleSavesAndClosesTheWindow() {
        fakes::ShellFixture shell;
        // The file is written after the fixture was built, so the memory is loaded by hand to take
        // it up.
        QVERIFY(fakes::writeFile(shell.file("ram.dat"), "\x01\x02"));
        shell.machine.memory.load();
        shell.mainWindow->show();
        shell.mainWindow->onExitTriggered();
        QVERIFY(!shell.mainWindow->isVisible());
        // Two bytes were loaded, and the save writes the full 64 KB: 2 + 65534 zero bytes = 65536.
        QCOMPARE(fakes::readFile(shell.file("ram.dat")),
                 QByteArray("\x01\x02") + QByteArray(65534, '\0'));
    }

    // The ways out in the middle of a run end the process without returning to the program.
    void waysOutDuringARunEndAtOnce_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("exit command") << "exit";
        QTest::newRow("Alt+F4") << "altf4";
        QTest::newRow("closing the window") << "close";
    }

    void waysOutDuringARunEndAtOnce() {
        QFETCH(QString, way);
        // Stays false if the way out never comes back to the program. The end of the process
        // reaches the test as a ProcessEnded exception, which unwinds the lambda before its last
        // line is reached.
        bool returned = false;
        fakes::ShellFixture* current = nullptr;
        fakes::ShellFixture shell(with([&](runtime::Machine&) {
            ui::MainWindow& form = *current->mainWindow;
            if (way == "exit") {
                form.onExitTriggered();
            } else if (way == "altf4") {
                // The event goes straight to the screen view, which has the focus in normal use,
                // so no desktop gets the chance to handle Alt+F4 itself.
                QKeyEvent altf4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
                QCoreApplication::sendEvent(form.screenView, &altf4);
            } else {
                form.close();
            }
            returned = true;
        }));
        current = &shell;
        shell.mainWindow->show();
        QVERIFY_THROWS_EXCEPTION(ProcessEnded, shell.mainWindow->onStartTriggered());
        QVERIFY(!returned);
        // Ending in the middle of a run must still save the memory, at its full size of 65536
        // bytes.
        QCOMPARE(QFileInfo(shell.file("ram.dat")).size(), 65536);
    }

    // Unlike the exit command on an idle shell, which closes the window and returns to its caller,
    // Alt+F4 ends the process here too, and the memory file must exist by then.
    void altF4WhenIdleEndsToo() {
        fakes::ShellFixture shell;
        shell.mainWindow->show();
        QKeyEvent altf4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
        QVERIFY_THROWS_EXCEPTION(ProcessEnded,
                                 QCoreApplication::sendEvent(shell.mainWindow->screenView, &altf4));
        QVERIFY(QFileInfo::exists(shell.file("ram.dat")));
    }

    // Without a screen reader the menus speak: the bar as it is entered, each item as it is
    // reached with its shortcut, mark and state; beside one they leave that to the reader.
    void menusSpeakWithoutAScreenReader_data() {
        QTest::addColumn<bool>("beside");
        QTest::newRow("no screen reader") << false;
        QTest::newRow("beside a screen reader") << true;
    }

    void menusSpeakWithoutAScreenReader() {
        QFETCH(bool, beside);
        fakes::ShellFixture shell;
        // A voice has to be selected before anything can be read back from the enumerator's active
        // voice. The screen reader state is set after that, right before the menus are used.
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
        shell.speech.setBesideScreenReader(beside);
        ui::MainWindow& form = *shell.mainWindow;
        // The hovered signals are emitted by hand, so no menu has to be opened and the window need
        // not be shown.
        emit form.mainMenu->hovered(form.programMenu->menuAction());
        emit form.programMenu->hovered(form.startAction);
        emit form.programMenu->hovered(form.stopAction);
        emit form.mainMenu->hovered(form.settingsMenu->menuAction());
        emit form.settingsMenu->hovered(form.brailleKeyboardAction);
        emit form.settingsMenu->hovered(form.screenReaderMenu->menu->menuAction());
        // The word for a menu comes once, with the first entry of the bar; the move to the second
        // gives its name alone. Mnemonic marks and dots are not spoken.
        const std::vector<std::string> expected =
            beside ? std::vector<std::string>{}
                   : std::vector<std::string>{"nabídka, Program",
                                              "Spustit, Ctrl+S",
                                              "Zastavit program, nedostupné",
                                              "Nastavení",
                                              "Braillská klávesnice, Ctrl+B, nezaškrtnuto",
                                              "Čtečka obrazovky, podnabídka"};
        std::vector<std::string> spoken;
        // The voice receives its texts in code page 1250, so they are converted before being
        // compared with the UTF-8 literals.
        for (const std::string& text : shell.enumerator->active()->texts) {
            spoken.push_back(core::cp1250ToUtf8(text));
        }
        QCOMPARE(spoken, expected);
    }

    // Choice n stands for the texts at (n + 1) * 1000, so 1 gives 2000. An empty "stored" means
    // that no language may appear in the file, and an empty "message" that nothing may be told.
    void languageSwitch_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("languageBaseAfter");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("English confirmed")
            << 1 << true << 2000 << "2000"
            << "Your changes will be applied after you restart the program.";
        QTest::newRow("Slovak confirmed")
            << 2 << true << 3000 << "3000"
            << "Vykonané zmeny sa prejavia až po najbližšom spustení programu.";
        QTest::newRow("same language confirmed") << 0 << true << 1000 << "1000"
                                                 << "";
        // The arrows switch the texts while the dialog is open; a cancel puts them back.
        QTest::newRow("English cancelled") << 1 << false << 1000 << ""
                                           << "";
    }

    void languageSwitch() {
        QFETCH(int, choice);
        QFETCH(bool, confirm);
        QFETCH(int, languageBaseAfter);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        fakes::ShellFixture shell;
        ui::EnvironmentDialog& dialog = *shell.environmentDialog;
        QCOMPARE(dialog.languageButtons.size(), std::size_t(3));
        QString captionWhileOpen;
        // The dialog blocks the call that opens it, so the clicks are queued first and run inside
        // the dialog's own event loop. The caption is read between the choice and the closing
        // click, while the chosen language is on show.
        QTimer::singleShot(0, [&] {
            dialog.languageButtons[static_cast<std::size_t>(choice)]->click();
            captionWhileOpen = dialog.windowTitle();
            (confirm ? dialog.okButton : dialog.cancelButton)->click();
        });
        shell.mainWindow->onEnvironmentTriggered();
        QCOMPARE(shell.texts.languageBase(), languageBaseAfter);
        // For the cancelled English row this expects string 10 of base 2000 while the dialog was
        // open, although the base is 1000 again after it.
        QCOMPARE(captionWhileOpen,
                 QString::fromStdString(core::cp1250ToUtf8(
                     core::ResourceLocalizer::loadString((choice + 1) * 1000, 10))));
        const QString ini = shell.ini();
        if (stored.isEmpty()) {
            QVERIFY(!ini.contains("language"));
        } else {
            QVERIFY2(ini.contains("[environment]\nlanguage=" + stored + "\n"), qPrintable(ini));
        }
        // Checked in both directions: confirming the language already in use stores it but must
        // not ask for a restart.
        QCOMPARE(shell.messages.empty(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(QString::fromStdString(shell.messages.front()), message);
        }
        // Captions set at start-up keep the language of the start.
        QCOMPARE(shell.mainWindow->startAction->text(), QString("&Spustit"));
        if (!confirm) {
            // The next opening shows the shell's language, which the cancel kept.
            QTimer::singleShot(0, [&] { dialog.cancelButton->click(); });
            shell.mainWindow->onEnvironmentTriggered();
            QCOMPARE(dialog.itemIndex(), 0);
        }
    }
};

PAVENA_GUARDED_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
