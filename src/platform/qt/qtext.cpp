/*
 * Converts between Windows-1250 bytes and QString, with UTF-8 as the step between them.
 */
#include "qtext.h"

#include "platform/codepage/cp1250.h"

namespace platform {

QString fromcp1250(const std::string& text) {
    return QString::fromStdString(cp1250ToUtf8(text));
}

std::string tocp1250(const QString& text) {
    return utf8ToCp1250(text.toStdString());
}

}  // namespace platform
