#include "core/codepage.h"
#include "fakes/guardedtestmain.h"
#include "fakes/shellfixture.h"
#include "fakes/whenactive.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using fakes::ShellFixture;

namespace {

// Spoken texts are in code page 1250 and the literals here in UTF-8, so accented letters would not
// compare equal unconverted.
std::vector<std::string> inUtf8(const std::vector<std::string>& texts) {
    std::vector<std::string> converted;
    for (const std::string& text : texts) {
        converted.push_back(core::cp1250ToUtf8(text));
    }
    return converted;
}

}  // namespace

// Windows that speak for themselves, for a pupil with no screen reader running.
class TestEnvironmentDialog : public QObject {
    Q_OBJECT

    static void speakWithAVoice(ShellFixture& shell) {
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
    }

private slots:
    // Opening says the caption and the chosen language; each move says the next one.
    void choicesAreSpoken() {
        ShellFixture shell;
        speakWithAVoice(shell);
        std::vector<std::string> spoken;
        fakes::whenActive(*shell.environmentDialog, [&] {
            QTest::keyClick(shell.environmentDialog->windowHandle(), Qt::Key_Down);
            // Copied before Escape, so nothing said while closing is counted.
            spoken = shell.enumerator->active()->texts;
            QTest::keyClick(shell.environmentDialog->windowHandle(), Qt::Key_Escape);
        });
        shell.mainWindow->onEnvironmentTriggered();
        QCOMPARE(inUtf8(spoken),
                 (std::vector<std::string>{"Nastavení prostředí", "Čeština", "English"}));
    }

    // Cancel keeps the language the shell had, whatever the arrows moved to; OK takes the new.
    void cancelKeepsTheShellsLanguage_data() {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("language");
        QTest::newRow("Cancel") << false << 1000;
        QTest::newRow("OK") << true << 2000;
    }

    void cancelKeepsTheShellsLanguage() {
        QFETCH(bool, accepted);
        QFETCH(int, language);
        ShellFixture shell;
        fakes::whenActive(*shell.environmentDialog, [&] {
            QTest::keyClick(shell.environmentDialog->windowHandle(), Qt::Key_Down);
            (accepted ? shell.environmentDialog->okButton : shell.environmentDialog->cancelButton)
                ->click();
        });
        QTimer::singleShot(0, shell.mainWindow, [] {
            // The box that asks for a restart, after OK.
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            if (QApplication::activeModalWidget()->inherits("QMessageBox")) {
                QApplication::activeModalWidget()->close();
            }
        });
        shell.mainWindow->onEnvironmentTriggered();
        QCOMPARE(shell.texts.languageBase(), language);
    }

    // A message box says its text and then its button.
    void messageBoxSaysItsTextAndButton() {
        ShellFixture shell;
        speakWithAVoice(shell);
        // Fires in the message box's own event loop; queued after the call it would come too late.
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            QApplication::activeModalWidget()->close();
        });
        ui::showMessageBox(shell.mainWindow, "Nelze nalézt soubor sounds.dat", shell.speech);
        const std::vector<std::string> spoken = inUtf8(shell.enumerator->active()->texts);
        QCOMPARE(spoken.size(), std::size_t(2));
        QCOMPARE(spoken[0], std::string("Nelze nalézt soubor sounds.dat"));
        QVERIFY(spoken[1].find('&') == std::string::npos);
    }
};

PAVENA_GUARDED_TEST_MAIN(TestEnvironmentDialog)
#include "tst_environmentdialog.moc"
