/*
 * Turns a UTF-8 file into a running BASIC program. The function that fileProgram returns reads the
 * file within a size limit and hands the bytes to run, which converts them to Windows-1250, takes
 * the language from the first line, parses and then interprets, in that order. Trouble with the
 * file itself leaves as core::UserError, while a BasicError from any stage ends in run as a
 * printed message. The machine is held by reference throughout, so it must outlive the returned
 * function.
 */
#include "basic/source.h"

#include "basic/basicerror.h"
#include "basic/interpreter.h"
#include "basic/machinehost.h"
#include "basic/parser.h"
#include "core/codepage.h"
#include "core/datafiles.h"
#include "core/texts.h"
#include "core/usererror.h"
#include "runtime/machine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>

namespace basic {
namespace {

// A lesson is a few kilobytes; a file larger than this is no program to run.
constexpr std::size_t largestProgram = 1024 * 1024;

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead < 0xE0) {
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 3;
    }
    // Lead bytes from 0xF5 up would stand for code points above U+10FFFF, so they fall through to
    // 0 together with the continuation bytes 0x80 to 0xBF.
    if (lead >= 0xF0 && lead < 0xF5) {
        return 4;
    }
    return 0;
}

// The BASIC line number a line of the file starts with; its place in the file when it has none.
int basicLineOf(std::string_view text, std::size_t at, int textLine) {
    // In "10 PRINT\n20 é" the bad character is at 12 and the line break before it at 8, so the
    // line starts at 9 and the number read is 20.
    const std::size_t start =
        text.rfind('\n', at) == std::string_view::npos ? 0 : text.rfind('\n', at) + 1;
    const std::size_t digits = text.find_first_not_of(" \t", start);
    int number = 0;
    if (digits != std::string_view::npos) {
        const auto [end, error] =
            std::from_chars(text.data() + digits, text.data() + text.size(), number);
        // A number too large for an int reports an error, and zero or a negative one is no line
        // number; these also fall back to the place in the file.
        if (error == std::errc() && number > 0) {
            return number;
        }
    }
    return textLine;
}

// A fault found before or while the program runs is printed, and so spoken, and ends the run.
void run(const std::string& utf8, runtime::Machine& machine) {
    try {
        // Inside the try because a character that cannot be converted is reported as a BasicError
        // too, just like a syntax error.
        const std::string source = sourceFromUtf8(utf8);
        machine.setProgramLanguage(declaredLanguage(source));
        const Program program = parseProgram(source);
        MachineHost host(machine);
        Interpreter(program, host).run();
    } catch (const BasicError& error) {
        // The fault is told in the shell's words, and so in its language.
        machine.setProgramLanguage({});
        machine.printtext(core::utf8ToCp1250(error.message(machine.texts())),
                          runtime::PrintEnd::newLine);
    }
}

// On a match the word is taken off the front of text; otherwise text is left as it was. Only text
// is lower-cased for the comparison, so word must be given in lower case.
bool startsWithWord(std::string_view& text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t at = 0; at < word.size(); ++at) {
        if (std::tolower(static_cast<unsigned char>(text[at])) != word[at]) {
            return false;
        }
    }
    text.remove_prefix(word.size());
    return true;
}

void skipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

}  // namespace

// Takes the first line apart from the front: blanks, line number, REM, the word, the colon. The
// blanks between them are optional. "10 REM Language: EN-GB" leaves "EN-GB", returned as "en-gb".
std::string declaredLanguage(const std::string& source) {
    std::string_view line(source);
    line = line.substr(0, line.find_first_of("\r\n"));
    skipBlanks(line);
    while (!line.empty() && std::isdigit(static_cast<unsigned char>(line.front()))) {
        line.remove_prefix(1);
    }
    skipBlanks(line);
    if (!startsWithWord(line, "rem")) {
        return {};
    }
    skipBlanks(line);
    if (!startsWithWord(line, "language")) {
        return {};
    }
    skipBlanks(line);
    if (!startsWithWord(line, ":")) {
        return {};
    }
    skipBlanks(line);
    std::string code;
    // The code ends at the first blank, so words after it do not matter, but any other stray
    // character, as in "en_gb", means that no language is declared.
    for (const char c : line) {
        if (c == ' ' || c == '\t') {
            break;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
            return {};
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A language first, of two or three letters.
    const std::size_t letters = code.find('-') == std::string::npos ? code.size() : code.find('-');
    // Only the part before the first hyphen is measured: "en-gb" has 2 letters and passes,
    // "english" has 7 and is refused, and an empty code has 0.
    const bool language =
        (letters == 2 || letters == 3) &&
        std::all_of(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(letters),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    return language ? code : std::string();
}

std::string sourceFromUtf8(const std::string& utf8) {
    std::string_view text(utf8);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    // Remembers the verdict for each character met, so a repeated one costs a lookup; std::less<>
    // allows that lookup by string_view without building a string.
    std::map<std::string, bool, std::less<>> representable;
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            line += lead == '\n' ? 1 : 0;
            ++at;
            continue;
        }
        const std::size_t length = sequenceLength(lead);
        const std::string_view character = text.substr(at, std::max<std::size_t>(length, 1));
        if (length == 0 || at + length > text.size()) {
            throw BasicError(Fault::badCharacter, basicLineOf(text, at, line));
        }
        // A character counts as representable when converting it to Windows-1250 and back gives
        // the same bytes.
        auto known = representable.find(character);
        if (known == representable.end()) {
            const std::string written(character);
            known =
                representable
                    .emplace(written, core::cp1250ToUtf8(core::utf8ToCp1250(written)) == written)
                    .first;
        }
        if (!known->second) {
            throw BasicError(Fault::badCharacter, basicLineOf(text, at, line));
        }
        at += length;
    }
    // The loop has only checked the text; the conversion is done here in one go, without the
    // byte-order mark.
    return core::utf8ToCp1250(std::string(text));
}

std::function<void()> fileProgram(std::string path, runtime::Machine& machine) {
    return [path = std::move(path), &machine] {
        const core::Texts& texts = machine.texts();
        core::requireRegularFile(path, texts);
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            throw core::UserError(
                core::fileMessage(texts, path, core::FileProblem::cannotBeOpened));
        }
        // Room for one byte over the limit tells a file of exactly 1,048,576 bytes, which is
        // accepted, from a longer one, which fills the buffer and is refused without being read to
        // its end.
        std::string utf8(largestProgram + 1, '\0');
        file.read(utf8.data(), static_cast<std::streamsize>(utf8.size()));
        utf8.resize(static_cast<std::size_t>(file.gcount()));
        if (utf8.size() > largestProgram) {
            throw core::UserError(path + ": " + texts.own(core::OwnText::fileTooLarge));
        }
        // A short file sets the stream's fail and end-of-file bits as a matter of course, so only
        // the bad bit is taken as a read error.
        if (file.bad()) {
            throw core::UserError(core::fileMessage(texts, path, core::FileProblem::cannotBeRead));
        }
        run(utf8, machine);
    };
}

}  // namespace basic
