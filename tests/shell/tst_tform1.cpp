/*
 * Exercises the main window with its menus, settings and dialogs by starting the whole shell in a
 * fixture for nearly every test. A run happens inside the start command, so the program handed to
 * the fixture is a callback that can look at the window, or try to leave it, in the middle of the
 * run. What the user would be told is collected as messages, and the end of the process arrives as
 * a ProcessEnded exception. Settings come from the fixture's ini file or from a store in memory
 * that the test fills before the start.
 */
#include "fakes/files.h"
#include "fakes/memorysettingsstore.h"
#include "fakes/shellfixture.h"
#include "platform/codepage/cp1250.h"
#include "runtime/memoryimage.h"
#include "runtime/printing.h"
#include "shell/resourcelocalizer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using fakes::ProcessEnded;

namespace {

// The fixture with the run's program and settings as a test of the main window wants them.
fakes::ShellFixture::Options with(std::function<void()> program,
                                  shell::SettingsStore* settings = nullptr) {
    fakes::ShellFixture::Options options;
    options.program = std::move(program);
    // Passed on as a bare pointer: the tests declare their store before the fixture, so it is
    // destroyed after it.
    options.settings = settings;
    return options;
}

}  // namespace

class TestTForm1 : public QObject {
    Q_OBJECT

private slots:
    void programnameIsCutBeforeTheFirstDot_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/opt/pavena/pavena"
                               << "pavena";
        QTest::newRow("extension") << "/x/drill.exe"
                                   << "drill";
        QTest::newRow("dotted folder") << "/x/my.apps/drill.exe"
                                       << "drill";
        // Here the name ends at the first dot, so "drill.v2.exe" gives "drill". Dots in the folder
        // part do not count.
        QTest::newRow("two dots") << "/x/drill.v2.exe"
                                  << "drill";
    }

    void programnameIsCutBeforeTheFirstDot() {
        QFETCH(QString, executable);
        QFETCH(QString, name);
        QCOMPARE(shell::TForm1::programname(executable), name);
    }

    void startUpShowsTitleMenusAndABlankScreen() {
        fakes::ShellFixture shell;
        shell::TForm1& form = *shell.form1;
        QCOMPARE(form.windowTitle(), QString("drill - Překladač Pavena Basicu"));
        QCOMPARE(form.Programmenu->title(), QString("&Program"));
        QCOMPARE(form.settingsmenu->title(), QString("Na&stavení"));
        QCOMPARE(form.helpmenu->title(), QString("Ná&pověda"));
        // The ampersand belongs to the caption and marks the letter underlined in the menu. An
        // empty key sequence means that the item must have no shortcut.
        const struct {
            QAction* item;
            const char* caption;
            QKeySequence shortcut;
        } items[] = {
            {form.Startsubmenu, "&Spustit", QKeySequence("Ctrl+S")},
            {form.exitsubmenu, "Kon&ec", QKeySequence()},
            {form.braillekeyboarditem, "&Braillská klávesnice", QKeySequence("Ctrl+B")},
            {form.soundssubmenu, "&Zvuky...", QKeySequence("Ctrl+D")},
            {form.Voicesubmenu, "&Hlas...", QKeySequence("Ctrl+H")},
            {form.usesapi5submenu, "Používat hlas SA&PI5", QKeySequence("Ctrl+P")},
            {form.environmentsubmenu, "Prostř&edí...", QKeySequence("Ctrl+E")},
            {form.aboutsubmenu, "O progr&amu", QKeySequence()},
        };
        for (const auto& item : items) {
            QCOMPARE(item.item->text(), QString(item.caption));
            QCOMPARE(item.item->shortcut(), item.shortcut);
        }
        QCOMPARE(form.Programmenu->actions(),
                 (QList<QAction*>{form.Startsubmenu, form.exitsubmenu}));
        QVERIFY(form.printmemo->isReadOnly());
        // 23 line breaks separate 24 empty lines, one for each row of the screen.
        QCOMPARE(form.printmemo->toPlainText(), QString(23, '\n'));
        QCOMPARE(form.printmemo->document()->blockCount(), 24);
        QCOMPARE(shell.ini(), QString("[voice]\nvoiceallowed=1\n"));
        QVERIFY(form.Voicesubmenu->isEnabled());
    }

    void withoutVoicesSpeechIsRecordedAsNotAllowed() {
        fakes::ShellFixture::Options options;
        // With no voice found, the start stores 0 for speech, and the voice dialog cannot be
        // opened.
        options.enumeratedvoices = false;
        fakes::ShellFixture shell(options);
        QCOMPARE(shell.ini(), QString("[voice]\nvoiceallowed=0\n"));
        QVERIFY(!shell.form1->Voicesubmenu->isEnabled());
        shell.form1->StartsubmenuClick();
        // A run without speech is an ordinary run: it tells the user nothing and gives the start
        // command back.
        QVERIFY(shell.messages.empty());
        QVERIFY(shell.form1->Startsubmenu->isEnabled());
    }

    void storedSettingsSetLanguageAndMarks() {
        fakes::MemorySettingsStore settings;
        // Filled before the fixture is built, because language and marks are taken from the store
        // during the start.
        settings.values[{"environment", "language"}] = "2000";
        settings.values[{"voice", "voiceallowed"}] = "1";
        settings.values[{"voice", "sapi5"}] = "1";
        settings.values[{"keyboard", "braillekeys"}] = "1";
        fakes::ShellFixture shell(with([] {}, &settings));
        shell::TForm1& form = *shell.form1;
        QCOMPARE(form.windowTitle(), QString("drill - Pavena Basic Interpreter"));
        QCOMPARE(form.Startsubmenu->text(), QString("&Start"));
        QVERIFY(form.usesapi5submenu->isChecked());
        QVERIFY(form.braillekeyboarditem->isChecked());
        QVERIFY(shell::braillekeys);
        // Speech is allowed, but the system voice needs no voice dialog.
        QVERIFY(!form.Voicesubmenu->isEnabled());
    }

    void unwritableSettingsAreToldAndTheStartGoesOn() {
        fakes::MemorySettingsStore settings;
        // The store is empty, so the start tries to write the missing voice key. That is the write
        // which fails here and is told, while the window still gets its 24 rows.
        settings.refusewrites = true;
        fakes::ShellFixture shell(with([] {}, &settings));
        QCOMPARE(shell.messages, std::vector<std::string>{"Unable to write to /memory/pavena.ini"});
        QCOMPARE(shell.form1->printmemo->document()->blockCount(), 24);
        QVERIFY(shell.form1->Startsubmenu->isEnabled());
    }

    void ctrlSRunsTheProgramWithTheCommandsDisabled() {
        std::vector<bool> duringrun;
        // The program needs the fixture, but the fixture's constructor already takes the program.
        // The pointer closes the circle: it is set after construction and read when the run
        // starts.
        fakes::ShellFixture* current = nullptr;
        fakes::ShellFixture shell(with([&] {
            shell::TForm1& form = *current->form1;
            for (QAction* item :
                 {form.Startsubmenu, form.soundssubmenu, form.environmentsubmenu, form.Voicesubmenu,
                  form.usesapi5submenu, form.helpmenu->menuAction(), form.exitsubmenu,
                  form.braillekeyboarditem}) {
                duringrun.push_back(item->isEnabled());
            }
            runtime::printtext("ahoj", 0);
        }));
        current = &shell;
        shell.form1->show();
        // The shortcut is delivered through the window, so the window has to be on the screen
        // before the key is sent.
        QVERIFY(QTest::qWaitForWindowExposed(shell.form1.get()));
        QTest::keyClick(shell.form1->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        // In the order of the loop above: the first six are disabled during the run, while the
        // exit and the braille keyboard stay usable.
        QCOMPARE(duringrun,
                 (std::vector<bool>{false, false, false, false, false, false, true, true}));
        QCOMPARE(shell.spoken(), (std::vector<std::string>{"ahoj", "hotovo"}));
        // The first 87 characters are a row of 80, the line break and the 6 letters of the closing
        // word.
        QCOMPARE(shell.form1->printmemo->toPlainText().left(87),
                 QString("ahoj" + QString(76, ' ') + "\nhotovo"));
        for (QAction* item : {shell.form1->Startsubmenu, shell.form1->soundssubmenu,
                              shell.form1->environmentsubmenu, shell.form1->Voicesubmenu,
                              shell.form1->usesapi5submenu, shell.form1->helpmenu->menuAction()}) {
            QVERIFY(item->isEnabled());
        }
    }

    void failingRunIsToldAndGivesTheCommandsBack() {
        fakes::ShellFixture shell(
            with([] { throw std::runtime_error("data.dta: something went wrong"); }));
        // Returns normally although the program throws: the command catches the error and shows
        // its text unchanged.
        shell.form1->StartsubmenuClick();
        QCOMPARE(shell.messages, std::vector<std::string>{"data.dta: something went wrong"});
        QVERIFY(shell.form1->Startsubmenu->isEnabled());
        QVERIFY(shell.form1->helpmenu->menuAction()->isEnabled());
    }

    void exitWhenIdleSavesAndClosesTheWindow() {
        fakes::ShellFixture shell;
        // Two bytes are enough to follow the memory from file to file: they come back at the start
        // of the saved image, and zeros fill it up to 65536.
        QVERIFY(fakes::writefile(shell.file("ram.dat"), "\x01\x02"));
        runtime::loadram();
        shell.form1->show();
        // With no run in progress this closes the window and returns; no ProcessEnded is thrown.
        shell.form1->exitsubmenuClick();
        QVERIFY(!shell.form1->isVisible());
        QCOMPARE(fakes::readfile(shell.file("ram.dat")),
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
        bool returned = false;
        fakes::ShellFixture* current = nullptr;
        fakes::ShellFixture shell(with([&] {
            shell::TForm1& form = *current->form1;
            if (way == "exit") {
                form.exitsubmenuClick();
            } else if (way == "altf4") {
                // Sent straight to the text area, so the test does not depend on which widget has
                // the focus or on what the desktop does with Alt+F4.
                QKeyEvent altf4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
                QCoreApplication::sendEvent(form.printmemo, &altf4);
            } else {
                form.close();
            }
            // Reached only if the way out comes back to the program. The exception passes through
            // this callback first, so the flag must stay false.
            returned = true;
        }));
        current = &shell;
        shell.form1->show();
        QVERIFY_THROWS_EXCEPTION(ProcessEnded, shell.form1->StartsubmenuClick());
        QVERIFY(!returned);
        // The process ends in mid-run, but the complete memory image has been saved before that.
        QCOMPARE(QFileInfo(shell.file("ram.dat")).size(), 65536);
    }

    void altF4WhenIdleEndsToo() {
        fakes::ShellFixture shell;
        shell.form1->show();
        QKeyEvent altf4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
        // sendEvent handles the key before it returns, so the exception reaches this line. Unlike
        // the exit command, Alt+F4 ends the process even when nothing runs.
        QVERIFY_THROWS_EXCEPTION(ProcessEnded,
                                 QCoreApplication::sendEvent(shell.form1->printmemo, &altf4));
        QVERIFY(QFileInfo::exists(shell.file("ram.dat")));
    }

    void languageSwitch_data() {
        // The position in the dialog's list; the language base is (choice + 1) x 1000, so 1 gives
        // 2000.
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("langbaseafter");
        // Empty when no language may appear in the ini file.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("English confirmed")
            << 1 << true << 2000 << "2000"
            << "Your changes will be applied after you restart the program.";
        QTest::newRow("Slovak confirmed")
            << 2 << true << 3000 << "3000"
            << "Vykonané zmeny sa prejavia až po najbližšom spustení programu.";
        // Confirming the current language still stores it, but as nothing changes, no restart is
        // asked for.
        QTest::newRow("same language confirmed") << 0 << true << 1000 << "1000"
                                                 << "";
        // The click itself switches the language base, so it is 2000 after the cancel too. What
        // the cancel prevents is the storing and the message.
        QTest::newRow("English cancelled") << 1 << false << 2000 << ""
                                           << "";
    }

    void languageSwitch() {
        QFETCH(int, choice);
        QFETCH(bool, confirm);
        QFETCH(int, langbaseafter);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        fakes::ShellFixture shell;
        shell::TForm3& dialog = *shell.form3;
        QCOMPARE(dialog.languageitems.size(), std::size_t(3));
        QString captionwhileopen;
        // The command below returns once the dialog is closed, so the clicks are queued beforehand
        // and run from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            dialog.languageitems[static_cast<std::size_t>(choice)]->click();
            // Read between the two clicks, to show that the dialog changes its language at once
            // and does not wait for the confirmation.
            captionwhileopen = dialog.windowTitle();
            (confirm ? dialog.okbitbtn : dialog.cancelbitbtn)->click();
        });
        shell.form1->environmentsubmenuClick();
        QCOMPARE(shell::langbase, langbaseafter);
        // The expected caption is string 10 of the clicked language. Such strings are kept in code
        // page 1250 and need converting before they can be compared.
        QCOMPARE(captionwhileopen, QString::fromStdString(platform::cp1250ToUtf8(
                                       shell::TResourceLocalizer::loadstr(langbaseafter, 10))));
        const QString ini = shell.ini();
        if (stored.isEmpty()) {
            QVERIFY(!ini.contains("language"));
        } else {
            QVERIFY2(ini.contains("[environment]\nlanguage=" + stored + "\n"), qPrintable(ini));
        }
        // A message is expected exactly where the row gives one, and it is worded in the newly
        // chosen language.
        QCOMPARE(shell.messages.empty(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(QString::fromStdString(shell.messages.front()), message);
        }
        // Captions set at start-up keep the language of the start.
        QCOMPARE(shell.form1->Startsubmenu->text(), QString("&Spustit"));
        if (!confirm) {
            // The next opening shows the language clicked last.
            QTimer::singleShot(0, [&] { dialog.cancelbitbtn->click(); });
            // The choice is drawn from the language base, which the cancel has left as clicked,
            // and not from the file.
            shell.form1->environmentsubmenuClick();
            QCOMPARE(dialog.itemindex(), choice);
        }
    }
};

// The tests create widgets and therefore need a full QApplication, not the guiless main.
QTEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
