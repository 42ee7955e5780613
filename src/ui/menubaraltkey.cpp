#include "ui/menubaraltkey.h"

#include <QKeyEvent>
#include <QMenuBar>

namespace ui {

MenuBarAltKey::MenuBarAltKey(QMenuBar& bar) : QObject(&bar) {
    bar.installEventFilter(this);
    bar.window()->installEventFilter(this);
}

bool MenuBarAltKey::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
        type != QEvent::KeyRelease) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // The window system stamps each key with its time; the bridge's copies carry none.
    const bool copy = key->timestamp() == 0;
    return copy && (key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta);
}

}  // namespace ui
