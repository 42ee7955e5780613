#include "runtime/random.h"

#include <QTest>
#include <cmath>

class TestRandom : public QObject {
    Q_OBJECT

    runtime::Random m_random;

private slots:
    void init() { m_random = runtime::Random(); }

    void zeroBeforeAnyDrawGivesZero() { QCOMPARE(m_random.rnd(0), 0.0); }

    void zeroGivesTheSecondNumberOfTheLastDraw() {
        m_random.setSeedSource([] { return 42u; });
        m_random.rnd(-1);
        const double first = m_random.rnd(1);
        m_random.setSeedSource([] { return 42u; });
        m_random.rnd(-1);
        QCOMPARE(m_random.rnd(0.5), first);
        const double second = m_random.rnd(0);
        QCOMPARE(m_random.rnd(0), second);
        QVERIFY(second != first);
        // The next positive draw starts after the stored one.
        const double third = m_random.rnd(7);
        QVERIFY(third != second);
    }

    void seedingRepeatsTheCourse() {
        m_random.setSeedSource([] { return 7u; });
        m_random.rnd(-1);
        std::vector<double> course;
        for (int i = 0; i < 5; ++i) {
            course.push_back(m_random.rnd(1));
        }
        m_random.rnd(-3);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(m_random.rnd(1), course[static_cast<std::size_t>(i)]);
        }
    }

    // Chi-square over 20 equal bins, as the drill uses them (trunc(rnd * n) + 1), and the range:
    // a generator biased by a few per cent toward any bin fails.
    void drawsAreUniformInTheirRange() {
        constexpr int bins = 20;
        constexpr int draws = 200000;
        std::vector<int> counts(bins);
        for (int i = 0; i < draws; ++i) {
            const double value = m_random.rnd(1);
            QVERIFY(value >= 0 && value < 1);
            ++counts[static_cast<std::size_t>(std::trunc(value * bins))];
        }
        const double expected = double(draws) / bins;
        double chiSquare = 0;
        for (int count : counts) {
            chiSquare += (count - expected) * (count - expected) / expected;
        }
        // 19 degrees of freedom: above 43.8 happens by chance once in a thousand runs.
        QVERIFY2(chiSquare < 43.8, qPrintable(QString::number(chiSquare)));
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "runtime/random.h"
#include "tst_random.moc"
