#pragma once

#include "fakes/files.h"
#include "sound/wavebank.h"

#include <vector>

namespace fakes {

// The items of the wave bank the build ships, read as the program reads them.
inline std::vector<sound::WaveItem> shippedWaveItems() {
    const QByteArray bank = readFile(PAVENA_RUN_DIR "/sounds.dat");
    return sound::readWaveBank(std::vector<std::uint8_t>(bank.begin(), bank.end()));
}

}  // namespace fakes
