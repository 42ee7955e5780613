/*
 * Saves a file by writing a temporary one beside it and renaming that over the target, so the
 * target holds either its old content or the new one whole. The system calls that create, write,
 * flush, close and rename go through a SaveSteps table, for which systemSteps supplies the real
 * ones. A step that fails before the rename is done removes the temporary file and throws
 * FileWriteError. Temporaries left by interrupted saves are found again by their name pattern and
 * deleted.
 */
#include "core/atomicfile.h"

#include "core/datafiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace core {
namespace {

long systemWrite(int fd, const void* bytes, unsigned long count) {
    return ::write(fd, bytes, count);
}

constexpr SaveSteps systemSteps = {::mkstemp, systemWrite, ::fsync, ::close, ::rename};

// mkstemp's pattern, which marks the temporary files as ours for removeStaleTemporaries.
constexpr const char* temporarySuffix = ".pavena-tmp-XXXXXX";

[[noreturn]] void fail(const Texts& texts, const std::filesystem::path& path, int error) {
    throw FileWriteError(fileMessage(texts, path.string(), FileProblem::cannotBeWritten,
                                     systemReason(error, texts)));
}

// The file keeps its permissions; a new one gets the usual ones for user files.
mode_t modeFor(const std::filesystem::path& path) {
    struct stat existing = {};
    if (::stat(path.c_str(), &existing) == 0) {
        // The mask drops the file-type bits of st_mode and keeps the permission bits, which is
        // what fchmod takes.
        return existing.st_mode & 07777;
    }
    return 0644;
}

// Where the bytes go: through a symbolic link to the file it names, so the link stays a link.
std::filesystem::path writeTarget(const std::filesystem::path& path) {
    std::error_code error;
    // weakly_canonical also accepts a path whose last part does not exist yet, as for a file saved
    // for the first time.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path) : resolved;
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const Texts& texts, const SaveSteps& steps) {
    const std::filesystem::path target = writeTarget(path);
    struct stat existing = {};
    // A file the user made read-only is not replaced, whoever runs the program.
    if (::stat(target.c_str(), &existing) == 0 && (existing.st_mode & 0222) == 0) {
        fail(texts, target, EACCES);
    }
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // createTemporary writes the chosen name into this string, which the later steps rely on.
    std::string temporary = target.string() + temporarySuffix;
    const int fd = steps.createTemporary(temporary.data());
    if (fd < 0) {
        fail(texts, target, errno);
    }
    // The error is passed by value, so it is taken from errno before close and unlink can change
    // it.
    auto abandon = [&](int error) {
        steps.close(fd);
        ::unlink(temporary.c_str());
        fail(texts, target, error);
    };
    std::size_t written = 0;
    // A write may take fewer bytes than offered, so each round goes on from what is already
    // written; one interrupted by a signal is simply repeated.
    while (written < bytes.size()) {
        const long n = steps.write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            abandon(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file for its owner alone, so the permissions are set before it takes the
    // target's name. Flushing before the rename keeps a crash from leaving that name on content
    // that never reached the disk.
    if (::fchmod(fd, modeFor(target)) != 0 || steps.flush(fd) != 0) {
        abandon(errno);
    }
    // Does not go through abandon, which would close the descriptor a second time.
    if (steps.close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(texts, target, error);
    }
    if (steps.rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(texts, target, error);
    }
}

const SaveSteps& systemSaveSteps() {
    return systemSteps;
}

// Must not run while the same file is being saved, because the temporary file in use matches the
// pattern too.
void removeStaleTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path target = writeTarget(path);
    const std::string suffix = temporarySuffix;
    // The last 6 characters of the suffix are the X's that mkstemp replaces, so the names are
    // compared without them and then checked for the full length.
    const std::string prefix = target.filename().string() + suffix.substr(0, suffix.size() - 6);
    const std::size_t length = prefix.size() + 6;
    std::error_code error;
    // A folder that cannot be opened sets error and yields no entries, so nothing is removed and
    // nothing thrown.
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        // is_regular_file follows symbolic links, so links need the separate test to be left
        // alone.
        if (name.size() == length && name.starts_with(prefix) && entry.is_regular_file(ignored) &&
            !entry.is_symlink(ignored)) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

}  // namespace core
