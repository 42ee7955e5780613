#include "braille/brailletable.h"

#include "core/datafiles.h"

#include "core/messages.h"
#include "core/owntexts.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace braille {

std::array<BraillePrefix, maxPrefixes> braillePrefixes;
std::uint8_t braillePrefixCount = 0;
std::array<BrailleChar, maxChars> brailleChars;
std::uint8_t brailleCharCount = 0;
std::string braillePrefix;
std::string brailleTableFileName = "czech.ebt";

namespace {

constexpr const char* capitalPrefix = "#cap";

enum class SectionKind { prefixes, characters, prefixed, ignored };

// "text=dots" split at the first "="; a line without one is both text and pattern.
std::pair<std::string, std::string> splitEntry(const std::string& line) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return {line, line};
    }
    return {line.substr(0, equals), line.substr(equals + 1)};
}

[[noreturn]] void unreadable() {
    throw std::runtime_error(core::fileMessage(
        brailleTableFileName, core::FileProblem::cannotBeRead, std::strerror(errno)));
}

}  // namespace

void loadBrailleTable() {
    brailleCharCount = 0;
    core::requireRegularFile(brailleTableFileName);
    std::ifstream file(brailleTableFileName, std::ios::binary);
    if (!file) {
        unreadable();
    }
    SectionKind kind = SectionKind::ignored;
    std::string section;
    bool tooMany = false;
    std::string line;
    while (std::getline(file, line)) {
        // The file's lines end in CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            // The last character is dropped whatever it is.
            section = line.substr(1, line.size() >= 2 ? line.size() - 2 : 0);
            if (section == "prefixes") {
                kind = SectionKind::prefixes;
                braillePrefixCount = 0;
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
                    if (braillePrefixCount == maxPrefixes) {
                        tooMany = true;
                        break;
                    }
                    auto [name, dots] = splitEntry(line);
                    braillePrefixes[braillePrefixCount++] = {std::move(name), std::move(dots)};
                }
                break;
            case SectionKind::characters:
            case SectionKind::prefixed:
                if (!line.empty()) {
                    if (brailleCharCount == maxChars) {
                        tooMany = true;
                        break;
                    }
                    auto [text, dots] = splitEntry(line);
                    brailleChars[brailleCharCount++] = {
                        kind == SectionKind::prefixed ? section : std::string(), std::move(text),
                        std::move(dots)};
                }
                break;
            case SectionKind::ignored:
                break;
        }
    }
    if (file.bad()) {
        unreadable();
    }
    if (tooMany) {
        core::showMessage(brailleTableFileName + ": " +
                          core::ownText(core::OwnText::brailleTableTooLarge));
    }
}

void dotsToText(const std::string& dots, std::string& text) {
    if (dots == " ") {
        text = " ";
        braillePrefix.clear();
        return;
    }
    for (std::size_t i = 0; i < braillePrefixCount; ++i) {
        if (braillePrefixes[i].dots == dots) {
            braillePrefix = braillePrefixes[i].name;
            text.clear();
            return;
        }
    }
    for (std::size_t i = 0; i < brailleCharCount; ++i) {
        if (brailleChars[i].dots == dots && brailleChars[i].prefix == braillePrefix) {
            text = brailleChars[i].text;
            if (braillePrefix == capitalPrefix) {
                braillePrefix.clear();
            }
            return;
        }
    }
}

}  // namespace braille
