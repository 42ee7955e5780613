#include "core/captions.h"

#include "core/codepage.h"
#include "core/resourcelocalizer.h"

namespace core {

QString captionText(int offset) {
    return QString::fromStdString(core::cp1250ToUtf8(localText(offset)));
}

}  // namespace core
