#pragma once

#include <stdexcept>
#include <string>

namespace core {
class Texts;
}

namespace basic {

// What went wrong in a BASIC program, in words a pupil can understand.
enum class Fault {
    unknownStatement,  // detail: the word that starts it
    syntax,            // detail: what was found instead of what was expected
    missingLine,       // detail: the line number jumped to
    nextWithoutFor,
    forWithoutNext,
    returnWithoutGosub,
    divisionByZero,
    stringForNumber,  // a string where a number is wanted
    numberForString,  // a number where a string is wanted
    badCharacter,     // a character Windows-1250 lacks, or bytes that are not UTF-8
    duplicateLine,    // detail: the line number
};

// A fault in the program and the line it is on. The detail is program text (Windows-1250);
// what() is the whole message in English, UTF-8, for the trace.
class BasicError : public std::runtime_error {
public:
    BasicError(Fault fault, int line, const std::string& detail = {});
    Fault fault() const { return m_fault; }
    int line() const { return m_line; }
    // The whole message in the language of texts, UTF-8: "Řádek 20: neznámý příkaz PRIN".
    std::string message(const core::Texts& texts) const;

private:
    Fault m_fault;
    int m_line;
    std::string m_detail;
};

}  // namespace basic
