/*
 * Checks the one-line report of RatioFigure, built from measured and baseline timings and read
 * against a target of 3.00. It also checks the inputs from which no figure can be built. The data
 * rows fix each text exactly. The figure is the fastest measured timing over the fastest baseline,
 * counted over the smaller of the two repetition counts. From six repetitions on, the line adds
 * the rank-by-rank ratios of the fastest third and marks a spread wider than a tenth of the
 * figure.
 */
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "ratio_figure.h"
#include "suite.h"

class TestRatioFigure : public QObject {
    Q_OBJECT

private slots:
    // The line judges the figure only when its spread is narrow; below six repetitions there is
    // no spread to show, which says nothing of agreement.
    void line_data() {
        QTest::addColumn<std::vector<double>>("measured");
        QTest::addColumn<std::vector<double>>("baseline");
        QTest::addColumn<QString>("line");
        const std::vector<double> ones(6, 1.0);
        QTest::newRow("five repetitions")
            << std::vector<double>{2.2, 2.0, 2.9, 2.1, 4.0} << std::vector<double>(5, 1.0)
            << "x = 2.00 (fastest of 5 against fastest; no spread below 6 repetitions; target "
               "<= 3.00)";
        QTest::newRow("six repetitions, narrow")
            << std::vector<double>{2.1, 2.0, 3.0, 3.0, 3.0, 3.0} << ones
            << "x = 2.00 (fastest of 6 against fastest; 2.00 to 2.10 rank by rank through the "
               "fastest third; target <= 3.00)";
        // The spread is 2.75 − 2.50 = 0.25, exactly a tenth of 2.50, so a spread equal to the
        // tenth still counts as narrow.
        QTest::newRow("a tenth of the figure is still narrow")
            << std::vector<double>{2.5, 2.75, 3.0, 3.0, 3.0, 3.0} << ones
            << "x = 2.50 (fastest of 6 against fastest; 2.50 to 2.75 rank by rank through the "
               "fastest third; target <= 3.00)";
        QTest::newRow("over the target")
            << std::vector<double>{3.1, 3.2, 9.0, 9.0, 9.0, 9.0} << ones
            << "x = 3.10 (fastest of 6 against fastest; 3.10 to 3.20 rank by rank through the "
               "fastest third; target <= 3.00)  OVER TARGET";
        QTest::newRow("wide spread within the target")
            << std::vector<double>{2.0, 2.6, 3.0, 3.0, 3.0, 3.0} << ones
            << "x = 2.00 (fastest of 6 against fastest; 2.00 to 2.60 rank by rank through the "
               "fastest third; target <= 3.00)  DISTURBED: spread wider than a tenth, measure "
               "again";
        // The baseline's 0.8 sorts first, so rank one gives 3.0/0.8 = 3.75 and rank two gives
        // 3.0/1.0 = 3.00. The figure is 3.75, and the spread of 0.75 exceeds 0.375, so the line
        // carries DISTURBED in place of OVER TARGET.
        QTest::newRow("wide spread over the target")
            << std::vector<double>{3.0, 3.0, 3.0, 3.0, 3.0, 3.0}
            << std::vector<double>{1.0, 0.8, 1.0, 1.0, 1.0, 1.0}
            << "x = 3.75 (fastest of 6 against fastest; 3.00 to 3.75 rank by rank through the "
               "fastest third; target <= 3.00)  DISTURBED: spread wider than a tenth, measure "
               "again";
        // Nine measured against five baseline repetitions counts as five, which is below six, so
        // no spread is shown.
        QTest::newRow("the fewer repetitions count")
            << std::vector<double>{2.0, 2.05, 2.1, 2.1, 2.1, 2.1, 2.1, 2.1, 2.1}
            << std::vector<double>{1.0, 1.0, 1.0, 1.0, 1.0}
            << "x = 2.00 (fastest of 5 against fastest; no spread below 6 repetitions; target "
               "<= 3.00)";
    }
    void line() {
        QFETCH(std::vector<double>, measured);
        QFETCH(std::vector<double>, baseline);
        QFETCH(QString, line);
        const std::optional<RatioFigure> figure = RatioFigure::of(measured, baseline);
        QVERIFY(figure.has_value());
        QCOMPARE(QString::fromStdString(figure->line("x", 3.0)), line);
    }

    void nothingToCompare() {
        QVERIFY(!RatioFigure::of({}, {1.0}).has_value());
        QVERIFY(!RatioFigure::of({1.0}, {}).has_value());
        // A zero fastest baseline yields no figure, as does an empty side.
        QVERIFY(!RatioFigure::of({1.0}, {0.0}).has_value());
    }
};

QELMORA_TEST_SUITE(TestRatioFigure)
#include "tst_ratio_figure.moc"
