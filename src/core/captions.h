#pragma once

#include <QString>

namespace core {

// The localized text at offset in the current language, as a caption.
QString captionText(int offset);

}  // namespace core
