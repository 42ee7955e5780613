/*
 * Checks loading and saving of the 65536-byte memory image kept in ram.dat. The image is given no
 * path, so each test first creates a work folder, then puts there what load should meet and looks
 * at what save leaves behind. The cases run from a missing file through files of the wrong size to
 * ones that cannot be read or written.
 */
#include "core/atomicfile.h"
#include "core/texts.h"
#include "core/usererror.h"
#include "fakes/files.h"
#include "fakes/workfolder.h"
#include "fakes/writelimit.h"
#include "runtime/memoryimage.h"

#include <QFile>
#include <QTest>
#include <optional>

class TestMemoryImage : public QObject {
    Q_OBJECT

    core::Texts m_texts;
    // Optional so that init can build a new image in place for each row; it is declared after the
    // texts it is built with, which therefore outlive it.
    std::optional<runtime::MemoryImage> m_memory;

private slots:
    void init() { m_memory.emplace(m_texts); }

    void missingFileLeavesTheImageZero() {
        fakes::WorkFolder folder;
        // Bytes other than 0 beforehand prove that load clears the image rather than leaving it
        // alone.
        m_memory->bytes.fill(7);
        m_memory->load();
        QVERIFY(std::all_of(m_memory->bytes.begin(), m_memory->bytes.end(),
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
            // The values run from 1 to 251 and repeat, so no stored byte can pass for the zero
            // fill, and data shifted by 256 bytes would not match.
            stored[i] = static_cast<char>(i % 251 + 1);
        }
        QVERIFY(fakes::writeFile(folder.file("ram.dat"), stored));
        m_memory->load();
        const int loaded = std::min(size, 65536);
        for (int i = 0; i < 65536; ++i) {
            const auto expected = i < loaded ? static_cast<std::uint8_t>(stored[i]) : 0;
            QCOMPARE(m_memory->bytes[static_cast<std::size_t>(i)], expected);
        }
        m_memory->save();
        const QByteArray saved = fakes::readFile(folder.file("ram.dat"));
        QCOMPARE(saved.size(), 65536);
        QCOMPARE(saved.left(loaded), stored.left(loaded));
        // A file of 100 bytes comes back followed by 65436 zeros; one of 70000 is cut to its first
        // 65536.
        QCOMPARE(saved.mid(loaded), QByteArray(65536 - loaded, '\0'));
    }

    // What stands where the file should be and cannot be read as one, even by root, is told
    // with the file's name and left as it is.
    void unreadableFileIsReportedAndNeverOverwritten_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a folder") << true;
        QTest::newRow("a link to itself") << false;
    }

    void unreadableFileIsReportedAndNeverOverwritten() {
        QFETCH(bool, folder);
        fakes::WorkFolder work;
        // The relative target is looked up in the link's own folder, so ram.dat leads back to
        // itself and can never be opened.
        QVERIFY(folder ? QDir(work.path()).mkdir("ram.dat")
                       : QFile::link("ram.dat", work.file("ram.dat")));
        try {
            m_memory->load();
            QFAIL("the image was read");
        } catch (const core::UserError& error) {
            QVERIFY2(std::string(error.what()).starts_with("ram.dat: "), error.what());
        }
        // After the failed load this must neither throw nor replace what stands there.
        m_memory->save();
        const QFileInfo left(work.file("ram.dat"));
        QVERIFY(folder ? left.isDir() : left.isSymLink());
    }

    void failedSaveKeepsTheOldFile() {
        fakes::WorkFolder folder;
        QVERIFY(fakes::writeFile(folder.file("ram.dat"), QByteArray(10, 'x')));
        m_memory->load();
        {
            // The limit is far below the image's 65536 bytes, so the save cannot finish. The block
            // ends it before the file is read back.
            fakes::WriteLimit fullDisk(1000);
            QVERIFY_THROWS_EXCEPTION(core::FileWriteError, m_memory->save());
        }
        QCOMPARE(fakes::readFile(folder.file("ram.dat")), QByteArray(10, 'x'));
        // The old file must also be alone in the folder: a failed save leaves no partly written
        // one beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"ram.dat"});
    }
};

QTEST_GUILESS_MAIN(TestMemoryImage)
#include "tst_memoryimage.moc"
