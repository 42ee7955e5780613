#include "braille/display.h"
#include "core/codepage.h"
#include "fakes/shellfixture.h"
#include "fakes/standindisplay.h"
#include "fakes/whenactive.h"
#include "platform/brlapi/brlapidisplay.h"
#include "platform/brlapi/brlapikeys.h"
#include "runtime/machine.h"
#include "ui/displaykeys.h"

#include <brlapi.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <atomic>

using fakes::ShellFixture;

namespace {

ShellFixture::Options running(std::function<void(runtime::Machine&)> program) {
    ShellFixture::Options options;
    options.program = std::move(program);
    return options;
}

// The display as the program wires it to its windows.
struct WiredDisplay {
    explicit WiredDisplay(ShellFixture& shell)
        : shown(shell.display),
          device([&shell](const braille::DisplayKey& key) { shell.displayKeys->onKey(key); },
                 [&shell] { shell.display.refreshLine(); }) {
        shown.setDevice(&device);
    }
    ~WiredDisplay() { shown.setDevice(nullptr); }

    bool waitConnected() {
        return QTest::qWaitFor([this] { return device.cellCount() > 0; }, 10000);
    }

    braille::Display& shown;
    platform::BrlapiDisplay device;
};

// A BrlAPI number no BRLTTY serves.
QString unservedHost() {
    return QStringLiteral(":%1").arg(940 + ::getpid() % 50);
}

}  // namespace

// The screen line, the review's caret and the answer field on a braille display, and its keys;
// through a real BRLTTY whose Virtual driver talks to a stand-in display.
class TestBrailleDisplay : public QObject {
    Q_OBJECT

private slots:
    void keyCodesMeanWhatTheDisplayAsks_data() {
        using Kind = braille::DisplayKey::Kind;
        QTest::addColumn<quint64>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("text");
        QTest::newRow("line up") << quint64(BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_LNUP)
                                 << int(Kind::lineUp) << 0 << "";
        QTest::newRow("line down")
            << quint64(BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_LNDN) << int(Kind::lineDown) << 0 << "";
        QTest::newRow("pan left") << quint64(BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINLT)
                                  << int(Kind::panLeft) << 0 << "";
        QTest::newRow("pan right") << quint64(BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINRT)
                                   << int(Kind::panRight) << 0 << "";
        QTest::newRow("routing key 7") << quint64(BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_ROUTE | 7)
                                       << int(Kind::route) << 7 << "";
        QTest::newRow("pass dots 4 6")
            << quint64(BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_PASSDOTS | 0x28) << int(Kind::cell) << 0
            << "46";
        QTest::newRow("braille pattern dot 1")
            << quint64(BRLAPI_KEY_SYM_UNICODE | 0x2801) << int(Kind::cell) << 0 << "1";
        QTest::newRow("empty pattern")
            << quint64(BRLAPI_KEY_SYM_UNICODE | 0x2800) << int(Kind::cell) << 0 << " ";
        QTest::newRow("dots 7 and 8 dropped")
            << quint64(BRLAPI_KEY_SYM_UNICODE | 0x28C3) << int(Kind::cell) << 0 << "12";
        QTest::newRow("return") << quint64(0xFF0D) << int(Kind::enter) << 0 << "";
        QTest::newRow("backspace") << quint64(0xFF08) << int(Kind::backspace) << 0 << "";
        QTest::newRow("translated character")
            << quint64(BRLAPI_KEY_SYM_UNICODE | 0x010D) << int(Kind::character) << 0 << "č";
        QTest::newRow("latin-1 keysym") << quint64('a') << int(Kind::character) << 0 << "a";
    }

    void keyCodesMeanWhatTheDisplayAsks() {
        QFETCH(quint64, code);
        QFETCH(int, kind);
        QFETCH(int, cell);
        QFETCH(QString, text);
        const auto key = platform::displayKeyOf(code);
        QVERIFY(key.has_value());
        QCOMPARE(int(key->kind), kind);
        QCOMPARE(key->cell, cell);
        const auto shown =
            key->kind == braille::DisplayKey::Kind::cell ? key->dots : key->character;
        QCOMPARE(QString::fromStdString(shown), text);
    }

    void keysWithoutUseAreLeftAlone() {
        QVERIFY(!platform::displayKeyOf(BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_HOME));
        QVERIFY(!platform::displayKeyOf(0xFF51));  // Left, sent by a display's own arrow keys
    }

    // A line printed appears with the cursor after it, in UTF-8 whatever the locale.
    void printedLineAppearsWithItsCursor() {
        fakes::PrivateBrltty brltty;
        QVERIFY(brltty.started());
        bool seen = false;
        int cursor = -2;
        ShellFixture shell(running([&](runtime::Machine& machine) {
            machine.printtext(core::utf8ToCp1250("Dobrý den"), runtime::PrintEnd::stay);
            seen = brltty.display.waitForVisual("Dobrý den ");
            cursor = brltty.display.cursorCell();
        }));
        WiredDisplay wired(shell);
        QVERIFY(wired.waitConnected());
        shell.mainWindow->onStartTriggered();
        QVERIFY2(seen, qPrintable(brltty.display.visual()));
        QCOMPARE(cursor, 9);
    }

    // The review shows the caret's line, which follows line up and down and the routing keys.
    void reviewFollowsTheDisplaysKeys() {
        fakes::PrivateBrltty brltty;
        QVERIFY(brltty.started());
        ShellFixture shell(running([](runtime::Machine& machine) {
            for (const char* line : {"řádek 1", "řádek 2", "řádek 3"}) {
                machine.printtext(core::utf8ToCp1250(line), runtime::PrintEnd::newLine);
            }
        }));
        WiredDisplay wired(shell);
        QVERIFY(wired.waitConnected());
        shell.mainWindow->onStartTriggered();
        QStringList shown;
        int routedCursor = -2;
        int caretColumn = -2;
        fakes::whenActive(*shell.reviewWindow, [&] {
            auto& display = brltty.display;
            shown << (display.waitForVisual("řádek 1") ? display.visual().trimmed() : "?");
            display.press("LNDN");
            shown << (display.waitForVisual("řádek 2") ? display.visual().trimmed() : "?");
            display.press("ROUTE 3");
            [[maybe_unused]] const bool routed =
                QTest::qWaitFor([&] { return display.cursorCell() == 3; }, 5000);
            routedCursor = display.cursorCell();
            caretColumn = shell.reviewWindow->screenCopy->textCursor().positionInBlock();
            display.press("LNUP");
            shown << (display.waitForVisual("řádek 1") ? display.visual().trimmed() : "?");
            shell.reviewWindow->reject();
        });
        shell.reviewWindow->openReview();
        QCOMPARE(shown, (QStringList{"řádek 1", "řádek 2", "řádek 1"}));
        QCOMPARE(routedCursor, 3);
        QCOMPARE(caretColumn, 3);
    }

    // An 80-column line on 40 cells: panning right shows columns 41 to 80, and back.
    void panningShowsTheSecondHalfOfTheLine() {
        fakes::PrivateBrltty brltty;
        QVERIFY(brltty.started());
        const QString left(40, 'a');
        const QString right = QString(39, 'b') + 'c';
        QStringList shown;
        ShellFixture shell(running([&](runtime::Machine& machine) {
            machine.printtext((left + right).toStdString(), runtime::PrintEnd::newLine);
            auto& display = brltty.display;
            shown << (display.waitForVisual(left) ? display.visual() : "?");
            display.press("FWINRT");
            shown << (display.waitForVisual(right) ? display.visual() : "?");
            display.press("FWINLT");
            shown << (display.waitForVisual(left) ? display.visual() : "?");
            // A new line after the reader panned right is shown from its start.
            display.press("FWINRT");
            machine.printtext("kolik je 5 + 3", runtime::PrintEnd::newLine);
            shown << (display.waitForVisual("kolik") ? display.visual().trimmed() : "?");
            // A display that reports a new width is written with it.
            // BRLTTY takes a moment to learn the new width; each line printed meanwhile asks.
            display.resize(20);
            [[maybe_unused]] const bool narrowed = QTest::qWaitFor(
                [&] {
                    machine.printtext("dalsi radek", runtime::PrintEnd::newLine);
                    QTest::qWait(50);
                    return display.visual().size() == 20;
                },
                5000);
            shown << display.visual();
        }));
        WiredDisplay wired(shell);
        QVERIFY(wired.waitConnected());
        shell.mainWindow->onStartTriggered();
        QCOMPARE(shown, (QStringList{left, right, left, "kolik je 5 + 3",
                                     "dalsi radek" + QString(9, ' ')}));
    }

    // A display that grows shows the whole line again at once, without waiting for the next
    // line: BRLTTY keeps answering the width of the moment of connection, its global
    // parameter follows the display.
    void aDisplayThatGrowsShowsTheWholeLineAtOnce() {
        fakes::PrivateBrltty brltty;
        QVERIFY(brltty.started());
        const QString line = QString(40, 'a') + QString(39, 'b') + 'c';
        bool whole = false;
        ShellFixture shell(running([&](runtime::Machine& machine) {
            machine.printtext(line.toStdString(), runtime::PrintEnd::newLine);
            QVERIFY(brltty.display.waitForVisual(QString(40, 'a')));
            brltty.display.resize(80);
            whole = QTest::qWaitFor([&] { return brltty.display.visual() == line; }, 2000);
        }));
        WiredDisplay wired(shell);
        QVERIFY(wired.waitConnected());
        shell.mainWindow->onStartTriggered();
        QVERIFY2(whole, qPrintable(brltty.display.visual()));
        QCOMPARE(wired.device.cellCount(), 80);
    }

    // Beside another client of the default priority, as Orca's is: while the shell is in the
    // foreground its line is shown, whoever wrote last; in the background the other's is.
    void theShellOwnsTheDisplayWhileItIsInTheForeground() {
        fakes::PrivateBrltty brltty;
        QVERIFY(brltty.started());
        ShellFixture shell;
        WiredDisplay wired(shell);
        QVERIFY(wired.waitConnected());
        wired.shown.showLine("radek programu", -1);
        QVERIFY(brltty.display.waitForVisual("radek programu"));
        std::vector<char> storage(brlapi_getHandleSize());
        auto* other = reinterpret_cast<brlapi_handle_t*>(storage.data());
        QVERIFY(brlapi__openConnection(other, nullptr, nullptr) >= 0);
        QVERIFY(brlapi__enterTtyModeWithPath(other, nullptr, 0, nullptr) >= 0);
        QVERIFY(brlapi__writeText(other, BRLAPI_CURSOR_OFF, "ctecka obrazovky") >= 0);
        QTest::qWait(500);
        const QString inForeground = brltty.display.visual().trimmed();
        wired.device.setForeground(false);
        const bool otherShown = brltty.display.waitForVisual("ctecka obrazovky", 3000);
        wired.device.setForeground(true);
        const bool shellBack = brltty.display.waitForVisual("radek programu", 3000);
        brlapi__closeConnection(other);
        QCOMPARE(inForeground, QString("radek programu"));
        QVERIFY(otherShown);
        QVERIFY(shellBack);
    }

    // Typed on the display, the capital sign then dot 1 is "A" in the answer field, as on the
    // keyboard; the display shows the answer with its caret, and Return gives it.
    void typedCellsGoThroughTheBrailleTable() {
        fakes::PrivateBrltty brltty;
        QVERIFY(brltty.started());
        ShellFixture shell;
        WiredDisplay wired(shell);
        QVERIFY(wired.waitConnected());
        int cursor = -2;
        fakes::whenActive(*shell.dataEntryDialog, [&] {
            brltty.display.press("PASSDOTS 32");
            brltty.display.press("PASSDOTS 1");
            [[maybe_unused]] const bool typed = QTest::qWaitFor(
                [&] { return shell.dataEntryDialog->inputEdit->text() == "A"; }, 5000);
            [[maybe_unused]] const bool shown = brltty.display.waitForVisual("A ");
            cursor = brltty.display.cursorCell();
            brltty.display.press("KEY_ENTER");
        });
        const std::optional<std::string> answer = shell.dataEntryDialog->askLine();
        QCOMPARE(answer, std::optional<std::string>("A"));
        QCOMPARE(cursor, 1);
    }

    // A character the display's driver translated (its text mode, BRLTTY's default) reaches a
    // program reading keys in the main window; the display's Backspace deletes in the answer
    // field.
    void displayTypingReachesTheProgramAndTheAnswer() {
        ShellFixture shell;
        shell.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow));
        shell.machine.dropKey();
        braille::DisplayKey typed;
        typed.kind = braille::DisplayKey::Kind::character;
        typed.character = "č";
        shell.displayKeys->onKey(typed);
        QCOMPARE(shell.machine.waitingKey(), core::utf8ToCp1250("č"));
        shell.machine.dropKey();
        fakes::whenActive(*shell.dataEntryDialog, [&] {
            for (const char* character : {"4", "2"}) {
                typed.character = character;
                shell.displayKeys->onKey(typed);
            }
            braille::DisplayKey backspace;
            backspace.kind = braille::DisplayKey::Kind::backspace;
            shell.displayKeys->onKey(backspace);
            shell.dataEntryDialog->accept();
        });
        const std::optional<std::string> answer = shell.dataEntryDialog->askLine();
        QCOMPARE(answer, std::optional<std::string>("4"));
    }

    // BRLTTY gone in the middle of a run: the run goes on to its end, and the display is no
    // longer counted on.
    void brlttyStoppedMidRunLeavesTheProgramRunning() {
        fakes::PrivateBrltty brltty;
        QVERIFY(brltty.started());
        ShellFixture* current = nullptr;
        ShellFixture shell(running([&](runtime::Machine& machine) {
            machine.printtext("první", runtime::PrintEnd::newLine);
            brltty.stop();
            machine.printtext("druhý", runtime::PrintEnd::newLine);
            QTest::qWait(100);
            machine.printtext("třetí", runtime::PrintEnd::newLine);
        }));
        current = &shell;
        WiredDisplay wired(shell);
        QVERIFY(wired.waitConnected());
        shell.mainWindow->onStartTriggered();
        QVERIFY(current->messages.empty());
        QCOMPARE(QString::fromStdString(shell.machine.screen.lines[3]).trimmed(),
                 QString("hotovo"));
        QTRY_COMPARE(wired.device.cellCount(), 0);
    }

    // A server that takes the connection and never answers holds up only the display's thread.
    void silentServerLeavesTheWindowResponsive() {
        const QString host = unservedHost();
        const QString path = QStringLiteral(BRLAPI_SOCKETPATH "/") + host.mid(1);
        const fakes::StandInDisplay silent(path, true);
        qputenv("BRLAPI_HOST", host.toLocal8Bit());
        {
            ShellFixture shell(running([](runtime::Machine& machine) {
                machine.printtext("ahoj", runtime::PrintEnd::newLine);
            }));
            WiredDisplay wired(shell);
            QVERIFY(QTest::qWaitFor([&] { return silent.connected(); }, 5000));
            int ticks = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
            tick.start(10);
            shell.mainWindow->onStartTriggered();
            QTRY_VERIFY(ticks >= 5);
            QCOMPARE(wired.device.cellCount(), 0);
            QVERIFY(shell.messages.empty());
        }
        qunsetenv("BRLAPI_HOST");
    }

    // No BRLTTY at all: the program runs as it always did.
    void noBrlttyChangesNothing() {
        qputenv("BRLAPI_HOST", unservedHost().toLocal8Bit());
        ShellFixture shell(running([](runtime::Machine& machine) {
            machine.printtext("ahoj", runtime::PrintEnd::newLine);
        }));
        WiredDisplay wired(shell);
        shell.mainWindow->onStartTriggered();
        QTest::qWait(50);
        QCOMPARE(wired.device.cellCount(), 0);
        QVERIFY(shell.messages.empty());
        QCOMPARE(QString::fromStdString(shell.machine.screen.lines[0]).trimmed(), QString("ahoj"));
        qunsetenv("BRLAPI_HOST");
    }

    // Switched off, the display lets go of BRLTTY and shows nothing more.
    void switchedOffTheDisplayLetsGo() {
        fakes::PrivateBrltty brltty;
        QVERIFY(brltty.started());
        ShellFixture shell(running([](runtime::Machine& machine) {
            machine.printtext("nesmí se ukázat", runtime::PrintEnd::newLine);
        }));
        WiredDisplay wired(shell);
        QVERIFY(wired.waitConnected());
        wired.device.setEnabled(false);
        QTRY_COMPARE(wired.device.cellCount(), 0);
        shell.mainWindow->onStartTriggered();
        QTest::qWait(200);
        QVERIFY(!brltty.display.visual().startsWith("nesmí"));
        wired.device.setEnabled(true);
        QVERIFY(wired.waitConnected());
    }
};

QTEST_MAIN(TestBrailleDisplay)
#include "tst_brailledisplay.moc"
