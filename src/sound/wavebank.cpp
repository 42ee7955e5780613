/*
 * Turns the bytes of a wave bank into WaveItems and back. Reading runs through one FormReader,
 * whose position is shared by the nested calls: readWaveBank checks the resource header, then
 * component() walks the root and hands each property's name and type byte to a handler. That
 * handler must consume exactly the property's value, because the next name is read from wherever
 * it stops. Items of the "List" collection go through readItem, which also has readWave check the
 * sound. Writing builds the component stream first, since the header in front of it carries its
 * size.
 */
#include "sound/wavebank.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <functional>

namespace sound {
namespace {

// The class the root must have; compared without regard to case on reading and written exactly
// like this.
constexpr const char* rootClass = "TWaveCollectionComponent";

// The value types of the form-stream encoding.
enum ValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// Reads the stream with every length checked against what is there.
class FormReader {
public:
    // Keeps a view only, so the caller's bytes must outlive the reader.
    explicit FormReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    [[noreturn]] void fail(const std::string& what) const {
        // The position is that of the next unread byte. For a value rejected after it was read,
        // that is just past the value; for data cut short, it is where the wanted bytes would have
        // begun.
        throw SoundFileError("at byte " + std::to_string(m_at) + ": " + what);
    }

    std::span<const std::uint8_t> take(std::size_t count) {
        // Compares with what is left instead of adding to m_at, so a huge count cannot wrap
        // around. m_at never passes the end, which keeps the subtraction from going below zero.
        if (count > m_bytes.size() - m_at) {
            fail("the data is cut short (" + std::to_string(count) + " bytes wanted, " +
                 std::to_string(m_bytes.size() - m_at) + " left)");
        }
        const auto part = m_bytes.subspan(m_at, count);
        m_at += count;
        return part;
    }

    std::uint8_t byte() { return take(1)[0]; }
    std::uint8_t peek() {
        if (m_at >= m_bytes.size()) {
            fail("the data is cut short");
        }
        return m_bytes[m_at];
    }

    std::uint64_t unsignedValue(std::size_t size) {
        const auto part = take(size);
        std::uint64_t value = 0;
        // The lowest byte comes first in the stream, so the loop starts at the last one: 2C 01
        // gives 0x01, then 0x012C, which is 300. Sizes up to 8 fit.
        for (std::size_t i = size; i-- > 0;) {
            value = value << 8 | part[i];
        }
        return value;
    }

    std::int64_t signedValue(std::size_t size) {
        const std::uint64_t raw = unsignedValue(size);
        const unsigned bits = static_cast<unsigned>(size * 8);
        // Extends the sign of a narrow value: the single byte FE is 254 with its top bit set, and
        // filling the bits above the low 8 gives -2. Eight bytes need no filling, and a shift by
        // 64 would be undefined.
        if (bits < 64 && (raw >> (bits - 1)) != 0) {
            return static_cast<std::int64_t>(raw | (~0ULL << bits));
        }
        return static_cast<std::int64_t>(raw);
    }

    std::string shortString() {
        const std::size_t length = byte();
        const auto text = take(length);
        return {text.begin(), text.end()};
    }

    std::string longBytes() {
        // take checks the 32-bit length before the string is built, so a damaged length fails
        // without a large allocation.
        const auto text = take(static_cast<std::size_t>(unsignedValue(4)));
        return {text.begin(), text.end()};
    }

    // Expects the type byte to be consumed already and reads only the value behind it; a type that
    // is not an integer throws.
    std::int64_t integer(std::uint8_t type) {
        switch (type) {
            case vaInt8:
                return signedValue(1);
            case vaInt16:
                return signedValue(2);
            case vaInt32:
                return signedValue(4);
            case vaInt64:
                return signedValue(8);
            default:
                fail("an integer was expected");
        }
    }

    std::string string(std::uint8_t type) {
        switch (type) {
            case vaString:
            case vaIdent:
                return shortString();
            case vaLString:
            case vaUTF8String:
                return longBytes();
            case vaWString: {
                const auto characters = static_cast<std::size_t>(unsignedValue(4));
                // The count is in 16-bit units. Halving the bytes left, rather than doubling the
                // count, avoids an overflow where size_t has 32 bits.
                if (characters > (m_bytes.size() - m_at) / 2) {
                    fail("the data is cut short");
                }
                const auto units = take(characters * 2);
                std::u16string text(characters, u'\0');
                for (std::size_t i = 0; i < characters; ++i) {
                    text[i] = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
                }
                // Wide strings come back as UTF-8, while the other string types are returned with
                // their bytes unchanged.
                return QString::fromStdU16String(text).toStdString();
            }
            default:
                fail("a string was expected");
        }
    }

    // Passes over one value of any type, lists and collections included.
    void skipValue(std::uint8_t type) {
        // Nesting deeper than any real stream is a damaged file, not a reason to overflow.
        if (++m_depth > maxDepth) {
            fail("values nest too deeply");
        }
        // Nested values come back through skipValue and not straight to skipOne, so that each
        // level is counted.
        skipOne(type);
        --m_depth;
    }

    void skipOne(std::uint8_t type) {
        switch (type) {
            case vaNull:
            case vaFalse:
            case vaTrue:
            case vaNil:
                return;
            case vaList:
                // A zero type byte ends the list. It is only peeked at here and consumed after the
                // loop; 01 02 05 00 is a list holding the 8-bit integer 5. peek throws at the end
                // of the data, so an unclosed list cannot loop on.
                while (peek() != vaNull) {
                    skipValue(byte());
                }
                byte();
                return;
            case vaInt8:
            case vaInt16:
            case vaInt32:
            case vaInt64:
                integer(type);
                return;
            case vaExtended:
                take(10);
                return;
            case vaSingle:
                take(4);
                return;
            case vaCurrency:
            case vaDate:
            case vaDouble:
                take(8);
                return;
            case vaString:
            case vaIdent:
            case vaLString:
            case vaUTF8String:
            case vaWString:
                string(type);
                return;
            case vaBinary:
                longBytes();
                return;
            case vaSet:
                // A set is a run of short strings closed by an empty one. Reading each string
                // already moves on, so the body has nothing to do.
                while (!shortString().empty()) {
                }
                return;
            case vaCollection:
                while (peek() != vaNull) {
                    collectionItem([this](const std::string&, std::uint8_t valueType) {
                        skipValue(valueType);
                    });
                }
                byte();
                return;
            default:
                fail("unknown value type " + std::to_string(type));
        }
    }

    using PropertyHandler = std::function<void(const std::string& name, std::uint8_t type)>;

    // One item of a collection: an optional order value, then its properties as a list.
    void collectionItem(const PropertyHandler& property) {
        const std::uint8_t first = peek();
        // The order value can be told apart because an item's list starts with type 1, while these
        // integers have types 2 to 4. Its value is dropped: items keep the order of the stream.
        if (first == vaInt8 || first == vaInt16 || first == vaInt32) {
            integer(byte());
        }
        if (byte() != vaList) {
            fail("a collection item does not start as a list");
        }
        properties(property);
    }

    // Properties up to the empty name that ends them.
    void properties(const PropertyHandler& property) {
        for (std::string name = shortString(); !name.empty(); name = shortString()) {
            // The type byte is consumed before the handler runs, which leaves the handler just the
            // value to read or skip.
            property(name, byte());
        }
    }

    // A component: its optional filer flags, class, name, properties and children.
    std::string component(const PropertyHandler& property) {
        // A first byte of 0xF0 or above is taken as flags in its low four bits; a lower one is the
        // length of the class name and stays unread.
        if ((peek() & 0xF0) == 0xF0) {
            const std::uint8_t flags = byte() & 0x0F;
            if ((flags & 0x02) != 0) {
                integer(byte());  // the child's position
            }
        }
        std::string className = shortString();
        shortString();  // the component's own name
        properties(property);
        while (peek() != vaNull) {
            if (++m_depth > maxDepth) {
                fail("components nest too deeply");
            }
            // Properties of child components are passed over, so the caller's handler sees those
            // of the root only.
            component([this](const std::string&, std::uint8_t type) { skipValue(type); });
            --m_depth;
        }
        byte();
        return className;
    }

private:
    // One limit for nested values and nested components together, since both count in m_depth.
    static constexpr int maxDepth = 64;

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    int m_depth = 0;
};

bool sameName(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

// Properties may come in any order. Name, Looped and MaxPlayingCount keep their defaults when
// absent, but an item without a WAVE is refused.
WaveItem readItem(FormReader& reader) {
    WaveItem item;
    bool hasWave = false;
    reader.collectionItem([&](const std::string& name, std::uint8_t type) {
        if (sameName(name, "Name")) {
            item.name = reader.string(type);
        } else if (sameName(name, "Looped")) {
            if (type != vaTrue && type != vaFalse) {
                reader.fail("Looped is not a boolean");
            }
            // A boolean has no bytes after its type: the type itself is the value.
            item.looped = type == vaTrue;
        } else if (sameName(name, "MaxPlayingCount")) {
            item.maxPlayingCount = static_cast<std::int32_t>(reader.integer(type));
        } else if (sameName(name, "WAVE")) {
            if (type != vaBinary) {
                reader.fail("WAVE is not binary data");
            }
            const std::string data = reader.longBytes();
            item.wave.assign(data.begin(), data.end());
            hasWave = true;
        } else {
            reader.skipValue(type);
        }
    });
    if (!hasWave) {
        reader.fail("the item '" + item.name + "' has no WAVE");
    }
    try {
        // Called for its checks alone and the result is dropped. Its error is thrown again with
        // the item's name and the position added.
        readWave(item.wave);
    } catch (const SoundFileError& error) {
        reader.fail("the item '" + item.name + "': " + error.what());
    }
    return item;
}

// The form-stream writer's way with integers: the smallest width that holds them.
void writeInteger(std::vector<std::uint8_t>& out, std::int64_t value) {
    auto append = [&](std::uint8_t type, int bytes) {
        out.push_back(type);
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
        }
    };
    // Examples: -2 becomes 02 FE, 127 still takes one byte, and 300 needs two and becomes 03 2C
    // 01.
    if (value >= INT8_MIN && value <= INT8_MAX) {
        append(vaInt8, 1);
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        append(vaInt16, 2);
    } else {
        append(vaInt32, 4);
    }
}

void writeShortString(std::vector<std::uint8_t>& out, const std::string& text) {
    // The length is stored in one byte, so 255 is the most it can express.
    if (text.size() > maxItemNameLength) {
        throw SoundFileError("the name \"" + text.substr(0, 40) + "...\" is longer than " +
                             std::to_string(maxItemNameLength) + " bytes");
    }
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void write32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

std::vector<WaveItem> readWaveBank(std::span<const std::uint8_t> bytes) {
    FormReader reader(bytes);
    // The resource header: 0xFF, type 10, a name, memory flags and the size of what follows.
    if (reader.byte() != 0xFF || reader.unsignedValue(2) != 10) {
        reader.fail("not a wave bank: the resource header is missing");
    }
    // The resource name is passed over up to its zero byte without being compared.
    while (reader.byte() != 0) {
    }
    // Flags and stream size are read only to get past them; the limits come from the length of
    // bytes.
    reader.unsignedValue(2);
    reader.unsignedValue(4);
    const auto signature = reader.take(4);
    if (std::memcmp(signature.data(), "TPF0", 4) != 0) {
        reader.fail("not a wave bank: the stream signature is not TPF0");
    }
    std::vector<WaveItem> items;
    bool hasList = false;
    const std::string className = reader.component([&](const std::string& name, std::uint8_t type) {
        if (!sameName(name, "List")) {
            reader.skipValue(type);
            return;
        }
        if (type != vaCollection) {
            reader.fail("List is not a collection");
        }
        // Set before the items are read, so an empty collection counts as a list and gives an
        // empty result.
        hasList = true;
        while (reader.peek() != vaNull) {
            items.push_back(readItem(reader));
        }
        reader.byte();
    });
    // The class name is known only once component() has read the whole root, so damage inside an
    // item is reported before a wrong class.
    if (!sameName(className, rootClass)) {
        throw SoundFileError("not a wave bank: its component is a " + className);
    }
    if (!hasList) {
        throw SoundFileError("the wave bank has no item list");
    }
    return items;
}

std::vector<std::uint8_t> writeWaveBank(const std::vector<WaveItem>& items) {
    std::vector<std::uint8_t> stream = {'T', 'P', 'F', '0'};
    writeShortString(stream, rootClass);
    writeShortString(stream, "WaveCollectionComponent1");
    writeShortString(stream, "List");
    stream.push_back(vaCollection);
    for (const WaveItem& item : items) {
        // No order value is written before the list, which collectionItem accepts.
        stream.push_back(vaList);
        writeShortString(stream, "Name");
        stream.push_back(vaString);
        writeShortString(stream, item.name);
        writeShortString(stream, "Looped");
        stream.push_back(item.looped ? vaTrue : vaFalse);
        writeShortString(stream, "MaxPlayingCount");
        writeInteger(stream, item.maxPlayingCount);
        writeShortString(stream, "WAVE");
        stream.push_back(vaBinary);
        write32(stream, static_cast<std::uint32_t>(item.wave.size()));
        stream.insert(stream.end(), item.wave.begin(), item.wave.end());
        // Read back as a property name of length zero, which ends the item.
        stream.push_back(vaNull);
    }
    stream.push_back(vaNull);  // end of the collection
    stream.push_back(vaNull);  // end of the root's properties
    stream.push_back(vaNull);  // end of its children

    std::vector<std::uint8_t> out = {0xFF, 10, 0};
    const std::string resourceName = "TWAVECOLLECTIONCOMPONENT";
    out.insert(out.end(), resourceName.begin(), resourceName.end());
    out.push_back(0);
    out.push_back(0x30);
    out.push_back(0x10);
    // Counts the whole stream, its four signature bytes included, but not this header.
    write32(out, static_cast<std::uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace sound
