#include "core/trace.h"

#include <chrono>
#include <fstream>

namespace core {
namespace {

std::ofstream traceFile;
const auto started = std::chrono::steady_clock::now();

}  // namespace

void setTraceFile(const std::string& path) {
    traceFile.close();
    if (!path.empty()) {
        traceFile.open(path, std::ios::app);
    }
}

void trace(const char* kind, const std::string& text) {
    if (!traceFile.is_open()) {
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    traceFile << elapsed.count() << '\t' << kind << '\t' << text << std::endl;
}

}  // namespace core
