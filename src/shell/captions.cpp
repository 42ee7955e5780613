/*
 * QString expects UTF-8 here, so the localized text is converted first.
 */
#include "captions.h"

#include "platform/codepage/cp1250.h"
#include "resourcelocalizer.h"

namespace shell {

QString captiontext(int offset) {
    return QString::fromStdString(platform::cp1250ToUtf8(localtext(offset)));
}

}  // namespace shell
