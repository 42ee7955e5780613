#pragma once

#include "fakes/fakespeech.h"
#include "fakes/servicesfixture.h"

namespace fakes {

// The BASIC machine with what it needs and nothing more: settings kept in memory, cues without a
// wave list, and speech through a fake system voice. A test makes a fresh one for every case.
class MachineFixture : public ServicesFixture {
public:
    explicit MachineFixture(const std::chrono::milliseconds* clock = nullptr)
        : spoken(speech, clock) {}

    SpeakingThroughFakeVoice spoken;
};

}  // namespace fakes
