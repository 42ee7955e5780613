#include "core/atomicfile.h"
#include "fakes/files.h"
#include "fakes/workfolder.h"
#include "fakes/writelimit.h"
#include "runtime/memoryimage.h"

#include <QFile>
#include <QTest>

class TestMemoryImage : public QObject {
    Q_OBJECT

private slots:
    void missingFileLeavesTheImageZero() {
        fakes::WorkFolder folder;
        runtime::ramImage.fill(7);
        runtime::loadRam();
        QVERIFY(std::all_of(runtime::ramImage.begin(), runtime::ramImage.end(),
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
        QVERIFY(fakes::writeFile(folder.file("ram.dat"), stored));
        runtime::loadRam();
        const int loaded = std::min(size, 65536);
        for (int i = 0; i < 65536; ++i) {
            const auto expected = i < loaded ? static_cast<std::uint8_t>(stored[i]) : 0;
            QCOMPARE(runtime::ramImage[static_cast<std::size_t>(i)], expected);
        }
        runtime::saveRam();
        const QByteArray saved = fakes::readFile(folder.file("ram.dat"));
        QCOMPARE(saved.size(), 65536);
        QCOMPARE(saved.left(loaded), stored.left(loaded));
        QCOMPARE(saved.mid(loaded), QByteArray(65536 - loaded, '\0'));
    }

    void unreadableFileIsReportedAndNeverOverwritten() {
        fakes::WorkFolder folder;
        // A folder where the file should be cannot be read as one, even by root.
        QVERIFY(QDir(folder.path()).mkdir("ram.dat"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runtime::loadRam());
        runtime::saveRam();
        QVERIFY(QFileInfo(folder.file("ram.dat")).isDir());
    }

    void failedSaveKeepsTheOldFile() {
        fakes::WorkFolder folder;
        QVERIFY(fakes::writeFile(folder.file("ram.dat"), QByteArray(10, 'x')));
        runtime::loadRam();
        {
            fakes::WriteLimit fullDisk(1000);
            QVERIFY_THROWS_EXCEPTION(core::FileWriteError, runtime::saveRam());
        }
        QCOMPARE(fakes::readFile(folder.file("ram.dat")), QByteArray(10, 'x'));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"ram.dat"});
    }
};

QTEST_GUILESS_MAIN(TestMemoryImage)
#include "tst_memoryimage.moc"
