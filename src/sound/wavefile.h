#pragma once

#include "core/usererror.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace sound {

class SoundFileError : public core::UserError {
public:
    using core::UserError::UserError;
};

// What a RIFF WAVE image holds, when it is plain PCM.
struct PcmWave {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::span<const std::uint8_t> samples;  // within the image it was read from
};

// Reads a RIFF WAVE image. Throws SoundFileError naming what is wrong when it is not one, is
// cut short, or is not uncompressed 8- or 16-bit PCM.
PcmWave readWave(std::span<const std::uint8_t> image);

// A RIFF WAVE image of 16-bit samples.
std::vector<std::uint8_t> makeWave(std::span<const std::int16_t> samples, int sampleRate,
                                   int channels);

}  // namespace sound
