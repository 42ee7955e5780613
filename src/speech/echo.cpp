/*
 * Turns a character into the words said for it. load fills the table from the echo file, with
 * parseCode reading each line's code; speak then looks up the first byte of its text there and
 * hands the words to Speech, after a short tone from Cues for a lone capital. speakTyped and
 * speakDeleted lead to speak only when the screen reader does not say the character itself.
 */
#include "speech/echo.h"

#include "core/codepage.h"
#include "core/datafiles.h"
#include "core/texts.h"
#include "core/usererror.h"
#include "sound/sounds.h"
#include "speech/speaking.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace speech {

namespace {

// Per code page: the 22 letter pairs, small letter first, then the section sign.
constexpr std::array<const char*, 4> capitalTables = {
    "\xA0\x8F\x84\x8E\x87\x80\x83\x85\x82\x90\x88\x89\xA1\x8B\x8D\x8A\x8C\x9C\xA4\xA5\xA2\x95"
    "\x93\xA7\x94\x99\xAA\xAB\xA9\x9E\xA8\x9B\x9F\x86\xA3\x97\x96\xA6\x81\x9A\x98\x9D\x91\x92"
    "\xAD",
    "\xA0\xB5\x84\x8E\x9F\xAC\xD4\xD2\x82\x90\xD8\xB7\xA1\xD6\x92\x91\x96\x95\xE5\xD5\xA2\xE0"
    "\x93\xE2\x94\x99\xEA\xE8\xFD\xFC\xE7\xE6\x9C\x9B\xA3\xE9\x85\xDE\x81\x9A\xEC\xED\xA7\xA6"
    "\xF5",
    "\xE1\xC1\xE4\xC4\xE8\xC8\xEF\xCF\xE9\xC9\xEC\xCC\xED\xCD\xE5\xC5\xBE\xBC\xF2\xD2\xF3\xD3"
    "\xF4\xD4\xF6\xD6\xE0\xC0\xF8\xD8\x9A\x8A\x9D\x8D\xFA\xDA\xF9\xD9\xFC\xDC\xFD\xDD\x9E\x8E"
    "\xA7",
    "\xE1\xC1\xE4\xC4\xE8\xC8\xEF\xCF\xE9\xC9\xEC\xCC\xED\xCD\xE5\xC5\xB5\xA5\xF2\xD2\xF3\xD3"
    "\xF4\xD4\xF6\xD6\xE0\xC0\xF8\xD8\xB9\xA9\xBB\xAB\xFA\xDA\xF9\xD9\xFC\xDC\xFD\xDD\xBE\xAE"
    "\xA7",
};

// The code before the "=": a decimal number, of which the low 8 bits count.
std::uint8_t parseCode(const std::string& written, const std::string& where,
                       const core::Texts& texts) {
    long long value = 0;
    const char* first = written.data();
    const char* last = first + written.size();
    // std::from_chars takes no leading plus, so a sign is stepped over here and a minus applied
    // after the parse.
    const char* digits = first + ((first != last && (*first == '+' || *first == '-')) ? 1 : 0);
    const auto [end, error] = std::from_chars(digits, last, value);
    // Refuses an empty code, a sign alone, a number too large for long long, and anything after
    // the digits, such as the blank in "65 ".
    if (error != std::errc() || end != last || digits == last) {
        throw core::UserError(core::fileMessage(
            texts, where, core::FileProblem::damaged,
            "\"" + core::cp1250ToUtf8(written) + "\" before the \"=\" is not a whole number"));
    }
    if (*first == '-') {
        value = -value;
    }
    // For example, 300 becomes 44 and -1 becomes 255.
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

bool isCapital(std::uint8_t character, CodePage page) {
    if (character < 128) {
        return character >= 'A' && character <= 'Z';
    }
    const std::string_view table = capitalTables[static_cast<std::size_t>(page)];
    // The position is 0-based, so capitals are at odd ones: in the windows1250 table 0xE8 is at 4
    // and its capital 0xC8 at 5. The section sign at 44 counts as no capital.
    const auto position = table.find(static_cast<char>(character));
    // The capitals stand at the even 1-based positions.
    return position != std::string_view::npos && position % 2 == 1;
}

std::string echoFileName(const core::Texts& texts) {
    return texts.local(core::LocalText::echoLanguageName) + ".eky";
}

// Only references are kept, so all three objects must outlive the Echo.
Echo::Echo(Speech& speech, sound::Cues& cues, const core::Texts& texts)
    : m_speech(speech), m_cues(cues), m_texts(texts) {}

void Echo::load(const std::filesystem::path& echoFile) {
    const std::string name = echoFile.string();
    core::requireRegularFile(echoFile, m_texts);
    std::ifstream file(echoFile, std::ios::binary);
    if (!file) {
        throw core::UserError(core::fileMessage(m_texts, name, core::FileProblem::cannotBeOpened));
    }
    const std::string content((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw core::UserError(core::fileMessage(m_texts, name, core::FileProblem::cannotBeRead));
    }
    // Read whole into a table of its own: a file that is refused leaves the one in use.
    std::array<EchoKey, echoTableSize> read{};
    std::size_t index = 0;
    std::size_t number = 0;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        // Counted before empty lines are skipped, so that the number in an error is the line's
        // real place in the file.
        ++number;
        // The file is opened as binary, so a CR LF line end leaves its CR here; it would otherwise
        // become part of the words.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const auto equals = line.find('=');
        const std::string where = name + ":" + std::to_string(number);
        if (equals == std::string::npos) {
            throw core::UserError(core::fileMessage(m_texts, where, core::FileProblem::damaged,
                                                    "the line has no \"=\""));
        }
        EchoKey& record = read[index % echoTableSize];
        record.code = parseCode(line.substr(0, equals), where, m_texts);
        // Splitting at the first "=" lets the words contain one: "61==" gives code 61 and the
        // words "=". With nothing after it the words are empty.
        record.text = line.substr(equals + 1);
        ++index;
    }
    core::requireLastLineEnded(content, name, number, m_texts);
    if (index == 0) {
        throw core::UserError(name + ": " + m_texts.own(core::OwnText::noEntries));
    }
    // Reached only when every check has passed; any throw above leaves the old table in use.
    table = read;
}

void Echo::speak(const std::string& text) {
    // speakMarkupNoWait does not test voiceReady itself, so this check is what keeps both the tone
    // and the words back until a voice is ready.
    if (!m_speech.voiceReady || text.empty() || text == std::string(1, '\0')) {
        return;
    }
    const auto first = static_cast<std::uint8_t>(text.front());
    if (text.size() == 1 && isCapital(first, CodePage::windows1250)) {
        constexpr double high = 2000;
        constexpr int milliseconds = 20;
        // The chord's octave stays at its default of 1. The call returns at once, so the words are
        // handed over without waiting for the tone to end.
        m_cues.playCueTones({{{high}, milliseconds}});
    }
    // The first match wins when a code is listed twice. Records the file did not fill have code 0
    // and no words.
    const auto record = std::find_if(table.begin(), table.end(),
                                     [first](const EchoKey& key) { return key.code == first; });
    if (record != table.end()) {
        m_speech.speakMarkupNoWait(record->text);
    }
}

void Echo::speakTyped(const std::string& text) {
    // The empty test must come first because front() needs a character; speak then ignores the
    // empty text.
    if (text.empty() || !m_speech.readerKeyEcho().echoes(static_cast<std::uint8_t>(text.front()))) {
        speak(text);
    }
}

void Echo::speakDeleted(const std::string& text) {
    // Without a reader beside the shell Speech holds a default ReaderKeyEcho, all false, so the
    // deletion is spoken.
    if (!m_speech.readerKeyEcho().deletions) {
        speak(text);
    }
}

}  // namespace speech
