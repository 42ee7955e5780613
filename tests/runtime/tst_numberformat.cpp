/*
 * Checks the text form of numbers: at most 15 significant digits, no trailing zeros, and an
 * exponent for values from 1E15 up or too small for the plain form. Most rows sit at a border
 * where rounding or the choice of form could go wrong.
 */
#include "runtime/numberformat.h"

#include <QTest>
#include <cmath>
#include <limits>

class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void formatNumberWritesTheGeneralForm_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("eight") << 8.0 << "8";
        QTest::newRow("minus three") << -3.0 << "-3";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("one half") << 0.5 << "0,5";
        QTest::newRow("one ten-thousandth") << 0.0001 << "0,0001";
        QTest::newRow("one hundred-thousandth") << 0.00001 << "1E-5";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("ten to the 15") << 1e15 << "1E15";
        // The sum is slightly above 0.3 as a double; the difference lies beyond the 15th digit and
        // disappears.
        QTest::newRow("0.1 plus 0.2") << 0.1 + 0.2 << "0,3";
        QTest::newRow("minus 1.5E20") << -1.5e20 << "-1,5E20";
        QTest::newRow("one third") << 1.0 / 3.0 << "0,333333333333333";
        QTest::newRow("two thirds rounds up") << 2.0 / 3.0 << "0,666666666666667";
        // The form is chosen after rounding: 15 digits round this up to 1E15, which no longer fits
        // the plain form.
        QTest::newRow("rounds into the exponent form") << 999999999999999.9 << "1E15";
        QTest::newRow("tiny") << 1.25e-300 << "1,25E-300";
        QTest::newRow("fraction with integer part") << 12.75 << "12,75";
        // The 16th digit an exact half: away from zero, as the general form rounds.
        QTest::newRow("exact half rounds up") << 1000000000000005.0 << "1,00000000000001E15";
        QTest::newRow("negative exact half") << -1000000000000005.0 << "-1,00000000000001E15";
        // Rounding halves to the even digit would end in 344 here; away from zero gives 345.
        QTest::newRow("exact half in the fraction") << 123456789012344.5 << "123456789012345";
        QTest::newRow("exact half carries") << 999999999999999.5 << "1E15";
        // This is the double just below 1000000000000005. Rounding first to 16 digits and then to
        // 15 would wrongly carry it up to 1,00000000000001E15.
        QTest::newRow("just below a half") << 1000000000000004.875 << "1E15";
    }

    void formatNumberWritesTheGeneralForm() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(runtime::formatNumber(value, ',')), text);
    }

    void formatNumberUsesTheLocaleSeparator() {
        QCOMPARE(runtime::formatNumber(-1.5e20, '.'), std::string("-1.5E20"));
        QCOMPARE(runtime::formatNumber(0.25, '.'), std::string("0.25"));
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
