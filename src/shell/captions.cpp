#include "captions.h"

#include "platform/qt/qtext.h"
#include "resourcelocalizer.h"

namespace shell {

QString captiontext(int offset) {
    return platform::fromcp1250(localtext(offset));
}

}  // namespace shell
