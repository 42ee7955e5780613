/*
 * Converts between Windows-1250 bytes and QString in two steps, with UTF-8 in between.
 */
#include "core/qtext.h"

#include "core/codepage.h"

namespace core {

QString fromCp1250(const std::string& text) {
    return QString::fromStdString(cp1250ToUtf8(text));
}

std::string toCp1250(const QString& text) {
    return utf8ToCp1250(text.toStdString());
}

}  // namespace core
