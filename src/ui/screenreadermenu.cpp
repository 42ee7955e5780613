/*
 * Offers detect, on and off as a menu and turns the stored choice, together with what the watch
 * reports, into a single yes or no for the speech. A choice in the menu and a change seen by the
 * watch both end in refresh, which rereads the settings and applies everything from there.
 * setWatch only stores the watch and its handler; nothing is applied until refresh runs.
 */
#include "ui/screenreadermenu.h"

#include "core/codepage.h"
#include "core/texts.h"
#include "core/trace.h"
#include "speech/screenreaderwatch.h"
#include "speech/speaking.h"

#include <QActionGroup>
#include <QMenu>

namespace ui {
namespace {

// The notice lasts some four seconds, and may wait a moment behind the reader's own words.
constexpr int noticeKeysMs = 8000;

}  // namespace

ScreenReaderMenu::ScreenReaderMenu(QMenu& settingsMenu, const Services& services)
    : QObject(&settingsMenu),
      m_services(services),
      m_noticeKeys([&speech = services.speech] { speech.stopspeech(); }) {
    menu = settingsMenu.addMenu(m_services.texts.caption(core::OwnText::screenReader));
    auto* choices = new QActionGroup(this);
    detectAction = menu->addAction(m_services.texts.caption(core::OwnText::screenReaderDetect));
    onAction = menu->addAction(m_services.texts.caption(core::OwnText::screenReaderOn));
    offAction = menu->addAction(m_services.texts.caption(core::OwnText::screenReaderOff));
    for (QAction* action : {detectAction, onAction, offAction}) {
        action->setCheckable(true);
        choices->addAction(action);
    }
    // The group's triggered signal comes from the user's choice and not from setChecked, so the
    // check marks set in refresh do not lead back here.
    connect(choices, &QActionGroup::triggered, this, &ScreenReaderMenu::onChoiceTriggered);
}

void ScreenReaderMenu::setWatch(speech::ScreenReaderWatch* watch) {
    m_watch = watch;
    if (m_watch != nullptr) {
        m_watch->setChangedHandler([this] { refresh(); });
    }
}

void ScreenReaderMenu::refresh() {
    m_choice = m_services.settings.readScreenReaderChoice();
    detectAction->setChecked(m_choice == core::ScreenReaderChoice::detect);
    onAction->setChecked(m_choice == core::ScreenReaderChoice::on);
    offAction->setChecked(m_choice == core::ScreenReaderChoice::off);
    // On holds without any watch; detect needs a watch that reports a running reader, so without
    // one it counts as not found.
    const bool found =
        m_choice == core::ScreenReaderChoice::on ||
        (m_choice == core::ScreenReaderChoice::detect && m_watch != nullptr && m_watch->running());
    // Compared before setBesideScreenReader changes the answer, so that only the first result and
    // real changes are traced.
    if (!m_told || found != m_services.speech.besideScreenReader()) {
        core::trace("screen reader", found ? "beside" : "none");
        m_told = true;
    }
    m_services.speech.setBesideScreenReader(
        found, found && m_watch != nullptr ? m_watch->keyEcho() : speech::ReaderKeyEcho{});
    if (found && !m_services.settings.screenReaderNoticeGiven()) {
        m_services.settings.markScreenReaderNoticeGiven();
        m_services.speech.speaknowait(
            core::utf8ToCp1250(m_services.texts.own(core::OwnText::screenReaderFound)));
        m_noticeKeys.arm(noticeKeysMs);
    }
}

void ScreenReaderMenu::onChoiceTriggered(QAction* action) {
    const core::ScreenReaderChoice choice = action == onAction ? core::ScreenReaderChoice::on
                                            : action == offAction
                                                ? core::ScreenReaderChoice::off
                                                : core::ScreenReaderChoice::detect;
    // Written first, because refresh takes the choice from the settings and not from the action.
    m_services.settings.writeScreenReaderChoice(choice);
    refresh();
}

}  // namespace ui
