/*
 * Runs core::SettingsOverlay on top of an in-memory store that can be told to refuse writes. Each
 * test changes settings through the overlay and then compares what the overlay answers, what the
 * store received, and which messages reached m_told.
 */
#include "core/messages.h"
#include "core/profilevalues.h"
#include "core/settings.h"
#include "core/settingsoverlay.h"
#include "fakes/memorysettingsstore.h"

#include <QTest>

// A settings file that cannot be written never changes what the shell does, and its user hears
// of it once.
class TestSettingsOverlay : public QObject {
    Q_OBJECT

    fakes::MemorySettingsStore m_file;
    core::Messages m_messages;
    std::vector<std::string> m_told;
    // Declared last so that it is destroyed first, before the store and the messages it was built
    // on.
    std::unique_ptr<core::SettingsOverlay> m_overlay;

private slots:
    void init() {
        // A fresh store also resets refuseWrites and the count of writes.
        m_file = fakes::MemorySettingsStore();
        m_told.clear();
        m_messages.setShower([this](const std::string& text) { m_told.push_back(text); });
        m_overlay = std::make_unique<core::SettingsOverlay>(m_file, m_messages);
    }

    void changesHoldWhileTheFileRefusesThemAndTheFailureIsToldOnce() {
        m_file.values[{"voice", "speed"}] = "200";
        m_file.refuseWrites = true;
        core::writeInteger(*m_overlay, "voice", "speed", 300);
        core::writeBool(*m_overlay, "Keyboard", "braillekeys", true);
        // Names differ only in case, so this replaces the held 300 with 350 instead of adding a
        // second entry. It is the third refused write, yet one message is expected.
        core::writeInteger(*m_overlay, "VOICE", "SPEED", 350);
        QCOMPARE(m_told.size(), std::size_t(1));
        QCOMPARE(core::readInteger(*m_overlay, "voice", "speed", 0), 350);
        QVERIFY(core::readBool(*m_overlay, "keyboard", "BrailleKeys", false));
        QCOMPARE(m_file.read("voice", "speed").value_or(""), std::string("200"));
    }

    void aFileThatTakesWritesAgainGetsEveryHeldChangeInOneWrite() {
        m_file.refuseWrites = true;
        core::writeInteger(*m_overlay, "voice", "speed", 300);
        core::writeBool(*m_overlay, "keyboard", "braillekeys", true);
        m_file.refuseWrites = false;
        // The first write after the refusals end carries the two held changes along: three values,
        // but writes is 1.
        core::writeInteger(*m_overlay, "sounds", "sndvolume", -500);
        QCOMPARE(m_file.writes, 1);
        QCOMPARE(m_file.read("voice", "speed").value_or(""), std::string("300"));
        QCOMPARE(m_file.read("keyboard", "braillekeys").value_or(""), std::string("1"));
        QCOMPARE(m_file.read("sounds", "sndvolume").value_or(""), std::string("-500"));
        QCOMPARE(m_told.size(), std::size_t(1));
    }

    void aFailureToldAtStartIsNotToldAgain() {
        // Marks the failure as already reported, so the refused write below adds no message,
        // though its value is still held.
        m_overlay->failureTold();
        m_file.refuseWrites = true;
        core::writeBool(*m_overlay, "voice", "voiceallowed", true);
        QVERIFY(m_told.empty());
        QVERIFY(core::readBool(*m_overlay, "voice", "voiceallowed", false));
    }

    // The first start makes the file by storing that speech is allowed; when it cannot, this
    // start still speaks, and the file counts as there for the rest of the start.
    void aFirstStartThatCannotMakeTheFileStillSpeaks() {
        m_file.refuseWrites = true;
        core::Settings settings(*m_overlay);
        settings.read(true);
        QVERIFY(settings.voiceAllowed);
        QVERIFY(settings.voiceAllowedChoice);
        QCOMPARE(m_told.size(), std::size_t(1));
        // True although the store took no write: the held change is enough.
        QVERIFY(m_overlay->exists());
    }

    void theGeneralSettingsAreOneWrite() {
        core::Settings settings(*m_overlay);
        settings.soundVolume = -300;
        settings.brailleKeys = true;
        settings.write();
        QCOMPARE(m_file.writes, 1);
        // Two fields were changed but four values are stored, so write() also stores settings left
        // at their defaults.
        QCOMPARE(m_file.values.size(), std::size_t(4));
    }
};

QTEST_GUILESS_MAIN(TestSettingsOverlay)
#include "tst_settingsoverlay.moc"
