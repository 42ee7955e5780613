#pragma once

#include <QObject>

class QMenuBar;

namespace ui {

// Keeps the menu bar to one Alt for each Alt the user presses.
//
// With a screen reader running, the accessibility bridge holds every key press and release until
// the reader has answered, then posts a copy. The bar takes Alt from the real events already
// (its shortcut check comes before the bridge), so the late copies made it enter its keyboard
// mode a second time, which leaves it: the menu opened and closed again. The copies of Alt are
// dropped before the bar and the window see them; every other key passes, late or not.
class MenuBarAltKey : public QObject {
    Q_OBJECT

public:
    // Watches the bar and the window it belongs to.
    explicit MenuBarAltKey(QMenuBar& bar);

    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui
