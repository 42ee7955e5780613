/*
 * Both report functions end in show, which writes the trace before it calls the shower, so a
 * message is on record even while its box is still open.
 */
#include "core/messages.h"

#include "core/texts.h"
#include "core/trace.h"
#include "core/usererror.h"

#include <iostream>

namespace core {

void Messages::show(const std::string& text) const {
    trace("message", text);
    if (m_shower) {
        m_shower(text);
    } else {
        std::cerr << text << '\n';
    }
}

void Messages::setShower(std::function<void(const std::string&)> shower) {
    m_shower = std::move(shower);
}

void Messages::report(const UserError& error) const {
    show(error.what());
}

void Messages::reportUnexpected(const std::exception& error, const Texts& texts) const {
    trace("error", error.what());
    // This text is traced as well, right after the error's own words.
    show(texts.own(OwnText::internalError));
}

}  // namespace core
