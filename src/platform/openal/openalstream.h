#pragma once

#include "platform/openal/openaldevice.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// One source that plays 16-bit mono samples as they are written, for speech.
// Contract: write and drained are called by one producer thread; stop may be called from any
// thread at any time and cuts the sound off at once. A stopped stream drops what is written
// until restart. Wakes the device before it plays.
class OpenalStream {
public:
    OpenalStream(OpenalDevice& device, int sampleRate);
    ~OpenalStream();
    OpenalStream(const OpenalStream&) = delete;
    OpenalStream& operator=(const OpenalStream&) = delete;

    // Queues the samples and makes sure the source is playing.
    void write(const std::int16_t* samples, std::size_t count);
    // Everything written has been heard (or the stream was stopped).
    bool drained();
    void stop();
    // Ready for the next utterance after a stop.
    void restart();
    // Samples written since the last restart.
    std::size_t sampleCount() const { return m_written; }

private:
    void reclaimPlayed();

    OpenalDevice& m_device;
    std::mutex m_mutex;
    unsigned int m_source = 0;
    std::vector<unsigned int> m_free;
    int m_sampleRate;
    bool m_stopped = false;
    bool m_audible = false;  // since the last restart
    std::size_t m_written = 0;
    std::optional<OpenalDevice::Probe> m_probe;
};

}  // namespace platform
