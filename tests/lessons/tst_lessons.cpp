#include "basic/source.h"
#include "core/codepage.h"
#include "fakes/golden.h"
#include "fakes/guardedtestmain.h"
#include "fakes/programruns.h"
#include "fakes/scripteddataentry.h"
#include "fakes/shellfixture.h"
#include "runtime/machine.h"

#include <QTest>
#include <deque>

using fakes::ShellFixture;

// The lessons shipped beside the drill, each run whole for a fixed seed, fixed answers and keys,
// and a clock that moves 2.5 s between its readings: what they say must stay as it was checked.
// PAVENA_UPDATE_GOLDEN=1 writes the transcripts anew instead.
class TestLessons : public QObject {
    Q_OBJECT

private slots:
    void lessonSaysWhatItSaid_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("keys");
        // A choice it does not know, a round without a fault, and a round with three.
        QTest::newRow("nasobilka")
            << "nasobilka.bas" << QStringList{"11", "3",  "9",  "15", "6",  "30", "30", "9", "15",
                                              "18", "12", "24", "1",  "4",  "8",  "40", "8", "16",
                                              "24", "5",  "28", "30", "40", "9",  "0"}
            << QStringList{};
        // Right, a wrong letter, capitals, missing marks, a letter short, one too many.
        QTest::newRow("diktat") << "diktat.bas" << QStringList{"kočka", "myš", "pas",      "RYBA",
                                                               "zaba",  "šne", "dědečekk", "orech"}
                                << QStringList{};
        // Three wrong keys among fifteen.
        QTest::newRow("klavesnice") << "klavesnice.bas" << QStringList{}
                                    << QStringList{"d", "g", "k", "l", "l", "e", "t", "u",
                                                   "r", "i", "x", "m", "x", "c", "b"};
    }

    void lessonSaysWhatItSaid() {
        QFETCH(QString, lesson);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, keys);
        ShellFixture::Options options;
        const std::string path = QString(PAVENA_RUN_DIR "/" + lesson).toStdString();
        options.program = [path](runtime::Machine& machine) {
            basic::fileProgram(path, machine)();
        };
        ShellFixture shell(options);
        fakes::useForProgramRuns(shell.machine);
        shell.machine.random.setSeedSource([] { return std::uint64_t(20261218); });
        double now = 36000;
        shell.machine.setClock([&now] { return now += 2.5; });
        // A key is pressed whenever the lesson waits for one.
        std::deque<std::string> pressed;
        for (const QString& key : keys) {
            pressed.push_back(key.toStdString());
        }
        shell.machine.setSleeper([&shell, &pressed](std::chrono::milliseconds) {
            if (shell.machine.waitingKey().empty() && !pressed.empty()) {
                shell.machine.deliverKey(pressed.front());
                pressed.pop_front();
            }
        });
        fakes::ScriptedDataEntry entry;
        for (const QString& line : typed) {
            entry.lines.push_back(core::utf8ToCp1250(line.toStdString()));
        }
        shell.machine.setDataEntry(&entry);
        shell.mainWindow->onStartTriggered();
        shell.machine.setDataEntry(shell.dataEntryDialog);
        QVERIFY(entry.lines.empty());
        QVERIFY(pressed.empty());
        QCOMPARE(shell.messages, std::vector<std::string>{});

        const QString actual = fakes::spokenTranscript(shell.spoken());
        fakes::compareWithGolden(actual, "lessons/" + QString(lesson).replace(".bas", ".txt"));
        QVERIFY(actual.endsWith("[hotovo]\n"));
        QVERIFY(!actual.contains(QStringLiteral("Řádek")));
    }
};

PAVENA_GUARDED_TEST_MAIN(TestLessons)
#include "tst_lessons.moc"
