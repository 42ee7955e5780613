// The memory image loader on any file: it holds at most 64 KiB, the rest of the image zero.
#include "core/texts.h"
#include "fuzzfolder.h"
#include "runtime/memoryimage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeInput(runtime::ramFileName, data, size);
    const core::Texts texts;
    runtime::MemoryImage memory(texts);
    memory.load();
    const std::size_t kept = std::min(size, runtime::ramSize);
    if (std::memcmp(memory.bytes.data(), data, kept) != 0 ||
        std::any_of(memory.bytes.begin() + static_cast<std::ptrdiff_t>(kept), memory.bytes.end(),
                    [](std::uint8_t byte) { return byte != 0; })) {
        std::abort();
    }
    (void)memory.peek(static_cast<double>(size));
    return 0;
}
