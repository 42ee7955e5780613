#include "speech/speaking.h"

#include "core/codepage.h"
#include "core/eventpump.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/trace.h"
#include "speech/characternames.h"

#include <algorithm>

namespace speech {

namespace {

// Keeps bits 8 to 15, so the volume bar works in 0 to 255: 0x8000 gives 128 and 0xFFFFFFFF gives
// 255.
constexpr std::uint32_t lowByteOfLeftChannel(std::uint32_t volume) {
    return (volume >> 8) & 0xFF;
}

}  // namespace

Speech::Speech(const core::Settings& settings, core::EventPump& pump, const core::Texts& texts,
               const core::Messages& messages)
    : m_settings(settings), m_pump(pump), m_texts(texts), m_messages(messages) {}

Speech::~Speech() {
    // Left to the members' own destruction, which runs in reverse order of declaration,
    // engineEvents would go before the activeEngine that was given a pointer to it.
    releaseSpeech();
}

// The system voice speaks: chosen by the user, or taken so as to queue behind a screen reader.
bool Speech::throughSystemVoice() const {
    // useSystemVoice counts even while systemVoice is null, so callers test the pointer before
    // they use it.
    return useSystemVoice || (m_screenReaderBeside && systemVoice && m_settings.voiceAllowed);
}

// Reads an attribute's real range by setting its extremes, which the engine clamps, and puts
// the first value back. An attribute the engine lacks leaves its track bar as it was.
void Speech::probeAttribute(VoiceAttribute attribute, std::uint32_t largest) {
    const auto current = activeEngine->attributeValue(attribute);
    if (!current || !activeEngine->setAttributeValue(attribute, *current)) {
        return;
    }
    activeEngine->setAttributeValue(attribute, 0);
    const std::uint32_t minimum = activeEngine->attributeValue(attribute).value_or(0) & largest;
    activeEngine->setAttributeValue(attribute, largest);
    const std::uint32_t maximum = activeEngine->attributeValue(attribute).value_or(0) & largest;
    // Put back before the test for track bars, so the engine keeps its setting when no bars are
    // registered.
    activeEngine->setAttributeValue(attribute, *current);
    if (m_attributeBars == nullptr) {
        return;
    }
    const std::uint32_t position = *current & largest;
    if (attribute == VoiceAttribute::volume) {
        m_attributeBars->setBarRange(attribute, int(lowByteOfLeftChannel(minimum)),
                                     int(lowByteOfLeftChannel(maximum)),
                                     int(lowByteOfLeftChannel(position)), std::nullopt);
        return;
    }
    // The tick interval is a tenth of the range: 50 to 250 gives 20.
    m_attributeBars->setBarRange(attribute, int(minimum), int(maximum), int(position),
                                 int((maximum - minimum) / 10));
}

namespace {

// Control characters (a key a program read and printed, Escape among them) mean nothing to a
// speech engine and may derail it: they are heard as the pause a blank gives.
std::string withoutControlCharacters(std::string text) {
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    return text;
}

}  // namespace

// A text of symbols alone is spoken by their names, or it would not be heard at all.
void Speech::speakThroughEngine(const std::string& printed, const std::string& language) {
    const std::string text = withoutControlCharacters(printed);
    core::trace("speech:voice", core::cp1250ToUtf8(text));
    if (needsCharacterNames(text)) {
        activeEngine->speakCharacterNames(text);
    } else if (!language.empty()) {
        core::trace("language", language);
        activeEngine->speakInLanguage(text, language);
    } else {
        activeEngine->speak(text);
    }
}

void Speech::speakThroughSystemVoice(const std::string& printed, int flags,
                                     const std::string& language) {
    const std::string text = withoutControlCharacters(printed);
    // Chosen by the user, the system voice keeps its own settings; taken beside a screen
    // reader, it stands in for the engine and sounds like it.
    systemVoice->setProsody(useSystemVoice ? std::nullopt : std::optional(m_engineProsody));
    const std::string utf8 = core::cp1250ToUtf8(text);
    core::trace("speech:system", utf8);
    const int reading = needsCharacterNames(text) ? SystemVoice::characterNames : 0;
    if (!language.empty() && reading == 0) {
        core::trace("language", language);
        systemVoice->speak(languageMarkup(utf8, language),
                           SystemVoice::async | SystemVoice::isMarkup | flags);
        return;
    }
    systemVoice->speak(utf8, SystemVoice::async | reading | flags);
}

void Speech::setProgramLanguage(const std::string& language) {
    m_programLanguage = language;
}

std::string Speech::programLanguageToSpeak() const {
    const std::string shell = m_texts.languageCode();
    // Only the language itself counts: "en-gb" is spoken by an English voice as it is.
    const std::string program = m_programLanguage.substr(0, m_programLanguage.find('-'));
    return program.empty() || program == shell ? std::string() : m_programLanguage;
}

void Speech::tellNoVoiceOnce() {
    if (!m_toldNoVoices) {
        // Set before the message is shown, so a call that arrives while it is open does not show a
        // second one.
        m_toldNoVoices = true;
        m_messages.show(core::cp1250ToUtf8(m_texts.local(core::LocalText::noVoicesAvailable)));
    }
}

void EngineEvents::audioStarted() {
    m_speech.engineSpeaking = true;
}

void EngineEvents::audioStopped() {
    m_speech.engineSpeaking = false;
}

void Speech::setEngineFactories(VoiceEnumeratorFactory enumerators,
                                SystemVoiceFactory systemVoices) {
    // Only stored here; initSpeech() and setUpSystemVoice() call them, and can do so again after
    // releaseSpeech(), which keeps them.
    m_enumeratorFactory = std::move(enumerators);
    m_systemVoiceFactory = std::move(systemVoices);
}

void Speech::initSpeech() {
    // The engine came from the enumerator, so it is released first.
    activeEngine.reset();
    voiceEnumerator.reset();
    selectedMode.reset();
    try {
        if (m_enumeratorFactory) {
            voiceEnumerator = m_enumeratorFactory();
        }
    } catch (const std::exception& error) {
        // Without voices the shell says so where they are needed; the cause goes to the trace.
        core::trace("speech:error", error.what());
        voiceEnumerator.reset();
    }
}

void Speech::setUpSystemVoice() {
    systemVoice = m_systemVoiceFactory ? m_systemVoiceFactory() : nullptr;
    if (systemVoice) {
        // Both handlers capture this, which holds because the service owns systemVoice and lets go
        // of it in releaseSpeech().
        systemVoice->setStreamHandlers([this] { startSystemVoiceStream(); },
                                       [this] { endSystemVoiceStream(); });
    }
}

void Speech::setAttributeBars(VoiceAttributeBars* bars) {
    // Whoever registers the bars must pass null before they are destroyed, as later voice
    // selections use the pointer.
    m_attributeBars = bars;
}

void Speech::selectVoice() {
    if (!voiceEnumerator || !selectedMode) {
        tellNoVoiceOnce();
        return;
    }
    if (voiceReady && activeEngine) {
        activeEngine->clearEvents();
    }
    // Released before select() runs; the assignment alone would keep the old engine alive until
    // the new one had been made.
    activeEngine.reset();
    activeEngine = voiceEnumerator->select(*selectedMode);
    voiceReady = true;
    probeAttribute(VoiceAttribute::speed, 0xFFFFFFFF);
    probeAttribute(VoiceAttribute::pitch, 0xFFFF);
    probeAttribute(VoiceAttribute::volume, 0xFFFFFFFF);
    if (m_attributeBars != nullptr) {
        m_attributeBars->enableBars();
    }
    // Registered after the probes, and only if engineEvents was filled beforehand; without it no
    // report reaches engineSpeaking and speaktext() has nothing to wait for.
    if (engineEvents) {
        activeEngine->setEvents(engineEvents.get());
    }
}

void Speech::setBesideScreenReader(bool beside, ReaderKeyEcho readerEcho) {
    m_screenReaderBeside = beside;
    m_readerKeyEcho = beside ? readerEcho : ReaderKeyEcho{};
}

const ReaderKeyEcho& Speech::readerKeyEcho() const {
    return m_readerKeyEcho;
}

bool Speech::besideScreenReader() const {
    return m_screenReaderBeside;
}

void Speech::setEngineProsody(const Prosody& prosody) {
    m_engineProsody = prosody;
}

void Speech::announce(const std::string& text) {
    if (!m_screenReaderBeside) {
        speaknowait(text);
    }
}

void Speech::speaktext(const std::string& text) {
    speakAndWait(text, {});
}

void Speech::speakProgramText(const std::string& text) {
    speakAndWait(text, programLanguageToSpeak());
}

void Speech::speakAndWait(const std::string& text, const std::string& language) {
    if (throughSystemVoice()) {
        if (text.empty() || !systemVoice) {
            return;
        }
        systemVoiceSpeaking = true;
        speakThroughSystemVoice(text, 0, language);
        m_pump.waitWhile([this] { return systemVoiceSpeaking; });
        return;
    }
    if (m_settings.voiceAllowed && voiceReady && activeEngine && !text.empty()) {
        speakThroughEngine(text, language);
        // The engine's audioStarted is already queued; only when it has come is there a wait.
        m_pump.processPending();
        m_pump.waitWhile([this] { return engineSpeaking; });
    }
}

void Speech::speaknowait(const std::string& text) {
    if (throughSystemVoice()) {
        if (systemVoice) {
            speakThroughSystemVoice(text);
        }
        return;
    }
    if (m_settings.voiceAllowed && voiceReady && activeEngine && !text.empty()) {
        speakThroughEngine(text);
    }
}

void Speech::speakMarkupNoWait(const std::string& text) {
    if (text.empty()) {
        return;
    }
    if (throughSystemVoice()) {
        if (systemVoice) {
            speakThroughSystemVoice(text, SystemVoice::isMarkup);
        }
    } else if (activeEngine) {
        // Unlike speaktext(), this branch checks neither voiceAllowed nor voiceReady, and the
        // engine gets the text with no markup flag.
        speakThroughEngine(text);
    }
}

void Speech::stopspeech() {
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

void Speech::startSystemVoiceStream() {
    systemVoiceSpeaking = true;
}

void Speech::endSystemVoiceStream() {
    systemVoiceSpeaking = false;
}

void Speech::releaseSpeech() {
    // The engine goes before engineEvents, whose address it was given. The factories and the track
    // bar pointer stay, so both paths can be prepared again.
    activeEngine.reset();
    voiceEnumerator.reset();
    engineEvents.reset();
    selectedMode.reset();
    systemVoice.reset();
    useSystemVoice = false;
    voiceReady = false;
    // Lowering the two speaking flags also ends the condition that a wait in speaktext() runs on.
    engineSpeaking = false;
    systemVoiceSpeaking = false;
    m_toldNoVoices = false;
    m_screenReaderBeside = false;
    m_engineProsody = Prosody();
}

}  // namespace speech
