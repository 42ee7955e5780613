/*
 * Both ways of speaking append to one list and return at once, so a test reads the order of
 * utterances, and which were meant to block, from that list afterwards.
 */
#pragma once

#include "speech/speechengine.h"

#include <chrono>
#include <string>
#include <vector>

namespace fakes {

// Records what the speaking operations hand over, and when by the fake clock of the test.
class RecordingSpeechEngine : public speech::SpeechEngine {
public:
    struct Utterance {
        std::string text;
        bool waited;
        std::chrono::milliseconds at;
    };

    explicit RecordingSpeechEngine(const std::chrono::milliseconds* clock = nullptr)
        : m_clock(clock) {}

    void speakAndWait(const std::string& text) override { record(text, true); }
    void speakNoWait(const std::string& text) override { record(text, false); }
    void stop() override { ++stops; }

    // Copies out the texts alone, in the order spoken, for tests that don't care about waiting or
    // time.
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const Utterance& utterance : spoken) {
            result.push_back(utterance.text);
        }
        return result;
    }

    std::vector<Utterance> spoken;
    int stops = 0;

private:
    void record(const std::string& text, bool waited) {
        spoken.push_back({text, waited, m_clock ? *m_clock : std::chrono::milliseconds(0)});
    }

    // Not owned, and read anew at each utterance, so it must outlive the last one; without a clock
    // every time is 0.
    const std::chrono::milliseconds* m_clock;
};

}  // namespace fakes
