/*
 * Checks that a Worksheet refuses infinite and NaN numbers with WorkbookError and leaves the cell
 * empty, and that the sheet, with its finite cell, still saves.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "platform/workbook.h"
#include "suite.h"

class WorkbookTest : public QObject {
    Q_OBJECT

private slots:
    // The file format has no such numbers: a workbook holding one is taken as damaged.
    void numbersThatAreNotFiniteAreRefused_data() {
        QTest::addColumn<double>("number");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }
    void numbersThatAreNotFiniteAreRefused() {
        QFETCH(double, number);
        QTemporaryDir dir;
        platform::Worksheet sheet(QStringLiteral("表"));
        sheet.write(0, 0, 1.5, {});
        QVERIFY_THROWS_EXCEPTION(platform::WorkbookError, sheet.write(1, 2, number, {}));
        // The refused write leaves nothing behind at that cell.
        QVERIFY(sheet.value(1, 2).isNull());
        sheet.save(dir.filePath(QStringLiteral("表.xlsx")));
        // The folder holds the workbook alone, hidden files included: neither the refused write
        // nor the save leaves another file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("表.xlsx")});
    }
};

QELMORA_TEST_SUITE(WorkbookTest)
#include "tst_workbook.moc"
