#pragma once

#include "core/atomicfile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace core {
class Texts;
}

// The BASIC machine's 64 KiB memory, kept in "ram.dat" from one start to the next.
namespace runtime {

constexpr std::size_t ramSize = 65536;
constexpr const char* ramFileName = "ram.dat";

// The run time's memory map: the byte a program POKEs to 1 to keep the review of the screen
// closed while it runs.
constexpr std::size_t reviewGateAddress = 0xC62A;

class MemoryImage {
public:
    // Its messages follow the language of texts; saves take the steps given.
    explicit MemoryImage(const core::Texts& texts,
                         const core::SaveSteps& steps = core::systemSaveSteps());

    std::array<std::uint8_t, ramSize> bytes{};

    // Where the image is kept: "ram.dat" in the working folder unless the shell says otherwise.
    std::filesystem::path file = ramFileName;

    // The byte at the address, truncated toward zero. Addresses outside the image read as 0.
    std::uint8_t peek(double address) const;

    // Zeroes the image, then fills it from its file, as many bytes as the file holds (at most
    // 64 KiB). A missing file leaves the image zero. A file that exists but cannot be read throws
    // core::UserError naming it; the image then stays zero and save leaves that file alone, so
    // nothing stored in it is lost.
    void load();

    // Writes the 65,536 bytes to its file atomically. Throws FileWriteError.
    void save() const;
    // From now on save leaves the file alone: the user was told that it cannot be kept (its
    // folder cannot be made), and is not told again at every save.
    void leaveFileAlone();

private:
    [[noreturn]] void unreadable(int error);

    const core::Texts& m_texts;
    const core::SaveSteps& m_steps;
    bool m_keepFile = false;   // for this image, read or not
    bool m_leftAlone = false;  // for good
};

}  // namespace runtime
