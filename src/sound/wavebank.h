#pragma once

#include "sound/wavefile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The wave bank file: a resource header, then a component stream in the binary form-stream
// encoding (signature "TPF0") whose root, a TWaveCollectionComponent, holds the collection
// "List" of items with Name, Looped, MaxPlayingCount and WAVE, a whole RIFF WAVE image.
namespace sound {

struct WaveItem {
    std::string name;
    bool looped = false;
    std::int32_t maxPlayingCount = 0;
    std::vector<std::uint8_t> wave;
};

// Reads a bank. Accepts what the form-stream writer produces: every integer width, the
// properties in any order, unknown properties skipped. Throws SoundFileError saying what is
// wrong and at which byte; every WAVE is checked to be PCM.
std::vector<WaveItem> readWaveBank(std::span<const std::uint8_t> bytes);

// The longest item name a bank can hold.
constexpr std::size_t maxItemNameLength = 255;

// Throws SoundFileError for an item name the format cannot hold, rather than cut it.
std::vector<std::uint8_t> writeWaveBank(const std::vector<WaveItem>& items);

}  // namespace sound
