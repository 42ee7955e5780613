#include "printing.h"

#include "numberformat.h"
#include "screen.h"
#include "sleep.h"
#include "speech/speaking.h"

namespace runtime {
namespace {

constexpr std::chrono::milliseconds punctuationpause{300};

bool ispausingpunctuation(char c) {
    return c == '.' || c == ',' || c == ';' || c == '?';
}

bool iscontrolorblank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

void printtext(const std::string& text, std::uint8_t separator) {
    printsep = separator;
    putscreen(text);
    if (text.empty()) {
        return;
    }
    std::size_t start = 0;
    while (start < text.size() && iscontrolorblank(text[start])) {
        ++start;
    }
    if (start == text.size() || !ispausingpunctuation(text[start])) {
        speech::speaktext(text);
        return;
    }
    while (start < text.size() && ispausingpunctuation(text[start])) {
        sleepfor(punctuationpause);
        ++start;
    }
    speech::speaktext(text.substr(start));
}

void printnumber(std::uint8_t separator, double value) {
    const std::string text = formatnumber(value);
    printsep = separator;
    putscreen(text);
    speech::speaktext(text);
}

}  // namespace runtime
