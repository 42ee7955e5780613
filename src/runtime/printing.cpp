/*
 * Puts text and numbers on the screen first and then hands them to the speech. Each printing
 * function sets screen.separator before screen.put, because put reads it to place the cursor for
 * the next item. They differ in the speech call they end with, and only printtext turns leading
 * punctuation into pauses.
 */
#include "runtime/machine.h"
#include "runtime/numberformat.h"
#include "speech/speaking.h"

namespace runtime {
namespace {

constexpr std::chrono::milliseconds punctuationPause{300};

bool isPausingPunctuation(char c) {
    return c == '.' || c == ',' || c == ';' || c == '?';
}

bool isControlOrBlank(char c) {
    // Without the cast, a signed char would make Windows-1250 letters above 127 negative and so
    // count them as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

void Machine::setProgramLanguage(const std::string& language) {
    m_speech.setProgramLanguage(language);
}

void Machine::printtext(const std::string& text, PrintEnd end) {
    screen.separator = end;
    screen.put(text);
    if (text.empty()) {
        return;
    }
    std::size_t start = 0;
    while (start < text.size() && isControlOrBlank(text[start])) {
        ++start;
    }
    if (start == text.size() || !isPausingPunctuation(text[start])) {
        m_speech.speakProgramText(text);
        return;
    }
    // " ,.Ahoj" waits twice, 600 ms in all, then speaks "Ahoj"; ", .A" waits once and speaks "
    // .A".
    while (start < text.size() && isPausingPunctuation(text[start])) {
        sleepFor(punctuationPause);
        ++start;
    }
    m_speech.speakProgramText(text.substr(start));
}

void Machine::printOwnText(const std::string& text) {
    screen.separator = PrintEnd::newLine;
    screen.put(text);
    m_speech.speaktext(text);
}

void Machine::printWithoutWaiting(const std::string& text, PrintEnd end) {
    screen.separator = end;
    screen.put(text);
    m_speech.speaknowait(text);
}

void Machine::printnumber(PrintEnd end, double value) {
    const std::string text = formatNumber(value, decimalSeparator);
    screen.separator = end;
    screen.put(text);
    m_speech.speakProgramText(text);
}

}  // namespace runtime
