#pragma once

#include "basic/program.h"

#include <string>

namespace basic {

// Reads a whole program, Windows-1250 text with one numbered line per text line, before any of
// it runs: every syntax error, unknown statement, wrong type and jump to a missing line is
// found here. Throws BasicError for the first one.
Program parseProgram(const std::string& source);

}  // namespace basic
