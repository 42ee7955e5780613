/*
 * Makes each step of saving a file fail in turn and checks what is left on the disk and what the
 * user hears of it. A SaveSteps with one step replaced goes to a MemoryImage or a ProfileFile,
 * whose save then throws FileWriteError; Messages passes the text to a shower that collects it.
 * The replaced functions set errno and return -1, as the system calls do.
 */
#include "core/atomicfile.h"
#include "core/messages.h"
#include "core/texts.h"
#include "fakes/files.h"
#include "fakes/workfolder.h"
#include "platform/posix/profilefile.h"
#include "runtime/memoryimage.h"

#include <unistd.h>

#include <QDir>
#include <QTest>
#include <cerrno>

namespace {

int failedCreate(char*) {
    errno = EACCES;
    return -1;
}

// Half of the bytes go, then the disk is full.
long partialWrite(int fd, const void* bytes, unsigned long count) {
    // The flag outlives the call, so calls alternate: of 65536 bytes the first writes 32768, and
    // the next, for the rest, fails with ENOSPC. After such a pair the flag is false again, ready
    // for the next row.
    static bool firstHalfDone = false;
    firstHalfDone = !firstHalfDone;
    if (firstHalfDone && count > 1) {
        return ::write(fd, bytes, count / 2);
    }
    errno = ENOSPC;
    return -1;
}

long failedWrite(int, const void*, unsigned long) {
    errno = EIO;
    return -1;
}

int failedFlush(int) {
    errno = EIO;
    return -1;
}

// The descriptor is really closed before the failure is reported, so that the test leaks none.
int failedClose(int fd) {
    ::close(fd);
    errno = EIO;
    return -1;
}

int failedRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

core::SaveSteps failingAt(const QString& step) {
    // All other steps stay real, so the ones before the failing step do their work on the disk. An
    // unknown name would leave every step real.
    core::SaveSteps steps = core::systemSaveSteps();
    if (step == "create") {
        steps.createTemporary = failedCreate;
    } else if (step == "partial write") {
        steps.write = partialWrite;
    } else if (step == "write") {
        steps.write = failedWrite;
    } else if (step == "flush") {
        steps.flush = failedFlush;
    } else if (step == "close") {
        steps.close = failedClose;
    } else if (step == "rename") {
        steps.rename = failedRename;
    }
    return steps;
}

}  // namespace

// A save that fails at any step leaves the old file whole, leaves nothing beside it, and the
// user is told.
class TestSaveFailures : public QObject {
    Q_OBJECT

private slots:
    void failedStepKeepsTheOldFile_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("file");
        for (const char* step : {"create", "partial write", "write", "flush", "close", "rename"}) {
            QTest::newRow(qPrintable(QString(step) + ", ram.dat")) << step << "ram.dat";
            QTest::newRow(qPrintable(QString(step) + ", settings")) << step << "pavena.ini";
        }
    }

    void failedStepKeepsTheOldFile() {
        QFETCH(QString, step);
        QFETCH(QString, file);
        fakes::WorkFolder work;
        // Old and new contents share no filling: 'o' against 'n', Anna against Petr. A file partly
        // written over would show.
        const QByteArray old =
            file == "ram.dat" ? QByteArray(65536, 'o') : QByteArray("[voice]\nperson=Anna\n");
        QVERIFY(fakes::writeFile(work.file(file), old));
        const core::Texts czech;
        const core::SaveSteps steps = failingAt(step);
        std::vector<std::string> told;
        core::Messages messages;
        messages.setShower([&](const std::string& text) { told.push_back(text); });
        try {
            if (file == "ram.dat") {
                // No path is given here: the image saves to ram.dat in the current folder, so the
                // WorkFolder must exist by now.
                runtime::MemoryImage memory(czech, steps);
                memory.bytes.fill('n');
                memory.save();
            } else {
                platform::ProfileFile settings(work.file(file).toStdString(), czech, steps);
                // A single write() saves the file at once, so the failure comes out of this call.
                settings.write("voice", "person", "Petr");
            }
        } catch (const core::FileWriteError& error) {
            messages.report(error);
        }
        QCOMPARE(fakes::readFile(work.file(file)), old);
        // A temporary file left behind would appear in this list.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList{file});
        // A save that did not throw would leave this list empty. The check also has to come before
        // front(), which needs an element.
        QCOMPARE(told.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(told.front()).contains(file + ": nelze zapsat"),
                 told.front().c_str());
    }
};

QTEST_GUILESS_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
