/*
 * Keeps a 64 KiB memory image in a file between runs: load fills bytes, peek reads them and save
 * writes them back. When load finds a file it cannot read, it sets m_keepFile, and save then does
 * nothing, so zeros do not replace the stored contents.
 */
#include "runtime/memoryimage.h"

#include "core/atomicfile.h"
#include "core/datafiles.h"
#include "core/texts.h"
#include "core/usererror.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace runtime {

MemoryImage::MemoryImage(const core::Texts& texts, const core::SaveSteps& steps)
    : m_texts(texts), m_steps(steps) {}

[[noreturn]] void MemoryImage::unreadable(int error) {
    // A failed read may have filled part of the image, so it is zeroed again.
    bytes.fill(0);
    m_keepFile = true;
    throw core::UserError(core::fileMessage(m_texts, file.string(), core::FileProblem::cannotBeRead,
                                            core::systemReason(error, m_texts)) +
                          "; " + m_texts.own(core::OwnText::fileLeftAsItIs));
}

std::uint8_t MemoryImage::peek(double address) const {
    const double whole = std::trunc(address);
    // Negated so that NaN also reads as 0; 65535.9 passes as 65535 and -0.5 as address 0.
    if (!(whole >= 0 && whole < static_cast<double>(ramSize))) {
        return 0;
    }
    return bytes[static_cast<std::size_t>(whole)];
}

void MemoryImage::load() {
    bytes.fill(0);
    m_keepFile = false;
    if (!core::fileIsThere(file)) {
        return;
    }
    if (const std::string why = core::notRegularFile(file, m_texts); !why.empty()) {
        m_keepFile = true;
        throw core::UserError(file.string() + ": " + why);
    }
    std::FILE* image = std::fopen(file.c_str(), "rb");
    if (image == nullptr) {
        unreadable(errno);
    }
    // A short count is no error: a 100-byte file fills bytes 0 to 99 and leaves the rest zero.
    std::fread(bytes.data(), 1, bytes.size(), image);
    const bool failed = std::ferror(image) != 0;
    // Taken before fclose, which can change errno.
    const int error = errno;
    std::fclose(image);
    if (failed) {
        unreadable(error);
    }
}

void MemoryImage::leaveFileAlone() {
    m_leftAlone = true;
}

void MemoryImage::save() const {
    if (m_keepFile || m_leftAlone) {
        return;
    }
    core::writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), m_texts,
        m_steps);
}

}  // namespace runtime
