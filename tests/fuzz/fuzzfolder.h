#pragma once

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

// The readers open their files by bare name in the working directory: every target works in a
// private folder of its own, made once.
inline void enterPrivateFolder() {
    static const bool entered = [] {
        char pattern[] = "/tmp/pavena-fuzz-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        return folder != nullptr && ::chdir(folder) == 0;
    }();
    (void)entered;
}

inline void writeInput(const char* name, const std::uint8_t* data, std::size_t size) {
    enterPrivateFolder();
    std::FILE* file = std::fopen(name, "wb");
    if (file != nullptr) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace fuzz
