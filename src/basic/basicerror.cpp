/*
 * Turns a fault in a BASIC program into a sentence with its line number and, where given, the
 * program text concerned. The error keeps the fault, line and detail as separate values, so the
 * sentence can be built again in another language after the throw. The exception's own text is
 * fixed in English when it is created.
 */
#include "basic/basicerror.h"

#include "core/codepage.h"
#include "core/texts.h"

namespace basic {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a new fault
// left without a text.
core::OwnText textOf(Fault fault) {
    switch (fault) {
        case Fault::unknownStatement:
            return core::OwnText::basicUnknownStatement;
        case Fault::syntax:
            return core::OwnText::basicSyntax;
        case Fault::missingLine:
            return core::OwnText::basicMissingLine;
        case Fault::nextWithoutFor:
            return core::OwnText::basicNextWithoutFor;
        case Fault::forWithoutNext:
            return core::OwnText::basicForWithoutNext;
        case Fault::returnWithoutGosub:
            return core::OwnText::basicReturnWithoutGosub;
        case Fault::divisionByZero:
            return core::OwnText::basicDivisionByZero;
        case Fault::stringForNumber:
            return core::OwnText::basicStringForNumber;
        case Fault::numberForString:
            return core::OwnText::basicNumberForString;
        case Fault::badCharacter:
            return core::OwnText::basicBadCharacter;
        case Fault::duplicateLine:
            return core::OwnText::basicDuplicateLine;
        case Fault::badLineNumber:
            return core::OwnText::basicBadLineNumber;
        case Fault::tooComplex:
            return core::OwnText::basicTooComplex;
        case Fault::gosubTooDeep:
            return core::OwnText::basicGosubTooDeep;
        case Fault::stringTooLong:
            return core::OwnText::basicStringTooLong;
        case Fault::overflow:
            return core::OwnText::basicOverflow;
        case Fault::outOfRange:
            return core::OwnText::basicOutOfRange;
        case Fault::arrayIndex:
            return core::OwnText::basicArrayIndex;
        case Fault::arrayTwice:
            return core::OwnText::basicArrayTwice;
        case Fault::arrayWithoutDim:
            return core::OwnText::basicArrayWithoutDim;
        case Fault::outOfData:
            return core::OwnText::basicOutOfData;
        case Fault::whileWithoutWend:
            return core::OwnText::basicWhileWithoutWend;
        case Fault::wendWithoutWhile:
            return core::OwnText::basicWendWithoutWhile;
        case Fault::outOfMemory:
            return core::OwnText::basicOutOfMemory;
        case Fault::internal:
            return core::OwnText::basicInternal;
    }
    // Reached only by a value outside the enumeration, since every named fault returns above.
    return core::OwnText::basicSyntax;
}

std::string messageOf(Fault fault, int line, const std::string& detail, core::Language language) {
    std::string message = core::ownText(core::OwnText::basicLine, language) + " " +
                          std::to_string(line) + ": " + core::ownText(textOf(fault), language);
    if (!detail.empty()) {
        // The detail is still in the program's code page, while the rest is UTF-8; joining it
        // unconverted would mix two encodings in one string. An empty detail adds no trailing
        // space.
        message += " " + core::cp1250ToUtf8(detail);
    }
    return message;
}

}  // namespace

BasicError::BasicError(Fault fault, int line, const std::string& detail)
    : std::runtime_error(messageOf(fault, line, detail, core::Language::english)),
      m_fault(fault),
      m_line(line),
      m_detail(detail) {}

std::string BasicError::message(const core::Texts& texts) const {
    return messageOf(m_fault, m_line, m_detail, texts.language());
}

}  // namespace basic
