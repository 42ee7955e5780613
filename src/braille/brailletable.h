#pragma once

#include <array>
#include <cstdint>
#include <string>

// The braille table: what each six-dot pattern typed on the keyboard produces. A pattern is the
// raised dots as ascending digits ("1", "12", "123456"); " " is the empty cell of the space bar.
// Prefix cells produce nothing but change the cells after them: "#cap" acts on one character,
// any other prefix until a space or another prefix. Text is Windows-1250.
namespace core {
class Messages;
class Texts;
}  // namespace core

namespace braille {

struct BraillePrefix {
    std::string name;  // "#cap"
    std::string dots;
};

struct BrailleChar {
    std::string prefix;  // the prefix it applies under; empty for none
    std::string text;
    std::string dots;
};

constexpr std::size_t maxPrefixes = 10;
constexpr std::size_t maxChars = 255;

constexpr const char* tableFileName = "czech.ebt";

// One table, as the application owns it. Contract: user-interface thread only.
class BrailleTable {
public:
    std::array<BraillePrefix, maxPrefixes> prefixes;
    std::uint8_t prefixCount = 0;
    std::array<BrailleChar, maxChars> chars;
    std::uint8_t charCount = 0;

    // The prefix pending for the next cell; empty when none.
    std::string pendingPrefix;

    // The table file; by default "czech.ebt" in the working folder.
    std::string fileName = tableFileName;

    // Reads the table file. A file that cannot be read, that has no entries or that is cut short
    // inside its last entry throws core::UserError naming it (and the line) in the language of
    // texts, and the table in use stays as it was. Entries past the table's room are ignored
    // and the user is told once, with the file's name.
    void load(const core::Texts& texts, const core::Messages& messages);

    // Sets text to what the pattern produces under the pending prefix; text is left alone when
    // nothing matches.
    void dotsToText(const std::string& dots, std::string& text);
};

}  // namespace braille
