#include "speaking.h"

#include "speechengine.h"

namespace speech {
namespace {
SpeechEngine* currentengine = nullptr;
}

void speaktext(const std::string& text) {
    if (currentengine != nullptr && !text.empty()) {
        currentengine->speakAndWait(text);
    }
}

void speaknowait(const std::string& text) {
    if (currentengine != nullptr && !text.empty()) {
        currentengine->speakNoWait(text);
    }
}

void stopspeech() {
    if (currentengine != nullptr) {
        currentengine->stop();
    }
}

void setspeechengine(SpeechEngine* engine) {
    currentengine = engine;
}

}  // namespace speech
