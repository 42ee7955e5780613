#pragma once

#include "speech/engines.h"
#include "speech/readerkeyecho.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace core {
class EventPump;
class Messages;
class Settings;
class Texts;
}  // namespace core

// Every spoken word of the program leaves through the speech service. Two paths stand side by
// side and useSystemVoice chooses between them on every call: an engine whose voices are listed
// and tuned (the enumerated-voice path), and the system's voice service. Waits process events
// until the engine's notification drops a flag; they sleep, never spin.
namespace speech {

class Speech;

// Hears the enumerated-voice engine's reports; they only move the service's engineSpeaking.
// Contract: user-interface thread, as queued events.
class EngineEvents {
public:
    explicit EngineEvents(Speech& speech) : m_speech(speech) {}
    void audioStarted();
    void audioStopped();

private:
    Speech& m_speech;
};

using VoiceEnumeratorFactory = std::function<std::unique_ptr<VoiceEnumerator>()>;
using SystemVoiceFactory = std::function<std::unique_ptr<SystemVoice>()>;

// The application owns one. Contract: user-interface thread only; the engines' reports arrive
// there as queued events.
class Speech {
public:
    // What must be told (no voices at all) goes through messages, in the language of texts.
    Speech(const core::Settings& settings, core::EventPump& pump, const core::Texts& texts,
           const core::Messages& messages);
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Speech goes through the system voice instead of the enumerated-voice engine.
    bool useSystemVoice = false;
    // An engine can take text now: a voice has been selected, or the system voice is in use.
    bool voiceReady = false;
    // The enumerated-voice engine is producing audio.
    bool engineSpeaking = false;
    // A system-voice stream is being spoken.
    bool systemVoiceSpeaking = false;

    std::unique_ptr<VoiceEnumerator> voiceEnumerator;
    std::unique_ptr<VoiceEngine> activeEngine;
    std::unique_ptr<EngineEvents> engineEvents;
    std::optional<VoiceMode> selectedMode;
    std::unique_ptr<SystemVoice> systemVoice;

    // What initSpeech and setUpSystemVoice create. A factory that throws or returns nothing
    // means the path is not available.
    void setEngineFactories(VoiceEnumeratorFactory enumerators, SystemVoiceFactory systemVoices);

    // Prepares the enumerated-voice path; afterwards voiceEnumerator exists exactly when it can
    // be used.
    void initSpeech();

    // Prepares the system voice and connects its stream reports.
    void setUpSystemVoice();

    // The voice dialog's track bars, which selectVoice sets to the engine's ranges. Not owned.
    void setAttributeBars(VoiceAttributeBars* bars);

    // Makes selectedMode the active engine, reads its attribute ranges into the track bars and
    // registers engineEvents with it. Without an enumerator or a selected voice, the user is
    // told once that no voices are available.
    void selectVoice();

    // Speaks the text and returns when it has been spoken; an empty text returns at once.
    void speaktext(const std::string& text);
    // The same for what the BASIC program prints: in the program's language where it has named
    // one other than the shell's, whatever voice speaks the shell's words.
    void speakProgramText(const std::string& text);
    // The language the running program named (an eSpeak NG code such as "cs"), or none.
    void setProgramLanguage(const std::string& language);

    // Queues the text and returns at once.
    void speaknowait(const std::string& text);

    // Queues words of the program's own (the echo table's), which the system voice reads as
    // markup, and returns at once. They are said whenever an engine is there, whether or not
    // speech is allowed.
    void speakMarkupNoWait(const std::string& text);

    // A screen reader runs beside the shell. It says every window and control itself, so the
    // shell's announcements of them step back; and so that two voices never sound at once, the
    // shell's own speech queues with the reader's in the system's voice service, whichever path
    // the user chose, as long as speech is allowed and the service is there.
    // The reader's own key echo decides which typed characters the shell leaves to it.
    void setBesideScreenReader(bool beside, ReaderKeyEcho readerEcho = {});
    bool besideScreenReader() const;
    const ReaderKeyEcho& readerKeyEcho() const;

    // The enumerated-voice engine's rate, pitch and volume as the user set them, which the
    // system voice takes on while it speaks beside a screen reader in the engine's place.
    void setEngineProsody(const Prosody& prosody);

    // Words that tell about a window or a control (a caption, the focused control, a list item,
    // a value): queued like speaknowait when no screen reader is there to say them, dropped
    // otherwise.
    void announce(const std::string& text);

    // Cuts off the current speech and everything queued. It neither waits nor touches the
    // flags: the engine's report of the stop ends any wait in progress.
    void stopspeech();

    void startSystemVoiceStream();
    void endSystemVoiceStream();

    // Back to the state at program start, with every engine object released.
    void releaseSpeech();

private:
    bool throughSystemVoice() const;
    void speakAndWait(const std::string& text, const std::string& language);
    std::string programLanguageToSpeak() const;
    void probeAttribute(VoiceAttribute attribute, std::uint32_t largest);
    void speakThroughEngine(const std::string& text, const std::string& language = {});
    void speakThroughSystemVoice(const std::string& text, int flags = 0,
                                 const std::string& language = {});
    void tellNoVoiceOnce();

    const core::Settings& m_settings;
    core::EventPump& m_pump;
    const core::Texts& m_texts;
    const core::Messages& m_messages;
    VoiceEnumeratorFactory m_enumeratorFactory;
    SystemVoiceFactory m_systemVoiceFactory;
    VoiceAttributeBars* m_attributeBars = nullptr;
    bool m_toldNoVoices = false;
    bool m_screenReaderBeside = false;
    ReaderKeyEcho m_readerKeyEcho;
    std::string m_programLanguage;
    Prosody m_engineProsody;
};

}  // namespace speech
