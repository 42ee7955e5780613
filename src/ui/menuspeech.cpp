#include "ui/menuspeech.h"

#include "core/captions.h"
#include "core/codepage.h"
#include "core/texts.h"
#include "speech/speaking.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace ui {

MenuSpeech::MenuSpeech(QMenuBar& bar, const Services& services)
    : QObject(&bar), m_bar(bar), m_services(services) {
    connect(&bar, &QMenuBar::hovered, this, &MenuSpeech::onBarHovered);
    for (QAction* action : bar.actions()) {
        if (action->menu() != nullptr) {
            watch(*action->menu());
        }
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget*) { onFocusChanged(old); });
}

void MenuSpeech::watch(QMenu& menu) {
    connect(&menu, &QMenu::hovered, this, &MenuSpeech::onItemHovered);
    connect(&menu, &QMenu::aboutToHide, this, &MenuSpeech::onMenuHidden);
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            watch(*action->menu());
        }
    }
}

std::string MenuSpeech::own(core::OwnText text) const {
    return core::utf8ToCp1250(m_services.texts.own(text));
}

std::string MenuSpeech::caption(const QAction& action) const {
    std::string said = core::spokenCaption(action.text());
    if (action.menu() != nullptr) {
        said += ", " + own(core::OwnText::menu);
    }
    if (!action.shortcut().isEmpty()) {
        said += ", " + action.shortcut().toString(QKeySequence::NativeText).toStdString();
    }
    if (action.isCheckable()) {
        said += ", " + own(action.isChecked() ? core::OwnText::checked : core::OwnText::notChecked);
    }
    if (!action.isEnabled()) {
        said += ", " + own(core::OwnText::unavailable);
    }
    return said;
}

void MenuSpeech::onBarHovered(QAction* action) {
    // The bar passes on what its menus reach too; those are their own menus' to say.
    if (action == nullptr || !m_bar.actions().contains(action)) {
        return;
    }
    m_lastItem = nullptr;
    const std::string title = core::spokenCaption(action->text());
    say(m_open ? title : own(core::OwnText::menuBar) + ", " + title, m_open);
    m_open = true;
}

void MenuSpeech::onItemHovered(QAction* action) {
    // An access key on the item already reached reaches it again: it is said once.
    if (action != nullptr && !action->isSeparator() && action != m_lastItem) {
        m_open = true;
        m_lastItem = action;
        say(caption(*action), true);
    }
}

// Moving along the bar hides one menu and shows the next: only when no menu is left open and
// the bar has let the keys go have the menus closed.
void MenuSpeech::onMenuHidden() {
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr && !m_bar.hasFocus() &&
            m_bar.activeAction() == nullptr) {
            closed();
        }
    });
}

void MenuSpeech::onFocusChanged(QWidget* old) {
    if (old == &m_bar && QApplication::activePopupWidget() == nullptr) {
        closed();
    }
}

void MenuSpeech::closed() {
    m_lastItem = nullptr;
    if (m_open) {
        m_open = false;
        say(own(core::OwnText::menuClosed), true);
    }
}

void MenuSpeech::say(const std::string& text, bool cut) {
    if (m_services.speech.besideScreenReader()) {
        return;
    }
    // The last item reached is the one to hear, not a queue of those passed on the way; what
    // was being said when the bar was entered is left to end.
    if (cut) {
        m_services.speech.stopspeech();
    }
    m_services.speech.announce(text);
}

}  // namespace ui
