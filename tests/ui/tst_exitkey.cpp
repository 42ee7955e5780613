/*
 * Checks which key presses make ui::ExitKey call its exit action when it filters the events of the
 * whole application. Each row sends one key event straight to a widget, without showing a window,
 * and counts the calls.
 */
#include "ui/exitkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Alt+F4 ends the shell from any of its windows; the windows that take it themselves keep it.
class TestExitKey : public QObject {
    Q_OBJECT

private slots:
    void altF4EndsTheShellFromAWindowWithoutItsOwn_data() {
        QTest::addColumn<bool>("inTheBox");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("repeated");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Alt+F4 in a message box")
            << true << int(Qt::Key_F4) << int(Qt::AltModifier) << false << true;
        QTest::newRow("Alt+F4 in a window of its own")
            << false << int(Qt::Key_F4) << int(Qt::AltModifier) << false << false;
        QTest::newRow("F4 alone") << true << int(Qt::Key_F4) << int(Qt::NoModifier) << false
                                  << false;
        QTest::newRow("Alt+F3") << true << int(Qt::Key_F3) << int(Qt::AltModifier) << false
                                << false;
        // An auto-repeated press, as from a key still held, must not end the shell.
        QTest::newRow("held down")
            << true << int(Qt::Key_F4) << int(Qt::AltModifier) << true << false;
    }

    void altF4EndsTheShellFromAWindowWithoutItsOwn() {
        QFETCH(bool, inTheBox);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, repeated);
        QFETCH(bool, ends);
        QWidget main;
        QMessageBox box(QMessageBox::NoIcon, "pavena", "text", QMessageBox::Ok, &main);
        int exits = 0;
        // main is listed as a window that handles Alt+F4 itself, so the filter leaves it alone.
        ui::ExitKey exitKey([&] { ++exits; }, {&main});
        qApp->installEventFilter(&exitKey);
        // The button's window is the box, although the box has main as its parent.
        QWidget* target = inTheBox ? static_cast<QWidget*>(box.button(QMessageBox::Ok)) : &main;
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(),
                        repeated);
        QCoreApplication::sendEvent(target, &press);
        // A count, so a second call for one press would fail too.
        QCOMPARE(exits, ends ? 1 : 0);
    }
};

QTEST_MAIN(TestExitKey)
#include "tst_exitkey.moc"
