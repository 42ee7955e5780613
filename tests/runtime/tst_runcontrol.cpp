#include "fakes/fakespeech.h"
#include "fakes/files.h"
#include "fakes/workfolder.h"
#include "platform/qt/qteventpump.h"
#include "runtime/datainput.h"
#include "runtime/eventpump.h"
#include "runtime/memoryimage.h"
#include "runtime/runcontrol.h"
#include "runtime/screen.h"
#include "shell/resourcelocalizer.h"
#include "sound/tonememory.h"

#include <QFile>
#include <QTest>

namespace {

// Records the state of the run commands, as the main window's menu would show it.
class RecordingRunWindow : public runtime::RunWindow {
public:
    void setruncommandsenabled(bool enabled) override { changes.push_back(enabled); }
    void preparevoice() override { ++voicepreparations; }
    bool enabled() const { return changes.empty() || changes.back(); }
    std::vector<bool> changes;
    int voicepreparations = 0;
};

struct ProcessEnded {};

}  // namespace

class TestRunControl : public QObject {
    Q_OBJECT

    platform::QtEventPump m_pump;
    std::unique_ptr<fakes::SpeakingThroughFakeVoice> m_speech;
    RecordingRunWindow m_window;

private slots:
    void init() {
        runtime::clearscreen();
        runtime::screencursor.setcolumn(0);
        runtime::screencursor.setrow(0);
        m_window = {};
        runtime::seteventpump(&m_pump);
        m_speech = std::make_unique<fakes::SpeakingThroughFakeVoice>();
        shell::langbase = 1000;
    }

    void cleanup() {
        m_speech.reset();
        runtime::seteventpump(nullptr);
        runtime::setprocessender(nullptr);
    }

    void runResetsAndEndsWithTheWordOnItsOwnLine() {
        fakes::WorkFolder folder;
        runtime::screencursor.setcolumn(17);
        runtime::screencursor.setrow(12);
        runtime::inputbuffer = "5,6";
        sound::lastoctave = 4;
        sound::lastduration = 2.5;
        runtime::programstarted = false;
        bool ran = false;
        runtime::runprogram(m_window, [&] {
            ran = true;
            QVERIFY(!m_window.enabled());
            QVERIFY(runtime::programstarted);
            QVERIFY(runtime::inputbuffer.empty());
            QCOMPARE(sound::lastoctave, 1);
            QCOMPARE(sound::lastduration, 1.0);
            QCOMPARE(int(runtime::screencursor.getcolumn()), 0);
            QCOMPARE(int(runtime::screencursor.getrow()), 12);
            QVERIFY(!runtime::datafile.is_open());
        });
        QVERIFY(ran);
        QCOMPARE(m_window.changes, (std::vector<bool>{false, true}));
        QCOMPARE(m_window.voicepreparations, 1);
        QCOMPARE(runtime::screenlines[12], "hotovo" + std::string(74, ' '));
        QCOMPARE(int(runtime::screencursor.getrow()), 13);
        QCOMPARE(m_speech->voice->texts(), std::vector<std::string>{"hotovo"});
    }

    void endOfRunWordFollowsTheCurrentLanguage() {
        fakes::WorkFolder folder;
        shell::langbase = 2000;
        runtime::runprogram(m_window, [] {});
        QCOMPARE(m_speech->voice->texts(), std::vector<std::string>{"ready"});
    }

    void dataFileIsOpenOnlyDuringTheRun() {
        fakes::WorkFolder folder;
        QVERIFY(fakes::writefile(folder.file("data.dta"), "1,2\n"));
        std::string firstline;
        runtime::runprogram(m_window, [&] { std::getline(runtime::datafile, firstline); });
        QCOMPARE(firstline, std::string("1,2"));
        QVERIFY(!runtime::datafile.is_open());
    }

    void errorInTheProgramGivesTheCommandsBack() {
        fakes::WorkFolder folder;
        QVERIFY(fakes::writefile(folder.file("data.dta"), ""));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runtime::runprogram(m_window, [] {
                                     throw std::runtime_error("division by zero");
                                 }));
        QVERIFY(m_window.enabled());
        QVERIFY(!runtime::datafile.is_open());
        QVERIFY(m_speech->voice->calls.empty());
    }

    void endprogramSavesTheImageThenEnds() {
        fakes::WorkFolder folder;
        runtime::ramimage.fill(0);
        runtime::ramimage[50730] = 1;
        runtime::setprocessender([] { throw ProcessEnded(); });
        QVERIFY_THROWS_EXCEPTION(ProcessEnded, runtime::endprogram());
        const QByteArray bytes = fakes::readfile(folder.file("ram.dat"));
        QCOMPARE(bytes.size(), 65536);
        QCOMPARE(int(bytes[50730]), 1);
    }
};

QTEST_GUILESS_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
