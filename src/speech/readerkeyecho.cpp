/*
 * Sorts a typed character into blank, digit, letter or the rest, and answers with the reader's
 * flag for that class.
 */
#include "speech/readerkeyecho.h"

#include "core/qtext.h"

#include <string>

namespace speech {

bool ReaderKeyEcho::echoes(std::uint8_t character) const {
    const QString typed = core::fromCp1250(std::string(1, static_cast<char>(character)));
    // Control characters count as not said by the reader.
    if (typed.isEmpty() || !typed.front().isPrint()) {
        return false;
    }
    const QChar c = typed.front();
    if (c == QLatin1Char(' ')) {
        return space;
    }
    if (c.isDigit()) {
        return digits;
    }
    return c.isLetter() ? letters : punctuation;
}

}  // namespace speech
