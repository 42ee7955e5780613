#pragma once

#include <string>

namespace runtime {

// The text of the last key the main window delivered to the program.
extern std::string keyBuffer;

// Handles the pending events once, then hands over the last key and forgets it; empty when no
// key came. It does not wait.
std::string inkey();

}  // namespace runtime
