#include "sound/wavebank.h"

#include <QTest>
#include <string_view>

Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

namespace {

using Bytes = std::vector<std::uint8_t>;

// Assembles a stream byte by byte, as the form-stream writer of the platform lays it out.
struct Assembler {
    Bytes bytes;
    Assembler& raw(std::initializer_list<int> values) {
        for (int value : values) {
            bytes.push_back(static_cast<std::uint8_t>(value));
        }
        return *this;
    }
    Assembler& text(const std::string& value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
    Assembler& shortstring(const std::string& value) {
        raw({int(value.size())});
        return text(value);
    }
    Assembler& u32(std::uint32_t value) {
        return raw(
            {int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF), int(value >> 24)});
    }
    Assembler& binary(const Bytes& data) {
        raw({10});
        u32(static_cast<std::uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
};

std::size_t positionof(const Bytes& bytes, std::string_view tag) {
    const auto found = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    return static_cast<std::size_t>(found - bytes.begin());
}

Bytes tinywave() {
    const std::int16_t samples[] = {0, 1000, 0, -1000};
    return sound::makewave(samples, 8000, 1);
}

Assembler header() {
    Assembler a;
    a.raw({0xFF, 10, 0}).text("WAVES").raw({0, 0x30, 0x10}).u32(0).text("TPF0");
    return a;
}

// A bank with one item of every kind of property value the encoding has: the item's own
// properties in an unusual order and width, unknown ones of each value type between them.
Bytes everyvaluetype() {
    Assembler a = header();
    a.raw({0xF2, 2, 0});  // filer flags with a child position (vaInt8 0)
    a.shortstring("TWaveCollectionComponent").shortstring("Bank");
    a.shortstring("Tag").raw({4}).u32(0xFFFFFFFE);  // vaInt32 -2
    a.shortstring("Items").raw({14});               // an unknown collection, empty
    a.raw({0});
    a.shortstring("List").raw({14});
    a.raw({2, 0});  // an order value before the item
    a.raw({1});     // the item's properties
    a.shortstring("WAVE").binary(tinywave());
    a.shortstring("MaxPlayingCount").raw({3, 0x2C, 0x01});  // vaInt16 300
    a.shortstring("Looped").raw({9});
    a.shortstring("Name").raw({18}).u32(4).raw({'b', 0, 'e', 0, 'e', 0, 'p', 0});  // vaWString
    a.shortstring("S1").raw({6}).shortstring("x");
    a.shortstring("S2").raw({12}).u32(2).text("ab");
    a.shortstring("S3").raw({20}).u32(1).text("c");
    a.shortstring("I").raw({7}).shortstring("clNone");
    a.shortstring("E").raw({5}).raw({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
    a.shortstring("F").raw({15, 0, 0, 0x80, 0x3F});
    a.shortstring("C").raw({16, 0, 0, 0, 0, 0, 0, 0, 0});
    a.shortstring("Dt").raw({17, 0, 0, 0, 0, 0, 0, 0, 0});
    a.shortstring("D").raw({21, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    a.shortstring("L").raw({19, 1, 0, 0, 0, 0, 0, 0, 0});
    a.shortstring("N").raw({13});
    a.shortstring("Off").raw({8});
    a.shortstring("Set").raw({11}).shortstring("a").shortstring("b").raw({0});
    a.shortstring("Lst").raw({1, 2, 5, 6}).shortstring("in").raw({0});
    a.shortstring("Bin").binary({1, 2, 3});
    a.raw({0});  // end of the item
    a.raw({1}).shortstring("Name").raw({6}).shortstring("snd11");
    a.shortstring("Looped").raw({8});
    a.shortstring("MaxPlayingCount").raw({19, 1, 0, 0, 0, 0, 0, 0, 0});  // vaInt64
    a.shortstring("WAVE").binary(tinywave()).raw({0});
    a.raw({0});                                             // end of the collection
    a.raw({0});                                             // end of the root's properties
    a.shortstring("TChild").shortstring("C1").raw({0, 0});  // a child component
    a.raw({0});                                             // end of children
    return a.bytes;
}

}  // namespace

class TestWaveBank : public QObject {
    Q_OBJECT

private slots:
    void roundTrip() {
        std::vector<sound::WaveItem> items = {
            {"beep", false, 4, tinywave()},
            {"snd15", true, 1, tinywave()},
            {"click200", false, 70000, tinywave()},
            {"quiet", false, -3, tinywave()},
        };
        const auto read = sound::readwavebank(sound::writewavebank(items));
        QCOMPARE(read.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            QCOMPARE(read[i].name, items[i].name);
            QCOMPARE(read[i].looped, items[i].looped);
            QCOMPARE(read[i].maxplayingcount, items[i].maxplayingcount);
            QVERIFY(read[i].wave == items[i].wave);
        }
    }

    void readsEveryValueTypeTheWriterUses() {
        const auto items = sound::readwavebank(everyvaluetype());
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[0].name, std::string("beep"));
        QVERIFY(items[0].looped);
        QCOMPARE(items[0].maxplayingcount, 300);
        QVERIFY(items[0].wave == tinywave());
        QCOMPARE(items[1].name, std::string("snd11"));
        QVERIFY(!items[1].looped);
        QCOMPARE(items[1].maxplayingcount, 1);
    }

    void malformedBanksAreRefused_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("message");
        const Bytes good = everyvaluetype();
        Bytes badsignature = good;
        badsignature[positionof(good, "TPF0") + 3] = '1';
        Bytes longbinary = good;
        const std::size_t property = positionof(good, "\x04WAVE");
        longbinary[property + 6] = 0xFF;  // the length of its binary data
        longbinary[property + 8] = 0x7F;
        Bytes notpcm = sound::writewavebank({{"beep", false, 1, tinywave()}});
        notpcm[positionof(notpcm, "fmt ") + 8] = 3;  // IEEE float
        Bytes nested = header().bytes;
        Assembler deep;
        deep.shortstring("TWaveCollectionComponent").shortstring("").shortstring("X");
        for (int i = 0; i < 100000; ++i) {
            deep.raw({1});
        }
        nested.insert(nested.end(), deep.bytes.begin(), deep.bytes.end());
        const Bytes otherclass = header().shortstring("TForm").shortstring("").raw({0, 0}).bytes;

        QTest::newRow("empty") << Bytes{} << "cut short";
        QTest::newRow("no resource header") << Bytes{'T', 'P', 'F', '0'} << "resource header";
        QTest::newRow("wrong signature") << badsignature << "TPF0";
        QTest::newRow("truncated") << Bytes(good.begin(), good.begin() + 200) << "cut short";
        QTest::newRow("length past the end") << longbinary << "cut short";
        QTest::newRow("WAVE not PCM") << notpcm << "not PCM";
        QTest::newRow("WAVE not RIFF")
            << sound::writewavebank({{"beep", false, 1, Bytes{1, 2, 3, 4}}}) << "RIFF";
        QTest::newRow("deep nesting") << nested << "nest too deeply";
        QTest::newRow("another component") << otherclass << "TForm";
    }

    void malformedBanksAreRefused() {
        QFETCH(Bytes, bytes);
        QFETCH(QString, message);
        try {
            sound::readwavebank(bytes);
            QFAIL("no error");
        } catch (const sound::SoundFileError& error) {
            QVERIFY2(QString(error.what()).contains(message), error.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestWaveBank)
#include "tst_wavebank.moc"
