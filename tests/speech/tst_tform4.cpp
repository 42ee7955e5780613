/*
 * Drives speech through the menu handlers of form1 and the voice dialog form4, then checks what
 * reached the settings store, which voice the fake enumerator holds active and which texts and
 * tags were sent. Each test declares a MemorySettingsStore before the ShellFixture, so values can
 * be preset for the start and read back afterwards. VoicesubmenuClick does not return while the
 * dialog is open, so tests that work in the dialog queue a zero-delay timer before calling it.
 * StartsubmenuClick ends by saying "hotovo", which serves as proof that a voice is speaking.
 */
#include "fakes/memorysettingsstore.h"
#include "fakes/shellfixture.h"
#include "platform/codepage/cp1250.h"
#include "shell/resourcelocalizer.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

using fakes::ShellFixture;

namespace {

// The store is handed over as a raw pointer and stays the caller's, so it has to be declared
// before the fixture and outlive it.
ShellFixture::Options withvoices(std::vector<speech::VoiceMode> voices,
                                 shell::SettingsStore* settings = nullptr) {
    ShellFixture::Options options;
    options.voices = std::move(voices);
    options.settings = settings;
    return options;
}

// Spoken texts and localtext strings are in code page 1250, while the literals here are UTF-8;
// both sides must be in one encoding before they are compared.
std::string utf8(const std::string& cp1250) {
    return platform::cp1250ToUtf8(cp1250);
}

}  // namespace

class TestTForm4 : public QObject {
    Q_OBJECT

private slots:
    void firstStartStoresTheDefaultVoice_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("stored");
        // "Jakub" wins wherever it stands in the list, otherwise the first voice is taken. The
        // match is exact: {"Anna", "jakub"} stores Anna.
        QTest::newRow("Jakub anywhere") << QStringList{"Anna", "Petr", "Jakub"} << "Jakub";
        QTest::newRow("only another case") << QStringList{"Anna", "jakub"} << "Anna";
        QTest::newRow("first otherwise") << QStringList{"Czech", "Slovak"} << "Czech";
    }

    void firstStartStoresTheDefaultVoice() {
        QFETCH(QStringList, names);
        QFETCH(QString, stored);
        std::vector<speech::VoiceMode> voices;
        for (const QString& name : names) {
            // The mode id is the name in lower case, so "Jakub" gets the id "jakub" and the checks
            // can tell an id from a name.
            voices.push_back({name.toLower().toStdString(), name.toStdString()});
        }
        // An empty store is what makes this a first start.
        fakes::MemorySettingsStore settings;
        ShellFixture shell(withvoices(voices, &settings));
        shell.form1->StartsubmenuClick();
        QCOMPARE(settings.read("voice", "person").value_or(""), stored.toStdString());
        QCOMPARE(shell.enumerator->active()->modeid, stored.toLower().toStdString());
        QCOMPARE(shell.spoken().back(), std::string("hotovo"));
    }

    void storedVoiceIsFoundWithoutRegardToCase() {
        fakes::MemorySettingsStore settings;
        settings.values[{"voice", "voiceallowed"}] = "1";
        // The stored spelling differs from "Slovak" in case only. Czech is first in the list, so
        // falling back to the default would select "cs" and fail the test.
        settings.values[{"voice", "person"}] = "SLOVAK";
        settings.values[{"voice", "speed"}] = "300";
        settings.values[{"voice", "pitch"}] = "1000";
        ShellFixture shell(withvoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
        shell.form1->StartsubmenuClick();
        QCOMPARE(shell.enumerator->active()->modeid, std::string("sk"));
        QCOMPARE(shell.form4->speedtb->value(), 300);
        // Clamped by the track bar to the engine's range.
        QCOMPARE(shell.form4->pitchtb->value(), 100);
        // No volume was preset, so 255 is the value used when the store has none.
        QCOMPARE(shell.form4->volumetb->value(), 255);
        QVERIFY(shell.form4->pitchtb->isEnabled());
        const auto& tags = shell.enumerator->active()->tags;
        QVERIFY(std::find(tags.begin(), tags.end(), "\\Spd=300\\") != tags.end());
        // The volume tag carries the bar position times 256: 255 * 256 = 65280.
        QVERIFY(std::find(tags.begin(), tags.end(), "\\Vol=65280\\") != tags.end());
    }

    void uninstalledVoiceIsToldAndEndsTheProgram() {
        fakes::MemorySettingsStore settings;
        settings.values[{"voice", "voiceallowed"}] = "1";
        settings.values[{"voice", "person"}] = "Zuzana";
        ShellFixture shell(withvoices({{"cs", "Czech"}}, &settings));
        // The fixture turns the end of the program into a ProcessEnded exception, so the test goes
        // on and can read the message told before it.
        QVERIFY_THROWS_EXCEPTION(fakes::ProcessEnded, shell.form1->StartsubmenuClick());
        QCOMPARE(shell.messages,
                 std::vector<std::string>{"Nelze nalézt hlas uvedený v ini souboru: Zuzana"});
    }

    void voiceCommandWhenSpeechIsOffOnlyTells() {
        fakes::MemorySettingsStore settings;
        settings.values[{"voice", "voiceallowed"}] = "0";
        ShellFixture shell(withvoices({{"cs", "Czech"}}, &settings));
        // No timer is queued here, because the command has to return by itself after its message,
        // without opening the dialog.
        shell.form1->VoicesubmenuClick();
        QCOMPARE(shell.messages.size(), std::size_t(1));
        QCOMPARE(shell.messages[0], utf8(shell::localtext(18)));
        // Zero selections show that the refused command did not touch the engine.
        QCOMPARE(shell.enumerator->selections, 0);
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
        ShellFixture shell(withvoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
        speech::TForm4& dialog = *shell.form4;
        std::vector<std::string> whileopen;
        // The timer can fire only once an event loop runs, which here is the dialog's own, inside
        // VoicesubmenuClick below.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(dialog.isActiveWindow());
            // The empty store made Czech the current voice, so one step down lands on Slovak.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
            dialog.volumetb->setValue(128);
            // The texts are copied before the dialog closes, since closing it says something more.
            for (const std::string& text : shell.enumerator->active()->texts) {
                whileopen.push_back(utf8(text));
            }
            if (confirm) {
                dialog.vyberhlasbitbtn->click();
            } else {
                QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
            }
        });
        shell.form1->VoicesubmenuClick();
        // In order: the dialog title, the list caption with its mnemonic mark and current row, the
        // row moved to, and the new volume.
        QCOMPARE(whileopen,
                 (std::vector<std::string>{"Nastavení hlasu", "&Hlasy Czech", "Slovak", "128"}));
        // The enumerator's own log is searched instead of the active voice's tags, so the check
        // does not depend on which voice is active after closing. 128 * 256 gives the 32768.
        const auto& tags = shell.enumerator->taglog;
        QVERIFY(std::find(tags.begin(), tags.end(), "\\Vol=32768\\") != tags.end());
        const std::string last = utf8(shell.enumerator->active()->texts.back());
        if (confirm) {
            QCOMPARE(last, utf8(shell::localtext(19)));
            QCOMPARE(settings.read("voice", "person").value_or(""), std::string("Slovak"));
            QCOMPARE(settings.read("voice", "volume").value_or(""), std::string("128"));
            QCOMPARE(shell.enumerator->active()->modeid, std::string("sk"));
        } else {
            // After Esc the store and the engine both hold Czech, although the list had already
            // moved to Slovak and said it.
            QCOMPARE(last, std::string("drill - Překladač Pavena Basicu"));
            QCOMPARE(settings.read("voice", "person").value_or(""), std::string("Czech"));
            QCOMPARE(shell.enumerator->active()->modeid, std::string("cs"));
        }
    }

    void voicePersistsAcrossAStart() {
        // Both fixtures share this store, and the inner block destroys the first before the second
        // is built. The second can therefore learn the choice only from what was stored.
        fakes::MemorySettingsStore settings;
        {
            ShellFixture first(withvoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
            QTimer::singleShot(0, [&] {
                // Rows count from zero, so row 1 is Slovak, which is not the voice a first start
                // would pick.
                first.form4->voicelist->setCurrentRow(1);
                first.form4->pitchtb->setValue(70);
                first.form4->speedtb->setValue(220);
                first.form4->vyberhlasbitbtn->click();
            });
            first.form1->VoicesubmenuClick();
        }
        ShellFixture second(withvoices({{"cs", "Czech"}, {"sk", "Slovak"}}, &settings));
        second.form1->StartsubmenuClick();
        QCOMPARE(second.enumerator->active()->modeid, std::string("sk"));
        QCOMPARE(second.form4->pitchtb->value(), 70);
        QCOMPARE(second.form4->speedtb->value(), 220);
    }

    void engineSwitchMovesSpeechToTheSystemVoiceAndBack() {
        fakes::MemorySettingsStore settings;
        ShellFixture shell(withvoices({{"cs", "Czech"}}, &settings));
        shell.form1->usesapi5submenu->trigger();
        // Both flags belong to the speech namespace and not to the fixture, and the second trigger
        // below sets them back to false.
        QVERIFY(speech::usesapi5 && speech::voiceready);
        QVERIFY(!shell.form1->Voicesubmenu->isEnabled());
        QCOMPARE(settings.read("Voice", "sapi5").value_or(""), std::string("1"));
        shell.form1->StartsubmenuClick();
        QCOMPARE(shell.systemvoice->texts(), std::vector<std::string>{"hotovo"});
        // The system voice spoke without any voice being selected from the enumerator.
        QCOMPARE(shell.enumerator->selections, 0);

        shell.form1->usesapi5submenu->trigger();
        // Switching back leaves no voice ready; the next start has to provide one, which "hotovo"
        // at the enumerator's voice confirms.
        QVERIFY(!speech::usesapi5 && !speech::voiceready);
        QVERIFY(shell.form1->Voicesubmenu->isEnabled());
        QCOMPARE(settings.read("Voice", "sapi5").value_or(""), std::string("0"));
        shell.form1->StartsubmenuClick();
        QCOMPARE(shell.enumerator->active()->texts.back(), std::string("hotovo"));
    }
};

QTEST_MAIN(TestTForm4)
#include "tst_tform4.moc"
