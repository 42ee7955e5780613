#include "core/codepage.h"
#include "core/settings.h"
#include "fakes/files.h"
#include "fakes/guardedtestmain.h"
#include "fakes/shellfixture.h"
#include "fakes/whenactive.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using fakes::ShellFixture;

namespace {

QStringList inUtf8(const std::vector<std::string>& texts) {
    QStringList converted;
    for (const std::string& text : texts) {
        converted << QString::fromStdString(core::cp1250ToUtf8(text));
    }
    return converted;
}

QStringList shownEntries(const ui::OpenProgramDialog& dialog) {
    QStringList shown;
    for (int row = 0; row < dialog.entryList->count(); ++row) {
        shown << dialog.entryList->item(row)->text();
    }
    return shown;
}

// A teacher's folder: "úlohy" with two programs, a text file, a hidden program and a folder of
// lessons holding one more program; an empty folder beside it.
QString makeLessons(const ShellFixture& shell) {
    const QString root = shell.file(QStringLiteral("úlohy"));
    QDir().mkpath(root + QStringLiteral("/lekce"));
    QDir().mkpath(root + QStringLiteral("/prázdná"));
    for (const char* name :
         {"sčítání.bas", "Dělení.BAS", "poznámky.txt", ".skrytý.bas", "lekce/řádky.bas"}) {
        const bool written =
            fakes::writeFile(root + QLatin1Char('/') + QString::fromUtf8(name), "10 END\n");
        Q_ASSERT(written);
    }
    return root;
}

void press(QWidget& window, Qt::Key key) {
    QTest::keyClick(window.windowHandle(), key);
}

}  // namespace

// The Open program command: a list of folders and programs that speaks, and its choice kept.
class TestOpenProgramDialog : public QObject {
    Q_OBJECT

    static void speakWithAVoice(ShellFixture& shell) {
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
    }

private slots:
    void listsTheWayUpFoldersThenPrograms() {
        ShellFixture shell;
        const QString root = makeLessons(shell);
        ui::OpenProgramDialog& dialog = *shell.openProgramDialog;
        dialog.showFolder(root, root + QStringLiteral("/sčítání.bas"));
        QCOMPARE(shownEntries(dialog),
                 (QStringList{"..", "lekce/", "prázdná/", "Dělení.BAS", "sčítání.bas"}));
        QCOMPARE(dialog.entryList->currentItem()->text(), QString("sčítání.bas"));
        QCOMPARE(dialog.folderLabel->text(), root);
        // Without a program of its own the caret goes to the first program, not the way up.
        dialog.showFolder(root);
        QCOMPARE(dialog.entryList->currentItem()->text(), QString("Dělení.BAS"));
        dialog.showFolder(root + QStringLiteral("/prázdná"));
        QCOMPARE(shownEntries(dialog), QStringList{".."});
        QCOMPARE(dialog.entryList->currentRow(), 0);
        dialog.showFolder(QStringLiteral("/"));
        QVERIFY(!shownEntries(dialog).contains(".."));
    }

    // Opening says the caption, the folder and the entry under the caret; every move says the
    // entry; a folder opened says its name, and going up finds the caret on the folder left.
    void everyMoveIsSpoken() {
        ShellFixture shell;
        speakWithAVoice(shell);
        const QString root = makeLessons(shell);
        shell.mainWindow->setProgram([] {}, root + QStringLiteral("/sčítání.bas"));
        ui::OpenProgramDialog& dialog = *shell.openProgramDialog;
        std::vector<std::string> spoken;
        fakes::whenActive(dialog, [&] {
            for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return,
                                Qt::Key_Backspace, Qt::Key_Down, Qt::Key_Return, Qt::Key_Tab}) {
                press(dialog, key);
            }
            spoken = shell.enumerator->active()->texts;
            press(dialog, Qt::Key_Escape);
        });
        shell.mainWindow->onOpenProgramTriggered();
        QCOMPARE(inUtf8(spoken),
                 (QStringList{"Otevřít program", "úlohy, složka", "sčítání.bas", "Dělení.BAS",
                              "prázdná, složka", "lekce, složka", "lekce, složka", "řádky.bas",
                              "úlohy, složka", "lekce, složka", "prázdná, složka",
                              "prázdná, složka", "nadřazená složka", "Ok"}));
    }

    // The program chosen is said, becomes Start's, and is remembered in the settings file.
    void aChosenProgramIsSaidAndRemembered() {
        ShellFixture shell;
        speakWithAVoice(shell);
        const QString root = makeLessons(shell);
        shell.mainWindow->setProgram([] {}, root + QStringLiteral("/lekce/řádky.bas"));
        QSignalSpy chosen(shell.mainWindow, &ui::MainWindow::programChosen);
        ui::OpenProgramDialog& dialog = *shell.openProgramDialog;
        fakes::whenActive(dialog, [&] {
            press(dialog, Qt::Key_Backspace);
            press(dialog, Qt::Key_Down);
            press(dialog, Qt::Key_Down);
            press(dialog, Qt::Key_Return);
        });
        shell.mainWindow->onOpenProgramTriggered();
        const QString path = root + QStringLiteral("/Dělení.BAS");
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), path);
        QCOMPARE(inUtf8(shell.enumerator->active()->texts).back(), QString("Dělení.BAS"));
        QCOMPARE(QString::fromStdString(shell.settings.readLastProgram()), path);
    }

    // Letters typed at a child's pace (0.6 s apart) make one search; a letter that finds
    // nothing beeps; after a longer pause a letter starts a new search. A FIFO among the
    // programs is listed, and choosing it says why it cannot be opened.
    void typeAheadAtAChildsPace() {
        ShellFixture shell;
        const QString root = shell.file(QStringLiteral("lekce"));
        QDir().mkpath(root);
        for (const char* name : {"diktat.bas", "drill.bas", "klavesnice.bas"}) {
            QVERIFY(
                fakes::writeFile(root + QLatin1Char('/') + QString::fromUtf8(name), "10 END\n"));
        }
        QCOMPARE(::mkfifo(QFile::encodeName(root + QStringLiteral("/prog.bas")).constData(), 0600),
                 0);
        shell.mainWindow->setProgram([] {}, root + QStringLiteral("/drill.bas"));
        QSignalSpy chosen(shell.mainWindow, &ui::MainWindow::programChosen);
        ui::OpenProgramDialog& dialog = *shell.openProgramDialog;
        QStringList reached;
        std::size_t beeps = 0;
        fakes::whenActive(dialog, [&] {
            for (Qt::Key key : {Qt::Key_D, Qt::Key_I, Qt::Key_K}) {
                QTest::keyClick(dialog.windowHandle(), key);
                reached << dialog.entryList->currentItem()->text();
                QTest::qWait(600);
            }
            const std::size_t before = shell.sounds.log.size();
            QTest::keyClick(dialog.windowHandle(), Qt::Key_X);
            beeps = shell.sounds.log.size() - before;
            QTest::qWait(1700);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_P);
            reached << dialog.entryList->currentItem()->text();
            press(dialog, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QTest::qWait(1700);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_D);
            press(dialog, Qt::Key_Return);
        });
        shell.mainWindow->onOpenProgramTriggered();
        QCOMPARE(reached, (QStringList{"diktat.bas", "diktat.bas", "diktat.bas", "prog.bas"}));
        QVERIFY(beeps > 0);
        QCOMPARE(shell.messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(shell.messages[0]).startsWith("prog.bas: "));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), root + QStringLiteral("/diktat.bas"));
    }

    // Cancel, or Escape, leaves the program as it was.
    void cancellingChangesNothing() {
        ShellFixture shell;
        const QString root = makeLessons(shell);
        shell.mainWindow->setProgram([] {}, root + QStringLiteral("/sčítání.bas"));
        QSignalSpy chosen(shell.mainWindow, &ui::MainWindow::programChosen);
        ui::OpenProgramDialog& dialog = *shell.openProgramDialog;
        fakes::whenActive(dialog, [&] { dialog.cancelButton->click(); });
        shell.mainWindow->onOpenProgramTriggered();
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(shell.settings.readLastProgram(), std::string());
    }

    // OK on a folder opens it rather than closing the dialog with nothing chosen.
    void okOnAFolderOpensIt() {
        ShellFixture shell;
        const QString root = makeLessons(shell);
        ui::OpenProgramDialog& dialog = *shell.openProgramDialog;
        dialog.showFolder(root);
        dialog.entryList->setCurrentRow(1);
        dialog.okButton->click();
        QCOMPARE(dialog.folder(), root + QStringLiteral("/lekce"));
        QCOMPARE(dialog.entryList->currentItem()->text(), QString("řádky.bas"));
        QVERIFY(dialog.chosenProgram().isEmpty());
    }
};

PAVENA_GUARDED_TEST_MAIN(TestOpenProgramDialog)
#include "tst_openprogramdialog.moc"
