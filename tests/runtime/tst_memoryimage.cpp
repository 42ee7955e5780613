#include "fakes/files.h"
#include "fakes/workfolder.h"
#include "fakes/writelimit.h"
#include "runtime/atomicfile.h"
#include "runtime/memoryimage.h"

#include <QFile>
#include <QTest>

class TestMemoryImage : public QObject {
    Q_OBJECT

private slots:
    void missingFileLeavesTheImageZero() {
        fakes::WorkFolder folder;
        runtime::ramimage.fill(7);
        runtime::loadram();
        QVERIFY(std::all_of(runtime::ramimage.begin(), runtime::ramimage.end(),
                            [](std::uint8_t byte) { return byte == 0; }));
    }

    void fileOfAnySizeLoadsWhatItHoldsAndSavesWhole_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("100 bytes") << 100;
        QTest::newRow("whole image") << 65536;
        QTest::newRow("longer than the image") << 70000;
    }

    void fileOfAnySizeLoadsWhatItHoldsAndSavesWhole() {
        QFETCH(int, size);
        fakes::WorkFolder folder;
        QByteArray stored(size, '\0');
        for (int i = 0; i < size; ++i) {
            stored[i] = static_cast<char>(i % 251 + 1);
        }
        QVERIFY(fakes::writefile(folder.file("ram.dat"), stored));
        runtime::loadram();
        const int loaded = std::min(size, 65536);
        for (int i = 0; i < 65536; ++i) {
            const auto expected = i < loaded ? static_cast<std::uint8_t>(stored[i]) : 0;
            QCOMPARE(runtime::ramimage[static_cast<std::size_t>(i)], expected);
        }
        runtime::saveram();
        const QByteArray saved = fakes::readfile(folder.file("ram.dat"));
        QCOMPARE(saved.size(), 65536);
        QCOMPARE(saved.left(loaded), stored.left(loaded));
        QCOMPARE(saved.mid(loaded), QByteArray(65536 - loaded, '\0'));
    }

    void unreadableFileIsReportedAndNeverOverwritten() {
        fakes::WorkFolder folder;
        // A folder where the file should be cannot be read as one, even by root.
        QVERIFY(QDir(folder.path()).mkdir("ram.dat"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runtime::loadram());
        runtime::saveram();
        QVERIFY(QFileInfo(folder.file("ram.dat")).isDir());
    }

    void failedSaveKeepsTheOldFile() {
        fakes::WorkFolder folder;
        QVERIFY(fakes::writefile(folder.file("ram.dat"), QByteArray(10, 'x')));
        runtime::loadram();
        {
            fakes::WriteLimit fulldisk(1000);
            QVERIFY_THROWS_EXCEPTION(runtime::FileWriteError, runtime::saveram());
        }
        QCOMPARE(fakes::readfile(folder.file("ram.dat")), QByteArray(10, 'x'));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"ram.dat"});
    }
};

QTEST_GUILESS_MAIN(TestMemoryImage)
#include "tst_memoryimage.moc"
