/*
 * Feeds the wave bank reader with streams from two sources, the project's own writer and a byte
 * assembler in this test, and checks what comes back. The assembled bank carries value types that
 * a bank item does not need, so a reader that skips one of them by the wrong width loses its place
 * and fails on a later item. Most malformed cases are patched or cut copies of good streams, with
 * the patch offsets found by searching for a tag. Each refusal has to arrive as a
 * sound::SoundFileError whose text holds the expected words.
 */
#include "sound/wavebank.h"

#include <QTest>
#include <string_view>

// Lets the byte vector pass through the QVariant-based test data table. The macro has to stand at
// global scope, so it names the full type and comes before the alias.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

namespace {

using Bytes = std::vector<std::uint8_t>;

// Assembles a stream byte by byte, as the form-stream writer of the platform lays it out.
struct Assembler {
    Bytes bytes;
    // Takes ints so that values such as 0xFF need no cast; each is cut to its low eight bits.
    // Returning the object itself lets one statement follow the stream from left to right.
    Assembler& raw(std::initializer_list<int> values) {
        for (int value : values) {
            bytes.push_back(static_cast<std::uint8_t>(value));
        }
        return *this;
    }
    // Adds the characters with no length before them, as signatures and already counted texts
    // need.
    Assembler& text(const std::string& value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
    // The length is a single byte, so a value may have at most 255 characters; a longer one would
    // get a wrong length in front of its full text.
    Assembler& shortString(const std::string& value) {
        raw({int(value.size())});
        return text(value);
    }
    // Lowest byte first: 0xFFFFFFFE becomes FE FF FF FF.
    Assembler& u32(std::uint32_t value) {
        return raw(
            {int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF), int(value >> 24)});
    }
    // Value type 10, a 32-bit length, then the data. The patch of the length in the malformed
    // cases relies on this layout.
    Assembler& binary(const Bytes& data) {
        raw({10});
        u32(static_cast<std::uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
};

// Gives the first match. When the tag is absent the result is bytes.size(), which is no valid
// index, so callers search only for tags they know to be there.
std::size_t positionOf(const Bytes& bytes, std::string_view tag) {
    const auto found = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    return static_cast<std::size_t>(found - bytes.begin());
}

Bytes tinyWave() {
    const std::int16_t samples[] = {0, 1000, 0, -1000};
    return sound::makeWave(samples, 8000, 1);
}

// Returns the assembler and not its bytes, so callers can go on appending. The 32-bit zero before
// TPF0 stays zero whatever follows, so the reader cannot depend on it.
Assembler header() {
    Assembler a;
    a.raw({0xFF, 10, 0}).text("WAVES").raw({0, 0x30, 0x10}).u32(0).text("TPF0");
    return a;
}

// A bank with one item of every kind of property value the encoding has: the item's own
// properties in an unusual order and width, unknown ones of each value type between them.
Bytes everyValueType() {
    Assembler a = header();
    a.raw({0xF2, 2, 0});  // filer flags with a child position (vaInt8 0)
    a.shortString("TWaveCollectionComponent").shortString("Bank");
    a.shortString("Tag").raw({4}).u32(0xFFFFFFFE);  // vaInt32 -2
    a.shortString("Items").raw({14});               // an unknown collection, empty
    // Closes the unknown collection straight away. The reader has to consume this zero, or it
    // would take it for the end of the root's properties and never reach List.
    a.raw({0});
    a.shortString("List").raw({14});
    a.raw({2, 0});  // an order value before the item
    a.raw({1});     // the item's properties
    a.shortString("WAVE").binary(tinyWave());
    a.shortString("MaxPlayingCount").raw({3, 0x2C, 0x01});  // vaInt16 300
    // Types 9 and 8 are the values true and false in themselves; no data byte follows either.
    a.shortString("Looped").raw({9});
    // The count is in 16-bit units: 4 here means 8 bytes of text.
    a.shortString("Name").raw({18}).u32(4).raw({'b', 0, 'e', 0, 'e', 0, 'p', 0});  // vaWString
    a.shortString("S1").raw({6}).shortString("x");
    // Unlike type 6 with its one-byte length, types 12 and 20 carry a 32-bit one.
    a.shortString("S2").raw({12}).u32(2).text("ab");
    a.shortString("S3").raw({20}).u32(1).text("c");
    a.shortString("I").raw({7}).shortString("clNone");
    // The numbers from here on are stepped over by exact width: 10 bytes for this extended 1.0,
    // then 4 for the single 1.0 and 8 each for the four after it.
    a.shortString("E").raw({5}).raw({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
    a.shortString("F").raw({15, 0, 0, 0x80, 0x3F});
    a.shortString("C").raw({16, 0, 0, 0, 0, 0, 0, 0, 0});
    a.shortString("Dt").raw({17, 0, 0, 0, 0, 0, 0, 0, 0});
    a.shortString("D").raw({21, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    a.shortString("L").raw({19, 1, 0, 0, 0, 0, 0, 0, 0});
    a.shortString("N").raw({13});
    a.shortString("Off").raw({8});
    // A set is a run of short strings ended by an empty one, so the last zero is a length byte.
    a.shortString("Set").raw({11}).shortString("a").shortString("b").raw({0});
    // A list holds typed values up to a zero: type 2 with the value 5, then type 6 with the text
    // "in". Reading one value can therefore mean reading further values inside it.
    a.shortString("Lst").raw({1, 2, 5, 6}).shortString("in").raw({0});
    a.shortString("Bin").binary({1, 2, 3});
    a.raw({0});  // end of the item
    // This item has no order value before its marker, so the reader must take both forms.
    a.raw({1}).shortString("Name").raw({6}).shortString("snd11");
    a.shortString("Looped").raw({8});
    a.shortString("MaxPlayingCount").raw({19, 1, 0, 0, 0, 0, 0, 0, 0});  // vaInt64
    a.shortString("WAVE").binary(tinyWave()).raw({0});
    a.raw({0});                                             // end of the collection
    a.raw({0});                                             // end of the root's properties
    a.shortString("TChild").shortString("C1").raw({0, 0});  // a child component
    a.raw({0});                                             // end of children
    return a.bytes;
}

}  // namespace

class TestWaveBank : public QObject {
    Q_OBJECT

private slots:
    void roundTrip() {
        // The counts include 70000, which does not fit in 16 bits, and a negative one, so the
        // writer has to pick a width and sign that keep them.
        std::vector<sound::WaveItem> items = {
            {"beep", false, 4, tinyWave()},
            {"snd15", true, 1, tinyWave()},
            {"click200", false, 70000, tinyWave()},
            {"quiet", false, -3, tinyWave()},
        };
        const auto read = sound::readWaveBank(sound::writeWaveBank(items));
        QCOMPARE(read.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            QCOMPARE(read[i].name, items[i].name);
            QCOMPARE(read[i].looped, items[i].looped);
            QCOMPARE(read[i].maxPlayingCount, items[i].maxPlayingCount);
            QVERIFY(read[i].wave == items[i].wave);
        }
    }

    // The second item is the real proof of the skipping: it comes after all the unknown values,
    // and its fields are right only if each was passed over exactly.
    void readsEveryValueTypeTheWriterUses() {
        const auto items = sound::readWaveBank(everyValueType());
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[0].name, std::string("beep"));
        QVERIFY(items[0].looped);
        QCOMPARE(items[0].maxPlayingCount, 300);
        QVERIFY(items[0].wave == tinyWave());
        QCOMPARE(items[1].name, std::string("snd11"));
        QVERIFY(!items[1].looped);
        QCOMPARE(items[1].maxPlayingCount, 1);
    }

    void malformedBanksAreRefused_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("message");
        const Bytes good = everyValueType();
        Bytes badSignature = good;
        badSignature[positionOf(good, "TPF0") + 3] = '1';
        Bytes longBinary = good;
        // The length byte in front keeps the search from stopping at the WAVES text of the
        // resource header, which has none.
        const std::size_t property = positionOf(good, "\x04WAVE");
        // From the match, 5 bytes are the name with its length and 1 is the value type, so the
        // length starts at +6. Setting bytes 0 and 2 of it gives at least 0x7F00FF, over eight
        // million, far past the end of the stream.
        longBinary[property + 6] = 0xFF;  // the length of its binary data
        longBinary[property + 8] = 0x7F;
        Bytes notPcm = sound::writeWaveBank({{"beep", false, 1, tinyWave()}});
        // The format tag follows the four characters of "fmt " and a four-byte chunk size; PCM
        // would be 1.
        notPcm[positionOf(notPcm, "fmt ") + 8] = 3;  // IEEE float
        Bytes nested = header().bytes;
        Assembler deep;
        deep.shortString("TWaveCollectionComponent").shortString("").shortString("X");
        // Each 1 opens a list as the first value of the list before it, and none is ever closed.
        // The reader has to stop at a depth limit of its own and must not recurse until the data
        // or the stack runs out.
        for (int i = 0; i < 100000; ++i) {
            deep.raw({1});
        }
        nested.insert(nested.end(), deep.bytes.begin(), deep.bytes.end());
        const Bytes otherClass =
            header().shortString("TOtherComponent").shortString("").raw({0, 0}).bytes;

        QTest::newRow("empty") << Bytes{} << "cut short";
        QTest::newRow("no resource header") << Bytes{'T', 'P', 'F', '0'} << "resource header";
        QTest::newRow("wrong signature") << badSignature << "TPF0";
        QTest::newRow("truncated") << Bytes(good.begin(), good.begin() + 200) << "cut short";
        QTest::newRow("length past the end") << longBinary << "cut short";
        QTest::newRow("WAVE not PCM") << notPcm << "not PCM";
        QTest::newRow("WAVE not RIFF")
            << sound::writeWaveBank({{"beep", false, 1, Bytes{1, 2, 3, 4}}}) << "RIFF";
        QTest::newRow("deep nesting") << nested << "nest too deeply";
        QTest::newRow("another component") << otherClass << "TOtherComponent";
    }

    void malformedBanksAreRefused() {
        QFETCH(Bytes, bytes);
        QFETCH(QString, message);
        try {
            sound::readWaveBank(bytes);
            // Reached only if the reader accepts the bytes. Any exception of another type passes
            // the handler below and does not count as a refusal.
            QFAIL("no error");
        } catch (const sound::SoundFileError& error) {
            QVERIFY2(QString(error.what()).contains(message), error.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestWaveBank)
#include "tst_wavebank.moc"
