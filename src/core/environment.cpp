/*
 * Reads an environment variable; an unset one, null from getenv, becomes empty.
 */
#include "core/environment.h"

#include <cstdlib>

namespace core {

std::string processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace core
