/*
 * Data-driven QtTest cases for the session operations that renumber the steps of one path in a
 * single table. Each case builds a fresh FixtureDb and seeds it with fill. It then calls one
 * operation with steps written as the window listed them, checks the returned flag, and compares a
 * dump of every ID and number taken by numbers. Path 2's rows appear in every expected dump, so a
 * statement that escapes the path filter shows up as a changed number. Cases with a `meanwhile`
 * column run SQL between listing and writing, and expect a refusal that leaves the numbers as that
 * SQL left them.
 */
#include <QTest>

#include "suite.h"

#include "fixture_db.h"
#include "session/step_list.h"

using testsupport::FixtureDb;

namespace {

// The strings name the table, ID, number and path columns exactly as fill creates them, and 1
// selects path 1. Cases that need a listing filter copy this value and set listedWhen on the copy,
// so the shared constant never carries a filter.
const session::StepList kPath{QStringLiteral("步骤"), QStringLiteral("ID"), QStringLiteral("序号"),
                              QStringLiteral("路径"), 1};

// Path 1 holds steps numbered as given (ID 101, 102, ...; a "*" marks a stopped one, "-" one
// without a number); path 2 holds steps 1 and 2 that no operation on path 1 may touch.
void fill(FixtureDb& fx, const QStringList& numbers) {
    // The positional INSERTs here and in the cases supply ID, path, number and stop value in this
    // column order, so reordering the columns breaks every seed. A non-NULL 终止日期 marks a stopped
    // step.
    fx.exec(QStringLiteral(
        "CREATE TABLE 步骤 (ID INTEGER PRIMARY KEY, 路径 INT, 序号 INT, 终止日期 TEXT)"));
    // IDs follow list position: entry i becomes ID 101 + i. For example, {"1","2","3*"} seeds
    // 101:1, 102:2 and a stopped 103:3.
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // The star is tested before it is stripped, so "3*" gives a stopped step with number 3
        // rather than a failed toInt.
        const bool stopped = numbers[i].endsWith('*');
        const QString number = QString(numbers[i]).remove('*');
        // A "-" entry stores a NULL number, and any other entry stores its toInt value. The stop
        // value is non-NULL only for a starred entry.
        fx.exec(QStringLiteral("INSERT INTO 步骤 VALUES (?, 1, ?, ?)"),
                {101 + i, number == QStringLiteral("-") ? QVariant() : QVariant(number.toInt()),
                 stopped ? QVariant(QStringLiteral("2026-01-01")) : QVariant()});
    }
    // Path 2 reuses numbers 1 and 2, which path 1 also holds. An update that matches by number
    // without the path would therefore change these rows visibly in the dump.
    fx.exec(QStringLiteral("INSERT INTO 步骤 VALUES (901, 2, 1, NULL), (902, 2, 2, NULL)"));
}

// "ID:number" of every step of path 1 by ID, then path 2 likewise.
QString numbers(FixtureDb& fx) {
    // Each row becomes "ID:number" with "-" for NULL. This is the notation listedStep parses, so
    // expected dumps and listings share one format.
    QStringList out;
    for (const auto& row :
         fx.conn().query(QStringLiteral("SELECT ID, 序号 FROM 步骤 ORDER BY 路径, ID"))) {
        out << QStringLiteral("%1:%2")
                   .arg(row.value(0).toLongLong())
                   .arg(row.value(1).isNull() ? QStringLiteral("-") : row.value(1).toString());
    }
    // An empty table gives an empty string.
    return out.join(' ');
}

// A step as listed, from "ID:number" ("-" for a step listed without a number).
session::ListedStep listedStep(const QString& step) {
    // section(':', 1) takes everything after the first colon. "102:-" yields {102, no number},
    // while "999:2" yields an ID no row holds, which the "step gone" case uses.
    const QString number = step.section(':', 1);
    return {step.section(':', 0, 0).toLongLong(), number == QStringLiteral("-")
                                                      ? std::nullopt
                                                      : std::optional<qint64>(number.toLongLong())};
}

// Steps keep the order they are written in, which RewriteStepOrder reads as the new order.
QList<session::ListedStep> listedSteps(const QString& steps) {
    QList<session::ListedStep> listed;
    // SkipEmptyParts turns an empty string into an empty list, which the append cases use for a
    // window that listed nothing.
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        listed << listedStep(step);
    }
    return listed;
}

}  // namespace

// Each X_data slot adds named rows, and QtTest runs the matching X slot once per row, fetching the
// columns by name and type.
class StepListTest : public QObject {
    Q_OBJECT

private slots:
    // The step and its neighbour as listed ("ID:number"), which exchange their numbers.
    void swap_data() {
        // before seeds path 1 and step is the moving step as listed. neighbour is the step it
        // trades with, done is the expected return, and after is the expected dump.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("after");

        // The dump that fill({"1","2","3"}) produces. Refused cases expect exactly this, so a
        // refusal must write nothing at all.
        const QString untouched = QStringLiteral("101:1 102:2 103:3 901:1 902:2");
        // This row and the next list the same pair in opposite roles and expect the same result,
        // so the exchange does not depend on direction.
        QTest::newRow("2 up to 1")
            << QStringList{"1", "2", "3"} << "102:2"
            << "101:1" << true << QStringLiteral("101:2 102:1 103:3 901:1 902:2");
        QTest::newRow("1 down to 2")
            << QStringList{"1", "2", "3"} << "101:1"
            << "102:2" << true << QStringLiteral("101:2 102:1 103:3 901:1 902:2");
        // The neighbour need not be next in number: 102 and 104 trade 2 and 4 across the stopped
        // 103, which keeps 3.
        QTest::newRow("over a hidden step")
            << QStringList{"1", "2", "3*", "4"} << "102:2"
            << "104:4" << true << QStringLiteral("101:1 102:4 103:3 104:2 901:1 902:2");
        // Exchanging 2 with 2 still reports success, although the stored numbers stay the same.
        QTest::newRow("between steps of one number nothing changes")
            << QStringList{"1", "2", "2", "3"} << "103:2"
            << "102:2" << true << QStringLiteral("101:1 102:2 103:2 104:3 901:1 902:2");
        // A NULL number is exchanged like any value: 101 ends without a number and 102 takes 1.
        QTest::newRow("a step listed without a number")
            << QStringList{"1", "-", "3"} << "102:-"
            << "101:1" << true << QStringLiteral("101:- 102:1 103:3 901:1 902:2");
        // Each listed number must still match the stored one. Here 102 is listed as 3 but holds 2,
        // so nothing is written.
        QTest::newRow("step no longer holds its number") << QStringList{"1", "2", "3"} << "102:3"
                                                         << "103:2" << false << untouched;
        QTest::newRow("neighbour no longer holds its number")
            << QStringList{"1", "2", "3"} << "102:2"
            << "103:4" << false << untouched;
        // 901 does hold 1, but it lies outside path 1, so the pair is refused.
        QTest::newRow("neighbour of another path") << QStringList{"1", "2", "3"} << "102:2"
                                                   << "901:1" << false << untouched;
        QTest::newRow("step gone") << QStringList{"1", "2", "3"} << "999:2"
                                   << "101:1" << false << untouched;
    }
    void swap() {
        QFETCH(QStringList, before);
        QFETCH(QString, step);
        QFETCH(QString, neighbour);
        QFETCH(bool, done);
        QFETCH(QString, after);
        FixtureDb fx;
        fill(fx, before);
        // Both the flag and the dump are compared, so a refusal that still wrote, or a write
        // reported as refused, fails the case.
        QCOMPARE(
            session::SwapStepNumbers(fx.conn(), kPath, listedStep(step), listedStep(neighbour)),
            done);
        QCOMPARE(numbers(fx), after);
    }

    // Every expected dump here lacks the listed step, so the call both takes it out and closes the
    // gap it leaves in the later numbers.
    void renumberFollowing_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("after");

        // The stopped 103 is lowered from 3 to 2 like the live 104, so stopped steps count as
        // later steps.
        QTest::newRow("middle, stopped later step lowered too")
            << QStringList{"1", "2", "3*", "4"} << "102:2" << true
            << QStringLiteral("101:1 103:2 104:3 901:1 902:2");
        QTest::newRow("last") << QStringList{"1", "2"} << "102:2" << true
                              << QStringLiteral("101:1 901:1 902:2");
        // Path 2's 2, above the removed number 1, stays put, so the lowering is limited to path 1.
        QTest::newRow("first, another path's higher numbers untouched")
            << QStringList{"1", "2"} << "101:1" << true << QStringLiteral("102:1 901:1 902:2");
        // When another step shares the removed number, the gap is already filled. 103 keeps 2, and
        // 104 keeps 3 instead of dropping to 2.
        QTest::newRow("a step sharing the number keeps it, and the later ones theirs")
            << QStringList{"1", "2", "2", "3"} << "102:2" << true
            << QStringLiteral("101:1 103:2 104:3 901:1 902:2");
        QTest::newRow("a stopped step sharing the number keeps the later ones too")
            << QStringList{"1", "2", "2*", "3"} << "102:2" << true
            << QStringLiteral("101:1 103:2 104:3 901:1 902:2");
        // This is the reverse of the previous cases: 103 alone holds 2 while 101 and 102 share 1,
        // so 104 drops from 3 to 2.
        QTest::newRow("alone at its number beside a pair: the later ones lowered")
            << QStringList{"1", "1", "2", "3"} << "103:2" << true
            << QStringLiteral("101:1 102:1 104:2 901:1 902:2");
        // A step without a number leaves no gap, so 103 keeps 3.
        QTest::newRow("a step listed without a number: none lowered")
            << QStringList{"1", "-", "3"} << "102:-" << true
            << QStringLiteral("101:1 103:3 901:1 902:2");
        // The step was listed without a number but now holds 2, so the listing is stale and the
        // step stays.
        QTest::newRow("a step numbered since it was listed without one")
            << QStringList{"1", "2", "3"} << "102:-" << false
            << QStringLiteral("101:1 102:2 103:3 901:1 902:2");
        QTest::newRow("step moved meanwhile") << QStringList{"1", "2", "3"} << "102:1" << false
                                              << QStringLiteral("101:1 102:2 103:3 901:1 902:2");
        QTest::newRow("step of another path") << QStringList{"1", "2"} << "901:1" << false
                                              << QStringLiteral("101:1 102:2 901:1 902:2");
    }
    void renumberFollowing() {
        QFETCH(QStringList, before);
        QFETCH(QString, step);
        QFETCH(bool, done);
        QFETCH(QString, after);
        FixtureDb fx;
        fill(fx, before);
        // The step's listed number is the precondition: a mismatch, or a step outside the path,
        // returns false and leaves the row in place.
        QCOMPARE(session::RenumberFollowingSteps(fx.conn(), kPath, listedStep(step)), done);
        QCOMPARE(numbers(fx), after);
    }

    // The step as listed ("ID:number") moves to `to`; its neighbour as listed, or none.
    void moveNumber_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("after");

        // fill({"1","2","3"}) plus path 2, expected wherever the move is refused.
        const QString untouched = QStringLiteral("101:1 102:2 103:3 901:1 902:2");
        QTest::newRow("neighbour one away takes the number")
            << QStringList{"1", "2", "3"} << "102:2" << qint64(1) << "101:1" << true
            << QStringLiteral("101:2 102:1 103:3 901:1 902:2");
        // The neighbour 103 held 2, not the target 3, so 102 simply becomes 3 and now shares that
        // number with 104.
        QTest::newRow("second of 1 2 2 3 down leaves its group")
            << QStringList{"1", "2", "2", "3"} << "102:2" << qint64(3) << "103:2" << true
            << QStringLiteral("101:1 102:3 103:2 104:3 901:1 902:2");
        QTest::newRow("third of 1 2 2 up leaves its group")
            << QStringList{"1", "2", "2"} << "103:2" << qint64(1) << "102:2" << true
            << QStringLiteral("101:1 102:2 103:1 901:1 902:2");
        QTest::newRow("over a skipped number the neighbour stays")
            << QStringList{"1", "2", "4"} << "102:2" << qint64(3) << "103:4" << true
            << QStringLiteral("101:1 102:3 103:4 901:1 902:2");
        // Without a neighbour only the step moves: 101 goes from 3 to 2 and 102 keeps 4.
        QTest::newRow("no neighbour: the step alone")
            << QStringList{"3", "4"} << "101:3" << qint64(2) << QString() << true
            << QStringLiteral("101:2 102:4 901:1 902:2");
        QTest::newRow("step no longer holds its number")
            << QStringList{"1", "2", "3"} << "102:3" << qint64(4) << "103:3" << false << untouched;
        QTest::newRow("step of another path")
            << QStringList{"1", "2"} << "901:1" << qint64(2) << "902:2" << false
            << QStringLiteral("101:1 102:2 901:1 902:2");
        // Another console moved 103 above 102: 102 no longer holds the 2 it was listed with.
        QTest::newRow("neighbour listed with the new number, moved meanwhile")
            << QStringList{"1", "3", "2"} << "101:1" << qint64(2) << "102:2" << false
            << QStringLiteral("101:1 102:3 103:2 901:1 902:2");
        // The neighbour is checked even though it would not change: 103 was listed with 4 but
        // holds 5, and that alone refuses the move.
        QTest::newRow("neighbour listed with another number, moved meanwhile")
            << QStringList{"1", "2", "5"} << "102:2" << qint64(3) << "103:4" << false
            << QStringLiteral("101:1 102:2 103:5 901:1 902:2");
        // A neighbour with no row refuses the move rather than letting the step move alone.
        QTest::newRow("neighbour gone meanwhile")
            << QStringList{"1", "2"} << "102:2" << qint64(1) << "103:1" << false
            << QStringLiteral("101:1 102:2 901:1 902:2");
        QTest::newRow("neighbour of another path")
            << QStringList{"1", "2"} << "102:2" << qint64(1) << "901:1" << false
            << QStringLiteral("101:1 102:2 901:1 902:2");
    }
    void moveNumber() {
        QFETCH(QStringList, before);
        QFETCH(QString, step);
        QFETCH(qint64, to);
        QFETCH(QString, neighbour);
        QFETCH(bool, done);
        QFETCH(QString, after);
        FixtureDb fx;
        fill(fx, before);
        // An empty neighbour string stands for no neighbour, which is how the "no neighbour" row
        // passes nullopt.
        const std::optional<session::ListedStep> beside =
            neighbour.isEmpty() ? std::nullopt : std::optional(listedStep(neighbour));
        // The target number `to` is passed as a plain value; only the step and the neighbour carry
        // listed numbers that are checked.
        QCOMPARE(session::MoveStepNumber(fx.conn(), kPath, listedStep(step), to, beside), done);
        QCOMPARE(numbers(fx), after);
    }

    // The list is 101..104 of path 1 as `before` holds it ("-" a NULL, "*" a stopped step);
    // another console then runs `meanwhile`; the window rewrites the order it listed, each
    // "ID:number" as listed.
    void rewriteOrder_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("listedWhen");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("after");

        // The gaps between these numbers show that the rewrite renumbers from 1 rather than
        // keeping or shifting the old values.
        const QStringList gaps{"1", "3", "7", "9"};
        const QString stored = QStringLiteral("101:1 102:3 103:7 104:9 901:1 902:2");
        // An empty listedWhen lists every row of path 1, so a row added or removed meanwhile makes
        // the listing incomplete and refuses the rewrite.
        QTest::newRow("reversed") << gaps << QString() << QStringLiteral("104:9 103:7 102:3 101:1")
                                  << QString() << true
                                  << QStringLiteral("101:4 102:3 103:2 104:1 901:1 902:2");
        QTest::newRow("gaps closed")
            << gaps << QString() << QStringLiteral("101:1 102:3 103:7 104:9") << QString() << true
            << QStringLiteral("101:1 102:2 103:3 104:4 901:1 902:2");
        // Two steps sharing 2 are listed 103 before 102, so 103 takes 2 and 102 takes 3, and the
        // tie is broken by the listed order.
        QTest::newRow("steps of one number numbered apart")
            << QStringList{"1", "2", "2", "3"} << QString()
            << QStringLiteral("101:1 103:2 102:2 104:3") << QString() << true
            << QStringLiteral("101:1 102:3 103:2 104:4 901:1 902:2");
        // The step listed without a number comes first, so it takes 1 and the other steps follow.
        QTest::newRow("a step never numbered")
            << QStringList{"1", "-", "3"} << QString() << QStringLiteral("102:- 101:1 103:3")
            << QString() << true << QStringLiteral("101:2 102:1 103:3 901:1 902:2");
        // A listed ID with no row refuses the whole rewrite, and every number stays as stored.
        QTest::newRow("a step of no row")
            << gaps << QString() << QStringLiteral("104:9 999:1 102:3 101:1") << QString() << false
            << stored;
        QTest::newRow("a listed number changed meanwhile")
            << gaps << QStringLiteral("UPDATE 步骤 SET 序号 = 8 WHERE ID = 103")
            << QStringLiteral("104:9 102:3 101:1 103:7") << QString() << false
            << QStringLiteral("101:1 102:3 103:8 104:9 901:1 902:2");
        QTest::newRow("a step numbered meanwhile")
            << QStringList{"1", "-"} << QStringLiteral("UPDATE 步骤 SET 序号 = 2 WHERE ID = 102")
            << QStringLiteral("101:1 102:-") << QString() << false
            << QStringLiteral("101:1 102:2 901:1 902:2");
        QTest::newRow("a row added meanwhile")
            << gaps << QStringLiteral("INSERT INTO 步骤 VALUES (105, 1, 10, NULL)")
            << QStringLiteral("104:9 103:7 102:3 101:1") << QString() << false
            << QStringLiteral("101:1 102:3 103:7 104:9 105:10 901:1 902:2");
        QTest::newRow("a row removed meanwhile")
            << gaps << QStringLiteral("DELETE FROM 步骤 WHERE ID = 103")
            << QStringLiteral("104:9 102:3 101:1 103:7") << QString() << false
            << QStringLiteral("101:1 102:3 104:9 901:1 902:2");

        // With this filter only live steps are listed. The rows below check that steps outside the
        // filter keep their numbers, and that a change in which steps match refuses the rewrite.
        const QString live = QStringLiteral("终止日期 IS NULL");
        // The stopped 102 keeps 2 even though 101 now also holds 2, so numbers left outside the
        // listing may collide with the rewritten ones.
        QTest::newRow("a step not listed keeps its number")
            << QStringList{"1", "2*", "3"} << QString() << QStringLiteral("103:3 101:1") << live
            << true << QStringLiteral("101:2 102:2 103:1 901:1 902:2");
        QTest::newRow("a listed step stopped meanwhile")
            << QStringList{"1", "2", "3"}
            << QStringLiteral("UPDATE 步骤 SET 终止日期 = '2026-01-01' WHERE ID = 103")
            << QStringLiteral("102:2 101:1 103:3") << live << false
            << QStringLiteral("101:1 102:2 103:3 901:1 902:2");
        // 102 matches the filter again after the listing was taken, so the listing is missing a
        // step it should hold, and the rewrite is refused.
        QTest::newRow("a step not listed started again meanwhile")
            << QStringList{"1", "2*", "3"}
            << QStringLiteral("UPDATE 步骤 SET 终止日期 = NULL WHERE ID = 102")
            << QStringLiteral("103:3 101:1") << live << false
            << QStringLiteral("101:1 102:2 103:3 901:1 902:2");
    }
    void rewriteOrder() {
        QFETCH(QStringList, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, order);
        QFETCH(QString, listedWhen);
        QFETCH(bool, done);
        QFETCH(QString, after);
        FixtureDb fx;
        fill(fx, before);
        // This runs after seeding and before the call, standing for another console's change
        // between listing and writing.
        if (!meanwhile.isEmpty()) {
            fx.exec(meanwhile);
        }
        // A copy, so the filter set for this row does not leak into kPath or into other rows.
        session::StepList list = kPath;
        list.listedWhen = listedWhen;
        QCOMPARE(session::RewriteStepOrder(fx.conn(), list, listedSteps(order)), done);
        QCOMPARE(numbers(fx), after);
    }

    // The list is 101.. of path 1 as `before` holds it; the window proposes a number for row 201
    // after the rows it listed ("ID:number"); another console then runs `meanwhile`, and the
    // window writes the row with the number proposed.
    void append_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<session::Appended>("rule");

        QTest::newRow("after the listed rows")
            << QStringList{"1", "2", "3"} << QString() << "101:1 102:2 103:3"
            << QStringLiteral("101:1 102:2 103:3 201:4 901:1 902:2") << session::Appended::AtPlace;
        QTest::newRow("after the highest where the numbers skip")
            << QStringList{"1", "7", "3"} << QString() << "101:1 103:3 102:7"
            << QStringLiteral("101:1 102:7 103:3 201:8 901:1 902:2") << session::Appended::AtPlace;
        // The count + 1 is 4, which the last row holds: the new row comes after it.
        QTest::newRow("after the highest where it holds the count + 1")
            << QStringList{"1", "2", "4"} << QString() << "101:1 102:2 103:4"
            << QStringLiteral("101:1 102:2 103:4 201:5 901:1 902:2") << session::Appended::AtPlace;
        // Rows sharing a number: after their place, or right after the highest where the window
        // numbers so.
        QTest::newRow("after the place of rows sharing a number")
            << QStringList{"1", "2", "2", "3"} << QString() << "101:1 102:2 103:2 104:3"
            << QStringLiteral("101:1 102:2 103:2 104:3 201:5 901:1 902:2")
            << session::Appended::AtPlace;
        QTest::newRow("after the highest of rows sharing a number")
            << QStringList{"1", "2", "2", "3"} << QString() << "101:1 102:2 103:2 104:3"
            << QStringLiteral("101:1 102:2 103:2 104:3 201:4 901:1 902:2")
            << session::Appended::AfterHighest;
        QTest::newRow("after the highest where the numbers skip, so numbered")
            << QStringList{"1", "7", "3"} << QString() << "101:1 103:3 102:7"
            << QStringLiteral("101:1 102:7 103:3 201:8 901:1 902:2")
            << session::Appended::AfterHighest;
        // The count + 1 whatever the rows hold, a number a row may hold already.
        QTest::newRow("their count + 1 where the numbers skip")
            << QStringList{"1", "7", "3"} << QString() << "101:1 103:3 102:7"
            << QStringLiteral("101:1 102:7 103:3 201:4 901:1 902:2") << session::Appended::AtCount;
        QTest::newRow("their count + 1 where rows share a number")
            << QStringList{"1", "2", "2"} << QString() << "101:1 102:2 103:2"
            << QStringLiteral("101:1 102:2 103:2 201:4 901:1 902:2") << session::Appended::AtCount;
        QTest::newRow("the first of an empty list, so numbered")
            << QStringList{} << QString() << QString() << QStringLiteral("201:1 901:1 902:2")
            << session::Appended::AfterHighest;
        QTest::newRow("the first of an empty list")
            << QStringList{} << QString() << QString() << QStringLiteral("201:1 901:1 902:2")
            << session::Appended::AtPlace;
        // In each `meanwhile` row the expected dump lacks row 201, so a changed listing stops the
        // write, not only a taken number.
        QTest::newRow("a row added meanwhile")
            << QStringList{"1", "2"} << "INSERT INTO 步骤 VALUES (103, 1, 3, NULL)"
            << "101:1 102:2" << QStringLiteral("101:1 102:2 103:3 901:1 902:2")
            << session::Appended::AtPlace;
        QTest::newRow("a listed number changed meanwhile")
            << QStringList{"1", "2"} << "UPDATE 步骤 SET 序号 = 3 WHERE ID = 102"
            << "101:1 102:2" << QStringLiteral("101:1 102:3 901:1 902:2")
            << session::Appended::AtPlace;
        QTest::newRow("a row removed meanwhile")
            << QStringList{"1", "2"} << "DELETE FROM 步骤 WHERE ID = 102"
            << "101:1 102:2" << QStringLiteral("101:1 901:1 902:2") << session::Appended::AtPlace;
        // AtCount proposed 3, which the new 103 holding 7 does not take, yet the write is still
        // refused because the listing no longer matches.
        QTest::newRow("a row added meanwhile, counted")
            << QStringList{"1", "2"} << "INSERT INTO 步骤 VALUES (103, 1, 7, NULL)"
            << "101:1 102:2" << QStringLiteral("101:1 102:2 103:7 901:1 902:2")
            << session::Appended::AtCount;
    }
    void append() {
        QFETCH(QStringList, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, listed);
        QFETCH(QString, after);
        QFETCH(session::Appended, rule);
        FixtureDb fx;
        fill(fx, before);
        // The proposal is built from the listing before `meanwhile` runs, so it carries what the
        // window saw. WriteProposed then checks it against the rows as they are at writing time.
        const session::ProposedStep proposal =
            session::ProposeStep(fx.conn(), kPath, listedSteps(listed), rule);
        if (!meanwhile.isEmpty()) {
            fx.exec(meanwhile);
        }
        // The callback receives the proposed number and does the actual insert of row 201. Whether
        // it ran shows in the dump, through row 201 being present or absent.
        const bool done = session::WriteProposed(fx.conn(), proposal, [&](qint64 n) {
            fx.exec(QStringLiteral("INSERT INTO 步骤 VALUES (201, 1, ?, NULL)"), {n});
        });
        // Success is expected exactly when no other console intervened.
        QCOMPARE(done, meanwhile.isEmpty());
        QCOMPARE(numbers(fx), after);
    }

    // Of a list that leaves its stopped steps unlisted and never repeats a number: a new row
    // follows the listed ones and every number a step of the list not listed holds, written as
    // proposed while no step not listed has taken that number. `others` are rows of another
    // list, or a step of the list stopped, another console's once the number was proposed.
    void appendAfterUnlisted_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("others");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("after");
        QTest::newRow("a step not listed holds the highest number")
            << QStringList{"1", "2", "3*"} << QString() << QString() << "101:1 102:2"
            << QStringLiteral("101:1 102:2 103:3 201:4 901:1 902:2");
        QTest::newRow("a step not listed between the listed ones")
            << QStringList{"1", "2*", "3"} << QString() << QString() << "101:1 103:3"
            << QStringLiteral("101:1 102:2 103:3 201:4 901:1 902:2");
        // With nothing listed, the stopped 101 holding 5 still sets the floor, so the new row gets
        // 6.
        QTest::newRow("only steps not listed")
            << QStringList{"5*"} << QString() << QString() << QString()
            << QStringLiteral("101:5 201:6 901:1 902:2");
        QTest::newRow("another path's stopped step holds a higher number")
            << QStringList{"1", "2"} << "INSERT INTO 步骤 VALUES (903, 2, 9, '2026-01-01')"
            << QString() << "101:1 102:2" << QStringLiteral("101:1 102:2 201:3 901:1 902:2 903:9");
        // Another console's step, stopped, takes the number proposed: the row is not written.
        QTest::newRow("a step not listed takes the number meanwhile")
            << QStringList{"1", "2", "3*"} << QString()
            << "INSERT INTO 步骤 VALUES (104, 1, 4, '2026-01-01')"
            << "101:1 102:2" << QStringLiteral("101:1 102:2 103:3 104:4 901:1 902:2");
    }
    void appendAfterUnlisted() {
        QFETCH(QStringList, before);
        QFETCH(QString, others);
        QFETCH(QString, meanwhile);
        QFETCH(QString, listed);
        QFETCH(QString, after);
        FixtureDb fx;
        fill(fx, before);
        // `others` runs before the proposal, so the proposal sees these rows; `meanwhile` runs
        // after it.
        if (!others.isEmpty()) {
            fx.exec(others);
        }
        session::StepList list = kPath;
        // This filter leaves stopped steps unlisted, which is what makes the unlisted rows in this
        // test exist.
        list.listedWhen = QStringLiteral("终止日期 IS NULL");
        const session::ProposedStep proposal = session::ProposeStep(
            fx.conn(), list, listedSteps(listed), session::Appended::AfterUnlisted);
        // The stopped 104 takes 4, the number already proposed, so the write is expected to be
        // refused.
        if (!meanwhile.isEmpty()) {
            fx.exec(meanwhile);
        }
        const bool done = session::WriteProposed(fx.conn(), proposal, [&](qint64 n) {
            fx.exec(QStringLiteral("INSERT INTO 步骤 VALUES (201, 1, ?, NULL)"), {n});
        });
        QCOMPARE(done, meanwhile.isEmpty());
        QCOMPARE(numbers(fx), after);
    }

    // Whether a listed row of the path holds the value: a stopped step is not listed, and a
    // step of another path is of another list.
    void listedRowHolds_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("holds");
        QTest::newRow("a listed step") << 1 << true;
        QTest::newRow("a step not listed") << 2 << false;
        QTest::newRow("another path's step") << 3 << false;
    }
    void listedRowHolds() {
        QFETCH(int, number);
        QFETCH(bool, holds);
        FixtureDb fx;
        // The seed holds a live 101 with 1 and a stopped 102 with 2. The next line adds a live
        // path 2 row holding 3, so each looked-up number reaches exactly one row.
        fill(fx, {"1", "2*"});
        fx.exec(QStringLiteral("INSERT INTO 步骤 VALUES (903, 2, 3, NULL)"));
        session::StepList list = kPath;
        list.listedWhen = QStringLiteral("终止日期 IS NULL");
        // The column to search is passed by name, separately from the list's own number column.
        QCOMPARE(session::ListedRowHolds(fx.conn(), list, QStringLiteral("序号"), number), holds);
    }

    // Inside the caller's transaction a refused move takes the caller's own work down with it.
    void joinsCallersTransaction() {
        FixtureDb fx;
        fill(fx, {"1", "2"});
        {
            // The outer transaction is opened on the same connection before the swap runs, so the
            // swap runs inside it.
            db::Transaction outer(fx.conn());
            // 901 lies on path 2, which the swap never touches, so any change to it comes from the
            // caller's own work.
            fx.exec(QStringLiteral("UPDATE 步骤 SET 终止日期 = '2026-02-02' WHERE ID = 901"));
            // 102 is listed as 5 but holds 2, which forces the refusal.
            QVERIFY(!session::SwapStepNumbers(fx.conn(), kPath, {101, 1}, {102, 5}));
            // After the refusal the caller cannot commit, so its earlier update cannot be kept by
            // accident.
            QVERIFY_THROWS_EXCEPTION(db::DbError, outer.commit());
        }
        // The update to 901 is gone, so the refused swap undid the caller's work as well as its
        // own.
        QVERIFY(
            fx.conn().scalar(QStringLiteral("SELECT 终止日期 FROM 步骤 WHERE ID = 901")).isNull());
        {
            db::Transaction outer(fx.conn());
            fx.exec(QStringLiteral("UPDATE 步骤 SET 终止日期 = '2026-02-02' WHERE ID = 901"));
            // Both listed numbers match, so the swap succeeds and the outer commit on the next
            // line goes through.
            QVERIFY(session::SwapStepNumbers(fx.conn(), kPath, {101, 1}, {102, 2}));
            outer.commit();
        }
        // The swap is kept, and the check below shows the caller's update to 901 is kept with it.
        QCOMPARE(numbers(fx), QStringLiteral("101:2 102:1 901:1 902:2"));
        QVERIFY(
            !fx.conn().scalar(QStringLiteral("SELECT 终止日期 FROM 步骤 WHERE ID = 901")).isNull());
    }
};

QELMORA_TEST_SUITE(StepListTest)
#include "tst_step_list.moc"
