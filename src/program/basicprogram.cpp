#include "basicprogram.h"

#include "runtime/printing.h"

namespace program {

// Stands in the place of the drill until it is translated: two lines, so a run can be heard.
// Texts are Windows-1250 ("\xF8" is r with caron).
void basicprogram() {
    runtime::printtext("Pavena Basic", 0);
    runtime::printtext("Program je p\xF8ipraven.", 0);
}

}  // namespace program
