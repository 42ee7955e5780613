#include "wavebank.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <functional>

namespace sound {
namespace {

constexpr const char* rootclass = "TWaveCollectionComponent";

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
    explicit FormReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw SoundFileError("at byte " + std::to_string(m_at) + ": " + what);
    }

    std::span<const std::uint8_t> take(std::size_t count) {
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

    std::uint64_t unsignedvalue(std::size_t size) {
        const auto part = take(size);
        std::uint64_t value = 0;
        for (std::size_t i = size; i-- > 0;) {
            value = value << 8 | part[i];
        }
        return value;
    }

    std::int64_t signedvalue(std::size_t size) {
        const std::uint64_t raw = unsignedvalue(size);
        const unsigned bits = static_cast<unsigned>(size * 8);
        if (bits < 64 && (raw >> (bits - 1)) != 0) {
            return static_cast<std::int64_t>(raw | (~0ULL << bits));
        }
        return static_cast<std::int64_t>(raw);
    }

    std::string shortstring() {
        const std::size_t length = byte();
        const auto text = take(length);
        return {text.begin(), text.end()};
    }

    std::string longbytes() {
        const auto text = take(static_cast<std::size_t>(unsignedvalue(4)));
        return {text.begin(), text.end()};
    }

    std::int64_t integer(std::uint8_t type) {
        switch (type) {
            case vaInt8:
                return signedvalue(1);
            case vaInt16:
                return signedvalue(2);
            case vaInt32:
                return signedvalue(4);
            case vaInt64:
                return signedvalue(8);
            default:
                fail("an integer was expected");
        }
    }

    std::string string(std::uint8_t type) {
        switch (type) {
            case vaString:
            case vaIdent:
                return shortstring();
            case vaLString:
            case vaUTF8String:
                return longbytes();
            case vaWString: {
                const auto characters = static_cast<std::size_t>(unsignedvalue(4));
                if (characters > (m_bytes.size() - m_at) / 2) {
                    fail("the data is cut short");
                }
                const auto units = take(characters * 2);
                std::u16string text(characters, u'\0');
                for (std::size_t i = 0; i < characters; ++i) {
                    text[i] = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
                }
                return QString::fromStdU16String(text).toStdString();
            }
            default:
                fail("a string was expected");
        }
    }

    // Passes over one value of any type, lists and collections included.
    void skipvalue(std::uint8_t type) {
        // Nesting deeper than any real stream is a damaged file, not a reason to overflow.
        if (++m_depth > maxdepth) {
            fail("values nest too deeply");
        }
        skipone(type);
        --m_depth;
    }

    void skipone(std::uint8_t type) {
        switch (type) {
            case vaNull:
            case vaFalse:
            case vaTrue:
            case vaNil:
                return;
            case vaList:
                while (peek() != vaNull) {
                    skipvalue(byte());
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
                longbytes();
                return;
            case vaSet:
                while (!shortstring().empty()) {
                }
                return;
            case vaCollection:
                while (peek() != vaNull) {
                    collectionitem([this](const std::string&, std::uint8_t valuetype) {
                        skipvalue(valuetype);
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
    void collectionitem(const PropertyHandler& property) {
        const std::uint8_t first = peek();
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
        for (std::string name = shortstring(); !name.empty(); name = shortstring()) {
            property(name, byte());
        }
    }

    // A component: its optional filer flags, class, name, properties and children.
    std::string component(const PropertyHandler& property) {
        if ((peek() & 0xF0) == 0xF0) {
            const std::uint8_t flags = byte() & 0x0F;
            if ((flags & 0x02) != 0) {
                integer(byte());  // the child's position
            }
        }
        std::string classname = shortstring();
        shortstring();  // the component's own name
        properties(property);
        while (peek() != vaNull) {
            if (++m_depth > maxdepth) {
                fail("components nest too deeply");
            }
            component([this](const std::string&, std::uint8_t type) { skipvalue(type); });
            --m_depth;
        }
        byte();
        return classname;
    }

private:
    static constexpr int maxdepth = 64;

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    int m_depth = 0;
};

bool samename(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

WaveItem readitem(FormReader& reader) {
    WaveItem item;
    bool haswave = false;
    reader.collectionitem([&](const std::string& name, std::uint8_t type) {
        if (samename(name, "Name")) {
            item.name = reader.string(type);
        } else if (samename(name, "Looped")) {
            if (type != vaTrue && type != vaFalse) {
                reader.fail("Looped is not a boolean");
            }
            item.looped = type == vaTrue;
        } else if (samename(name, "MaxPlayingCount")) {
            item.maxplayingcount = static_cast<std::int32_t>(reader.integer(type));
        } else if (samename(name, "WAVE")) {
            if (type != vaBinary) {
                reader.fail("WAVE is not binary data");
            }
            const std::string data = reader.longbytes();
            item.wave.assign(data.begin(), data.end());
            haswave = true;
        } else {
            reader.skipvalue(type);
        }
    });
    if (!haswave) {
        reader.fail("the item '" + item.name + "' has no WAVE");
    }
    try {
        readwave(item.wave);
    } catch (const SoundFileError& error) {
        reader.fail("the item '" + item.name + "': " + error.what());
    }
    return item;
}

// The form-stream writer's way with integers: the smallest width that holds them.
void writeinteger(std::vector<std::uint8_t>& out, std::int64_t value) {
    auto append = [&](std::uint8_t type, int bytes) {
        out.push_back(type);
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
        }
    };
    if (value >= INT8_MIN && value <= INT8_MAX) {
        append(vaInt8, 1);
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        append(vaInt16, 2);
    } else {
        append(vaInt32, 4);
    }
}

void writeshortstring(std::vector<std::uint8_t>& out, const std::string& text) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

void write32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

std::vector<WaveItem> readwavebank(std::span<const std::uint8_t> bytes) {
    FormReader reader(bytes);
    // The resource header: 0xFF, type 10, a name, memory flags and the size of what follows.
    if (reader.byte() != 0xFF || reader.unsignedvalue(2) != 10) {
        reader.fail("not a wave bank: the resource header is missing");
    }
    while (reader.byte() != 0) {
    }
    reader.unsignedvalue(2);
    reader.unsignedvalue(4);
    const auto signature = reader.take(4);
    if (std::memcmp(signature.data(), "TPF0", 4) != 0) {
        reader.fail("not a wave bank: the stream signature is not TPF0");
    }
    std::vector<WaveItem> items;
    bool haslist = false;
    const std::string classname = reader.component([&](const std::string& name, std::uint8_t type) {
        if (!samename(name, "List")) {
            reader.skipvalue(type);
            return;
        }
        if (type != vaCollection) {
            reader.fail("List is not a collection");
        }
        haslist = true;
        while (reader.peek() != vaNull) {
            items.push_back(readitem(reader));
        }
        reader.byte();
    });
    if (!samename(classname, rootclass)) {
        throw SoundFileError("not a wave bank: its component is a " + classname);
    }
    if (!haslist) {
        throw SoundFileError("the wave bank has no item list");
    }
    return items;
}

std::vector<std::uint8_t> writewavebank(const std::vector<WaveItem>& items) {
    std::vector<std::uint8_t> stream = {'T', 'P', 'F', '0'};
    writeshortstring(stream, rootclass);
    writeshortstring(stream, "WaveCollectionComponent1");
    writeshortstring(stream, "List");
    stream.push_back(vaCollection);
    for (const WaveItem& item : items) {
        stream.push_back(vaList);
        writeshortstring(stream, "Name");
        stream.push_back(vaString);
        writeshortstring(stream, item.name);
        writeshortstring(stream, "Looped");
        stream.push_back(item.looped ? vaTrue : vaFalse);
        writeshortstring(stream, "MaxPlayingCount");
        writeinteger(stream, item.maxplayingcount);
        writeshortstring(stream, "WAVE");
        stream.push_back(vaBinary);
        write32(stream, static_cast<std::uint32_t>(item.wave.size()));
        stream.insert(stream.end(), item.wave.begin(), item.wave.end());
        stream.push_back(vaNull);
    }
    stream.push_back(vaNull);  // end of the collection
    stream.push_back(vaNull);  // end of the root's properties
    stream.push_back(vaNull);  // end of its children

    std::vector<std::uint8_t> out = {0xFF, 10, 0};
    const std::string resourcename = "TWAVECOLLECTIONCOMPONENT";
    out.insert(out.end(), resourcename.begin(), resourcename.end());
    out.push_back(0);
    out.push_back(0x30);
    out.push_back(0x10);
    write32(out, static_cast<std::uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace sound
