#include "runtime/memoryimage.h"

#include "core/atomicfile.h"
#include "core/datafiles.h"
#include "core/owntexts.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace runtime {

std::array<std::uint8_t, ramSize> ramImage{};

namespace {

bool keepRamFile = false;

[[noreturn]] void unreadable(int error) {
    ramImage.fill(0);
    keepRamFile = true;
    throw std::runtime_error(
        core::fileMessage(ramFileName, core::FileProblem::cannotBeRead, std::strerror(error)) +
        "; " + core::ownText(core::OwnText::fileLeftAsItIs));
}

}  // namespace

std::uint8_t peek(double address) {
    const double whole = std::trunc(address);
    if (!(whole >= 0 && whole < static_cast<double>(ramSize))) {
        return 0;
    }
    return ramImage[static_cast<std::size_t>(whole)];
}

void loadRam() {
    ramImage.fill(0);
    keepRamFile = false;
    if (!std::filesystem::exists(ramFileName)) {
        return;
    }
    if (const std::string why = core::notRegularFile(ramFileName); !why.empty()) {
        keepRamFile = true;
        throw std::runtime_error(std::string(ramFileName) + ": " + why);
    }
    std::FILE* file = std::fopen(ramFileName, "rb");
    if (file == nullptr) {
        unreadable(errno);
    }
    std::fread(ramImage.data(), 1, ramImage.size(), file);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        unreadable(error);
    }
}

void saveRam() {
    if (keepRamFile) {
        return;
    }
    core::writeFileAtomically(
        ramFileName,
        std::string_view(reinterpret_cast<const char*>(ramImage.data()), ramImage.size()));
}

}  // namespace runtime
