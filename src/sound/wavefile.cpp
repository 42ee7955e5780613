/*
 * Reads and builds RIFF WAVE images in memory. readWave walks the chunks, picks out the format and
 * the sample data, and returns a view of the samples without copying them. makeWave lays out a
 * fixed 44-byte header and the samples behind it. The helpers read and write low byte first and do
 * no range checks, so their callers must make sure the bytes exist.
 */
#include "sound/wavefile.h"

#include <cstring>

namespace sound {
namespace {

std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened to unsigned first; shifted by 24 as a plain int, a byte of 0x80 or more
    // would reach the sign bit.
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool tagat(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

void append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void append16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

PcmWave readWave(std::span<const std::uint8_t> image) {
    if (image.size() < 12 || !tagat(image, 0, "RIFF") || !tagat(image, 8, "WAVE")) {
        throw SoundFileError("not a RIFF WAVE image");
    }
    PcmWave wave;
    bool format = false;
    bool data = false;
    std::size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
    while (at + 8 <= image.size()) {
        const std::uint32_t size = read32(image, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is within the image, so the subtraction cannot
        // wrap.
        if (size > image.size() - body) {
            throw SoundFileError("a WAVE chunk runs past the end of the image");
        }
        if (tagat(image, at, "fmt ")) {
            if (size < 16) {
                throw SoundFileError("the WAVE format chunk is too short");
            }
            if (read16(image, body) != 1) {
                throw SoundFileError("the WAVE is not PCM");
            }
            wave.channels = read16(image, body + 2);
            // A rate above the range of int turns negative here and is refused by the check after
            // the loop.
            wave.sampleRate = static_cast<int>(read32(image, body + 4));
            wave.bitsPerSample = read16(image, body + 14);
            format = true;
        } else if (tagat(image, at, "data")) {
            wave.samples = image.subspan(body, size);
            data = true;
        }
        // Chunks are padded to an even length: a size of 5 advances by 6. If the last pad byte is
        // absent, the position lands past the end and the loop simply stops.
        at = body + size + (size & 1);
    }
    // Checked after the walk, since the two chunks are accepted in either order with others
    // between them.
    if (!format || !data) {
        throw SoundFileError("the WAVE has no format or no data chunk");
    }
    if (wave.channels < 1 || wave.channels > 2 || wave.sampleRate <= 0 ||
        (wave.bitsPerSample != 8 && wave.bitsPerSample != 16)) {
        throw SoundFileError("the WAVE is not 8- or 16-bit PCM in one or two channels");
    }
    return wave;
}

std::vector<std::uint8_t> makeWave(std::span<const std::int16_t> samples, int sampleRate,
                                   int channels) {
    // Counts the samples of both channels together, so stereo input is expected interleaved. 100
    // samples make 200 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    appendTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    append32(out, 36 + dataBytes);
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    append32(out, 16);
    append16(out, 1);
    append16(out, static_cast<std::uint16_t>(channels));
    append32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 22050 Hz in stereo gives 88200 and 4.
    append32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    append16(out, static_cast<std::uint16_t>(channels * 2));
    append16(out, 16);
    appendTag(out, "data");
    append32(out, dataBytes);
    for (std::int16_t sample : samples) {
        append16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

}  // namespace sound
