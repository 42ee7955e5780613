/*
 * Gives marked widgets an accessibility interface without text. markOwnReading sets a property,
 * and the factory looks for it when Qt first asks for a widget's interface; Qt then keeps that
 * interface, so a widget must be marked before anything asks.
 */
#include "ui/ownreading.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace ui {
namespace {

constexpr const char* ownReadingProperty = "pavenaOwnReading";

// Built on the plain widget interface, which offers no text or caret to follow.
class OwnReadingAccessible : public QAccessibleWidget {
public:
    explicit OwnReadingAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Pane) {}

    // Nothing for the reader to say beyond the window's own name.
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name || kind == QAccessible::Description
                   ? QString()
                   : QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* ownReadingFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(ownReadingProperty).toBool()) {
        return new OwnReadingAccessible(widget);
    }
    // Null passes the object on to Qt's other factories.
    return nullptr;
}

}  // namespace

void markOwnReading(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(ownReadingFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(ownReadingProperty, true);
}

}  // namespace ui
