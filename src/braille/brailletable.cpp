#include "brailletable.h"

#include "runtime/messages.h"
#include "shell/owntexts.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace braille {

std::array<brlpreftype, maxprefixes> brlprefixes;
std::uint8_t brlprefcount = 0;
std::array<brlchartype, maxchars> brlchars;
std::uint8_t brlcharcount = 0;
std::string brlprefix;
std::string brlfilename = "czech.ebt";

namespace {

constexpr const char* capitalprefix = "#cap";

enum class SectionKind { prefixes, characters, prefixed, ignored };

// "text=dots" split at the first "="; a line without one is both text and pattern.
std::pair<std::string, std::string> splitentry(const std::string& line) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return {line, line};
    }
    return {line.substr(0, equals), line.substr(equals + 1)};
}

[[noreturn]] void unreadable() {
    throw std::runtime_error(brlfilename + ": cannot be read: " + std::strerror(errno));
}

}  // namespace

void loadbrltable() {
    brlcharcount = 0;
    std::ifstream file(brlfilename, std::ios::binary);
    if (!file) {
        unreadable();
    }
    SectionKind kind = SectionKind::ignored;
    std::string section;
    bool toomany = false;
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
                brlprefcount = 0;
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
                    if (brlprefcount == maxprefixes) {
                        toomany = true;
                        break;
                    }
                    auto [name, dots] = splitentry(line);
                    brlprefixes[brlprefcount++] = {std::move(name), std::move(dots)};
                }
                break;
            case SectionKind::characters:
            case SectionKind::prefixed:
                if (!line.empty()) {
                    if (brlcharcount == maxchars) {
                        toomany = true;
                        break;
                    }
                    auto [text, dots] = splitentry(line);
                    brlchars[brlcharcount++] = {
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
    if (toomany) {
        runtime::showmessage(brlfilename + ": " +
                             shell::owntext(shell::OwnText::brailletabletoolarge));
    }
}

void dotstotext(const std::string& dots, std::string& text) {
    if (dots == " ") {
        text = " ";
        brlprefix.clear();
        return;
    }
    for (std::size_t i = 0; i < brlprefcount; ++i) {
        if (brlprefixes[i].dots == dots) {
            brlprefix = brlprefixes[i].name;
            text.clear();
            return;
        }
    }
    for (std::size_t i = 0; i < brlcharcount; ++i) {
        if (brlchars[i].dots == dots && brlchars[i].prefix == brlprefix) {
            text = brlchars[i].text;
            if (brlprefix == capitalprefix) {
                brlprefix.clear();
            }
            return;
        }
    }
}

}  // namespace braille
