#pragma once

#include <cstddef>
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
    badLineNumber,    // a jump to 0, a negative or fractional number; detail: as written
    tooComplex,       // an expression or IF nested deeper than the interpreter follows
    gosubTooDeep,     // GOSUB within GOSUB deeper than the interpreter keeps
    stringTooLong,    // a string longer than maxStringLength
    overflow,         // a number too large to hold, or no number at all
    outOfRange,       // detail: the statement and the value it cannot take
    arrayIndex,       // detail: the array and the indexes, "a(11)"
    arrayTwice,       // detail: the array's name
    arrayWithoutDim,  // detail: the array's name
    outOfData,
    whileWithoutWend,
    wendWithoutWhile,
    outOfMemory,  // the program's strings and arrays take more than it may have
    internal,     // anything the interpreter did not foresee; its cause goes to the trace
};

// The longest string a program may make, in characters.
constexpr std::size_t maxStringLength = 32767;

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
