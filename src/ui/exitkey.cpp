/*
 * Turns a fresh Alt+F4 press into one call of m_exitShell and swallows the key, unless the window
 * is listed in m_ownHandling. Other events pass on untouched.
 */
#include "ui/exitkey.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace ui {

ExitKey::ExitKey(std::function<void()> exitShell, std::vector<const QWidget*> ownHandling)
    : m_exitShell(std::move(exitShell)), m_ownHandling(std::move(ownHandling)) {}

bool ExitKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // A held key repeats its press, and each repeat would otherwise call m_exitShell again.
    if (key->key() != Qt::Key_F4 || (key->modifiers() & Qt::AltModifier) == 0 ||
        key->isAutoRepeat()) {
        return false;
    }
    // The press may arrive at a child control, so its top-level window is what the list is
    // searched for.
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (std::find(m_ownHandling.begin(), m_ownHandling.end(), window) != m_ownHandling.end()) {
        return false;
    }
    m_exitShell();
    return true;
}

}  // namespace ui
