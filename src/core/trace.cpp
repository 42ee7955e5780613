#include "core/trace.h"

#include "core/codepage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <mutex>

namespace core {
namespace {

// The sound device traces from the thread that opens it.
std::mutex traceMutex;
int traceFile = -1;
const auto started = std::chrono::steady_clock::now();

void closeTrace() {
    if (traceFile >= 0) {
        ::close(traceFile);
        traceFile = -1;
    }
}

}  // namespace

bool setTraceFile(const std::string& path) {
    std::lock_guard lock(traceMutex);
    closeTrace();
    if (path.empty()) {
        return true;
    }
    // Opened without waiting, so that a FIFO cannot hold the start, and kept only when it is a
    // regular file.
    const int file =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat status = {};
    if (file < 0 || ::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (file >= 0) {
            ::close(file);
        }
        return false;
    }
    ::fcntl(file, F_SETFL, O_APPEND);
    traceFile = file;
    return true;
}

void trace(const char* kind, const std::string& text) {
    std::lock_guard lock(traceMutex);
    if (traceFile < 0) {
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    // One write a line, so that a reader never sees half of one; the trace is UTF-8 text even
    // where a file's name is not.
    const std::string line =
        std::to_string(elapsed.count()) + '\t' + kind + '\t' + readableAsUtf8(text) + '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(traceFile, line.data() + written, line.size() - written);
        if (n <= 0) {
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace core
