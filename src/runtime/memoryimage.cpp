#include "memoryimage.h"

#include "atomicfile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace runtime {

std::array<std::uint8_t, ramsize> ramimage{};

namespace {

bool keepramfile = false;

[[noreturn]] void unreadable(int error) {
    ramimage.fill(0);
    keepramfile = true;
    throw std::runtime_error(std::string(ramfilename) + ": cannot be read: " +
                             std::strerror(error) + "; it will be left as it is");
}

}  // namespace

std::uint8_t peek(double address) {
    const double whole = std::trunc(address);
    if (!(whole >= 0 && whole < static_cast<double>(ramsize))) {
        return 0;
    }
    return ramimage[static_cast<std::size_t>(whole)];
}

void loadram() {
    ramimage.fill(0);
    keepramfile = false;
    if (!std::filesystem::exists(ramfilename)) {
        return;
    }
    std::FILE* file = std::fopen(ramfilename, "rb");
    if (file == nullptr) {
        unreadable(errno);
    }
    std::fread(ramimage.data(), 1, ramimage.size(), file);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        unreadable(error);
    }
}

void saveram() {
    if (keepramfile) {
        return;
    }
    writefileatomically(
        ramfilename,
        std::string_view(reinterpret_cast<const char*>(ramimage.data()), ramimage.size()));
}

}  // namespace runtime
