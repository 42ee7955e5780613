#pragma once

#include <string>

namespace runtime {

// The part of the last typed data line not yet handed to the program.
extern std::string inputbuffer;

}  // namespace runtime
