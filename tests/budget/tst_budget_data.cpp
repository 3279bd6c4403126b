#include <QComboBox>
#include <QTest>
#include <stdexcept>

#include "suite.h"

#include "budget/budget_data.h"
#include "budget_fixture.h"
#include "fixture_db.h"
#include "session/write_under.h"
#include "window_test.h"

using budgettest::addPath;
using budgettest::addSystem;
using budgettest::System;
using testsupport::FixtureDb;
using testsupport::table;

namespace {

const QString kSystems = QStringLiteral(
    "SELECT 体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, 预算控制, 备注, 起始日期, "
    "终止日期, 平行审批, updatedate, CzyDH FROM 预算体系索引 ORDER BY ID");
const QString kPaths =
    QStringLiteral("SELECT 审批路径编号, 体系编号 FROM 预算调整审批路径设置 ORDER BY ID");
const QString kPathSteps =
    QStringLiteral("SELECT 审批路径编号, 审批序号 FROM 预算调整审批路径 ORDER BY ID");

BudgetSystemFields fields(const QString& number, const QString& name) {
    return {number,
            name,
            QStringLiteral("01"),
            QStringLiteral("预算主表"),
            QStringLiteral("年度控制"),
            QDate(2026, 4, 1),
            QString(),
            QString()};
}

BudgetSubjectFields subject(const QString& code) {
    return {true,
            code,
            QStringLiteral("收入"),
            QStringLiteral("收入管理系统"),
            QStringLiteral("SR01"),
            QStringLiteral("物业费"),
            QStringLiteral("按月输入"),
            QDate(2026, 1, 1),
            QString()};
}

// The system as the window shows it: its identity and its number as read.
session::ShownRecord shownSystem(qint64 id, const QString& number) {
    return session::RecordWithId(QStringLiteral("预算体系索引"), {QStringLiteral("ID"), id},
                                 {QStringLiteral("体系编号"), number});
}

QStringList texts(const QComboBox& combo) {
    QStringList out;
    for (int i = 0; i < combo.count(); ++i) {
        out << combo.itemText(i);
    }
    return out;
}

}  // namespace

class TestBudgetData : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;
    cmdlYSTX ystx_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    void systemsAreReadWithTheirCategory() {
        const qint64 a = addSystem(*db_, {"S1", "一号体系"});
        addSystem(*db_, {"S2", "二号体系", "02", "2025-12-31"});
        addSystem(*db_, {"S3", "无类别", QVariant()});
        addSystem(*db_, {"S4", "未知类别", "99"});
        QStringList all;
        for (const db::Row& r : ystx_.GetYSTXInfo(0)) {
            all << r.text("体系编号") + "|" + r.text("部门类别名称");
        }
        QCOMPARE(all, (QStringList{"S1|管理部门", "S2|业务部门"}));
        const db::Rows one = ystx_.GetYSTXInfo(a);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one[0].text("体系名称"), QStringLiteral("一号体系"));
    }

    void existenceLooksAtOtherSystems_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("self");  // 0: none, 1: S1's own identity, 2: the stopped one's
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("name");
        QTest::newRow("any system") << "S1" << 0 << true << false;
        QTest::newRow("its own") << "S1" << 1 << false << false;
        QTest::newRow("a stopped system") << "S2" << 1 << true << false;
        QTest::newRow("stopped, its own") << "S2" << 2 << false << false;
        QTest::newRow("case and trailing blanks") << "s1 " << 0 << true << false;
        QTest::newRow("a name") << "一号体系" << 0 << false << true;
        QTest::newRow("a name, its own") << "一号体系" << 1 << false << false;
        QTest::newRow("apostrophe") << "O'Neil" << 0 << false << true;
        QTest::newRow("nobody's") << "S9" << 0 << false << false;
    }
    void existenceLooksAtOtherSystems() {
        QFETCH(QString, value);
        QFETCH(int, self);
        QFETCH(bool, number);
        QFETCH(bool, name);
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        const qint64 s2 = addSystem(*db_, {"S2", "O'Neil", "01", "2025-12-31"});
        const qint64 id = self == 0 ? 0 : self == 1 ? s1 : s2;
        QCOMPARE(ystx_.IsExistByTYBH(value, id), number);
        QCOMPARE(ystx_.IsExistByTYMC(value, id), name);
    }

    void insertUpdateAndStopASystem() {
        BudgetSystemFields f = fields("A'1", "体系 甲");
        const qint64 id = ystx_.InsertYSTXInfo(f);
        QVERIFY(id > 0);
        QCOMPARE(table(*db_, kSystems),
                 (QStringList{"A'1|体系 甲|NULL|01|预算主表|年度控制|NULL|2026-04-01|NULL|0|"
                              "2026/03/09 07:05:01|1001"}));

        f.number = "B1";
        f.remark = "改后";
        f.planWord = "计";
        f.startDate = QDate();
        QVERIFY(ystx_.UpdateYSTXInfo(id, f));
        QCOMPARE(table(*db_, kSystems),
                 (QStringList{"B1|体系 甲|计|01|预算主表|年度控制|改后|NULL|NULL|0|"
                              "2026/03/09 07:05:01|1001"}));
        QVERIFY(!ystx_.UpdateYSTXInfo(id + 1, fields("C1", "丙")));

        QVERIFY(ystx_.StopYSTX(id));
        QCOMPARE(table(*db_, "SELECT 终止日期 FROM 预算体系索引"), QStringList{"2026-03-09"});
        QVERIFY(!ystx_.StopYSTX(id + 1));
    }

    void aNewNumberTakesTheSystemsPathsAlong() {
        const qint64 id = addSystem(*db_, {"S1", "一号体系"});
        addSystem(*db_, {"S2", "二号体系"});
        addPath(*db_, "P1", "S1", 1);
        addPath(*db_, "P2", "S2", 1);
        QVERIFY(ystx_.UpdateYSTXInfo(id, fields("S1N", "一号体系")));
        QCOMPARE(table(*db_, kPaths), (QStringList{"P1|S1N", "P2|S2"}));
        // The same number: nothing moves.
        QVERIFY(ystx_.UpdateYSTXInfo(id, fields("S1N", "一号")));
        QCOMPARE(table(*db_, kPaths), (QStringList{"P1|S1N", "P2|S2"}));
    }

    void pathsStayWhenAnotherSystemHasTheOldNumber() {
        // Stored data may hold a number twice; the paths then belong to neither alone.
        const qint64 id = addSystem(*db_, {"S1", "一号体系"});
        addSystem(*db_, {"S1", "旧体系", "01", "2020-12-31"});
        addPath(*db_, "P1", "S1", 2);
        QVERIFY(ystx_.UpdateYSTXInfo(id, fields("S1N", "一号体系")));
        QCOMPARE(table(*db_, kPaths), QStringList{"P1|S1"});
        QVERIFY(ystx_.DeleteYSTX(shownSystem(id, "S1N")));
        QCOMPARE(table(*db_, kPaths), QStringList{"P1|S1"});
        QCOMPARE(table(*db_, kPathSteps), (QStringList{"P1|1", "P1|2"}));
    }

    void deletingASystemWhoseNumberAnotherHasKeepsThePaths() {
        // Stored data may hold a number twice; the paths then belong to neither alone.
        const qint64 id = addSystem(*db_, {"S1", "一号体系"});
        const qint64 other = addSystem(*db_, {"S1", "旧体系", "01", "2020-12-31"});
        addPath(*db_, "P1", "S1", 2);
        QVERIFY(ystx_.DeleteYSTX(shownSystem(id, "S1")));
        QCOMPARE(table(*db_, "SELECT ID FROM 预算体系索引"), QStringList{QString::number(other)});
        QCOMPARE(table(*db_, kPaths), QStringList{"P1|S1"});
        QCOMPARE(table(*db_, kPathSteps), (QStringList{"P1|1", "P1|2"}));
        // The last holder of the number takes them along.
        QVERIFY(ystx_.DeleteYSTX(shownSystem(other, "S1")));
        QVERIFY(table(*db_, kPaths).isEmpty());
        QVERIFY(table(*db_, kPathSteps).isEmpty());
    }

    void deletingASystemTakesItsPathsAndTheirSteps() {
        const qint64 id = addSystem(*db_, {"S1", "一号体系"});
        const qint64 other = addSystem(*db_, {"S2", "二号体系"});
        addPath(*db_, "P1", "S1", 2);
        addPath(*db_, "P2", "S2", 1);
        budgettest::addSubject(*db_, id, "6001");
        budgettest::addPlanStep(*db_, id, 1, "01", "P01");
        QVERIFY(ystx_.DeleteYSTX(shownSystem(id, "S1")));
        QCOMPARE(table(*db_, "SELECT ID FROM 预算体系索引"), QStringList{QString::number(other)});
        QCOMPARE(table(*db_, kPaths), QStringList{"P2|S2"});
        QCOMPARE(table(*db_, kPathSteps), QStringList{"P2|1"});
        // Subjects, formulas and plan steps are filed by identity, which is never reused.
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系明细表"), QStringList{"1"});
        QCOMPARE(table(*db_, "SELECT count(*) FROM 公式表"), QStringList{"1"});
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算审核路径设置"), QStringList{"1"});
        QVERIFY(!ystx_.DeleteYSTX(shownSystem(id, "S1")));
    }

    void aPathNumberAnotherPathHoldsKeepsItsSteps() {
        // Stored data may hold a path number twice: the steps then belong to neither alone.
        const qint64 id = addSystem(*db_, {"S1", "一号体系"});
        addSystem(*db_, {"S2", "二号体系"});
        addPath(*db_, "P1", "S1", 2);
        addPath(*db_, "P1", "S2", 0);
        QVERIFY(ystx_.DeleteYSTX(shownSystem(id, "S1")));
        QCOMPARE(table(*db_, kPaths), QStringList{"P1|S2"});
        QCOMPARE(table(*db_, kPathSteps), (QStringList{"P1|1", "P1|2"}));
    }

    void aSystemNoLongerAsShownIsNotDeleted_data() {
        QTest::addColumn<QStringList>("otherConsole");
        QTest::newRow("renumbered")
            << QStringList{"UPDATE 预算体系索引 SET 体系编号 = 'S9' WHERE 体系编号 = 'S1'"};
        QTest::newRow("renumbered, its number given to a new system")
            << QStringList{"UPDATE 预算体系索引 SET 体系编号 = 'S9' WHERE 体系编号 = 'S1'",
                           "INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号) VALUES "
                           "('S1', '新体系', '01')"};
        QTest::newRow("removed") << QStringList{"DELETE FROM 预算体系索引 WHERE 体系编号 = 'S1'"};
    }
    void aSystemNoLongerAsShownIsNotDeleted() {
        QFETCH(QStringList, otherConsole);
        const qint64 id = addSystem(*db_, {"S1", "一号体系"});
        addPath(*db_, "P1", "S1", 2);
        for (const QString& sql : otherConsole) {
            db_->exec(sql);
        }
        const QStringList systems = table(*db_, kSystems);
        QVERIFY(!ystx_.DeleteYSTX(shownSystem(id, "S1")));
        QCOMPARE(table(*db_, kSystems), systems);
        QCOMPARE(table(*db_, kPaths), QStringList{"P1|S1"});
        QCOMPARE(table(*db_, kPathSteps), (QStringList{"P1|1", "P1|2"}));
    }

    void aFailingStatementTakesNothing() {
        const qint64 id = addSystem(*db_, {"S1", "一号体系"});
        addPath(*db_, "P1", "S1", 1);
        db_->exec(
            "CREATE TRIGGER no_step_delete BEFORE DELETE ON 预算调整审批路径 BEGIN "
            "SELECT RAISE(ABORT, '环节不可删除'); END");
        db_->exec(
            "CREATE TRIGGER no_path_move BEFORE UPDATE ON 预算调整审批路径设置 BEGIN "
            "SELECT RAISE(ABORT, '路径不可修改'); END");
        const QStringList before = table(*db_, kSystems);
        QVERIFY_THROWS_EXCEPTION(db::DbError, ystx_.DeleteYSTX(shownSystem(id, "S1")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, ystx_.UpdateYSTXInfo(id, fields("S1N", "新名")));
        QCOMPARE(table(*db_, kSystems), before);
        QCOMPARE(table(*db_, kPaths), QStringList{"P1|S1"});
        QCOMPARE(table(*db_, kPathSteps), QStringList{"P1|1"});
    }

    void identitiesAbove32767() {
        const qint64 id = addSystem(*db_, {"S1", "一号体系", "01", QVariant(), 40000});
        QCOMPARE(id, 40000);
        QVERIFY(!ystx_.IsExistByTYBH("S1", id));
        QVERIFY(ystx_.UpdateYSTXInfo(id, fields("S1", "大号体系")));
        const qint64 subjectId = ystx_.InsertYSJHTXInfo(id, subject("6001"));
        ystx_.InsertFormula(subjectId, "R1E");
        QCOMPARE(table(*db_, "SELECT 体系ID FROM 预算体系明细表"), QStringList{"40000"});
        QVERIFY(ystx_.DeleteYSTX(shownSystem(id, "S1")));
        QVERIFY(table(*db_, "SELECT ID FROM 预算体系索引").isEmpty());
    }

    void lookUps() {
        QCOMPARE(ystx_.GetNumByName("职能部门类别", "部门类别名称", "业务部门", "部门类别代号"),
                 QStringLiteral("02"));
        QCOMPARE(ystx_.GetNameByNum("职能部门类别", "部门类别代号", "01", "部门类别名称"),
                 QStringLiteral("管理部门"));
        QCOMPARE(ystx_.GetNumByName("职能部门类别", "部门类别名称", "无此类别", "部门类别代号"),
                 QString());
        QCOMPARE(ystx_.GetNumByName("职能部门类别", "部门类别名称", "O'Neil", "部门类别代号"),
                 QString());
        // Names go into the statement: only plain names pass.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            ystx_.GetNumByName("职能部门类别; DROP TABLE x", "部门类别名称", "a", "部门类别代号"));
    }

    void fillComboFromATable() {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItem("旧项");
        ystx_.FillComboBoxFromSQL(combo, "职能部门类别", "部门类别名称", "ID");
        QCOMPARE(texts(combo), (QStringList{"管理部门", "业务部门"}));
        QCOMPARE(combo.currentIndex(), -1);

        for (const auto& [text, index] : {std::pair{"甲", "A"}, {"乙", "B"}, {"丙", "A"}}) {
            db_->exec("INSERT INTO 编辑列表信息 (NewAdd_Text, Index_Text) VALUES (?, ?)",
                      {QString::fromUtf8(text), QString::fromUtf8(index)});
        }
        ystx_.FillComboBoxFromSQL(combo, "编辑列表信息", "NewAdd_Text", "ID", "A");
        QCOMPARE(texts(combo), (QStringList{"甲", "丙"}));
        ystx_.FillComboBoxFromSQL(combo, "编辑列表信息", "NewAdd_Text", "ID", "O'Neil");
        QVERIFY(texts(combo).isEmpty());
        ystx_.FillComboBoxFromSQL(combo, "数据提供", "提供数据编号", "ID");
        QVERIFY(texts(combo).isEmpty());
        // A failed read leaves the list as it was.
        ystx_.FillComboBoxFromSQL(combo, "职能部门类别", "部门类别名称", "ID");
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 ystx_.FillComboBoxFromSQL(combo, "数据提供", "无此列", "ID"));
        QCOMPARE(texts(combo), (QStringList{"管理部门", "业务部门"}));
    }

    void setComboValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("an item") << "年度控制" << 1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("no item") << "季度控制" << -1;
        QTest::newRow("blanks count") << "年度控制 " << -1;
        QTest::newRow("case counts") << "abc" << -1;
    }
    void setComboValue() {
        QFETCH(QString, text);
        QFETCH(int, index);
        QComboBox combo;
        combo.addItems({"月度控制", "年度控制", "ABC"});
        combo.setCurrentIndex(0);
        ystx_.SetComboValue(combo, text);
        QCOMPARE(combo.currentIndex(), index);
    }

    void subjectsAndFormulas() {
        const qint64 sys = addSystem(*db_, {"S1", "一号体系"});
        BudgetSubjectFields f = subject("6001");
        const qint64 a = ystx_.InsertYSJHTXInfo(sys, f);
        f.hasFormula = false;
        f.remark = "O'Neil";
        f.dataCode.clear();
        f.startDate = QDate();
        const qint64 b = ystx_.InsertYSJHTXInfo(sys, f);
        const QString stored = QStringLiteral(
            "SELECT 体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, "
            "对应数据名称, 月度预算输入方式, 备注, 起始日期, 终止日期, CzyDH FROM 预算体系明细表 "
            "ORDER BY ID");
        const QString s = QString::number(sys);
        QCOMPARE(table(*db_, stored),
                 (QStringList{s + "|NULL|6001|收入|1|收入管理系统|SR01|物业费|按月输入|NULL|"
                                  "2026-01-01|NULL|1001",
                              s + "|NULL|6001|收入|0|收入管理系统|NULL|物业费|按月输入|O'Neil|"
                                  "NULL|NULL|1001"}));
        QCOMPARE(ystx_.GetYSJHTXInfo(sys, 0).size(), 2);
        QCOMPARE(ystx_.GetYSJHTXInfo(sys, b).front().text("备注"), QStringLiteral("O'Neil"));

        f.code = "600101";
        QVERIFY(ystx_.UpdateYSJHTXInfo(b, f));
        QVERIFY(!ystx_.UpdateYSJHTXInfo(b + 10, f));
        QCOMPARE(table(*db_, "SELECT 明细科目代号 FROM 预算体系明细表 ORDER BY ID"),
                 (QStringList{"6001", "600101"}));
        ystx_.StopYSJHTX(a);
        QCOMPARE(table(*db_, "SELECT 终止日期 FROM 预算体系明细表 WHERE ID = ?", {a}),
                 QStringList{"2026-03-09 07:05:01"});

        ystx_.InsertFormula(a, "R1E+R2E");
        ystx_.InsertFormula(a, "(R1E-R2E)*2");
        ystx_.InsertFormula(b, "");
        QCOMPARE(table(*db_, "SELECT 体系明细ID, 公式, 起始日期 FROM 公式表 ORDER BY ID"),
                 (QStringList{QString::number(a) + "|(R1E-R2E)*2|2026-03-09",
                              QString::number(b) + "|NULL|2026-03-09"}));
        QCOMPARE(ystx_.GetFormulaByID(a).size(), 1);
        QCOMPARE(ystx_.GetFormulaByID(0).size(), 2);
    }

    void planSteps() {
        const qint64 sys = addSystem(*db_, {"S1", "一号体系"});
        const qint64 other = addSystem(*db_, {"S2", "二号体系"});
        const qint64 first = ystx_.InsertYSSH(sys, 1, "01", "P01", "总经理审批");
        const qint64 second = ystx_.InsertYSSH(sys, 2, "0101", "P02", "");
        ystx_.InsertYSSH(other, 3, "0101", "P03", "");
        // A step whose post is unknown is not listed.
        ystx_.InsertYSSH(sys, 4, "0101", "P99", "");
        QStringList listed;
        for (const db::Row& r : ystx_.GetYSSH(sys, 0)) {
            listed << r.text("环节序号") + "|" + r.text("职能部门名称") + "|" + r.text("岗位名称") +
                          "|" + r.text("备注");
        }
        QCOMPARE(listed, (QStringList{"1|总公司|总经理|总经理审批", "2|财务部|会计|"}));
        QCOMPARE(ystx_.GetYSSH(sys, second).size(), 1);
        QCOMPARE(table(*db_, "SELECT 起始日期, czydh FROM 预算审核路径设置 WHERE ID = ?", {first}),
                 QStringList{"2026-03-09|1001"});

        // The number check covers the steps of every system.
        QVERIFY(ystx_.IsExistSHXH(3, 0));
        QVERIFY(ystx_.IsExistSHXH(1, second));
        QVERIFY(!ystx_.IsExistSHXH(1, first));
        QVERIFY(!ystx_.IsExistSHXH(9, 0));

        QVERIFY(ystx_.UpdateYSSH(second, 2, "0101", "P03", "改"));
        QVERIFY(!ystx_.UpdateYSSH(second + 100, 2, "0101", "P03", "改"));
        QVERIFY(ystx_.UpdateHJXH(2, second, first, true));
        const QString numbers = QStringLiteral(
            "SELECT ID, 环节序号 FROM 预算审核路径设置 WHERE 体系ID = ? AND ID <= ? ORDER BY ID");
        QCOMPARE(testsupport::numberPairs(db_->conn(), numbers, {sys, second}),
                 QStringLiteral("%1:2 %2:1").arg(first).arg(second));
        // A step that no longer holds the number changes nothing.
        QVERIFY(!ystx_.UpdateHJXH(2, second, first, true));
        QCOMPARE(testsupport::numberPairs(db_->conn(), numbers, {sys, second}),
                 QStringLiteral("%1:2 %2:1").arg(first).arg(second));
        // And back down.
        QVERIFY(ystx_.UpdateHJXH(1, second, first, false));
        QCOMPARE(testsupport::numberPairs(db_->conn(), numbers, {sys, second}),
                 QStringLiteral("%1:1 %2:2").arg(first).arg(second));
        QVERIFY(ystx_.DeleteYSSH(first));
        QVERIFY(!ystx_.DeleteYSSH(first));
    }

    void previousAndNextRows() {
        const qint64 a = addSystem(*db_, {"S1", "一"});
        const qint64 b = addSystem(*db_, {"S2", "二"});
        const qint64 c = addSystem(*db_, {"S3", "三"});
        const qint64 d = addSystem(*db_, {"S4", "四"});
        const qint64 e = addSystem(*db_, {"S5", "五"});
        db_->exec("DELETE FROM 预算体系索引 WHERE ID = ?", {b});
        // The nearest row, with more rows beyond it on the same side.
        QCOMPARE(ystx_.GetPreviousOrNextInfo("预算体系索引", a, true).front().toInt("ID"), c);
        QCOMPARE(ystx_.GetPreviousOrNextInfo("预算体系索引", e, false).front().toInt("ID"), d);
        QCOMPARE(ystx_.GetPreviousOrNextInfo("预算体系索引", c, false).front().toInt("ID"), a);
        QCOMPARE(ystx_.GetPreviousOrNextInfo("预算体系索引", d, true).front().toInt("ID"), e);
        QVERIFY(ystx_.GetPreviousOrNextInfo("预算体系索引", e, true).empty());
        QVERIFY(ystx_.GetPreviousOrNextInfo("预算体系索引", a, false).empty());
    }
};

QELMORA_TEST_SUITE(TestBudgetData)
#include "tst_budget_data.moc"
