/*
 * Appends tab-separated lines to a file that can be switched or turned off during the run, with
 * one mutex guarding both the switch and the writing.
 */
#include "core/trace.h"

#include <chrono>
#include <fstream>
#include <mutex>

namespace core {
namespace {

// The sound device traces from the thread that opens it.
std::mutex traceMutex;
std::ofstream traceFile;
const auto started = std::chrono::steady_clock::now();

}  // namespace

void setTraceFile(const std::string& path) {
    std::lock_guard lock(traceMutex);
    // An open stream cannot be opened again, so the old file is closed first; an empty path leaves
    // tracing off.
    traceFile.close();
    if (!path.empty()) {
        traceFile.open(path, std::ios::app);
    }
}

void trace(const char* kind, const std::string& text) {
    std::lock_guard lock(traceMutex);
    if (!traceFile.is_open()) {
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    // endl flushes, so lines already written survive a sudden end of the program.
    traceFile << elapsed.count() << '\t' << kind << '\t' << text << std::endl;
}

}  // namespace core
