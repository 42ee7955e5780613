/*
 * Checks the interface texts in Czech, English and Slovak and the captions prepared for speech.
 * loadString takes a language base (1000, 2000 or 3000) and an offset within that language, and
 * listLanguages gives the bases with their names. Texts come back as Windows-1250 bytes, so tests
 * compare either raw bytes or the text converted to UTF-8.
 */
#include "core/codepage.h"
#include "core/resourcelocalizer.h"

#include "core/captions.h"

#include <QTest>

using core::ResourceLocalizer;

class TestResourceLocalizer : public QObject {
    Q_OBJECT

private slots:
    // Captions are spoken without the toolkit's access-key mark.
    void spokenCaptionDropsTheAccessKeyMark_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("spoken");
        QTest::newRow("inside a word") << "Hla&sitost" << QByteArray("Hlasitost");
        // The mark goes and the letter behind it stays. "\xE8" is "č" as a single Windows-1250
        // byte.
        QTest::newRow("before an accented letter")
            << "U&končit program" << QByteArray("Ukon\xE8it program");
        // A pair gives one real ampersand, so the marks cannot simply all be removed.
        QTest::newRow("doubled stands for itself") << "Tom && Jerry" << QByteArray("Tom & Jerry");
        QTest::newRow("last character") << "Ok&" << QByteArray("Ok");
        QTest::newRow("no mark") << "Nastavení hlasu" << QByteArray("Nastaven\xED hlasu");
    }

    void spokenCaptionDropsTheAccessKeyMark() {
        QFETCH(QString, caption);
        QFETCH(QByteArray, spoken);
        QCOMPARE(QByteArray::fromStdString(core::spokenCaption(caption)), spoken);
    }

    void loadStringGivesWindows1250Texts_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("text");

        // The literal is split after "\xC8" because a hexadecimal escape takes every hex digit
        // that follows, and the "e" would become part of it. The title below is split for the same
        // reason.
        QTest::newRow("Czech name") << 1000 << 0
                                    << QByteArray(
                                           "\xC8"
                                           "e\x9Atina");
        QTest::newRow("Czech title") << 1000 << 1
                                     << QByteArray(
                                            "P\xF8"
                                            "eklada\xE8 Pavena Basicu");
        QTest::newRow("English end word") << 2000 << 25 << QByteArray("ready");
        QTest::newRow("Slovak retype") << 3000 << 44 << QByteArray("Pros\xEDm prep\xED\x9A");
        QTest::newRow("English last") << 2000 << 46 << QByteArray("&Braille keyboard");
        // Offsets run from 0 to 46, so 47 is the first one with no text. It gives an empty string,
        // as a wrong base does.
        QTest::newRow("past the last offset") << 1000 << 47 << QByteArray();
        QTest::newRow("not a block base") << 1500 << 0 << QByteArray();
        QTest::newRow("no fourth language") << 4000 << 0 << QByteArray();
        QTest::newRow("negative") << -1000 << 3 << QByteArray();
    }

    void loadStringGivesWindows1250Texts() {
        QFETCH(int, base);
        QFETCH(int, offset);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(ResourceLocalizer::loadString(base, offset)), text);
    }

    void everyLanguageHasAllTexts() {
        for (int base : {1000, 2000, 3000}) {
            for (int offset = 0; offset < 47; ++offset) {
                const std::string text = ResourceLocalizer::loadString(base, offset);
                QVERIFY2(!text.empty(), qPrintable(QString::number(base + offset)));
                // These three bytes are U+FFFD in UTF-8, the usual sign of a byte that did not
                // decode.
                QVERIFY(core::cp1250ToUtf8(text).find("\xEF\xBF\xBD") == std::string::npos);
                // A question mark is a common substitute for a letter that a code page lacks. The
                // check also means that no text may contain a real one.
                QVERIFY(text.find('?') == std::string::npos);
            }
        }
    }

    void listLanguagesProbesTheBases() {
        // The order is part of the check, as languages are picked by index. English needs no
        // conversion, being the same bytes in both encodings.
        const auto languages = ResourceLocalizer::listLanguages();
        QCOMPARE(languages.size(), std::size_t(3));
        QCOMPARE(core::cp1250ToUtf8(languages[0].name), std::string("Čeština"));
        QCOMPARE(languages[0].base, 1000);
        QCOMPARE(languages[1].name, std::string("English"));
        QCOMPARE(languages[1].base, 2000);
        QCOMPARE(core::cp1250ToUtf8(languages[2].name), std::string("Slovenčina"));
        QCOMPARE(languages[2].base, 3000);
    }
};

QTEST_GUILESS_MAIN(TestResourceLocalizer)
#include "tst_resourcelocalizer.moc"
