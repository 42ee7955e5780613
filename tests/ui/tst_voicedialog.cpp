/*
 * Exercises the choice of a voice through the Start and Voice commands, the voice dialog and the
 * system voice switch, and compares the stored settings, the engine selected, the messages and the
 * words spoken. Settings live in a memory store declared before the shell, so the store outlives
 * it and can be prepared beforehand or handed to a second shell. Opening the dialog by the Voice
 * command holds the caller until it closes, so whatever acts inside it is queued first, with a
 * timer or whenActive. Spoken words are read from the fake engine, or from the system voice after
 * the switch.
 */
#include "core/codepage.h"
#include "core/resourcelocalizer.h"
#include "fakes/guardedtestmain.h"
#include "fakes/memorysettingsstore.h"
#include "fakes/shellfixture.h"
#include "fakes/whenactive.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

using fakes::ShellFixture;
using fakes::whenActive;

namespace {

// The store is passed as a plain pointer and stays the caller's; declare it before the
// ShellFixture so that it is destroyed after it.
ShellFixture::Options withVoices(std::vector<speech::VoiceMode> voices,
                                 core::SettingsStore* settings = nullptr) {
    ShellFixture::Options options;
    options.voices = std::move(voices);
    options.settings = settings;
    return options;
}

// Engine texts and localized texts are CP1250, while the literals in these tests are UTF-8. Plain
// ASCII such as "hotovo" is the same in both and needs no conversion.
std::string utf8(const std::string& cp1250) {
    return core::cp1250ToUtf8(cp1250);
}

}  // namespace

class TestVoiceDialog : public QObject {
    Q_OBJECT

private slots:
    // "Jakub" wins even as the last of three, but the name must match exactly: with "Anna" and
    // "jakub" the first voice, "Anna", is taken.
    void firstStartStoresTheDefaultVoice_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Jakub anywhere") << QStringList{"Anna", "Petr", "Jakub"} << "Jakub";
        QTest::newRow("only another case") << QStringList{"Anna", "jakub"} << "Anna";
        QTest::newRow("first otherwise") << QStringList{"Czech", "Slovak"} << "Czech";
    }

    void firstStartStoresTheDefaultVoice() {
        QFETCH(QStringList, names);
        QFETCH(QString, stored);
        std::vector<speech::VoiceMode> voices;
        for (const QString& name : names) {
            // The mode id is the name in lower case, so the id expected of the active engine can
            // be worked out from the stored name.
            voices.push_back({name.toLower().toStdString(), name.toStdString()});
        }
        fakes::MemorySettingsStore settings;
        ShellFixture shell(withVoices(voices, &settings));
        // Start with an empty store has to pick a voice, store its name and speak with it, all
        // before "hotovo" ends the run.
        shell.mainWindow->onStartTriggered();
        QCOMPARE(settings.read("voice", "person").value_or(""), stored.toStdString());
        QCOMPARE(shell.enumerator->active()->modeId, stored.toLower().toStdString());
        QCOMPARE(shell.spoken().back(), std::string("hotovo"));
    }

    // Without a voice of the default name, the first voice of the shell's language.
    void firstStartTakesAVoiceOfTheShellsLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Czech") << 1000 << "Czech";
        QTest::newRow("English") << 2000 << "English (Great Britain)";
        QTest::newRow("Slovak") << 3000 << "Slovak";
    }

    // Several voices can fit one language and the first listed is taken: "Czech" comes before
    // "Czech (f1)", and "English (Great Britain)" before "English (America)". English and Slovak
    // stand further down the list, so merely taking the first voice of all would fail those rows.
    void firstStartTakesAVoiceOfTheShellsLanguage() {
        QFETCH(int, language);
        QFETCH(QString, stored);
        fakes::MemorySettingsStore settings;
        settings.values[{"environment", "language"}] = std::to_string(language);
        ShellFixture shell(withVoices({{"zlw/cs", "Czech"},
                                       {"zlw/cs+f1", "Czech (f1)"},
                                       {"zlw/sk", "Slovak"},
                                       {"gmw/en", "English (Great Britain)"},
                                       {"gmw/en-US", "English (America)"}},
                                      &settings));
        shell.mainWindow->onStartTriggered();
        QCOMPARE(QString::fromStdString(settings.read("voice", "person").value_or("")), stored);
    }

    // "SLOVAK" finds the voice "Slovak". The stored speed and pitch reach the sliders with Start,
    // and the speed also goes to the engine as a tag.
    void storedVoiceIsFoundWithoutRegardToCase() {
        fakes::MemorySettingsStore settings;
        settings.values[{"voice", "voiceallowed"}] = "1";
        settings.values[{"voice", "person"}] = "SLOVAK";
        settings.values[{"voice", "speed"}] = "300";
        settings.values[{"voice", "pitch"}] = "1000";
        ShellFixture shell(withVoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
        shell.mainWindow->onStartTriggered();
        QCOMPARE(shell.enumerator->active()->modeId, std::string("sk"));
        QCOMPARE(shell.voiceDialog->speedSlider->value(), 300);
        // Clamped by the track bar to the engine's range.
        QCOMPARE(shell.voiceDialog->pitchSlider->value(), 100);
        // No volume was stored, so the slider shows its default of 255. The tag carries 256 times
        // the slider: 255 * 256 = 65280.
        QCOMPARE(shell.voiceDialog->volumeSlider->value(), 255);
        QVERIFY(shell.voiceDialog->pitchSlider->isEnabled());
        const auto& tags = shell.enumerator->active()->tags;
        QVERIFY(std::find(tags.begin(), tags.end(), "\\Spd=300\\") != tags.end());
        QVERIFY(std::find(tags.begin(), tags.end(), "\\Vol=65280\\") != tags.end());
    }

    // A stored voice that is not installed is told once; the first voice of the shell's
    // language speaks, run after run, and the stored name stays.
    void uninstalledVoiceIsToldAndTheShellsLanguageSpeaks() {
        fakes::MemorySettingsStore settings;
        settings.values[{"voice", "voiceallowed"}] = "1";
        settings.values[{"voice", "person"}] = "Zuzana";
        // Slovak is the shell's language but second in the list, so "sk" below shows that the
        // language decides, not the order.
        settings.values[{"environment", "language"}] = "3000";
        ShellFixture shell(withVoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
        shell.mainWindow->onStartTriggered();
        // The second run must add no message: the count below covers both runs.
        shell.mainWindow->onStartTriggered();
        QCOMPARE(shell.messages.size(), std::size_t(1));
        QVERIFY(shell.messages[0].ends_with(" Zuzana"));
        QCOMPARE(shell.enumerator->active()->modeId, std::string("sk"));
        QCOMPARE(shell.spoken().back(), std::string("hotovo"));
        // The replacement voice is not written over the stored name.
        QCOMPARE(settings.read("voice", "person").value_or(""), std::string("Zuzana"));
    }

    // With voiceallowed "0" the command returns after one message. No voice is selected, and
    // nothing is queued here to close a dialog.
    void voiceCommandWhenSpeechIsOffOnlyTells() {
        fakes::MemorySettingsStore settings;
        settings.values[{"voice", "voiceallowed"}] = "0";
        ShellFixture shell(withVoices({{"cs", "Czech"}}, &settings));
        shell.mainWindow->onVoiceTriggered();
        QCOMPARE(shell.messages.size(), std::size_t(1));
        QCOMPARE(shell.messages[0], utf8(shell.texts.local(core::LocalText::voiceTurnedOff)));
        QCOMPARE(shell.enumerator->selections, 0);
    }

    // Keys pressed while the dialog is still announcing itself, closing it then and opening it
    // again at once leave it whole: it opens again, twice in a row, and the voice it was closed
    // with is stored.
    void closingDuringTheAnnouncementsKeepsTheDialogWorking() {
        fakes::MemorySettingsStore settings;
        ShellFixture shell(withVoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
        // Makes each text last 300 ms, so the keys below arrive while the dialog is still
        // speaking.
        shell.enumerator->configure = [](fakes::FakeVoiceEngine& engine) { engine.lengthMs = 300; };
        ui::VoiceDialog& dialog = *shell.voiceDialog;
        shell.mainWindow->show();
        QWindow* mainWindow = shell.mainWindow->windowHandle();
        // The offscreen platform has no window manager to give the focus back.
        const auto openWithKeys = [&] {
            // Ctrl+H opens the dialog, but only from the active main window, so the focus is
            // fetched back before the key. A failed QTRY_VERIFY leaves just this lambda, not the
            // whole test.
            shell.mainWindow->activateWindow();
            QTRY_VERIFY(shell.mainWindow->isActiveWindow());
            QTest::keyClick(mainWindow, Qt::Key_H, Qt::ControlModifier);
        };
        int opened = 0;
        // Each pass opens the dialog twice: the first opening is left with Escape, the second with
        // Return, which stores the voice. The second pass begins with Slovak stored, so it has to
        // go Up to reach Czech.
        for (const std::string voice : {"Slovak", "Czech"}) {
            whenActive(dialog, [&] {
                ++opened;
                QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
                QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
                // Registered before the second opening is queued, so that it is in place when the
                // dialog becomes active again.
                whenActive(dialog, [&] {
                    ++opened;
                    QTest::keyClick(dialog.windowHandle(),
                                    voice == "Slovak" ? Qt::Key_Down : Qt::Key_Up);
                    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
                });
                // The next key comes as a new event, as a user's key does.
                QTimer::singleShot(0, openWithKeys);
            });
            openWithKeys();
            QTRY_VERIFY(!dialog.isVisible());
            // The dialog is also hidden between its two openings, so the visibility check alone
            // could pass too early. The expected name differs from the one stored before the pass
            // and appears only after Return. Waiting for it also keeps the loop's voice alive
            // while the lambdas still refer to it.
            QTRY_COMPARE(QString::fromStdString(settings.read("voice", "person").value_or("")),
                         QString::fromStdString(voice));
        }
        // Two passes with two openings each.
        QCOMPARE(opened, 4);
    }

    // With the dialog open: moving through the list says each voice, the volume bar says its
    // position and sends its tag, and the way the dialog closes decides what is said and kept.
    void voiceDialogByEar_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("choose voice") << true;
        QTest::newRow("close with Esc") << false;
    }

    void voiceDialogByEar() {
        QFETCH(bool, confirm);
        fakes::MemorySettingsStore settings;
        ShellFixture shell(withVoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
        ui::VoiceDialog& dialog = *shell.voiceDialog;
        std::vector<std::string> whileOpen;
        // Queued before the Voice command, which returns only when the dialog is closed; the timer
        // fires while the dialog is open.
        QTimer::singleShot(0, [&] {
            // Keys sent before the window is active could be lost or mixed with the opening
            // announcements.
            QTRY_VERIFY(dialog.isActiveWindow());
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
            dialog.volumeSlider->setValue(128);
            // Copied before the dialog closes, so the closing words stay out of the comparison.
            for (const std::string& text : shell.enumerator->active()->texts) {
                whileOpen.push_back(utf8(text));
            }
            if (confirm) {
                dialog.selectVoiceButton->click();
            } else {
                QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
            }
        });
        shell.mainWindow->onVoiceTriggered();
        // The title, the list with its current voice, the voice reached with Down, and the new
        // volume, in exactly this order and with nothing between them.
        QCOMPARE(whileOpen,
                 (std::vector<std::string>{"Nastavení hlasu", "Hlasy Czech", "Slovak", "128"}));
        // 128 on the slider goes out as 128 * 256 = 32768.
        const auto& tags = shell.enumerator->tagLog;
        QVERIFY(std::find(tags.begin(), tags.end(), "\\Vol=32768\\") != tags.end());
        const std::string last = utf8(shell.enumerator->active()->texts.back());
        if (confirm) {
            QCOMPARE(last, utf8(shell.texts.local(core::LocalText::voiceSelected)));
            QCOMPARE(settings.read("voice", "person").value_or(""), std::string("Slovak"));
            QCOMPARE(settings.read("voice", "volume").value_or(""), std::string("128"));
            QCOMPARE(shell.enumerator->active()->modeId, std::string("sk"));
        } else {
            // After Esc nothing confirms a choice, and Slovak, though it was heard, is neither
            // stored nor left active. The store began empty, so the Czech found in it was written
            // even though the dialog was cancelled.
            QCOMPARE(last, std::string("drill - Překladač Pavena Basicu"));
            QCOMPARE(settings.read("voice", "person").value_or(""), std::string("Czech"));
            QCOMPARE(shell.enumerator->active()->modeId, std::string("cs"));
        }
    }

    void voicePersistsAcrossAStart() {
        fakes::MemorySettingsStore settings;
        {
            // The inner block destroys the first shell before the second is built, so only the
            // settings store can carry the voice over.
            ShellFixture first(withVoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
            QTimer::singleShot(0, [&] {
                // Row 1 is Slovak. The widgets are set directly, without key events, so there is
                // no wait for the window to become active.
                first.voiceDialog->voiceList->setCurrentRow(1);
                first.voiceDialog->pitchSlider->setValue(70);
                first.voiceDialog->speedSlider->setValue(220);
                first.voiceDialog->selectVoiceButton->click();
            });
            first.mainWindow->onVoiceTriggered();
        }
        ShellFixture second(withVoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
        // The stored voice is taken up by Start, so the sliders are compared after it.
        second.mainWindow->onStartTriggered();
        QCOMPARE(second.enumerator->active()->modeId, std::string("sk"));
        QCOMPARE(second.voiceDialog->pitchSlider->value(), 70);
        QCOMPARE(second.voiceDialog->speedSlider->value(), 220);
    }

    void engineSwitchMovesSpeechToTheSystemVoiceAndBack() {
        fakes::MemorySettingsStore settings;
        ShellFixture shell(withVoices({{"cs", "Czech"}}, &settings));
        // The switch takes effect at once: speech is ready without a Start, the Voice command is
        // disabled and the choice is stored as "1".
        shell.mainWindow->systemVoiceAction->trigger();
        QVERIFY(shell.speech.useSystemVoice && shell.speech.voiceReady);
        QVERIFY(!shell.mainWindow->voiceAction->isEnabled());
        QCOMPARE(settings.read("Voice", "sapi5").value_or(""), std::string("1"));
        shell.mainWindow->onStartTriggered();
        // The switch said its new state, then the run spoke.
        QCOMPARE(shell.systemVoice->texts(),
                 (std::vector<std::string>{"Používat systémový hlas, zaškrtnuto", "hotovo"}));
        // Checked before switching back, since that selects an engine voice. Until then neither
        // the switch nor the run may touch the engine.
        QCOMPARE(shell.enumerator->selections, 0);

        // Switched back, the engine's voice is taken up at once: the dialogs speak before the
        // next Start.
        shell.mainWindow->systemVoiceAction->trigger();
        QVERIFY(!shell.speech.useSystemVoice && shell.speech.voiceReady);
        QVERIFY(shell.mainWindow->voiceAction->isEnabled());
        QCOMPARE(settings.read("Voice", "sapi5").value_or(""), std::string("0"));
        shell.mainWindow->onStartTriggered();
        QCOMPARE(shell.enumerator->active()->texts.back(), std::string("hotovo"));
    }
};

PAVENA_GUARDED_TEST_MAIN(TestVoiceDialog)
#include "tst_voicedialog.moc"
