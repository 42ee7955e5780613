/*
 * Opens the sounds dialog and the about box from the main window and checks the volume preview,
 * what Cancel restores and OK stores, and what is spoken with and without a screen reader. Most
 * tests go through withDialog(), copy what they need into locals while the dialog is open, and
 * compare after it has closed. A test that looks at stored values passes a MemorySettingsStore by
 * pointer, so the store is declared before the fixture and outlives it.
 */
#include "core/codepage.h"
#include "core/resourcelocalizer.h"
#include "core/settings.h"
#include "fakes/guardedtestmain.h"
#include "fakes/memorysettingsstore.h"
#include "fakes/qttonetimer.h"
#include "fakes/shellfixture.h"
#include "fakes/whenactive.h"
#include "speech/speaking.h"
#include "ui/screenreadermenu.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using fakes::ShellFixture;

class TestSoundsDialog : public QObject {
    Q_OBJECT

    // Opens the sounds dialog from the menu and acts on it once it is there.
    static void withDialog(ShellFixture& shell, std::function<void(ui::SoundsDialog&)> act) {
        // The action is registered before the dialog opens, because onSoundsTriggered() comes back
        // only when the dialog has closed. For that reason act has to end by pressing OK or
        // Cancel.
        fakes::whenActive(*shell.soundsDialog, [&shell, act] { act(*shell.soundsDialog); });
        shell.mainWindow->onSoundsTriggered();
    }

private slots:
    // The bar sets the volume at once and plays the preview at it; Cancel puts the old volume
    // back and writes nothing.
    void volumePreviewAndCancel() {
        fakes::MemorySettingsStore settings;
        ShellFixture::Options options;
        options.settings = &settings;
        ShellFixture shell(options);
        shell.settings.soundVolume = -1000;
        // Taken after the fixture is built, so anything written during its start does not count as
        // a change made by the dialog.
        const auto before = settings.values;
        std::int32_t whileOpen = 0;
        withDialog(shell, [&](ui::SoundsDialog& dialog) {
            shell.sounds.log.clear();
            // The setting is the bar's distance below 100, in hundreds: (50 - 100) * 100 = -5000.
            // The old volume of -1000 stood at 90.
            dialog.volumeSlider->setValue(50);
            whileOpen = shell.settings.soundVolume;
            dialog.cancelButton->click();
        });
        QCOMPARE(whileOpen, -5000);
        const auto& log = shell.sounds.log;
        QVERIFY(std::find(log.begin(), log.end(), "snd11 volume -5000") != log.end());
        QVERIFY(std::find(log.begin(), log.end(), "snd11 play") != log.end());
        QCOMPARE(shell.settings.soundVolume, -1000);
        // The whole store is compared, so a write to any other key would fail the test too.
        QVERIFY(settings.values == before);
    }

    // Left pressed faster than the preview tone lasts: the last number heard is the bar's.
    void quickStepsEndOnTheBarsValue() {
        ShellFixture shell;
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
        // Lets the preview tones last in real time, so that key presses can overtake them.
        fakes::QtToneTimer timer(shell.cues);
        shell.cues.setToneTimer(&timer);
        // -300 puts the bar at 97, and five steps to the left bring it to 92.
        shell.settings.soundVolume = -300;
        QString lastSaid;
        int position = 0;
        withDialog(shell, [&](ui::SoundsDialog& dialog) {
            dialog.volumeSlider->setFocus();
            QTRY_VERIFY(dialog.volumeSlider->hasFocus());
            for (int press = 0; press < 5; ++press) {
                // Posted, not sent, so all five presses wait in the event queue and arrive without
                // a pause for the tone. The queue takes ownership of the events, which is why they
                // are made with new and not deleted here.
                QCoreApplication::postEvent(dialog.volumeSlider,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, {}));
                QCoreApplication::postEvent(dialog.volumeSlider,
                                            new QKeyEvent(QEvent::KeyRelease, Qt::Key_Left, {}));
            }
            QTRY_COMPARE(dialog.volumeSlider->value(), 92);
            // The bar reaches 92 before its tone has ended. Only after the stop is logged is the
            // last text sure to belong to the final position.
            QTRY_VERIFY(shell.sounds.log.back() == "snd11 stop");
            position = dialog.volumeSlider->value();
            lastSaid = QString::fromStdString(shell.enumerator->active()->texts.back());
            dialog.cancelButton->click();
        });
        // The timer is declared after the shell and so destroyed before it; the cues must let go
        // of it first.
        shell.cues.setToneTimer(nullptr);
        QCOMPARE(position, 92);
        QCOMPARE(lastSaid, QString("92"));
    }

    // A stored volume between two steps of the bar falls to the step below, and stays there.
    void volumeBetweenStepsFallsToTheStepBelow() {
        ShellFixture shell;
        // -150 lies between 99 (-100) and 98 (-200). The bar takes 98, and the setting is -200
        // afterwards even though the dialog is cancelled.
        shell.settings.soundVolume = -150;
        int position = 0;
        withDialog(shell, [&](ui::SoundsDialog& dialog) {
            position = dialog.volumeSlider->value();
            dialog.cancelButton->click();
        });
        QCOMPARE(position, 98);
        QCOMPARE(shell.settings.soundVolume, -200);
    }

    // A start without a speech engine turns speech off for itself only: saving other settings
    // keeps the stored choice, so that the next start with an engine speaks again.
    void startWithoutSpeechKeepsTheStoredChoice_data() {
        QTest::addColumn<QString>("save");
        QTest::newRow("OK in the sounds dialog") << "sounds";
        QTest::newRow("the braille keyboard switched twice") << "braille";
    }

    void startWithoutSpeechKeepsTheStoredChoice() {
        QFETCH(QString, save);
        fakes::MemorySettingsStore settings;
        // The stored choice says yes while the fixture has no voices, so the setting in memory and
        // the one in the store differ from the start. The checks at the end want them to differ
        // still after the save.
        settings.values[{"voice", "voiceallowed"}] = "1";
        ShellFixture::Options options;
        options.settings = &settings;
        options.enumeratedVoices = false;
        ShellFixture shell(options);
        QVERIFY(!shell.settings.voiceAllowed);
        if (save == "sounds") {
            withDialog(shell, [](ui::SoundsDialog& dialog) { dialog.okButton->click(); });
        } else {
            // Two triggers save twice and leave the braille keyboard as it was.
            shell.mainWindow->brailleKeyboardAction->trigger();
            shell.mainWindow->brailleKeyboardAction->trigger();
        }
        QVERIFY(!shell.settings.voiceAllowed);
        QCOMPARE(settings.read("voice", "voiceallowed").value_or(""), std::string("1"));
    }

    // With the cues off the bar is disabled and moving it plays nothing; OK stores the choices.
    void okStoresTheChoices() {
        fakes::MemorySettingsStore settings;
        ShellFixture::Options options;
        options.settings = &settings;
        ShellFixture shell(options);
        // Both choices start switched on, so that clearing the boxes is a real change.
        shell.settings.voiceAllowed = true;
        shell.settings.soundCuesOn = true;
        bool barEnabled = true;
        withDialog(shell, [&](ui::SoundsDialog& dialog) {
            dialog.soundsCheckBox->setChecked(false);
            // Read straight after the box is cleared and before OK, because the bar has to follow
            // the box at once.
            barEnabled = dialog.volumeSlider->isEnabled();
            dialog.voiceCheckBox->setChecked(false);
            dialog.okButton->click();
        });
        QVERIFY(!barEnabled);
        QCOMPARE(settings.read("sounds", "pavenasounds").value_or(""), std::string("0"));
        QCOMPARE(settings.read("voice", "voiceallowed").value_or(""), std::string("0"));
        QVERIFY(!shell.mainWindow->voiceAction->isEnabled());
        // Set to the opposite of what was stored, so that the false after read() can only have
        // come from the store.
        shell.settings.soundCuesOn = true;
        shell.settings.voiceAllowed = false;
        shell.settings.read(true);
        QVERIFY(!shell.settings.soundCuesOn);
    }

    // Switching speech on without any voices is refused with its message; the rest is stored.
    void speechWithoutVoicesIsRefused() {
        fakes::MemorySettingsStore settings;
        ShellFixture::Options options;
        options.settings = &settings;
        options.enumeratedVoices = false;
        ShellFixture shell(options);
        shell.settings.voiceAllowed = false;
        withDialog(shell, [&](ui::SoundsDialog& dialog) {
            dialog.voiceCheckBox->setChecked(true);
            dialog.soundsCheckBox->setChecked(false);
            dialog.okButton->click();
        });
        // The fixture collects messages in UTF-8 while the localizer gives code page 1250, hence
        // the conversion. Comparing the whole list also shows that no second message came up.
        QCOMPARE(shell.messages, std::vector<std::string>{core::cp1250ToUtf8(
                                     shell.texts.local(core::LocalText::noVoicesAvailable))});
        // The refusal concerns speech alone: the same OK still writes the cleared sounds box as
        // "0".
        QVERIFY(!shell.settings.voiceAllowed);
        QCOMPARE(settings.read("sounds", "pavenasounds").value_or(""), std::string("0"));
        shell.settings.soundCuesOn = true;
    }

    // The dialog says what it is and its focused control, and each control its state.
    void dialogSpeaksForItself() {
        ShellFixture shell;
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
        shell.settings.voiceAllowed = true;
        std::vector<std::string> spoken;
        withDialog(shell, [&](ui::SoundsDialog& dialog) {
            // Opening says the title and the focused voice box. Tab then moves to the sounds box,
            // which says that it is checked, and Space clears it, which says the new state: four
            // texts in all.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Space);
            // Copied before Cancel, so that words said on closing stay out of the list.
            spoken = shell.enumerator->active()->texts;
            dialog.cancelButton->click();
        });
        std::vector<std::string> said;
        for (const std::string& text : spoken) {
            said.push_back(core::cp1250ToUtf8(text));
        }
        QCOMPARE(said, (std::vector<std::string>{"Nastavení zvuků", "Povolit hlas zaškrtnuto",
                                                 "Zvuky Paveny zaškrtnuto",
                                                 "Zvuky Paveny nezaškrtnuto"}));
        shell.settings.soundCuesOn = true;
    }

    // With a screen reader said to be running, the reader says the dialog and its controls; the
    // shell says only, once ever, how the work is shared, and gives the dialog's words to the
    // focused control's description.
    void besideAScreenReaderTheDialogLeavesAnnouncementsToIt() {
        ShellFixture shell;
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
        shell.settings.voiceAllowed = true;
        shell.mainWindow->screenReaderMenu->onAction->trigger();
        QVERIFY(shell.speech.besideScreenReader());
        QVERIFY(shell.ini().contains("screenreader=on"));
        // The one text is the explanation of how the work is shared. It goes through the system
        // voice, not the selected engine.
        QCOMPARE(shell.systemVoice->texts().size(), std::size_t(1));
        withDialog(shell, [&](ui::SoundsDialog& dialog) {
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Space);
            dialog.cancelButton->click();
        });
        // The engine stays silent through the opening, Tab and Space, the same keys that make it
        // speak when no reader is said to run.
        QVERIFY(shell.enumerator->active()->texts.empty());
        QCOMPARE(shell.systemVoice->texts().size(), std::size_t(1));
        shell.mainWindow->screenReaderMenu->offAction->trigger();
        QVERIFY(!shell.speech.besideScreenReader());
        // Switching off and on again must not repeat the explanation, so the count stays at 1.
        shell.mainWindow->screenReaderMenu->onAction->trigger();
        QCOMPARE(shell.systemVoice->texts().size(), std::size_t(1));
        shell.mainWindow->screenReaderMenu->detectAction->trigger();
        QVERIFY(!shell.speech.besideScreenReader());
        shell.settings.soundCuesOn = true;
    }

    void aboutBoxShowsTheBuildsVersion() {
        ShellFixture shell;
        // The label is the localized word, a blank and PAVENA_VERSION. That macro has to be a
        // string literal, as QStringLiteral accepts nothing else.
        QCOMPARE(shell.aboutBox->versionLine->text(),
                 QString::fromStdString(
                     core::cp1250ToUtf8(shell.texts.local(core::LocalText::version))) +
                     " " + QStringLiteral(PAVENA_VERSION));
        fakes::whenActive(*shell.aboutBox, [&] { shell.aboutBox->okButton->click(); });
        shell.mainWindow->onAboutTriggered();
        QVERIFY(!shell.aboutBox->isVisible());
    }

    // Each opening of the about box, the first too, ends on its OK button.
    void aboutBoxSaysItsButtonEveryTime() {
        ShellFixture shell;
        shell.speech.selectedMode = shell.enumerator->voices.front();
        shell.speech.selectVoice();
        shell.settings.voiceAllowed = true;
        // Two rounds on the same box, since a box that already had its focus on OK might say
        // nothing when shown again.
        for (int opening = 1; opening <= 2; ++opening) {
            std::vector<std::string> spoken;
            fakes::whenActive(*shell.aboutBox, [&] {
                // The words may come after the window has become active, so the test waits for
                // "Ok" before it copies them and closes the box.
                QTRY_VERIFY(!shell.enumerator->active()->texts.empty() &&
                            shell.enumerator->active()->texts.back() == "Ok");
                spoken = shell.enumerator->active()->texts;
                shell.aboutBox->okButton->click();
            });
            // Cleared before each opening; otherwise the "Ok" of the first round would satisfy the
            // second and spoil its count.
            shell.enumerator->active()->texts.clear();
            shell.mainWindow->onAboutTriggered();
            QVERIFY2(!spoken.empty() && spoken.back() == "Ok",
                     qPrintable(QString("opening %1").arg(opening)));
            // Exactly once: a button announced both with the box and again on getting the focus
            // would give 2.
            QCOMPARE(std::count(spoken.begin(), spoken.end(), "Ok"), 1);
        }
    }
};

PAVENA_GUARDED_TEST_MAIN(TestSoundsDialog)
#include "tst_soundsdialog.moc"
