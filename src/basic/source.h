#pragma once

#include <functional>
#include <string>

namespace runtime {
class Machine;
}

namespace basic {

// A program in a file as the shell runs it on the machine, read anew at every start and checked
// before anything runs; a fault found then or while it runs is printed, and so spoken, and ends the
// run. A file that cannot be read throws std::runtime_error naming it and why.
std::function<void()> fileProgram(std::string path, runtime::Machine& machine);

}  // namespace basic
