#pragma once

#include "core/owntexts.h"
#include "ui/services.h"

#include <QObject>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace ui {

// Says the menus for a pupil without a screen reader: the bar and the menu reached when it is
// entered (Alt, F10), each menu reached along the bar, each item as it is reached with its
// shortcut, its check mark and whether it can be used now, and that the menus closed. Beside a
// screen reader it says nothing: the reader says all of that itself.
class MenuSpeech : public QObject {
public:
    MenuSpeech(QMenuBar& bar, const Services& services);

private:
    void watch(QMenu& menu);
    void onBarHovered(QAction* action);
    void onItemHovered(QAction* action);
    void onMenuHidden();
    void onFocusChanged(QWidget* old);
    void closed();
    // Windows-1250 text, as the screen and the engines take it; cut stops what is being said.
    void say(const std::string& text, bool cut);
    std::string caption(const QAction& action) const;
    std::string own(core::OwnText text) const;

    QMenuBar& m_bar;
    Services m_services;
    bool m_open = false;
    const QAction* m_lastItem = nullptr;
};

}  // namespace ui
