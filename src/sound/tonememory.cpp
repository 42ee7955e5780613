#include "tonememory.h"

namespace sound {

std::int32_t lastoctave = 1;
double lastduration = 1;

}  // namespace sound
