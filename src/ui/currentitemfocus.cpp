#include "ui/currentitemfocus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QTimer>

namespace ui {

CurrentItemFocus::CurrentItemFocus(QAbstractItemView& list) : QObject(&list), m_list(list) {
    m_list.installEventFilter(this);
}

bool CurrentItemFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_list && event->type() == QEvent::FocusIn && QAccessible::isActive()) {
        // After the list's own focus event, which the focus-in is about to send.
        QTimer::singleShot(0, this, &CurrentItemFocus::tellCurrentItem);
    }
    return QObject::eventFilter(watched, event);
}

void CurrentItemFocus::tellCurrentItem() {
    const QModelIndex current = m_list.currentIndex();
    if (!m_list.hasFocus() || !current.isValid()) {
        return;
    }
    // A list's accessible children are its rows.
    QAccessibleEvent focus(&m_list, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
}

}  // namespace ui
