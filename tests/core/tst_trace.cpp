/*
 * Checks which kinds of path core::setTraceFile accepts, and that a line traced to an accepted one
 * reaches the file.
 */
#include "core/trace.h"
#include "fakes/files.h"
#include "fakes/workfolder.h"

#include <sys/stat.h>

#include <QDir>
#include <QTest>

// The trace is kept only in a regular file; anything else is refused at once, never waited on.
class TestTrace : public QObject {
    Q_OBJECT

private slots:
    // An empty path ends the trace, even after a failed check, so no row leaves it on for the
    // next.
    void cleanup() { core::setTraceFile(""); }

    void onlyARegularFileTakesTheTrace_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("kept");
        QTest::newRow("new file") << "new" << true;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("folder") << "folder" << false;
    }

    void onlyARegularFileTakesTheTrace() {
        QFETCH(QString, what);
        QFETCH(bool, kept);
        fakes::WorkFolder folder;
        const QString path = folder.file("trace");
        if (what == "fifo") {
            // Nothing reads this FIFO, so an ordinary blocking open for writing would hang here.
            QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        } else if (what == "folder") {
            QVERIFY(QDir(folder.path()).mkdir("trace"));
        }
        QCOMPARE(core::setTraceFile(path.toStdString()), kept);
        core::trace("speech:voice", "kolik je");
        core::setTraceFile("");
        if (kept) {
            // Only the end of the line is compared, whatever stands before the first tab.
            QVERIFY(fakes::readFile(path).endsWith("\tspeech:voice\tkolik je\n"));
        }
    }
};

QTEST_GUILESS_MAIN(TestTrace)
#include "tst_trace.moc"
