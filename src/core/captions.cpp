/*
 * Copies the caption character by character, leaving out the marks, and converts the result to
 * Windows-1250 once at the end.
 */
#include "core/captions.h"

#include "core/qtext.h"

namespace core {

std::string spokenCaption(const QString& caption) {
    QString spoken;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (caption[at] == QLatin1Char('&')) {
            ++at;
            // A lone "&" at the very end has no character after it to speak.
            if (at == caption.size()) {
                break;
            }
        }
        spoken += caption[at];
    }
    return toCp1250(spoken);
}

}  // namespace core
