#pragma once

#include "engines.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Every spoken word of the program leaves through these operations. Two paths stand side by
// side and usesapi5 chooses between them on every call: an engine whose voices are listed and
// tuned (the enumerated-voice path), and the system's voice service. Waits process events until
// the engine's notification drops a flag; they sleep, never spin.
namespace speech {

// Speech goes through the system voice instead of the enumerated-voice engine.
extern bool usesapi5;
// An engine can take text now: a voice has been selected, or the system voice is in use.
extern bool voiceready;
// The enumerated-voice engine is producing audio.
extern bool sapi4speaking;
// A system-voice stream is being spoken.
extern bool sapi5speaking;

extern std::unique_ptr<VoiceEnumerator> ttsenum;
extern std::unique_ptr<VoiceEngine> ttscentral;
extern std::unique_ptr<TTTSNotifySink> notifysink;
extern std::optional<VoiceMode> selectedmode;
extern std::unique_ptr<SystemVoice> voice5;

// Hears the enumerated-voice engine's reports; they only move sapi4speaking.
class TTTSNotifySink {
public:
    void AudioStart();
    void AudioStop();
};

using VoiceEnumeratorFactory = std::function<std::unique_ptr<VoiceEnumerator>()>;
using SystemVoiceFactory = std::function<std::unique_ptr<SystemVoice>()>;

// What speechinit and setupvoice5 create. A factory that throws or returns nothing means the
// path is not available.
void setenginefactories(VoiceEnumeratorFactory enumerators, SystemVoiceFactory systemvoices);

// Prepares the enumerated-voice path; afterwards ttsenum exists exactly when it can be used.
void speechinit();

// Prepares the system voice and connects its stream reports.
void setupvoice5();

// The voice dialog's track bars, which selectvoice sets to the engine's ranges. Not owned.
void setattributebars(VoiceAttributeBars* bars);

// Makes selectedmode the active engine, reads its attribute ranges into the track bars and
// registers notifysink with it. Without an enumerator or a selected voice, the user is told
// once that no voices are available.
void selectvoice();

// Speaks the text and returns when it has been spoken; an empty text returns at once.
void speaktext(const std::string& text);

// Queues the text and returns at once.
void speaknowait(const std::string& text);

// Cuts off the current speech and everything queued. It neither waits nor touches the flags:
// the engine's report of the stop ends any wait in progress.
void stopspeech();

void voice5StartStream();
void voice5EndStream();

// Back to the state at program start, with every engine object released.
void releasespeech();

}  // namespace speech
