#include <QTest>

#include "suite.h"

#include "budget/budget_date.h"

class TestBudgetDate : public QObject {
    Q_OBJECT

private slots:
    void dates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");  // empty: not a date
        QTest::newRow("iso") << "2026-03-09"
                             << "2026-03-09";
        QTest::newRow("slashes") << "2026/3/9"
                                 << "2026-03-09";
        QTest::newRow("dots") << "2026.12.31"
                              << "2026-12-31";
        QTest::newRow("blanks around") << "  2024-2-29 "
                                       << "2024-02-29";
        QTest::newRow("month 13") << "2024-13-01"
                                  << "";
        QTest::newRow("30 February") << "2024/2/30"
                                     << "";
        QTest::newRow("29 February, no leap year") << "2023-02-29"
                                                   << "";
        QTest::newRow("letters") << "abc"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("mixed separators") << "2024-02/01"
                                          << "";
        QTest::newRow("two-digit year") << "24-02-01"
                                        << "";
        QTest::newRow("three-digit month") << "2024-002-01"
                                           << "";
        QTest::newRow("time of day") << "2024-02-01 10:00"
                                     << "";
        QTest::newRow("full-width digits") << "２０２４-02-01"
                                           << "";
        QTest::newRow("day 0") << "2024-02-0"
                               << "";
    }
    void dates() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        const std::optional<QDate> date = budget::BudgetDateOf(text);
        QCOMPARE(date.has_value(), !stored.isEmpty());
        if (date) {
            QCOMPARE(budget::BudgetDateText(*date), stored);
        }
    }
};

QELMORA_TEST_SUITE(TestBudgetDate)
#include "tst_budget_date.moc"
