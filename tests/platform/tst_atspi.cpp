/*
 * Checks two static functions of the screen reader watch against tables of cases: which event
 * names count as focus events, and whether a process folder holds an orca process. Qt Test runs
 * each slot once per row of its _data twin, and the process folder is built afresh for each row.
 */
#include "platform/atspi/atspiscreenreaderwatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAtspi : public QObject {
    Q_OBJECT

private slots:
    void focusEventsTellAScreenReader_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("reader");
        QTest::newRow("focus") << "focus:" << true;
        QTest::newRow("focused state") << "object:state-changed:focused" << true;
        // A name also covers the longer names below it, so this one takes in the focused state.
        QTest::newRow("every state") << "object:state-changed" << true;
        QTest::newRow("every object event") << "object:" << true;
        QTest::newRow("window only") << "window:activate" << false;
        QTest::newRow("text only") << "object:text-changed" << false;
        QTest::newRow("nothing") << "" << false;
    }

    void focusEventsTellAScreenReader() {
        QFETCH(QString, event);
        QFETCH(bool, reader);
        QCOMPARE(platform::AtspiScreenReaderWatch::isFocusEvent(event), reader);
    }

    // A process folder as /proc lays it out: one folder a process, its name in "comm".
    void anOrcaProcessOfThisUserIsFound_data() {
        QTest::addColumn<QStringList>("processes");  // "folder=name"
        QTest::addColumn<bool>("found");
        QTest::newRow("none") << QStringList{} << false;
        // "orcas" must not match: the whole name counts, not its beginning.
        QTest::newRow("others") << QStringList{"12=bash", "40=orcas"} << false;
        QTest::newRow("orca") << QStringList{"12=bash", "77=orca"} << true;
        // The name fits, but "self" is no process number.
        QTest::newRow("not a process folder") << QStringList{"self=orca"} << false;
    }

    void anOrcaProcessOfThisUserIsFound() {
        QFETCH(QStringList, processes);
        QFETCH(bool, found);
        QTemporaryDir proc;
        for (const QString& process : processes) {
            const QString folder = process.section('=', 0, 0);
            // QFile creates no folders, so this comes before the open.
            QDir(proc.path()).mkpath(folder);
            QFile comm(proc.filePath(folder + "/comm"));
            QVERIFY(comm.open(QIODevice::WriteOnly));
            // The newline ends the name as in /proc; comm closes, and so flushes, before the check
            // below.
            comm.write(process.section('=', 1).toUtf8() + "\n");
        }
        QCOMPARE(platform::AtspiScreenReaderWatch::orcaProcessIn(proc.path()), found);
    }
};

QTEST_GUILESS_MAIN(TestAtspi)
#include "tst_atspi.moc"
