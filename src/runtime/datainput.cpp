#include "datainput.h"

namespace runtime {

std::string inputbuffer;

}  // namespace runtime
