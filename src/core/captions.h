#pragma once

#include <QString>
#include <string>

namespace core {

// A caption as it is spoken (Windows-1250): the access-key mark is the toolkit's, not text, so a
// single "&" goes and "&&" stands for "&".
std::string spokenCaption(const QString& caption);

}  // namespace core
