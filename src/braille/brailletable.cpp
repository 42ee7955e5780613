/*
 * Reads a braille table from a text file of bracketed sections and turns typed dot patterns into
 * text with it. load fills a separate table and moves it over this one only once the file is
 * accepted, which also clears any pending prefix. dotsToText searches the prefixes before the
 * characters and keeps the pending prefix between calls, so its result depends on the cells typed
 * earlier.
 */
#include "braille/brailletable.h"

#include "core/datafiles.h"
#include "core/messages.h"
#include "core/texts.h"
#include "core/usererror.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace braille {

namespace {

constexpr const char* capitalPrefix = "#cap";

// A section whose name starts with "#" is of the kind prefixed, and that name is the prefix its
// entries apply under.
enum class SectionKind { prefixes, characters, prefixed, ignored };

// "text=dots" split at the first "="; a line without one is both text and pattern.
std::pair<std::string, std::string> splitEntry(const std::string& line) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return {line, line};
    }
    return {line.substr(0, equals), line.substr(equals + 1)};
}

}  // namespace

void BrailleTable::load(const core::Texts& texts, const core::Messages& messages) {
    // Leaves by throwing, so the code after a call needs no return of its own.
    const auto unreadable = [this, &texts] {
        throw core::UserError(core::fileMessage(texts, fileName, core::FileProblem::cannotBeRead,
                                                core::systemReason(errno, texts)));
    };
    core::requireRegularFile(fileName, texts);
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        unreadable();
    }
    const std::string content((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    if (file.bad()) {
        unreadable();
    }
    // Read whole into a table of its own: a file that is refused leaves the one in use.
    BrailleTable read;
    // The final move replaces every field, so without this the table would fall back to the
    // default file name.
    read.fileName = fileName;
    // Lines before the first section header are skipped.
    SectionKind kind = SectionKind::ignored;
    std::string section;
    bool tooMany = false;
    std::size_t number = 0;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // The file's lines end in CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            // The last character is dropped whatever it is.
            section = line.substr(1, line.size() >= 2 ? line.size() - 2 : 0);
            if (section == "prefixes") {
                kind = SectionKind::prefixes;
                // A repeated prefixes section starts its list over, whereas all character sections
                // add to one shared list.
                read.prefixCount = 0;
            } else if (section == "characters") {
                kind = SectionKind::characters;
            } else if (!section.empty() && section.front() == '#') {
                kind = SectionKind::prefixed;
            } else {
                kind = SectionKind::ignored;
            }
            continue;
        }
        switch (kind) {
            case SectionKind::prefixes:
                if (!line.empty() && line.front() == '#') {
                    // The break leaves only the switch: reading goes on, so that the lines are
                    // still counted and later sections still read.
                    if (read.prefixCount == maxPrefixes) {
                        tooMany = true;
                        break;
                    }
                    auto [name, dots] = splitEntry(line);
                    read.prefixes[read.prefixCount++] = {std::move(name), std::move(dots)};
                }
                break;
            case SectionKind::characters:
            case SectionKind::prefixed:
                if (!line.empty()) {
                    // The test must come before the increment: 255 is also the largest value the
                    // eight-bit charCount can hold.
                    if (read.charCount == maxChars) {
                        tooMany = true;
                        break;
                    }
                    auto [text, dots] = splitEntry(line);
                    // Under "[#cap]" the line "A=1" is stored with prefix "#cap", text "A" and
                    // dots "1"; under "[characters]" its prefix would be empty.
                    read.chars[read.charCount++] = {
                        kind == SectionKind::prefixed ? section : std::string(), std::move(text),
                        std::move(dots)};
                }
                break;
            case SectionKind::ignored:
                break;
        }
    }
    // Both refusals come before the move below, since after it the old table is gone.
    core::requireLastLineEnded(content, fileName, number, texts);
    if (read.charCount == 0) {
        throw core::UserError(fileName + ": " + texts.own(core::OwnText::noEntries));
    }
    *this = std::move(read);
    // Too many entries is no refusal: the shortened table is already in use when the user is told.
    if (tooMany) {
        messages.show(fileName + ": " + texts.own(core::OwnText::brailleTableTooLarge));
    }
}

void BrailleTable::dotsToText(const std::string& dots, std::string& text) {
    // The empty cell is handled before any search, so it gives a space and ends the pending prefix
    // whatever the table holds.
    if (dots == " ") {
        text = " ";
        pendingPrefix.clear();
        return;
    }
    for (std::size_t i = 0; i < prefixCount; ++i) {
        if (prefixes[i].dots == dots) {
            pendingPrefix = prefixes[i].name;
            text.clear();
            return;
        }
    }
    for (std::size_t i = 0; i < charCount; ++i) {
        // Dots and prefix must both match, and the first such entry in file order wins. With
        // "#cap" pending, "1" finds only an entry from the "#cap" section, never the plain one.
        if (chars[i].dots == dots && chars[i].prefix == pendingPrefix) {
            text = chars[i].text;
            // The capital prefix is used up only by a character that was found; after a pattern
            // without a match it stays pending.
            if (pendingPrefix == capitalPrefix) {
                pendingPrefix.clear();
            }
            return;
        }
    }
}

}  // namespace braille
