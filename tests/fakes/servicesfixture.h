#pragma once

#include "app/shellservices.h"
#include "core/messages.h"
#include "core/texts.h"
#include "fakes/memorysettingsstore.h"
#include "platform/qt/qteventpump.h"

namespace fakes {

// The language and the messages of the services under test, made before anything that speaks
// (a settings file a fixture makes first included): a virtual base, so that a fixture built of
// several parts has one of each.
struct ShellTalk {
    core::Texts texts;
    core::Messages messageSink;
};

// The services as the program makes them, over the given settings file or settings kept in
// memory, with no speech engine and no wave list until a test or a benchmark gives them its own.
// A fresh one for every case.
class ServicesFixture : public virtual ShellTalk {
public:
    explicit ServicesFixture(core::SettingsStore* settingsFile = nullptr)
        : m_services(pump, settingsFile != nullptr ? *settingsFile : store, texts, messageSink) {}
    ServicesFixture(const ServicesFixture&) = delete;
    ServicesFixture& operator=(const ServicesFixture&) = delete;

    ui::Services services() { return m_services.services(); }

    platform::QtEventPump pump;
    MemorySettingsStore store;

protected:
    app::ShellServices m_services;

public:
    core::Settings& settings = m_services.settings;
    sound::Cues& cues = m_services.cues;
    speech::Speech& speech = m_services.speech;
    speech::Echo& echo = m_services.echo;
    braille::BrailleTable& brailleTable = m_services.brailleTable;
    braille::Display& display = m_services.display;
    runtime::Machine& machine = m_services.machine;
};

}  // namespace fakes
