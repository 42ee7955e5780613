#include "app/guardedapplication.h"
#include "core/messages.h"
#include "core/texts.h"
#include "core/usererror.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <stdexcept>

namespace {

// A control whose key handler raises what it is told to, and counts the keys it got.
class FailingControl : public QWidget {
public:
    std::function<void()> onKey;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override {
        ++keys;
        onKey();
    }
};

}  // namespace

// An error raised while an event is handled ends that command only, told to the user.
class TestGuardedApplication : public QObject {
    Q_OBJECT

    core::Texts m_texts;
    core::Messages m_messages;
    std::vector<std::string> m_shown;

    app::GuardedApplication& application() { return *static_cast<app::GuardedApplication*>(qApp); }

private slots:
    void init() {
        m_shown.clear();
        m_messages.setShower([this](const std::string& text) { m_shown.push_back(text); });
        application().reportErrorsTo(&m_messages, &m_texts);
    }

    void cleanup() { application().reportErrorsTo(nullptr, nullptr); }

    void errorsEndAtTheBoundary_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("raised for the user") << "user"
                                             << "ram.dat: nelze zapsat";
        QTest::newRow("unexpected")
            << "unexpected"
            << "Vnitřní chyba programu; příkaz skončil, program pracuje dál.";
    }

    // Through a key handler of a control and through a call queued from another thread alike.
    void errorsEndAtTheBoundary() {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        const auto raise = [kind] {
            if (kind == "user") {
                throw core::UserError("ram.dat: nelze zapsat");
            }
            // A library's own words, which must not reach the user.
            throw std::runtime_error("basic_string::_M_create");
        };
        FailingControl control;
        control.onKey = raise;
        QTest::keyClick(&control, Qt::Key_A);
        QMetaObject::invokeMethod(&control, raise, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        const std::string expected = shown.toStdString();
        QCOMPARE(m_shown, (std::vector<std::string>{expected, expected}));
        // The program goes on: the next key is handled as any other.
        control.onKey = [] {};
        QTest::keyClick(&control, Qt::Key_B);
        QCOMPARE(control.keys, 2);
        QCOMPARE(m_shown.size(), std::size_t(2));
    }

    // The unexpected error is told in the shell's language.
    void internalErrorFollowsTheLanguage() {
        m_texts.setLanguageBase(core::Texts::englishBase);
        QMetaObject::invokeMethod(
            qApp, [] { throw std::logic_error("vector::_M_range_check"); }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        m_texts.setLanguageBase(core::Texts::czechBase);
        QCOMPARE(m_shown, std::vector<std::string>{
                              "An internal error of the program; the command ended, the program "
                              "goes on."});
    }
};

int main(int argc, char** argv) {
    app::GuardedApplication application(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedapplication.moc"
