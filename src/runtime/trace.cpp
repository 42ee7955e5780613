/*
 * Appends tab-separated lines of elapsed milliseconds, kind and text to a file while one is open.
 */
#include "trace.h"

#include <chrono>
#include <fstream>

namespace runtime {
namespace {

std::ofstream tracefile;
const auto started = std::chrono::steady_clock::now();

}  // namespace

void settracefile(const std::string& path) {
    // Closed first because open fails on a stream that is already open; an empty path just ends
    // tracing.
    tracefile.close();
    if (!path.empty()) {
        tracefile.open(path, std::ios::app);
    }
}

void trace(const char* kind, const std::string& text) {
    if (!tracefile.is_open()) {
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    tracefile << elapsed.count() << '\t' << kind << '\t' << text << std::endl;
}

}  // namespace runtime
