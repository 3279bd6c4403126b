/*
 * Checks IsExistGroupName and IsExistGroupID against one stored group, code '01' named "O'Neil 组".
 * Each data row passes a code and a name and states both expected answers. Together the rows
 * expect four things: the name check skips the group whose code is passed, names match regardless
 * of letter case and trailing blanks, an unknown code is free, and quotes in either value are
 * compared as plain text.
 */
#include <QTest>

#include "suite.h"

#include "fixture_db.h"
#include "organization/group_checks.h"

using testsupport::FixtureDb;

class TestGroupChecks : public QObject {
    Q_OBJECT

private slots:
    void groupExistenceTests_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<bool>("codeTaken");
        // The name matches, but the code passed is the stored group's own, so the name counts as
        // free while the code counts as taken.
        QTest::newRow("own row") << "01"
                                 << "O'Neil 组" << false << true;
        QTest::newRow("other code carries the name") << "02"
                                                     << "O'Neil 组" << true << false;
        QTest::newRow("name differs in case and blanks") << "03"
                                                         << "o'neil 组  " << true << false;
        QTest::newRow("free") << "04"
                              << "新组" << false << false;
        QTest::newRow("injection is a plain value") << "' OR '1'='1"
                                                    << "' OR '1'='1" << false << false;
    }
    void groupExistenceTests() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, nameTaken);
        QFETCH(bool, codeTaken);
        // Each row builds its own FixtureDb, so the single inserted group is the only row the
        // checks can find.
        FixtureDb db;
        // The name is bound as a parameter, so its apostrophe reaches the table unchanged.
        db.exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', ?)", {"O'Neil 组"});
        QCOMPARE(IsExistGroupName(code, name), nameTaken);
        QCOMPARE(IsExistGroupID(code), codeTaken);
    }
};

QELMORA_TEST_SUITE(TestGroupChecks)

#include "tst_group_checks.moc"
