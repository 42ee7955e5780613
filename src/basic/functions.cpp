/*
 * Implements the functions a BASIC expression can call and the table that finds them by name. Each
 * one reads its arguments by position and returns either a number or a string; whatever depends on
 * the running program, such as keys, memory, random numbers and number formatting, is asked of the
 * host. Strings hold one Windows-1250 byte per character, so lengths and positions are plain byte
 * counts.
 */
#include "basic/functions.h"

#include "basic/host.h"
#include "core/qtext.h"

#include <QString>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iterator>
#include <string_view>

namespace basic {
namespace {

constexpr std::chrono::milliseconds idleKeyPoll{3};

// A count of characters as BASIC takes it: below one is none, fractions are cut off, and no
// more than there are.
std::size_t clampedCount(double count, std::size_t most) {
    // Written as a negated comparison so that NaN also counts as none.
    if (!(count > 0)) {
        return 0;
    }
    // The limit is applied before the conversion, because casting a double too large for the
    // integer type is undefined. With most at 5, 2.9 gives 2 and 9 gives 5.
    return static_cast<std::size_t>(std::min(std::trunc(count), double(most)));
}

double length(Host&, Arguments& arguments) {
    return double(arguments.text(0).size());
}

double characterCode(Host&, Arguments& arguments) {
    const std::string value = arguments.text(0);
    // Without the unsigned step, characters above 127 could come out as negative codes. An empty
    // string gives 0.
    return value.empty() ? 0 : double(static_cast<unsigned char>(value.front()));
}

// The longest beginning that reads as a number, as classic BASIC does.
double value(Host& host, Arguments& arguments) {
    const std::string text = arguments.text(0);
    // Tries the whole text first and drops one character at a time from the end, so the first
    // success is the longest. For "12AB", once "12AB" and "12A" are refused, "12" is read. Nothing
    // readable, or empty text, gives 0.
    for (std::size_t length = text.size(); length > 0; --length) {
        if (const auto read = host.parseNumber(std::string_view(text).substr(0, length))) {
            return *read;
        }
    }
    return 0;
}

std::string key(Host& host, Arguments&) {
    std::string key = host.inkey();
    // A program that waits for a key by asking again and again leaves the processor be.
    if (key.empty()) {
        // Only an empty answer sleeps, so a key that was pressed is returned without delay.
        host.sleepFor(idleKeyPoll);
    }
    return key;
}

std::string character(Host&, Arguments& arguments) {
    const double code = std::trunc(arguments.number(0));
    // Codes outside a byte are held at its ends: 300 becomes 255 and -5 becomes 0.
    return std::string(1,
                       static_cast<char>(static_cast<unsigned char>(std::clamp(code, 0.0, 255.0))));
}

std::string left(Host&, Arguments& arguments) {
    const std::string value = arguments.text(0);
    return value.substr(0, clampedCount(arguments.number(1), value.size()));
}

std::string right(Host&, Arguments& arguments) {
    const std::string value = arguments.text(0);
    const std::size_t taken = clampedCount(arguments.number(1), value.size());
    // Counts back from the end: 2 characters of a 5-character text start at offset 3. A count of 0
    // starts at the very end, which substr allows.
    return value.substr(value.size() - taken);
}

// MID$(text, start [, count]): start counts from 1.
std::string middle(Host&, Arguments& arguments) {
    const std::string value = arguments.text(0);
    // The limit is one past the length so that a start beyond the end stays recognisable: for 5
    // characters, 9 becomes 6 and gives an empty string. Limiting it to 5 would wrongly return the
    // last character.
    const std::size_t start = clampedCount(arguments.number(1), value.size() + 1);
    if (start == 0 || start > value.size()) {
        return {};
    }
    // Characters from start to the end, both included: start 4 of 5 leaves 2. A missing count
    // takes them all.
    const std::size_t rest = value.size() - start + 1;
    const std::size_t taken =
        arguments.count() > 2 ? clampedCount(arguments.number(2), rest) : rest;
    return value.substr(start - 1, taken);
}

double random(Host& host, Arguments& arguments) {
    return host.rnd(arguments.number(0));
}

double memory(Host& host, Arguments& arguments) {
    return host.peek(arguments.number(0));
}

// Differs from downward only below zero: -2.5 gives -2 here and -3 there.
double towardZero(Host&, Arguments& arguments) {
    return std::trunc(arguments.number(0));
}

double downward(Host&, Arguments& arguments) {
    return std::floor(arguments.number(0));
}

double absolute(Host&, Arguments& arguments) {
    return std::abs(arguments.number(0));
}

std::string numberText(Host& host, Arguments& arguments) {
    return host.formatNumber(arguments.number(0));
}

double squareRoot(Host& host, Arguments& arguments) {
    const double value = arguments.number(0);
    // Checked first, since sqrt of a negative number would give NaN.
    if (value < 0) {
        arguments.outOfRange("SQR " + host.formatNumber(value));
    }
    return std::sqrt(value);
}

double sign(Host&, Arguments& arguments) {
    const double value = arguments.number(0);
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// Where the second text first stands in the first, counted from 1; 0 where it does not.
double position(Host&, Arguments& arguments) {
    const std::string text = arguments.text(0);
    const std::size_t found = text.find(arguments.text(1));
    // Finding "na" in "banana" gives offset 2, so 3. An empty second text is found at once and
    // gives 1.
    return found == std::string::npos ? 0 : double(found + 1);
}

// The other case of every Windows-1250 character, so that Czech and Slovak letters change as
// the plain ones do; a character whose other case the code page lacks stays as it is.
std::array<char, 256> caseTable(bool upper) {
    std::array<char, 256> table{};
    for (int code = 0; code < 256; ++code) {
        const std::string character(1, static_cast<char>(code));
        const QString letter = core::fromCp1250(character);
        const QString other = upper ? letter.toUpper() : letter.toLower();
        const std::string back = core::toCp1250(other);
        // The new case is kept only if it is a single byte that converts back to the same letter.
        // The upper case of "ß" is "SS", two bytes, so "ß" stays.
        table[static_cast<std::size_t>(code)] =
            back.size() == 1 && core::fromCp1250(back) == other ? back.front() : character.front();
    }
    return table;
}

std::string changedCase(std::string text, bool upper) {
    // Both tables are built once, on the first call, and then shared; afterwards each character
    // costs one lookup.
    static const std::array<char, 256> uppers = caseTable(true);
    static const std::array<char, 256> lowers = caseTable(false);
    const std::array<char, 256>& table = upper ? uppers : lowers;
    for (char& c : text) {
        c = table[static_cast<unsigned char>(c)];
    }
    return text;
}

std::string upperCase(Host&, Arguments& arguments) {
    return changedCase(arguments.text(0), true);
}

std::string lowerCase(Host&, Arguments& arguments) {
    return changedCase(arguments.text(0), false);
}

double secondsToday(Host& host, Arguments&) {
    return host.secondsSinceMidnight();
}

// After the name, each flag tells whether that argument is text (true) or a number (false). The
// next figure is how many trailing arguments may be left out: 1 for MID$, whose count is optional.
// Of the last two entries exactly one is set, the numeric or the string implementation.
const Function functions[] = {
    {"RND", {false}, 0, random, nullptr},
    {"PEEK", {false}, 0, memory, nullptr},
    {"INKEY$", {}, 0, nullptr, key},
    {"FIX", {false}, 0, towardZero, nullptr},
    {"INT", {false}, 0, downward, nullptr},
    {"ABS", {false}, 0, absolute, nullptr},
    {"LEN", {true}, 0, length, nullptr},
    {"MID$", {true, false}, 1, nullptr, middle},
    {"LEFT$", {true, false}, 0, nullptr, left},
    {"RIGHT$", {true, false}, 0, nullptr, right},
    {"STR$", {false}, 0, nullptr, numberText},
    {"VAL", {true}, 0, value, nullptr},
    {"CHR$", {false}, 0, nullptr, character},
    {"ASC", {true}, 0, characterCode, nullptr},
    {"SQR", {false}, 0, squareRoot, nullptr},
    {"SGN", {false}, 0, sign, nullptr},
    {"INSTR", {true, true}, 0, position, nullptr},
    {"UCASE$", {true}, 0, nullptr, upperCase},
    {"LCASE$", {true}, 0, nullptr, lowerCase},
    {"TIMER", {}, 0, secondsToday, nullptr},
};

}  // namespace

// The match is exact, including case and the "$". The result points into the static table, so
// callers must not free it; an unknown name gives null.
const Function* functionNamed(const std::string& name) {
    const auto found = std::find_if(std::begin(functions), std::end(functions),
                                    [&name](const Function& f) { return name == f.name; });
    return found == std::end(functions) ? nullptr : found;
}

}  // namespace basic
