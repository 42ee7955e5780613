#pragma once

#include <QObject>

class QAbstractItemView;

namespace ui {

// Makes a list's current item known to a screen reader when the list takes the focus. Qt tells
// the reader of the current item only when it changes; a list focused on its own is said as
// "list, 3 items", and the item the pupil would act on is said by nobody. Installed on the list,
// it tells the item once the list's own focus has been told. Contract: user-interface thread.
class CurrentItemFocus : public QObject {
public:
    explicit CurrentItemFocus(QAbstractItemView& list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tellCurrentItem();

    QAbstractItemView& m_list;
};

}  // namespace ui
