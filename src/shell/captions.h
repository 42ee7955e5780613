#pragma once

#include <QString>

namespace shell {

// The localized text at offset in the current language, as a caption.
QString captiontext(int offset);

}  // namespace shell
