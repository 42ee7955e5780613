#pragma once

#include <QString>
#include <string>

namespace core {

// Windows-1250 text of the run time as the toolkit's text, and back.
QString fromCp1250(const std::string& text);
std::string toCp1250(const QString& text);

}  // namespace core
