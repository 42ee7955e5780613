/*
 * Runs the wave bank tool as a separate process on files in a temporary folder and judges it by
 * its exit code, its two output streams and the files it leaves behind. Banks and waves are made
 * with the sound library's own writers, so the extract test can contain item names that the build
 * command would not be asked for. A refusal is expected to give exit code 1 and a message on the
 * error stream.
 */
#include "sound/wavebank.h"
#include "sound/wavefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct ToolRun {
    int exitCode;
    QString output;
    QString errors;
};

// The exit code and the streams are read after the wait, which lasts at most 30 seconds. The
// tool's path comes from a macro set by the build and has to be a string literal.
ToolRun runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(PAVENA_WAVEBANK_TOOL), arguments);
    tool.waitForFinished(30000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Four samples are enough, because these tests look at names and files and not at the sound.
std::vector<std::uint8_t> tinyWave() {
    const std::int16_t samples[] = {0, 1000, 0, -1000};
    return sound::makeWave(samples, 8000, 1);
}

// A short write counts as failure. The file is closed on return, before the tool opens it.
bool writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
               qint64(bytes.size());
}

}  // namespace

class TestWaveBankTool : public QObject {
    Q_OBJECT

private slots:
    // Item names are data from a file: none may lead out of the target folder, and one that
    // cannot be a file name is told while the others are still extracted.
    void extractKeepsToItsFolder() {
        QTemporaryDir work;
        // 252 bytes still fit the 255 a bank name may have, but with ".wav" the file name has 256,
        // one more than common file systems take.
        const std::string longName(252, 'x');
        std::vector<sound::WaveItem> items;
        // "beep" comes last, so its file proves that the refused names before it did not stop the
        // extraction.
        for (const std::string name : {"../escaped", "sub/name", "..", longName.c_str(), "beep"}) {
            items.push_back({name, false, 1, tinyWave()});
        }
        QVERIFY(writeBytes(work.filePath("bank.dat"), sound::writeWaveBank(items)));
        // The target lies one level down in "out", so "../escaped" would land where the listing of
        // "out" below finds it.
        QDir(work.path()).mkdir("out");
        const ToolRun run =
            runTool({"extract", work.filePath("bank.dat"), work.filePath("out/items")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(QFile::exists(work.filePath("out/items/beep.wav")));
        QCOMPARE(
            QDir(work.filePath("out/items")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"beep.wav"});
        QCOMPARE(QDir(work.filePath("out")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"items"});
        const QStringList refusedNames = {"../escaped", "sub/name",
                                          QString::fromStdString(longName)};
        for (const QString& refused : refusedNames) {
            QVERIFY2(run.errors.contains("\"" + refused + "\" not extracted"),
                     qPrintable(run.errors));
        }
    }

    void buildRefusesANameItCannotStore() {
        QTemporaryDir work;
        QVERIFY(writeBytes(work.filePath("tiny.wav"), tinyWave()));
        QFile manifest(work.filePath("manifest.txt"));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        // One byte above the limit of 255. The wave it names is valid, which leaves the name as
        // the reason to refuse.
        manifest.write(QByteArray(256, 'n') + " 0 1 tiny.wav\n");
        manifest.close();
        const ToolRun run =
            runTool({"build", work.filePath("bank.dat"), work.filePath("manifest.txt")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("longer than 255 bytes"), qPrintable(run.errors));
        // A refused build must not leave a partial bank behind.
        QVERIFY(!QFile::exists(work.filePath("bank.dat")));
    }

    void listPrintsNothingForABankItRefuses() {
        QTemporaryDir work;
        QVERIFY(writeBytes(work.filePath("bank.dat"), {'n', 'o', 't'}));
        const ToolRun run = runTool({"list", work.filePath("bank.dat")});
        QCOMPARE(run.exitCode, 1);
        // Errors go to the error stream alone, so a script reading the list gets nothing from a
        // bad bank.
        QCOMPARE(run.output, QString());
        QVERIFY(run.errors.startsWith("wavebank: "));
    }
};

QTEST_GUILESS_MAIN(TestWaveBankTool)
#include "tst_wavebanktool.moc"
