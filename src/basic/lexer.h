#pragma once

#include <string>
#include <vector>

namespace basic {

struct Token {
    // The values of a DATA statement are one raw token: what follows DATA up to a colon outside
    // quotes or the end of the line, as written.
    enum class Kind { number, text, word, symbol, raw, end };
    Kind kind = Kind::end;
    std::string text;  // a word in upper case, with its "$"; a symbol as written; a string's
                       // bytes; raw text
    double number = 0;
};

// The tokens of one program line after its line number, ending with an end token. A comment
// (REM or ') ends the line. Windows-1250 text. Throws BasicError (syntax) on a string without
// its closing quote or a character that is no part of the language.
std::vector<Token> tokenize(const std::string& line, int lineNumber);

}  // namespace basic
