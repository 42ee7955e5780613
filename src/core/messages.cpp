/*
 * Sends each message two ways: the trace gets the text whole, and the user gets it with a leading
 * full path cut to the file's name. Both kinds of error end in show. A shower set beforehand
 * displays the text; without one it goes to standard error.
 */
#include "core/messages.h"

#include "core/codepage.h"
#include "core/texts.h"
#include "core/trace.h"
#include "core/usererror.h"

#include <filesystem>
#include <iostream>

namespace core {

std::string namedByFile(const std::string& text) {
    const auto colon = text.find(':');
    if (text.empty() || text.front() != '/' || colon == std::string::npos) {
        return text;
    }
    std::filesystem::path path(text.substr(0, colon));
    // A path ending in a slash has no filename, so "/home/u/pavena/" is named by its parent path,
    // giving "pavena".
    if (path.filename().empty()) {
        path = path.parent_path();
    }
    const std::string name = path.filename().string();
    return name.empty() ? text : name + text.substr(colon);
}

void Messages::show(const std::string& text) const {
    // The trace keeps the whole path, for whoever helps.
    trace("message", text);
    const std::string shown = readableAsUtf8(namedByFile(text));
    if (m_shower) {
        m_shower(shown);
    } else {
        std::cerr << shown << '\n';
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
    show(texts.own(OwnText::internalError));
}

}  // namespace core
