#pragma once

#include "speech/readerkeyecho.h"

#include <functional>

namespace speech {

// Tells whether a screen reader runs on the desktop.
// Contract: user-interface thread. running() asks afresh and returns within a fraction of a
// second whatever the desktop answers; the changed handler runs, on the user-interface thread,
// when the desktop says that listeners came or went, and is then to be followed by running().
class ScreenReaderWatch {
public:
    virtual ~ScreenReaderWatch() = default;
    virtual bool running() = 0;
    // Waits, at most the limit, for the desktop's first answers, so that the first words at
    // start already know whether a reader runs.
    virtual void awaitFirstAnswers(int limitMs) = 0;
    // The key echo of the reader running now.
    virtual ReaderKeyEcho keyEcho() = 0;
    virtual void setChangedHandler(std::function<void()> changed) = 0;
};

}  // namespace speech
