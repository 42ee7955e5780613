// The wave bank reader on any bytes: it reads them or refuses them with SoundFileError, and what
// it reads is written and read back the same.
#include "sound/wavebank.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<sound::WaveItem> items;
    try {
        items = sound::readWaveBank({data, size});
    } catch (const sound::SoundFileError&) {
        return 0;
    }
    std::vector<std::uint8_t> written;
    try {
        written = sound::writeWaveBank(items);
    } catch (const sound::SoundFileError&) {
        return 0;  // a name the format cannot hold is refused, not cut
    }
    const std::vector<sound::WaveItem> again = sound::readWaveBank(written);
    if (again.size() != items.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (again[i].name != items[i].name || again[i].looped != items[i].looped ||
            again[i].maxPlayingCount != items[i].maxPlayingCount ||
            again[i].wave != items[i].wave) {
            std::abort();
        }
    }
    return 0;
}
