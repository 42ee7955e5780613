#pragma once

#include "core/settings.h"

#include "ui/anykeystops.h"
#include "ui/services.h"

#include <QObject>

class QAction;
class QMenu;

namespace speech {
class ScreenReaderWatch;
}

namespace ui {

// The Screen reader submenu of the settings (detect, running, not running) and what follows
// from it: whether the shell takes a screen reader to be beside it, asked again whenever the
// main window is activated and whenever the desktop's listeners change.
class ScreenReaderMenu : public QObject {
    Q_OBJECT

public:
    // Adds the submenu to settingsMenu.
    ScreenReaderMenu(QMenu& settingsMenu, const Services& services);

    // The desktop's answer for the detect choice. Not owned; may be null (then: none runs).
    void setWatch(speech::ScreenReaderWatch* watch);
    // Reads the stored choice and the desktop again; the user is told once, the first time a
    // screen reader is found, in one short sentence that any key ends, how the work is shared.
    void refresh();

    QMenu* menu;
    QAction* detectAction;
    QAction* onAction;
    QAction* offAction;

private slots:
    void onChoiceTriggered(QAction* action);

private:
    speech::ScreenReaderWatch* m_watch = nullptr;
    Services m_services;
    core::ScreenReaderChoice m_choice = core::ScreenReaderChoice::detect;
    AnyKeyStops m_noticeKeys;
    bool m_told = false;  // whether the trace has been told the first finding
};

}  // namespace ui
