#include "speaking.h"

#include "platform/codepage/cp1250.h"
#include "runtime/eventpump.h"
#include "runtime/messages.h"
#include "runtime/trace.h"
#include "shell/resourcelocalizer.h"
#include "shell/settings.h"

namespace speech {

bool usesapi5 = false;
bool voiceready = false;
bool sapi4speaking = false;
bool sapi5speaking = false;

std::unique_ptr<VoiceEnumerator> ttsenum;
std::unique_ptr<VoiceEngine> ttscentral;
std::unique_ptr<TTTSNotifySink> notifysink;
std::optional<VoiceMode> selectedmode;
std::unique_ptr<SystemVoice> voice5;

namespace {

constexpr int novoicesavailable = 40;

VoiceEnumeratorFactory enumeratorfactory;
SystemVoiceFactory systemvoicefactory;
VoiceAttributeBars* attributebars = nullptr;
bool toldnovoices = false;

constexpr std::uint32_t lowbyteofleftchannel(std::uint32_t volume) {
    return (volume >> 8) & 0xFF;
}

// Reads an attribute's real range by setting its extremes, which the engine clamps, and puts
// the first value back. An attribute the engine lacks leaves its track bar as it was.
void probeattribute(VoiceAttribute attribute, std::uint32_t largest) {
    const auto current = ttscentral->AttributeGet(attribute);
    if (!current || !ttscentral->AttributeSet(attribute, *current)) {
        return;
    }
    ttscentral->AttributeSet(attribute, 0);
    const std::uint32_t minimum = ttscentral->AttributeGet(attribute).value_or(0) & largest;
    ttscentral->AttributeSet(attribute, largest);
    const std::uint32_t maximum = ttscentral->AttributeGet(attribute).value_or(0) & largest;
    ttscentral->AttributeSet(attribute, *current);
    if (attributebars == nullptr) {
        return;
    }
    const std::uint32_t position = *current & largest;
    if (attribute == VoiceAttribute::volume) {
        attributebars->setrange(attribute, int(lowbyteofleftchannel(minimum)),
                                int(lowbyteofleftchannel(maximum)),
                                int(lowbyteofleftchannel(position)), std::nullopt);
        return;
    }
    attributebars->setrange(attribute, int(minimum), int(maximum), int(position),
                            int((maximum - minimum) / 10));
}

void speakthroughengine(const std::string& text) {
    runtime::trace("speech:voice", platform::cp1250ToUtf8(text));
    ttscentral->TextData(text);
}

void speakthroughsystemvoice(const std::string& text) {
    const std::string utf8 = platform::cp1250ToUtf8(text);
    runtime::trace("speech:system", utf8);
    voice5->Speak(utf8, SystemVoice::async);
}

void telltheresnovoice() {
    if (!toldnovoices) {
        toldnovoices = true;
        runtime::showmessage(platform::cp1250ToUtf8(shell::localtext(novoicesavailable)));
    }
}

}  // namespace

void TTTSNotifySink::AudioStart() {
    sapi4speaking = true;
}

void TTTSNotifySink::AudioStop() {
    sapi4speaking = false;
}

void setenginefactories(VoiceEnumeratorFactory enumerators, SystemVoiceFactory systemvoices) {
    enumeratorfactory = std::move(enumerators);
    systemvoicefactory = std::move(systemvoices);
}

void speechinit() {
    ttscentral.reset();
    ttsenum.reset();
    selectedmode.reset();
    try {
        if (enumeratorfactory) {
            ttsenum = enumeratorfactory();
        }
    } catch (const std::exception&) {
        ttsenum.reset();
    }
}

void setupvoice5() {
    voice5 = systemvoicefactory ? systemvoicefactory() : nullptr;
    if (voice5) {
        voice5->setstreamhandlers(voice5StartStream, voice5EndStream);
    }
}

void setattributebars(VoiceAttributeBars* bars) {
    attributebars = bars;
}

void selectvoice() {
    if (!ttsenum || !selectedmode) {
        telltheresnovoice();
        return;
    }
    if (voiceready && ttscentral) {
        ttscentral->UnRegister();
    }
    ttscentral.reset();
    ttscentral = ttsenum->Select(*selectedmode);
    voiceready = true;
    probeattribute(VoiceAttribute::speed, 0xFFFFFFFF);
    probeattribute(VoiceAttribute::pitch, 0xFFFF);
    probeattribute(VoiceAttribute::volume, 0xFFFFFFFF);
    if (attributebars != nullptr) {
        attributebars->enablebars();
    }
    if (notifysink) {
        ttscentral->Register(notifysink.get());
    }
}

void speaktext(const std::string& text) {
    if (usesapi5) {
        if (text.empty() || !voice5) {
            return;
        }
        sapi5speaking = true;
        speakthroughsystemvoice(text);
        runtime::eventpump().waitwhile([] { return sapi5speaking; });
        return;
    }
    if (shell::voiceallowed && voiceready && ttscentral && !text.empty()) {
        speakthroughengine(text);
        // The engine's AudioStart is already queued; only when it has come is there a wait.
        runtime::eventpump().processpending();
        runtime::eventpump().waitwhile([] { return sapi4speaking; });
    }
}

void speaknowait(const std::string& text) {
    if (usesapi5) {
        if (voice5) {
            speakthroughsystemvoice(text);
        }
        return;
    }
    if (shell::voiceallowed && voiceready && ttscentral && !text.empty()) {
        speakthroughengine(text);
    }
}

void stopspeech() {
    if (usesapi5) {
        if (voice5) {
            voice5->Speak(std::string(), SystemVoice::purgebeforespeak);
        }
        return;
    }
    if (voiceready && sapi4speaking && ttscentral) {
        ttscentral->AudioReset();
    }
}

void voice5StartStream() {
    sapi5speaking = true;
}

void voice5EndStream() {
    sapi5speaking = false;
}

void releasespeech() {
    ttscentral.reset();
    ttsenum.reset();
    notifysink.reset();
    selectedmode.reset();
    voice5.reset();
    usesapi5 = false;
    voiceready = false;
    sapi4speaking = false;
    sapi5speaking = false;
    toldnovoices = false;
}

}  // namespace speech
