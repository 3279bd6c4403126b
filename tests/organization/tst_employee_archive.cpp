/*
 * Exercises cmdlYGDA against a fresh fixture database and a clock frozen at kNow, which init
 * installs and cleanup removes around every test. Tests seed rows with direct SQL, call one
 * archive method and then read the tables back as '|'-joined text rows to check what changed and
 * what stayed. Data-driven tests carry the method under test as a Call column, so one test body
 * covers every side table or every failing statement. An InteractionScript opened before the call
 * records the message boxes shown; each test either requires none or names the one it expects and
 * checks its icon and title.
 */
#include <QBuffer>
#include <QTest>
#include <functional>
#include <memory>

#include "suite.h"

#include "fixture_db.h"
#include "interaction_script.h"
#include "organization/employee_archive.h"
#include "platform/clock.h"
#include "session/shared_connection.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// The fixed instant returned by the clock installed in init, so every stamp the archive writes is
// predictable.
const QDateTime kNow(QDate(2026, 3, 9), QTime(7, 5, 1));
// kNow in the text form the archive stores in Updatedate; a row carrying it was written during the
// test.
const QString kStamp = QStringLiteral("2026/03/09 07:05:01");
// Stamp given to every seeded row, so a row still holding it was left alone by the call.
const QString kOld = QStringLiteral("2020/01/01 00:00:00");

using testsupport::table;

// Collects the 工号 of each row in order; the optional is dereferenced unchecked, so callers pass
// only results that are expected to hold rows.
QStringList numbers(const std::optional<db::Rows>& rows) {
    QStringList out;
    for (const db::Row& row : *rows) {
        out << row.text(QStringLiteral("工号"));
    }
    return out;
}

using Call = std::function<bool(cmdlYGDA&)>;

}  // namespace

// Registers the callable type with QMetaType so QTest::addColumn and QFETCH can carry a method
// call as a data column.
Q_DECLARE_METATYPE(Call)

class TestEmployeeArchive : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;
    // One archive object serves every test; only the database and the clock are renewed around
    // each test.
    cmdlYGDA archive_;

    // Two rows of employee 1001, one of 1002 and one with an empty number in each side table.
    void addSideRows() {
        // Four passes give each of the three side tables two rows for 1001, one for 1002 and one
        // with an empty number, all stamped kOld: four rows per table.
        for (const QString number : {"1001", "1001", "1002", ""}) {
            db_->exec(QStringLiteral("INSERT INTO 工作经历new (工号, 工作时间, 职位描述, 公司名称, "
                                     "离职原因, 证明人, Updatedate) VALUES (?, 't', 'p', 'c', "
                                     "'r', 'w', ?)"),
                      {number, kOld});
            db_->exec(
                QStringLiteral("INSERT INTO 教育经历new (工号, 学习时间, 毕业学校, 专业, 学历, "
                               "Updatedate) VALUES (?, 't', 's', 'm', 'd', ?)"),
                {number, kOld});
            db_->exec(QStringLiteral("INSERT INTO 社会关系new (工号, 姓名, 关系, 职业, 工作单位, "
                                     "家庭地址, 联系电话, Updatedate) VALUES (?, 'n', 'r', 'j', "
                                     "'w', 'a', 'p', ?)"),
                      {number, kOld});
        }
    }

private slots:
    // Each test starts from a new fixture database and a clock frozen at kNow.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        platform::setClock([] { return kNow; });
    }
    void cleanup() {
        // The clock hook is cleared before the database is released, so the frozen time does not
        // outlive the test.
        platform::setClock(nullptr);
        db_.reset();
    }

    // Each side-table method changes the rows of the employee it is given and no others; the
    // values are bound, so apostrophes and Chinese text are stored as typed.
    void sideTablesChangeTheEmployeesRows_data() {
        // Expected and untouched values are the selected columns joined by '|' in select order,
        // with Updatedate last.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("untouched");
        const QString work = QStringLiteral(
            "SELECT 工作时间, 职位描述, 公司名称, 离职原因, 证明人, Updatedate FROM 工作经历new "
            "WHERE 工号 = ? ORDER BY ID");
        const QString education = QStringLiteral(
            "SELECT 学习时间, 毕业学校, 专业, 学历, Updatedate FROM 教育经历new WHERE 工号 = ? "
            "ORDER BY ID");
        const QString relations = QStringLiteral(
            "SELECT 姓名, 关系, 职业, 工作单位, 家庭地址, 联系电话, Updatedate FROM 社会关系new "
            "WHERE 工号 = ? ORDER BY ID");
        // Arguments do not follow column order: the third lands in 公司名称 and the fourth in 职位描述, as
        // the expected string shows.
        QTest::newRow("InsertGZJL") << Call([](cmdlYGDA& a) {
            return a.InsertGZJL("1001", "2019-2023", "O'Brien 物业", "主管", "搬家", "张三");
        }) << work << "2019-2023|主管|O'Brien 物业|搬家|张三|" + kStamp
                                    << "t|p|c|r|w|" + kOld;
        // A delete blanks every text column of the employee's rows and stamps them with kNow
        // instead of removing them, hence the empty fields before kStamp.
        QTest::newRow("DeleteGZJL") << Call([](cmdlYGDA& a) { return a.DeleteGZJL("1001"); })
                                    << work << "|||||" + kStamp << "t|p|c|r|w|" + kOld;
        QTest::newRow("InsertJYJL") << Call([](cmdlYGDA& a) {
            return a.InsertJYJL("1001", "2010-2014", "St John's", "会计", "本科");
        }) << education << "2010-2014|St John's|会计|本科|" + kStamp
                                    << "t|s|m|d|" + kOld;
        QTest::newRow("DeleteJYJL") << Call([](cmdlYGDA& a) { return a.DeleteJYJL("1001"); })
                                    << education << "||||" + kStamp << "t|s|m|d|" + kOld;
        QTest::newRow("InsertSHGX") << Call([](cmdlYGDA& a) {
            // Here the fifth argument is the phone, the sixth the work unit and the seventh the
            // address.
            return a.InsertSHGX("1001", "李四", "配偶", "教师", "13800000000", "一中",
                                "D'Arcy 路 1 号");
        }) << relations << "李四|配偶|教师|一中|D'Arcy 路 1 号|13800000000|" + kStamp
                                    << "n|r|j|w|a|p|" + kOld;
        QTest::newRow("DeleteSHGX") << Call([](cmdlYGDA& a) { return a.DeleteSHGX("1001"); })
                                    << relations << "||||||" + kStamp << "n|r|j|w|a|p|" + kOld;
    }
    void sideTablesChangeTheEmployeesRows() {
        QFETCH(Call, call);
        QFETCH(QString, select);
        QFETCH(QString, expected);
        QFETCH(QString, untouched);
        addSideRows();
        // The script is opened after seeding, so it records only the boxes shown by the call; an
        // empty list means none appeared.
        InteractionScript script;
        QVERIFY(call(archive_));
        // Both rows of 1001 must carry the new values, read back in ID order.
        QCOMPARE(table(select, {"1001"}), QStringList({expected, expected}));
        QCOMPARE(table(select, {"1002"}), QStringList{untouched});
        // The rows of 1002 and of the empty number keep their seeded values and kOld stamp.
        QCOMPARE(table(select, {""}), QStringList{untouched});
        QVERIFY(script.messages().isEmpty());
    }

    // An employee without rows gets none: the methods only change existing rows.
    void sideTablesAddNoRows() {
        addSideRows();
        InteractionScript script;
        QVERIFY(archive_.InsertGZJL("2001", "a", "b", "c", "d", "e"));
        QVERIFY(archive_.InsertJYJL("2001", "a", "b", "c", "d"));
        QVERIFY(archive_.InsertSHGX("2001", "a", "b", "c", "d", "e", "f"));
        for (const char* side : {"工作经历new", "教育经历new", "社会关系new"}) {
            // Still four rows per table and none stamped kStamp, so nothing was added or rewritten
            // for 2001.
            QCOMPARE(gConn.scalar(QStringLiteral("SELECT count(*) FROM ") + side).toInt(), 4);
            QCOMPARE(gConn
                         .scalar(QStringLiteral("SELECT count(*) FROM ") + side +
                                     QStringLiteral(" WHERE Updatedate = ?"),
                                 {kStamp})
                         .toInt(),
                     0);
        }
        QVERIFY(script.messages().isEmpty());
    }

    void editListEntries() {
        InteractionScript script;
        // The first row in the empty table receives ID 1, which the delete below targets.
        QVERIFY(archive_.InsertBJLBXX("物业费'甲", "索引一"));
        // Identities beyond 16 and 32 bits reach their row.
        db_->exec(
            "INSERT INTO 编辑列表信息 (ID, NewAdd_Text, Index_Text) VALUES (5000000000, "
            "'x', 'y')");
        QVERIFY(archive_.UpdateBJLBXX(5000000000, "改后", "O'Neil"));
        // Apostrophes survive both the insert and the update unchanged.
        QCOMPARE(table("SELECT ID, NewAdd_Text, Index_Text FROM 编辑列表信息 ORDER BY ID"),
                 QStringList({"1|物业费'甲|索引一", "5000000000|改后|O'Neil"}));
        QVERIFY(archive_.DeleteBJLBXX(1));
        QCOMPARE(table("SELECT ID FROM 编辑列表信息"), QStringList{"5000000000"});
        QVERIFY(script.messages().isEmpty());
    }

    void employeesByLengthThenNumber() {
        db_->exec("INSERT INTO 员工档案 (ID, 工号, 姓名) VALUES (7, '100', '丙')");
        db_->exec("INSERT INTO 员工档案 (ID, 工号, 姓名) VALUES (8, '9', '甲')");
        // An ID past the 32-bit range, used below to check that reads reach it.
        db_->exec("INSERT INTO 员工档案 (ID, 工号, 姓名) VALUES (4000000000, '10', '乙')");
        InteractionScript script;
        // Zero and negative IDs both return all employees, ordered by the length of 工号 and then by
        // 工号, so "9" precedes "10" and "100".
        QCOMPARE(numbers(archive_.GetGYDAInfo(0)), QStringList({"9", "10", "100"}));
        QCOMPARE(numbers(archive_.GetGYDAInfo(-3)), QStringList({"9", "10", "100"}));
        // A positive ID selects only its own row, even past the 32-bit range.
        QCOMPARE(numbers(archive_.GetGYDAInfo(4000000000)), QStringList{"10"});
        const std::optional<db::Rows> one = archive_.GetGYDAInfo(8);
        QCOMPARE(one->front().text(QStringLiteral("姓名")), QStringLiteral("甲"));
        // An unknown ID yields a present but empty result, not a failure.
        QVERIFY(archive_.GetGYDAInfo(99)->empty());
        QVERIFY(script.messages().isEmpty());
    }

    void photosOfOneOrAll() {
        db_->exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('1001', x'01')");
        db_->exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('1002', x'02')");
        db_->exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('O''Hara', x'03')");
        InteractionScript script;
        // An empty number returns every photo; a number holding an apostrophe is matched, and its
        // bytes come back exactly as stored.
        QCOMPARE(numbers(archive_.GetGYZPInfo("")), QStringList({"1001", "1002", "O'Hara"}));
        QCOMPARE(archive_.GetGYZPInfo("O'Hara")->front().bytes(QStringLiteral("照片")),
                 QByteArray("\x03"));
        // Only that employee's photo is removed; the other two remain.
        QVERIFY(archive_.DeleteYGZP("1001"));
        QCOMPARE(numbers(archive_.GetGYZPInfo("")), QStringList({"1002", "O'Hara"}));
        QVERIFY(script.messages().isEmpty());
    }

    // The employee keeps exactly one photo: the stream's bytes from where it stood.
    void photoReplaceKeepsOnePhoto() {
        db_->exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('1001', x'01')");
        db_->exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('1001', x'02')");
        db_->exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('1002', x'03')");
        // The explicit length keeps the bytes after the embedded zero byte, which a plain C string
        // would cut off.
        const QByteArray picture("head\x89PNG\r\n\x00\xff", 13);
        QBuffer stream;
        stream.setData(picture);
        QVERIFY(stream.open(QIODevice::ReadOnly));
        // Seeking past "head" checks that the archive reads from the stream's current position,
        // not from its start.
        QVERIFY(stream.seek(4));
        InteractionScript script;
        QVERIFY(archive_.InsertYGZP("1001", stream));
        const std::optional<db::Rows> rows = archive_.GetGYZPInfo("1001");
        // Both older photos of 1001 are gone and a single row holds the new bytes, while 1002
        // keeps its photo.
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->front().bytes(QStringLiteral("照片")), picture.mid(4));
        QCOMPARE(archive_.GetGYZPInfo("1002")->size(), 1);
        QVERIFY(script.messages().isEmpty());
    }

    // A failed insert takes the delete back with it: the old photos stay.
    void photoReplaceIsAllOrNothing() {
        db_->exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('1001', x'01')");
        // The trigger makes every insert into 员工照片 abort with this text, which the archive is
        // expected to show.
        db_->exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON 员工照片 BEGIN SELECT RAISE(ABORT, "
            "'照片写入失败'); END");
        QBuffer stream;
        stream.setData("new");
        QVERIFY(stream.open(QIODevice::ReadOnly));
        InteractionScript script;
        script.expectMessage("照片写入失败");
        QVERIFY(!archive_.InsertYGZP("1001", stream));
        // The seeded photo survives, so the delete that comes before the insert was undone with
        // it.
        QCOMPARE(table("SELECT 工号, hex(照片) FROM 员工照片"), QStringList{"1001|01"});
        // Failures are shown with the Information icon and an empty title.
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(script.messages().front().title, QString());
    }

    void photoFromAStreamThatCannotBeRead() {
        db_->exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('1001', x'01')");
        // A QBuffer that was never opened cannot be read.
        QBuffer closed;
        InteractionScript script;
        script.expectMessage("照片数据流不能读取");
        QVERIFY(!archive_.InsertYGZP("1001", closed));
        // The existing photo is not deleted when the stream cannot be read.
        QCOMPARE(table("SELECT 工号, hex(照片) FROM 员工照片"), QStringList{"1001|01"});
    }

    // Every method reports a failing statement in the same box, the two that the old class
    // kept quiet and the two readers too; the readers then return no rows at all.
    void failuresAreReported_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("dropped");
        // Each row pairs a call with the table its statement needs; the readers are wrapped in
        // has_value, so a read that returns no value counts as a failure.
        QTest::newRow("InsertGZJL")
            << Call([](cmdlYGDA& a) { return a.InsertGZJL("1", "", "", "", "", ""); })
            << "工作经历new";
        QTest::newRow("DeleteGZJL")
            << Call([](cmdlYGDA& a) { return a.DeleteGZJL("1"); }) << "工作经历new";
        QTest::newRow("InsertJYJL")
            << Call([](cmdlYGDA& a) { return a.InsertJYJL("1", "", "", "", ""); }) << "教育经历new";
        QTest::newRow("DeleteJYJL")
            << Call([](cmdlYGDA& a) { return a.DeleteJYJL("1"); }) << "教育经历new";
        QTest::newRow("InsertSHGX")
            << Call([](cmdlYGDA& a) { return a.InsertSHGX("1", "", "", "", "", "", ""); })
            << "社会关系new";
        QTest::newRow("DeleteSHGX")
            << Call([](cmdlYGDA& a) { return a.DeleteSHGX("1"); }) << "社会关系new";
        QTest::newRow("InsertBJLBXX")
            << Call([](cmdlYGDA& a) { return a.InsertBJLBXX("a", "b"); }) << "编辑列表信息";
        QTest::newRow("UpdateBJLBXX")
            << Call([](cmdlYGDA& a) { return a.UpdateBJLBXX(1, "a", "b"); }) << "编辑列表信息";
        QTest::newRow("DeleteBJLBXX")
            << Call([](cmdlYGDA& a) { return a.DeleteBJLBXX(1); }) << "编辑列表信息";
        QTest::newRow("GetGYDAInfo")
            << Call([](cmdlYGDA& a) { return a.GetGYDAInfo(0).has_value(); }) << "员工档案";
        QTest::newRow("DeleteYGZP")
            << Call([](cmdlYGDA& a) { return a.DeleteYGZP("1"); }) << "员工照片";
        QTest::newRow("GetGYZPInfo")
            << Call([](cmdlYGDA& a) { return a.GetGYZPInfo("1").has_value(); }) << "员工照片";
    }
    void failuresAreReported() {
        QFETCH(Call, call);
        QFETCH(QString, dropped);
        // Dropping the table makes the method's statement fail.
        db_->exec(QStringLiteral("DROP TABLE ") + dropped);
        InteractionScript script;
        // The table name is registered as the expected message, since the reported error names the
        // missing table.
        script.expectMessage(dropped);
        QVERIFY(!call(archive_));
        // Exactly one box per failure, with the Information icon and an empty title.
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(script.messages().front().title, QString());
    }
};

QELMORA_TEST_SUITE(TestEmployeeArchive)
#include "tst_employee_archive.moc"
