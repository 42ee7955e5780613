#pragma once

#include <string>

namespace speech {

// What the speaking operations hand their text to.
// Contract: called on the user-interface thread only. speakAndWait returns once the text has
// been spoken (or was cut off by stop); speakNoWait queues and returns at once; stop cuts off
// the current text and everything queued, and does not wait. Texts are Windows-1250 bytes and
// never empty.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    virtual void speakAndWait(const std::string& text) = 0;
    virtual void speakNoWait(const std::string& text) = 0;
    virtual void stop() = 0;
};

}  // namespace speech
