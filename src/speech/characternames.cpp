/*
 * Decides whether a text consists of symbols alone, and wraps text in SSML that has its characters
 * read by name.
 */
#include "speech/characternames.h"

#include "core/qtext.h"

namespace speech {

// "-" gives true; "a-", a blank and an empty text give false.
bool needsCharacterNames(const std::string& text) {
    bool somethingToSay = false;
    for (const QChar character : core::fromCp1250(text)) {
        if (character.isLetterOrNumber()) {
            return false;
        }
        somethingToSay = somethingToSay || !character.isSpace();
    }
    return somethingToSay;
}

std::string characterNamesMarkup(const std::string& text) {
    std::string escaped;
    // Escaping byte by byte leaves UTF-8 intact, as its multibyte sequences contain no ASCII
    // bytes.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return "<speak><say-as interpret-as=\"characters\">" + escaped + "</say-as></speak>";
}

}  // namespace speech
