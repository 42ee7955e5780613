#pragma once

#include <functional>
#include <string>

namespace core {

// Looks up a variable of the environment; empty when it is not set.
using Environment = std::function<std::string(const char* name)>;

// The process's own environment: the one place the program reads it.
std::string processEnvironment(const char* name);

}  // namespace core
