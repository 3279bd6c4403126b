#include <QTest>

#include "suite.h"

class TestBudgetSystems : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QELMORA_TEST_SUITE(TestBudgetSystems)
#include "tst_budget_systems.moc"
