#include "speech/speaking.h"

#include "core/codepage.h"
#include "core/eventpump.h"
#include "core/messages.h"
#include "core/resourcelocalizer.h"
#include "core/settings.h"
#include "core/trace.h"
#include "speech/characternames.h"

namespace speech {

bool useSystemVoice = false;
bool voiceReady = false;
bool engineSpeaking = false;
bool systemVoiceSpeaking = false;

std::unique_ptr<VoiceEnumerator> voiceEnumerator;
std::unique_ptr<VoiceEngine> activeEngine;
std::unique_ptr<EngineEvents> engineEvents;
std::optional<VoiceMode> selectedMode;
std::unique_ptr<SystemVoice> systemVoice;

namespace {

VoiceEnumeratorFactory enumeratorFactory;
SystemVoiceFactory systemVoiceFactory;
VoiceAttributeBars* attributeBars = nullptr;
bool toldNoVoices = false;
bool screenReaderBeside = false;
Prosody engineProsody;

// The system voice speaks: chosen by the user, or taken so as to queue behind a screen reader.
bool throughSystemVoice() {
    return useSystemVoice || (screenReaderBeside && systemVoice && core::voiceAllowed);
}

constexpr std::uint32_t lowByteOfLeftChannel(std::uint32_t volume) {
    return (volume >> 8) & 0xFF;
}

// Reads an attribute's real range by setting its extremes, which the engine clamps, and puts
// the first value back. An attribute the engine lacks leaves its track bar as it was.
void probeAttribute(VoiceAttribute attribute, std::uint32_t largest) {
    const auto current = activeEngine->attributeValue(attribute);
    if (!current || !activeEngine->setAttributeValue(attribute, *current)) {
        return;
    }
    activeEngine->setAttributeValue(attribute, 0);
    const std::uint32_t minimum = activeEngine->attributeValue(attribute).value_or(0) & largest;
    activeEngine->setAttributeValue(attribute, largest);
    const std::uint32_t maximum = activeEngine->attributeValue(attribute).value_or(0) & largest;
    activeEngine->setAttributeValue(attribute, *current);
    if (attributeBars == nullptr) {
        return;
    }
    const std::uint32_t position = *current & largest;
    if (attribute == VoiceAttribute::volume) {
        attributeBars->setBarRange(attribute, int(lowByteOfLeftChannel(minimum)),
                                   int(lowByteOfLeftChannel(maximum)),
                                   int(lowByteOfLeftChannel(position)), std::nullopt);
        return;
    }
    attributeBars->setBarRange(attribute, int(minimum), int(maximum), int(position),
                               int((maximum - minimum) / 10));
}

// A text of symbols alone is spoken by their names, or it would not be heard at all.
void speakThroughEngine(const std::string& text) {
    core::trace("speech:voice", core::cp1250ToUtf8(text));
    if (needsCharacterNames(text)) {
        activeEngine->speakCharacterNames(text);
    } else {
        activeEngine->speak(text);
    }
}

void speakThroughSystemVoice(const std::string& text, int flags = 0) {
    // Chosen by the user, the system voice keeps its own settings; taken beside a screen
    // reader, it stands in for the engine and sounds like it.
    systemVoice->setProsody(useSystemVoice ? std::nullopt : std::optional(engineProsody));
    const std::string utf8 = core::cp1250ToUtf8(text);
    core::trace("speech:system", utf8);
    const int reading = needsCharacterNames(text) ? SystemVoice::characterNames : 0;
    systemVoice->speak(utf8, SystemVoice::async | reading | flags);
}

void tellNoVoiceOnce() {
    if (!toldNoVoices) {
        toldNoVoices = true;
        core::showMessage(core::cp1250ToUtf8(core::localText(core::LocalText::noVoicesAvailable)));
    }
}

}  // namespace

void EngineEvents::audioStarted() {
    engineSpeaking = true;
}

void EngineEvents::audioStopped() {
    engineSpeaking = false;
}

void setEngineFactories(VoiceEnumeratorFactory enumerators, SystemVoiceFactory systemVoices) {
    enumeratorFactory = std::move(enumerators);
    systemVoiceFactory = std::move(systemVoices);
}

void initSpeech() {
    activeEngine.reset();
    voiceEnumerator.reset();
    selectedMode.reset();
    try {
        if (enumeratorFactory) {
            voiceEnumerator = enumeratorFactory();
        }
    } catch (const std::exception& error) {
        // Without voices the shell says so where they are needed; the cause goes to the trace.
        core::trace("speech:error", error.what());
        voiceEnumerator.reset();
    }
}

void setUpSystemVoice() {
    systemVoice = systemVoiceFactory ? systemVoiceFactory() : nullptr;
    if (systemVoice) {
        systemVoice->setStreamHandlers(startSystemVoiceStream, endSystemVoiceStream);
    }
}

void setAttributeBars(VoiceAttributeBars* bars) {
    attributeBars = bars;
}

void selectVoice() {
    if (!voiceEnumerator || !selectedMode) {
        tellNoVoiceOnce();
        return;
    }
    if (voiceReady && activeEngine) {
        activeEngine->clearEvents();
    }
    activeEngine.reset();
    activeEngine = voiceEnumerator->select(*selectedMode);
    voiceReady = true;
    probeAttribute(VoiceAttribute::speed, 0xFFFFFFFF);
    probeAttribute(VoiceAttribute::pitch, 0xFFFF);
    probeAttribute(VoiceAttribute::volume, 0xFFFFFFFF);
    if (attributeBars != nullptr) {
        attributeBars->enableBars();
    }
    if (engineEvents) {
        activeEngine->setEvents(engineEvents.get());
    }
}

void setBesideScreenReader(bool beside) {
    screenReaderBeside = beside;
}

bool besideScreenReader() {
    return screenReaderBeside;
}

void setEngineProsody(const Prosody& prosody) {
    engineProsody = prosody;
}

void announce(const std::string& text) {
    if (!screenReaderBeside) {
        speaknowait(text);
    }
}

void speaktext(const std::string& text) {
    if (throughSystemVoice()) {
        if (text.empty() || !systemVoice) {
            return;
        }
        systemVoiceSpeaking = true;
        speakThroughSystemVoice(text);
        core::eventPump().waitWhile([] { return systemVoiceSpeaking; });
        return;
    }
    if (core::voiceAllowed && voiceReady && activeEngine && !text.empty()) {
        speakThroughEngine(text);
        // The engine's audioStarted is already queued; only when it has come is there a wait.
        core::eventPump().processPending();
        core::eventPump().waitWhile([] { return engineSpeaking; });
    }
}

void speaknowait(const std::string& text) {
    if (throughSystemVoice()) {
        if (systemVoice) {
            speakThroughSystemVoice(text);
        }
        return;
    }
    if (core::voiceAllowed && voiceReady && activeEngine && !text.empty()) {
        speakThroughEngine(text);
    }
}

void speakMarkupNoWait(const std::string& text) {
    if (text.empty()) {
        return;
    }
    if (throughSystemVoice()) {
        if (systemVoice) {
            speakThroughSystemVoice(text, SystemVoice::isMarkup);
        }
    } else if (activeEngine) {
        speakThroughEngine(text);
    }
}

void stopspeech() {
    if (throughSystemVoice()) {
        if (systemVoice) {
            systemVoice->speak(std::string(), SystemVoice::purgeBeforeSpeak);
        }
        return;
    }
    if (voiceReady && engineSpeaking && activeEngine) {
        activeEngine->stop();
    }
}

void startSystemVoiceStream() {
    systemVoiceSpeaking = true;
}

void endSystemVoiceStream() {
    systemVoiceSpeaking = false;
}

void releaseSpeech() {
    activeEngine.reset();
    voiceEnumerator.reset();
    engineEvents.reset();
    selectedMode.reset();
    systemVoice.reset();
    useSystemVoice = false;
    voiceReady = false;
    engineSpeaking = false;
    systemVoiceSpeaking = false;
    toldNoVoices = false;
    screenReaderBeside = false;
    engineProsody = Prosody();
}

}  // namespace speech
