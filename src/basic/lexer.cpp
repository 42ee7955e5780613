/*
 * Cuts one program line into tokens in a single pass from left to right, choosing by the first
 * character what kind of token begins there. tokenize() does the whole walk, with dataEnd()
 * finding how far the raw values of DATA reach and the letter and digit tests keeping it free of
 * the locale. Words leave in upper case, so later comparisons need only one spelling. Nothing is
 * carried from line to line.
 */
#include "basic/lexer.h"

#include "basic/basicerror.h"

#include <charconv>

namespace basic {
namespace {

// Plain ASCII, whatever the process's locale says of the bytes above it: a program reads the
// same on every machine.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string upper(std::string word) {
    for (char& c : word) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return word;
}

// Where the values of a DATA statement end: at a colon outside quotes, or the end of the line.
std::size_t dataEnd(const std::string& line, std::size_t at) {
    // A doubled quote flips the state twice, so it changes nothing. After an unclosed quote no
    // colon counts and the values run to the end of the line.
    bool quoted = false;
    for (; at < line.size(); ++at) {
        if (line[at] == '"') {
            quoted = !quoted;
        } else if (line[at] == ':' && !quoted) {
            break;
        }
    }
    return at;
}

}  // namespace

std::vector<Token> tokenize(const std::string& line, int lineNumber) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '\'') {
            break;
        } else if (c == '"') {
            const std::size_t close = line.find('"', at + 1);
            // There is no escape for a quote: "a""b" becomes two text tokens, a and b.
            if (close == std::string::npos) {
                throw BasicError(Fault::syntax, lineNumber, line.substr(at));
            }
            if (close - at - 1 > maxStringLength) {
                throw BasicError(Fault::stringTooLong, lineNumber);
            }
            tokens.push_back({Token::Kind::text, line.substr(at + 1, close - at - 1), 0});
            at = close + 1;
        } else if (isDigit(c) || (c == '.' && at + 1 < line.size() && isDigit(line[at + 1]))) {
            // Never the locale's decimal separator: a program reads the same everywhere.
            const char* start = line.data() + at;
            double value = 0;
            // Takes the longest number it can, exponent included: 1E3 is 1000, and 10PRINT gives
            // 10 and then a word. A minus is left as a symbol of its own.
            const auto [end, error] = std::from_chars(start, line.data() + line.size(), value);
            if (error == std::errc::result_out_of_range) {
                throw BasicError(Fault::overflow, lineNumber);
            }
            if (error != std::errc()) {
                throw BasicError(Fault::syntax, lineNumber, std::string(start, end));
            }
            tokens.push_back({Token::Kind::number, std::string(start, end), value});
            at += static_cast<std::size_t>(end - start);
        } else if (isLetter(c)) {
            std::size_t end = at;
            while (end < line.size() &&
                   (isLetter(line[end]) || isDigit(line[end]) || line[end] == '_')) {
                ++end;
            }
            if (end < line.size() && line[end] == '$') {
                ++end;
            }
            const std::string word = upper(line.substr(at, end - at));
            at = end;
            // Tested on the whole word, so REMARK is an ordinary word. Leaving the loop still adds
            // the end token.
            if (word == "REM") {
                break;
            }
            tokens.push_back({Token::Kind::word, word, 0});
            if (word == "DATA") {
                // The raw token stops before the colon, which the next round turns into an
                // ordinary symbol token.
                const std::size_t stop = dataEnd(line, at);
                tokens.push_back({Token::Kind::raw, line.substr(at, stop - at), 0});
                at = stop;
            }
        } else {
            static const char* const twoCharacter[] = {"<>", "<=", ">="};
            std::string symbol(1, c);
            for (const char* pair : twoCharacter) {
                // compare() shortens its range at the end of the line, so a final < is not read
                // past.
                if (line.compare(at, 2, pair) == 0) {
                    symbol = pair;
                }
            }
            if (std::string("+-*/^=<>(),;:?").find(c) == std::string::npos) {
                throw BasicError(Fault::syntax, lineNumber, symbol);
            }
            tokens.push_back({Token::Kind::symbol, symbol, 0});
            at += symbol.size();
        }
    }
    tokens.push_back({Token::Kind::end, "", 0});
    return tokens;
}

}  // namespace basic
