#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The two speech paths as the speaking operations see them: an engine whose voices are listed
// and chosen, with pitch, speed and volume, and the system's voice service.
namespace speech {

class EngineEvents;

// One voice of the enumerated-voice engine.
struct VoiceMode {
    std::string modeId;    // what the engine selects it by
    std::string modeName;  // what the voice list shows, Windows-1250
};

enum class VoiceAttribute { speed, pitch, volume };

// The active engine of the enumerated-voice path.
// Contract: every call on the user-interface thread. speak queues and returns at once. The
// registered sink hears audioStarted when the engine goes from silence to audio and audioStopped
// when all it was given has been heard or cut off, each as a queued event on the user-interface
// thread; audioStarted of a speak is posted before speak returns, so it arrives with the
// next round of event handling. stop cuts off the audio and everything queued at once,
// and audioStopped follows if audio was going. An engine that never finishes is ended by its own
// watchdog, which reports audioStopped.
class VoiceEngine {
public:
    virtual ~VoiceEngine() = default;
    virtual void speak(const std::string& text) = 0;  // Windows-1250
    // The same in a voice of the language (an eSpeak NG language code such as "cs"); an engine
    // with one voice only speaks it as speak does.
    virtual void speakInLanguage(const std::string& text, const std::string& language) {
        static_cast<void>(language);
        speak(text);
    }
    // Speaks the names of the text's characters ("minus"), in the voice's language, like speak.
    virtual void speakCharacterNames(const std::string& text) = 0;  // Windows-1250
    virtual void stop() = 0;
    // A control tag, "\Pit=N\", "\Spd=N\" or "\Vol=N\", for what is spoken from now on.
    virtual void injectTag(const std::string& tag) = 0;
    // None when the engine does not have the attribute. A value set is clamped to the
    // engine's range, so that setting 0 and the largest value reads back its limits. Volume
    // holds the left channel in its low 16 bits and the right one in the high 16 bits.
    virtual std::optional<std::uint32_t> attributeValue(VoiceAttribute attribute) = 0;
    virtual bool setAttributeValue(VoiceAttribute attribute, std::uint32_t value) = 0;
    virtual void setEvents(EngineEvents* sink) = 0;
    virtual void clearEvents() = 0;
};

// The list of voices of the enumerated-voice engine. User-interface thread.
class VoiceEnumerator {
public:
    virtual ~VoiceEnumerator() = default;
    virtual std::vector<VoiceMode> modes() = 0;
    // Throws std::runtime_error when the voice cannot be made ready.
    virtual std::unique_ptr<VoiceEngine> select(const VoiceMode& mode) = 0;
};

// How fast, how high and how loud the enumerated-voice engine speaks, in its own units, for a
// voice service that is to sound as close to it as it can.
struct Prosody {
    int wordsPerMinute = 170;  // 80 to 450
    int pitch = 50;            // 0 to 100
    int volumeLevel = 255;     // 0 (silent) to 255 (the engine's normal volume)
    bool operator==(const Prosody&) const = default;
};

// The system's voice service, with its own voice and settings.
// Contract: user-interface thread. Every speak is one stream: the start handler runs when its
// audio starts and the end handler when it ended or was purged, as queued events on the
// user-interface thread. A service that never reports the end is ended by a watchdog.
class SystemVoice {
public:
    // characterNames: the text's characters are spoken by their names ("minus").
    enum Flags { async = 1, purgeBeforeSpeak = 2, isMarkup = 8, characterNames = 64 };
    virtual ~SystemVoice() = default;
    // UTF-8 text; with purgeBeforeSpeak and an empty text it only stops.
    virtual void speak(const std::string& text, int flags) = 0;
    virtual void setStreamHandlers(std::function<void()> startStream,
                                   std::function<void()> endStream) = 0;
    // From the next speak on: the service's own rate, pitch and volume (none), or the closest it
    // has to the given ones. A service that cannot change them ignores this.
    virtual void setProsody(std::optional<Prosody> prosody) { static_cast<void>(prosody); }
    // A service that failed earlier is reached for again at the next speak; a voice that
    // never fails over ignores this.
    virtual void retryService() {}
};

// The voice dialog's pitch, speed and volume track bars, which a voice selection sets up.
class VoiceAttributeBars {
public:
    virtual ~VoiceAttributeBars() = default;
    virtual void setBarRange(VoiceAttribute attribute, int minimum, int maximum, int position,
                             std::optional<int> tickFrequency) = 0;
    // The bars and their labels become usable once a voice has been selected.
    virtual void enableBars() = 0;
};

}  // namespace speech
