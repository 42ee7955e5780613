#pragma once

#include <spawn.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Starts a program (a path, or a name looked up on PATH) with this process's environment;
// its process, or -1 when it could not be started.
inline pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

}  // namespace bench
