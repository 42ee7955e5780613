#pragma once

#include <string>

// Every spoken word of the program leaves through these operations.
namespace speech {

class SpeechEngine;

// Speaks the text and returns when it has been spoken; an empty text returns at once.
void speaktext(const std::string& text);

// Queues the text and returns at once.
void speaknowait(const std::string& text);

// Cuts off the current speech and everything queued; it does not wait.
void stopspeech();

// The engine the operations speak through; none means silence. Not owned.
void setspeechengine(SpeechEngine* engine);

}  // namespace speech
