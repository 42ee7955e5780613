#pragma once

#include <string>

// A record of what the program says and which keys it hands to the BASIC program, for
// checking a run from outside. Off unless a file is set (PAVENA_TRACE names it at start-up).
namespace core {

// False, and no trace kept, when the path cannot be opened or is not a regular file (a FIFO
// would hold the start for good). An empty path ends the trace.
bool setTraceFile(const std::string& path);

// Appends "milliseconds since start, kind, text" as one line. UTF-8 text. Any thread.
void trace(const char* kind, const std::string& text);

}  // namespace core
