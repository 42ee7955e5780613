#include "core/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>

namespace core {
namespace {

// One conversion descriptor per call keeps this safe from any thread; opening one costs
// microseconds, far below anything a user could hear.
std::string convert(const char* to, const char* from, const std::string& input,
                    std::string_view replacement, bool inputIsUtf8) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    std::string out;
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr);
        if (rc != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: a character the target lacks, or input that is not valid.
        out.append(replacement);
        ++in;
        --inLeft;
        if (inputIsUtf8) {
            // Skip the rest of the multi-byte sequence.
            while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --inLeft;
            }
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string utf8ToCp1250(const std::string& utf8) {
    return convert("WINDOWS-1250", "UTF-8", utf8, "?", true);
}

std::string cp1250ToUtf8(const std::string& cp1250) {
    return convert("UTF-8", "WINDOWS-1250", cp1250, "\xEF\xBF\xBD", false);
}

namespace {

// The length of the valid UTF-8 sequence at the position, or 0 when there is none.
std::size_t utf8SequenceAt(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t offset) {
        return static_cast<unsigned char>(bytes[at + offset]);
    };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > bytes.size()) {
        return 0;
    }
    for (std::size_t next = 1; next < length; ++next) {
        if ((byte(next) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    const bool refused = (lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
                         (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F);
    return refused ? 0 : length;
}

}  // namespace

std::string readableAsUtf8(const std::string& bytes) {
    std::string readable;
    readable.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (const std::size_t length = utf8SequenceAt(bytes, at); length > 0) {
            readable.append(bytes, at, length);
            at += length;
        } else {
            readable += cp1250ToUtf8(bytes.substr(at, 1));
            ++at;
        }
    }
    return readable;
}

}  // namespace core
