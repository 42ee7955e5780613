/*
 * Works the number dialog by simulated keys and checks what is spoken, the value handed back and
 * the memory file saved on exit. inputnumber does not return while the dialog is open, so each
 * test queues its keys with a zero timer first, and the dialog's event loop runs them.
 */
#include "fakes/shellfixture.h"
#include "runtime/datainput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using fakes::ShellFixture;

class TestTForm2 : public QObject {
    Q_OBJECT

private slots:
    // Opening is silent; the buttons say their captions; back in the edit field its text is
    // said, or "empty line" when there is none.
    void focusMovesAreSpoken() {
        ShellFixture shell;
        speech::usesapi5 = true;
        braille::TForm2& dialog = *shell.form2;
        std::vector<std::string> onopen;
        std::string typed;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(dialog.isActiveWindow());
            // Copied before the first key, so that speech on opening can be told apart from speech
            // caused by moving.
            onopen = shell.systemvoice->texts();
            QWindow* window = dialog.windowHandle();
            // Three tabs go through both buttons and back to the still empty field. After 42 is
            // typed, Tab and Backtab leave and re-enter it, so its text is said.
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, '4');
            QTest::keyClick(window, '2');
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, Qt::Key_Backtab);
            QTest::keyClick(window, Qt::Key_Return);
        });
        double value = 0;
        runtime::inputnumber(value, 0);
        QCOMPARE(value, 42.0);
        QVERIFY(onopen.empty());
        QCOMPARE(
            shell.systemvoice->texts(),
            (std::vector<std::string>{"&Ok", "U&končit program", "prázdný řádek", "&Ok", "42"}));
    }

    void closingWithoutConfirmingKeepsTheValue() {
        ShellFixture shell;
        QTimer::singleShot(0, [&] {
            QTest::keyClick(shell.form2->windowHandle(), '7');
            QTest::keyClick(shell.form2->windowHandle(), Qt::Key_Escape);
        });
        double value = 3;
        runtime::inputnumber(value, 0);
        QCOMPARE(value, 3.0);
    }

    void exitButtonSavesAndEndsTheProgram() {
        ShellFixture shell;
        QTimer::singleShot(0, [&] {
            // The exception is caught here and the dialog stays open; without reject, inputnumber
            // would keep waiting.
            QVERIFY_THROWS_EXCEPTION(fakes::ProcessEnded, shell.form2->exitprogrambtn->click());
            shell.form2->reject();
        });
        double value = 0;
        runtime::inputnumber(value, 0);
        QCOMPARE(QFileInfo(shell.file("ram.dat")).size(), 65536);
    }
};

QTEST_MAIN(TestTForm2)
#include "tst_tform2.moc"
