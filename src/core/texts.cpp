/*
 * Looks up texts for the language that m_base selects, from the string table or from ownText, and
 * turns either kind into a QString for captions.
 */
#include "core/texts.h"

#include "core/codepage.h"

namespace core {

Language Texts::language() const {
    switch (m_base) {
        case englishBase:
            return Language::english;
        case slovakBase:
            return Language::slovak;
        default:
            return Language::czech;
    }
}

std::string Texts::languageCode() const {
    switch (language()) {
        case Language::english:
            return "en";
        case Language::slovak:
            return "sk";
        case Language::czech:
            break;
    }
    return "cs";
}

std::string Texts::local(LocalText text) const {
    return ResourceLocalizer::loadString(m_base, static_cast<std::int32_t>(text));
}

std::string Texts::own(OwnText text) const {
    return ownText(text, language());
}

QString Texts::caption(LocalText text) const {
    // The table's bytes are Windows-1250 and fromStdString expects UTF-8, so accented letters
    // would be garbled without the conversion. Own texts are UTF-8 already.
    return QString::fromStdString(cp1250ToUtf8(local(text)));
}

QString Texts::caption(OwnText text) const {
    return QString::fromStdString(own(text));
}

}  // namespace core
