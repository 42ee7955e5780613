/*
 * Decides whether a Windows-1250 text must be spoken by character names, and wraps UTF-8 text in
 * speech markup. Speech's system voice path asks needsCharacterNames first and takes the language
 * markup only when names are not needed.
 */
#include "speech/characternames.h"

#include "core/qtext.h"

namespace speech {

bool needsCharacterNames(const std::string& text) {
    bool somethingToSay = false;
    for (const QChar character : core::fromCp1250(text)) {
        if (character.isLetterOrNumber()) {
            return false;
        }
        // Blanks alone leave this false: "-" gives true, a single blank or an empty text false,
        // and "-5" has already returned at its digit.
        somethingToSay = somethingToSay || !character.isSpace();
    }
    return somethingToSay;
}

namespace {

// Working byte by byte leaves UTF-8 whole, since its multi-byte sequences contain no ASCII bytes.
std::string escapedForMarkup(const std::string& text) {
    std::string escaped;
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
    return escaped;
}

}  // namespace

std::string characterNamesMarkup(const std::string& text) {
    return "<speak><say-as interpret-as=\"characters\">" + escapedForMarkup(text) +
           "</say-as></speak>";
}

std::string languageMarkup(const std::string& text, const std::string& language) {
    return "<speak xml:lang=\"" + escapedForMarkup(language) + "\">" + escapedForMarkup(text) +
           "</speak>";
}

}  // namespace speech
