/*
 * Checks the machine's key polling and its reads of single memory bytes, and how the decimal
 * separator is chosen from the environment. Each test gets a new machine from init, while the
 * environment variables belong to the whole process.
 */
#include "core/eventpump.h"
#include "fakes/machinefixture.h"
#include "runtime/machine.h"
#include "runtime/numberformat.h"

#include <QTest>
#include <QTimer>

class TestKeyPolling : public QObject {
    Q_OBJECT

    std::unique_ptr<fakes::MachineFixture> m_run;

private slots:
    void init() { m_run = std::make_unique<fakes::MachineFixture>(); }

    // A key handled during the poll is what it returns; the second poll finds nothing.
    void inkeyReturnsAKeyOnce() {
        // A zero timer fires only when events are processed, so "b" can arrive only if inkey
        // itself lets them run.
        QTimer::singleShot(0, [this] { m_run->machine.deliverKey("b"); });
        QCOMPARE(m_run->machine.inkey(), std::string("b"));
        QCOMPARE(m_run->machine.inkey(), std::string());
    }

    void peekTruncatesTheAddress_data() {
        QTest::addColumn<double>("address");
        QTest::addColumn<int>("byte");
        QTest::newRow("exact") << 50730.0 << 1;
        // Rounding would reach 50731 and return 2; cutting the fraction off stays at 50730 and
        // returns 1.
        QTest::newRow("fraction") << 50730.9 << 1;
        QTest::newRow("next") << 50731.0 << 2;
        QTest::newRow("first") << 0.0 << 3;
        QTest::newRow("last") << 65535.0 << 4;
        // Addresses outside 0 to 65535 read as 0. They are not moved to the nearest end, which
        // would return 3 here and 4 in the next row.
        QTest::newRow("below the image") << -1.0 << 0;
        QTest::newRow("past the image") << 65536.0 << 0;
    }

    void peekTruncatesTheAddress() {
        QFETCH(double, address);
        QFETCH(int, byte);
        // Clearing first gives each marked address a value found nowhere else, so a wrong byte
        // shows which address was read.
        m_run->machine.memory.bytes.fill(0);
        m_run->machine.memory.bytes[runtime::reviewGateAddress] = 1;
        m_run->machine.memory.bytes[50731] = 2;
        m_run->machine.memory.bytes[0] = 3;
        m_run->machine.memory.bytes[65535] = 4;
        QCOMPARE(int(m_run->machine.peek(address)), byte);
    }

    // The first variable set decides, in the order LC_ALL, LC_NUMERIC, LANG: Slovak numbers under
    // an English LANG give a comma, and an English LC_ALL over Czech numbers gives a stop.
    void decimalSeparatorFollowsTheLocale_data() {
        QTest::addColumn<QByteArray>("lcall");
        QTest::addColumn<QByteArray>("lcNumeric");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<char>("separator");
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << '.';
        QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray() << '.';
        QTest::newRow("Czech") << QByteArray() << QByteArray() << QByteArray("cs_CZ.UTF-8") << ',';
        QTest::newRow("Slovak numbers")
            << QByteArray() << QByteArray("sk_SK.UTF-8") << QByteArray("en_US.UTF-8") << ',';
        QTest::newRow("LC_ALL wins")
            << QByteArray("en_US.UTF-8") << QByteArray("cs_CZ.UTF-8") << QByteArray() << '.';
    }

    void decimalSeparatorFollowsTheLocale() {
        QFETCH(QByteArray, lcall);
        QFETCH(QByteArray, lcNumeric);
        QFETCH(QByteArray, lang);
        QFETCH(char, separator);
        // An empty value removes the variable, so every row fixes all three and nothing from the
        // row before or from the user's own locale shows through.
        const auto set = [](const char* name, const QByteArray& value) {
            if (value.isEmpty()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        };
        set("LC_ALL", lcall);
        set("LC_NUMERIC", lcNumeric);
        set("LANG", lang);
        QCOMPARE(runtime::localeDecimalSeparator(), separator);
    }
};

QTEST_GUILESS_MAIN(TestKeyPolling)
#include "tst_keypolling.moc"
