/*
 * Converts between the text values of a SettingsStore and integers, booleans and strings. Reads
 * fetch the text from the store and give the caller's fallback when the key is missing or an
 * integer does not parse; booleans are read through the integer path. The entry builders only make
 * the text form, so a caller can gather several and store them in one write, while writeInteger
 * and writeBool store a single entry at once.
 */
#include "core/profilevalues.h"

#include "core/settingsstore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace core {
namespace {

// Counted in bytes and applied on reading only. Settings::writeLastProgram refuses paths above the
// same length, so the two limits must change together.
constexpr std::size_t maxStringLength = 2047;

// The sign comes before the radix prefix, so "-$10" gives -16, while "$-10" gives nothing. The
// whole text has to be a number: "12ab" and a lone "$" give nothing either.
std::optional<std::int32_t> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int radix = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        radix = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('$')) {
        radix = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Held in 64 bits because the magnitude of "-2147483648" does not fit a 32-bit integer until
    // the sign is applied.
    std::int64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, radix);
    // from_chars accepts a minus sign of its own, so "--5" arrives here as -5 and is refused by
    // the last test.
    if (error != std::errc() || end != text.data() + text.size() || magnitude < 0) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Hexadecimal values may spell a negative number in its 32-bit form, as "$FFFFFFFF".
    if (radix == 16 && !negative && value <= 0xFFFFFFFFLL) {
        // "$FFFFFFFF" is 4294967295 and becomes -1 here. "$100000000" is too large for this branch
        // and fails the range check below.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool sameSettingsName(const std::string& a, const std::string& b) {
    // Giving both ends makes strings of different length unequal, so a name never matches its own
    // prefix. The casts are needed because tolower must not be given a negative char, which bytes
    // above 0x7F can be.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::int32_t readInteger(const SettingsStore& store, const std::string& section,
                         const std::string& key, std::int32_t fallback) {
    const auto text = store.read(section, key);
    if (!text) {
        return fallback;
    }
    return parseInteger(*text).value_or(fallback);
}

bool readBool(const SettingsStore& store, const std::string& section, const std::string& key,
              bool fallback) {
    // The fallback travels as 1 or 0, so "yes" gives the fallback, while "2" and "-1" both read as
    // true.
    return readInteger(store, section, key, fallback ? 1 : 0) != 0;
}

std::string readString(const SettingsStore& store, const std::string& section,
                       const std::string& key, const std::string& fallback) {
    return store.read(section, key).value_or(fallback).substr(0, maxStringLength);
}

SettingsEntry integerEntry(const std::string& section, const std::string& key, std::int32_t value) {
    return {section, key, std::to_string(value)};
}

SettingsEntry boolEntry(const std::string& section, const std::string& key, bool value) {
    return {section, key, value ? "1" : "0"};
}

void writeInteger(SettingsStore& store, const std::string& section, const std::string& key,
                  std::int32_t value) {
    store.write({integerEntry(section, key, value)});
}

void writeBool(SettingsStore& store, const std::string& section, const std::string& key,
               bool value) {
    store.write({boolEntry(section, key, value)});
}

void writeString(SettingsStore& store, const std::string& section, const std::string& key,
                 const std::string& value) {
    store.write(section, key, value);
}

}  // namespace core
