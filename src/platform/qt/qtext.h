#pragma once

#include <QString>
#include <string>

namespace platform {

// Windows-1250 text of the run time as the toolkit's text, and back.
QString fromcp1250(const std::string& text);
std::string tocp1250(const QString& text);

}  // namespace platform
