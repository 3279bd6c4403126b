#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "suite.h"

#include "charges/management_projects.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "session/grid_export.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "window_test.h"
#include "workbook_reader.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;
using W = frm管理处设置;

namespace {

const QString kProjects = QStringLiteral(
    "SELECT GYD_DH, GYD_Name, GYD_Name_eng, GYD_fzrName, GYD_tel, GYD_wxtel, 对应部门代号, 传真, "
    "联系电话1, 联系电话2, 管理处基本情况, 开始日期, 终止日期, 办公地址, 办公地址_eng, "
    "结帐差额基数, 单位名称, 开户银行, 银行账号, czydh, Updatedate, 商用物业, 接口调用 "
    "FROM 设置管理处 ORDER BY GYD_ID");
const QString kLocks = QStringLiteral(
    "SELECT 管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate FROM 房产信息编辑设定 ORDER BY ID");
const QDateTime kNow(QDate(2026, 3, 9), QTime(8, 5, 7));
const QString kStamp = QStringLiteral("2026/03/09 08:05:07");

void addProject(FixtureDb& db, const QString& code, const QString& name, const QVariant& dept,
                const QVariant& type, const QVariant& iface, const QVariant& ended = {}) {
    db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, GYD_fzrName, 办公地址, "
                           "对应部门代号, 商用物业, 接口调用, 终止日期, 结帐差额基数, 开始日期) "
                           "VALUES (?, ?, '负责人', '地址', ?, ?, ?, ?, 1000, '2026-01-05')"),
            {code, name, dept, type, iface, ended});
}

W* openProjects() {
    return testsupport::openFromMenu<W>(QStringLiteral("管理项目设置"));
}

void click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// Every box the save reads filled with a valid project.
void fillEditor(W* w, const QString& code) {
    w->setText9(0, code);
    w->setText9(1, QStringLiteral("新项目"));
    w->setText9(2, QStringLiteral("新路1号"));
    w->setText9(3, QStringLiteral("赵六"));
    w->setText9(6, QStringLiteral("0101 财务部"));
    w->Combo1->setCurrentIndex(2);
}

QString stored(FixtureDb& db, const QString& column, const QString& code) {
    const QVariant v = db.conn().scalar(
        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM 设置管理处 WHERE GYD_DH = ?"),
        {code});
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

}  // namespace

class TestManagementProjects : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addProject(*db_, "GL02", "滨江大厦", "0101", 1, 0);
        addProject(*db_, "GL01", "东湖花园", "0102 ", 0, 1);
        addProject(*db_, "GL01", "东湖旧址", "0102", 0, 1, "2025-01-01");
        addProject(*db_, "GL04", "无部门", "ZZ", 7, QVariant());
        addProject(*db_, "GL05", "空部门", QVariant(), QVariant(), 0);
        db_->exec(
            QStringLiteral("INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, "
                           "UpdateDate) VALUES ('GL02', 0, 'd', '旧人', '0999', 'u')"));
        SetSession(
            {"1001", "张三", "01", "总公司", "P01", "总经理", "01", "管理部门", "A", "管理岗"});
        platform::setClock([] { return kNow; });
    }

    void cleanup() {
        testsupport::closeAllWindows();
        db_.reset();
        ClearSession();
        platform::setClock(nullptr);
    }

    void opensWithTheLiveProjectsAndTheTree() {
        InteractionScript script;
        W* w = openProjects();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("管理项目设置"));
        QCOMPARE(testsupport::gridRows(w->Grid6, 0, 5),
                 (QStringList{"1|GL01|东湖花园|地址|物业一部|负责人",
                              "2|GL02|滨江大厦|地址|财务部|负责人", "3|GL04|无部门|地址||负责人",
                              "4|GL05|空部门|地址||负责人"}));
        QCOMPARE(w->Grid6->ColWidth(11), 0);
        QCOMPARE(w->Grid6->TextMatrix(0, 11), QString());
        QCOMPARE(platform::statusPanel(w->StatusBar1, 2)->text(), QStringLiteral(" 总公司"));
        QCOMPARE(platform::statusPanel(w->StatusBar1, 4)->text(), QStringLiteral(" 总经理"));
        // Departments only, siblings by code.
        QCOMPARE(w->TreeView1->Count(), 3);
        QCOMPARE(w->TreeView1->NodeAt(1)->Text(), QStringLiteral("01 总公司"));
        QCOMPARE(w->TreeView1->NodeAt(2)->Text(), QStringLiteral("0101 财务部"));
        QCOMPARE(w->TreeView1->NodeAt(3)->Key(), QStringLiteral("$0102"));
        QVERIFY(!w->TreeView1->isVisible());
        // Nothing shown: the two settings are out of reach.
        QCOMPARE(w->Check1->checkState(), Qt::PartiallyChecked);
        QVERIFY(!w->Check1->isEnabled());
        QVERIFY(!w->Check2->isEnabled());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(script.messages().isEmpty());
    }

    void showsAProject_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("iface");
        QTest::addColumn<int>("lock");
        QTest::newRow("trailing blank in the department")
            << 1 << "0102  物业一部" << 0 << true << int(Qt::PartiallyChecked);
        QTest::newRow("lock row, cleared")
            << 2 << "0101 财务部" << 1 << false << int(Qt::Unchecked);
        QTest::newRow("missing department, type 7, NULL flag")
            << 3 << "ZZ " << -1 << false << int(Qt::PartiallyChecked);
        QTest::newRow("NULL department and type")
            << 4 << "" << -1 << false << int(Qt::PartiallyChecked);
    }
    void showsAProject() {
        QFETCH(int, row);
        QFETCH(QString, dept);
        QFETCH(int, type);
        QFETCH(bool, iface);
        QFETCH(int, lock);
        InteractionScript script;
        W* w = openProjects();
        const QStringList before =
            testsupport::table(*db_, kProjects) + testsupport::table(*db_, kLocks);
        testsupport::clickRow(w->Grid6, row);
        QCOMPARE(w->Text9(0), w->Grid6->TextMatrix(row, 1));
        QCOMPARE(w->Text9(6), dept);
        QCOMPARE(w->Text9(13), QStringLiteral("1000"));
        QCOMPARE(w->Combo1->currentIndex(), type);
        QCOMPARE(w->Check2->isChecked(), iface);
        QCOMPARE(int(w->Check1->checkState()), lock);
        QVERIFY(w->Check1->isEnabled() && w->Check2->isEnabled());
        QVERIFY(static_cast<QLineEdit*>(w->Text9Box(0))->isReadOnly());
        // Showing projects one after another writes nothing, and what was typed in a box no
        // read fills (开发商) goes with the project it was typed for.
        auto* developer = static_cast<QLineEdit*>(w->Text9Box(17));
        developer->setFocus();
        testsupport::typeText(developer, QStringLiteral("某开发商"));
        QCOMPARE(w->Text9(17), QStringLiteral("某开发商"));
        testsupport::clickRow(w->Grid6, row == 1 ? 2 : 1);
        QCOMPARE(w->Text9(17), QString());
        testsupport::clickRow(w->Grid6, row);
        QCOMPARE(testsupport::table(*db_, kProjects) + testsupport::table(*db_, kLocks), before);
        QVERIFY(script.messages().isEmpty());
    }

    void saveChecks_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<int>("focus");
        QTest::newRow("code empty") << 0 << ""
                                    << "项目代号不能为空!" << false << 0;
        QTest::newRow("code blanks") << 0 << "   "
                                     << "项目代号不能为空!" << false << 0;
        QTest::newRow("name blanks") << 1 << "  "
                                     << "项目名称不能为空!。" << false << 0;
        QTest::newRow("address empty") << 2 << ""
                                       << "项目地址不能为空!。" << false << 0;
        QTest::newRow("person blanks") << 3 << " "
                                       << "项目负责人不能为空!。" << false << 0;
        QTest::newRow("department empty") << 6 << ""
                                          << "对应部门不能为空！" << true << -1;
        QTest::newRow("no type") << -1 << ""
                                 << "请选择项目类别" << false << -1;
        QTest::newRow("letters in the base") << 13 << "abc"
                                             << "请输入数字" << false << 13;
        QTest::newRow("nan") << 13 << "nan"
                             << "请输入数字" << false << 13;
        QTest::newRow("infinity") << 13 << "- inf"
                                  << "请输入数字" << false << 13;
        QTest::newRow("beyond double") << 13 << "1e999"
                                       << "请输入数字" << false << 13;
        QTest::newRow("number then text") << 13 << "12.5元"
                                          << "请输入数字" << false << 13;
    }
    void saveChecks() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, titled);
        QFETCH(int, focus);
        InteractionScript script;
        W* w = openProjects();
        click(w->Command1);
        fillEditor(w, "GL09");
        if (box < 0) {
            w->Combo1->setCurrentIndex(-1);
        } else {
            w->setText9(box, text);
        }
        // A later box empty too: the first failing check speaks.
        if (box >= 0 && box < 3) {
            w->setText9(6, QString());
        }
        w->Command3D8->setFocus();
        script.expectMessage(message);
        const QStringList before = testsupport::table(*db_, kProjects);
        click(w->Command3D20);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages()[0].text, message);
        QCOMPARE(script.messages()[0].icon, ui::Icon::None);
        QCOMPARE(script.messages()[0].title, titled ? platform::exeName() : QString());
        QCOMPARE(testsupport::table(*db_, kProjects), before);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        if (focus >= 0) {
            QCOMPARE(QApplication::focusWidget(), w->Text9Box(focus));
        }
    }

    void addStoresTheBoxesAndStaysInAddMode_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << ""
                               << "NULL";
        QTest::newRow("blanks") << "  "
                                << "NULL";
        QTest::newRow("decimal") << "12.5"
                                 << "12.5";
        QTest::newRow("blank inside") << "1 000"
                                      << "1000";
        QTest::newRow("thousands comma") << "1,000.5"
                                         << "1000.5";
        QTest::newRow("negative") << "-3"
                                  << "-3";
    }
    void addStoresTheBoxesAndStaysInAddMode() {
        QFETCH(QString, base);
        QFETCH(QString, stored);
        InteractionScript script;
        W* w = openProjects();
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QVERIFY(!w->Check1->isEnabled() && !w->Check2->isEnabled());
        fillEditor(w, QStringLiteral("  gl09 "));
        w->setText9(1, QStringLiteral(" O'Brien "));
        w->setText9(4, QStringLiteral("' OR '1'='1"));
        w->setText9(7, QStringLiteral(" "));
        w->setText9(10, QStringLiteral("第一行\n第二行"));
        w->setText9(16, QStringLiteral("0012345678901234"));
        w->setText9(17, QStringLiteral("开发商不存"));
        w->setText9(13, base);
        click(w->Command3D20);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::table(*db_, kProjects).back(),
                 QStringLiteral("gl09|O'Brien|NULL|赵六|' OR '1'='1|NULL|0101||NULL|NULL|第一行\n"
                                "第二行|2026-03-09|NULL|新路1号|NULL|%1|NULL|NULL|0012345678901234|"
                                "1001|2026-03-09 08:05:07|2|NULL")
                     .arg(stored));
        QCOMPARE(testsupport::gridRows(w->Grid6, 0, 5).back(),
                 QStringLiteral("5|gl09|O'Brien|新路1号|财务部|赵六"));
        QCOMPARE(w->Grid6->Row(), 5);
        // Still adding: the editor empty, the type kept.
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QCOMPARE(w->Text9(0), QString());
        QCOMPARE(w->Text9(17), QString());
        QCOMPARE(w->Combo1->currentIndex(), 2);
        fillEditor(w, QStringLiteral("GL10"));
        click(w->Command3D20);
        QCOMPARE(w->Grid6->Rows(), 7);
        QVERIFY(script.messages().isEmpty());
    }

    void quotesAreStoredAsTyped() {
        InteractionScript script;
        W* w = openProjects();
        click(w->Command1);
        fillEditor(w, QStringLiteral("' OR '1'='1"));
        const QList<int> boxes = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16};
        for (int box : boxes) {
            w->setText9(box, QStringLiteral("%1'); DROP TABLE 设置管理处; --").arg(box));
        }
        click(w->Command3D20);
        click(w->Command1);
        testsupport::clickRow(w->Grid6, 5);
        QCOMPARE(w->Text9(0), QStringLiteral("' OR '1'='1"));
        for (int box : boxes) {
            QCOMPARE(w->Text9(box), QStringLiteral("%1'); DROP TABLE 设置管理处; --").arg(box));
        }
        // The two settings act on that code alone.
        w->Check1->click();
        w->Check2->click();
        QCOMPARE(
            testsupport::table(*db_, QStringLiteral("SELECT 管理处, 锁定 FROM 房产信息编辑设定")),
            (QStringList{"GL02|0", "' OR '1'='1|1"}));
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT GYD_DH FROM 设置管理处 "
                                                         "WHERE 接口调用 = 1")),
                 (QStringList{"GL01", "GL01", "' OR '1'='1"}));
        click(w->Command1);
        fillEditor(w, QStringLiteral("' OR '1'='1"));
        script.expectMessage(QStringLiteral("项目代号重复"));
        click(w->Command3D20);
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT count(*) FROM 设置管理处")),
                 QStringList{"6"});
    }

    void duplicateCodesAreRefused_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("same") << "GL02";
        QTest::newRow("blanks and case") << "  gl02  ";
    }
    void duplicateCodesAreRefused() {
        QFETCH(QString, code);
        InteractionScript script;
        W* w = openProjects();
        click(w->Command1);
        fillEditor(w, code);
        const QStringList before = testsupport::table(*db_, kProjects);
        script.expectMessage(QStringLiteral("项目代号重复,请重新填写！"));
        click(w->Command3D20);
        QCOMPARE(script.messages()[0].title, platform::exeName());
        QCOMPARE(testsupport::table(*db_, kProjects), before);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QCOMPARE(w->Text9(0), code);
    }

    void anEditKeepsTheStoredCode() {
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 2);
        w->setText9(0, QStringLiteral("GL99"));
        w->setText9(1, QStringLiteral("滨江大厦二期"));
        w->setText9(13, QString());
        click(w->Command3D20);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(stored(*db_, "GYD_Name", "GL02"), QStringLiteral("滨江大厦二期"));
        QCOMPARE(stored(*db_, "开始日期", "GL02"), QStringLiteral("2026-03-09"));
        QCOMPARE(stored(*db_, "结帐差额基数", "GL02"), QStringLiteral("NULL"));
        QCOMPARE(stored(*db_, "count(*)", "GL99"), QStringLiteral("0"));
        QCOMPARE(testsupport::gridRows(w->Grid6, 0, 2)[1], QStringLiteral("2|GL02|滨江大厦二期"));
    }

    void cancelShowsTheCurrentProjectAgain() {
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 2);
        click(w->Command1);
        QCOMPARE(w->Text9(0), QString());
        w->setText9(0, QStringLiteral("GL77"));
        w->setText9(1, QStringLiteral("别的"));
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text9(0), QStringLiteral("GL02"));
        QCOMPARE(w->Text9(1), QStringLiteral("滨江大厦"));
        QVERIFY(w->Check1->isEnabled() && w->Check2->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    void editAndDeleteBeforeAnyProjectIsShown() {
        InteractionScript script;
        W* w = openProjects();
        const QStringList before = testsupport::table(*db_, kProjects);
        QVERIFY(!w->Command3D20->isEnabled());
        QVERIFY(!w->Command3D22->isEnabled());
        fillEditor(w, QStringLiteral("GL02"));
        click(w->Command3D20);
        click(w->Command3D22);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::table(*db_, kProjects), before);
        QCOMPARE(w->Grid6->Rows(), 5);
    }

    void deleteAsksAndKeepsTheLockRow() {
        InteractionScript script;
        W* w = openProjects();
        click(w->Command1);
        script.expectMessage(QStringLiteral("新增状态时不能删除!。"));
        click(w->Command3D22);
        click(w->Command1);

        testsupport::clickRow(w->Grid6, 2);
        script.expectMessage(QStringLiteral("确信要删除GL02管理处?"), ui::Answer::No);
        click(w->Command3D22);
        QCOMPARE(stored(*db_, "count(*)", "GL02"), QStringLiteral("1"));
        script.expectMessage(QStringLiteral("确信要删除GL02管理处?"), ui::Answer::Yes);
        click(w->Command3D22);
        QCOMPARE(script.messages()[2].title, platform::exeName());
        QCOMPARE(stored(*db_, "count(*)", "GL02"), QStringLiteral("0"));
        QCOMPARE(testsupport::gridRows(w->Grid6, 0, 1),
                 (QStringList{"1|GL01", "2|GL04", "3|GL05"}));
        // Nothing of the deleted project stays in the editor, and nothing is left to act on.
        QCOMPARE(w->Text9(0), QString());
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QVERIFY(!w->Check1->isEnabled() && !w->Check2->isEnabled());
        QVERIFY(!w->Command3D20->isEnabled() && !w->Command3D22->isEnabled());
        QCOMPARE(testsupport::table(*db_, kLocks).size(), 1);
        // No project is marked, so an add given up brings none back.
        QVERIFY(!testsupport::marksAnItem(w->Grid6));
        click(w->Command1);
        click(w->Command1);
        QCOMPARE(w->Text9(0), QString());
        QVERIFY(!w->Command3D22->isEnabled());

        // A new project with the code finds the old lock.
        click(w->Command1);
        fillEditor(w, QStringLiteral("GL02"));
        click(w->Command3D20);
        click(w->Command1);
        testsupport::clickRow(w->Grid6, 4);
        QCOMPARE(w->Text9(0), QStringLiteral("GL02"));
        QCOMPARE(w->Check1->checkState(), Qt::Unchecked);
        QVERIFY(script.pending() == 0);
    }

    void deletingTheOnlyProjectLeavesOneEmptyRow() {
        db_->exec(QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH <> 'GL05'"));
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 1);
        script.expectMessage(QStringLiteral("确信要删除"), ui::Answer::Yes);
        click(w->Command3D22);
        QCOMPARE(w->Grid6->Rows(), 2);
        QCOMPARE(w->Grid6->TextMatrix(1, 1), QString());
        // The first add fills that row.
        click(w->Command1);
        fillEditor(w, QStringLiteral("GL06"));
        click(w->Command3D20);
        QCOMPARE(testsupport::gridRows(w->Grid6, 0, 1), QStringList{"1|GL06"});
    }

    void aDroppedConnectionWritesNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("add") << "add"
                             << "Command3d20_Click";
        QTest::newRow("edit") << "edit"
                              << "Command3d20_Click";
        QTest::newRow("delete") << "delete"
                                << "Command3d22_Click";
    }
    void aDroppedConnectionWritesNothing() {
        QFETCH(QString, button);
        QFETCH(QString, procedure);
        InteractionScript script;
        W* w = openProjects();
        const QStringList before = testsupport::table(*db_, kProjects);
        if (button == "add") {
            click(w->Command1);
            fillEditor(w, QStringLiteral("GL09"));
        } else {
            testsupport::clickRow(w->Grid6, 2);
        }
        gConn.close();
        if (button == "delete") {
            script.expectMessage(QStringLiteral("确信要删除"), ui::Answer::Yes);
        }
        script.expectMessage(procedure);
        click(button == "delete" ? w->Command3D22 : w->Command3D20);
        const ui::MessageCall& box = script.messages().back();
        QVERIFY(box.text.endsWith(QLatin1Char(' ') + procedure));
        QCOMPARE(box.title, QString());
        QCOMPARE(box.icon, ui::Icon::None);
        gConn.open(gConnString);
        QCOMPARE(testsupport::table(*db_, kProjects), before);
    }

    // Another console changed the shown project's code: the delete takes nothing, says so and
    // lists the projects as stored now.
    void deleteOfAProjectRecodedMeanwhile() {
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 2);
        db_->exec(QStringLiteral("UPDATE 设置管理处 SET GYD_DH = 'GL09' WHERE GYD_DH = 'GL02'"));
        const QStringList before = testsupport::table(*db_, kProjects);
        script.expectMessage(QStringLiteral("确信要删除GL02管理处?"), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("该项目已不存在，列表将重新读取"));
        click(w->Command3D22);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(testsupport::table(*db_, kProjects), before);
        QCOMPARE(testsupport::gridRows(w->Grid6, 1, 1),
                 (QStringList{"GL01", "GL04", "GL05", "GL09"}));
        QVERIFY(!w->Command3D20->isEnabled() && !w->Command3D22->isEnabled());
    }

    // Projects " GL02" and "GL02", both stored by another program, each with its lock row:
    // each shows its own lock, and a click writes the lock of the one picked.
    void aCodeWithALeadingBlankIsAnotherProject_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("locks");
        QTest::newRow("GL02") << QStringLiteral("GL02") << false
                              << QStringList{"GL02|1", " GL02|1"};
        QTest::newRow("' GL02'") << QStringLiteral(" GL02") << true
                                 << QStringList{"GL02|0", " GL02|0"};
    }
    void aCodeWithALeadingBlankIsAnotherProject() {
        QFETCH(QString, code);
        QFETCH(bool, locked);
        QFETCH(QStringList, locks);
        addProject(*db_, QStringLiteral(" GL02"), QStringLiteral("前空"), "0101", 1, 0);
        db_->exec(
            QStringLiteral("INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, "
                           "UpdateDate) VALUES (' GL02', 1, 'd', '旧人', '0999', 'u')"));
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, testsupport::rowOf(w->Grid6, 1, code));
        QCOMPARE(w->Text9(0), code);
        QCOMPARE(w->Check1->checkState(), locked ? Qt::Checked : Qt::Unchecked);
        w->Check1->click();
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::table(
                     *db_, QStringLiteral("SELECT 管理处, 锁定 FROM 房产信息编辑设定 ORDER BY ID")),
                 locks);
    }

    void aProjectGoneMeanwhileIsListedAgain_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("show") << "show";
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
        QTest::newRow("interface box") << "interface";
    }
    void aProjectGoneMeanwhileIsListedAgain() {
        QFETCH(QString, action);
        InteractionScript script;
        W* w = openProjects();
        if (action != "show") {
            testsupport::clickRow(w->Grid6, 2);
        }
        db_->exec(QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = 'GL02'"));
        if (action == "delete") {
            script.expectMessage(QStringLiteral("确信要删除"), ui::Answer::Yes);
        }
        script.expectMessage(QStringLiteral("该项目已不存在"));
        if (action == "show") {
            testsupport::clickRow(w->Grid6, 2);
        } else if (action == "edit") {
            click(w->Command3D20);
        } else if (action == "delete") {
            click(w->Command3D22);
        } else {
            w->Check2->click();
        }
        QCOMPARE(script.pending(), 0);
        QCOMPARE(testsupport::gridRows(w->Grid6, 0, 1),
                 (QStringList{"1|GL01", "2|GL04", "3|GL05"}));
        QCOMPARE(w->Text9(0), QString());
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QVERIFY(!w->Check1->isEnabled() && !w->Check2->isEnabled());
        QVERIFY(!w->Command3D20->isEnabled() && !w->Command3D22->isEnabled());
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT count(*) FROM 设置管理处")),
                 QStringList{"4"});
    }

    void theLockBoxCreatesItsRowOnce() {
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 1);
        QCOMPARE(w->Check1->checkState(), Qt::PartiallyChecked);
        QCOMPARE(w->LockRowID, qint64(0));
        w->Check1->click();
        QCOMPARE(w->Check1->checkState(), Qt::Checked);
        const QString created = QStringLiteral("GL01|1|%1|张三|1001|%1").arg(kStamp);
        QCOMPARE(testsupport::table(*db_, kLocks).back(), created);
        QVERIFY(w->LockRowID > 0);

        // Later clicks change the lock, the operator and the time only.
        platform::setClock([] { return kNow.addDays(1); });
        SetSession({"1002", "李四"});
        w->Check1->click();
        QCOMPARE(w->Check1->checkState(), Qt::Unchecked);
        QCOMPARE(testsupport::table(*db_, kLocks).back(),
                 QStringLiteral("GL01|0|%1|张三|1002|2026/03/10 08:05:07").arg(kStamp));
        QCOMPARE(testsupport::table(*db_, kLocks).size(), 2);

        // The row gone meanwhile: the next click creates it anew, with the box's value.
        for (const QString& lock : {QStringLiteral("1"), QStringLiteral("0")}) {
            db_->exec(QStringLiteral("DELETE FROM 房产信息编辑设定 WHERE 管理处 = 'GL01'"));
            w->Check1->click();
            QCOMPARE(testsupport::table(*db_, kLocks).back(),
                     QStringLiteral("GL01|%1|2026/03/10 08:05:07|李四|1002|2026/03/10 08:05:07")
                         .arg(lock));
            QCOMPARE(testsupport::table(*db_, kLocks).size(), 2);
        }
        QVERIFY(script.messages().isEmpty());
    }

    void theInterfaceBoxWritesEveryRowOfTheCode() {
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 1);
        QVERIFY(w->Check2->isChecked());
        w->Check2->click();
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT GYD_DH, 接口调用 FROM 设置管理处 "
                                                         "ORDER BY GYD_ID")),
                 (QStringList{"GL02|0", "GL01|0", "GL01|0", "GL04|NULL", "GL05|0"}));
        testsupport::clickRow(w->Grid6, 3);
        QVERIFY(!w->Check2->isChecked());
        w->Check2->click();
        QCOMPARE(stored(*db_, "接口调用", "GL04"), QStringLiteral("1"));
        QVERIFY(script.messages().isEmpty());
    }

    // Another console deleted the shown project and added its code again: the box leaves the
    // new project's flag as it is.
    void theInterfaceBoxSparesACodeAddedAgain() {
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 2);
        QVERIFY(!w->Check2->isChecked());
        db_->exec(QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = 'GL02'"));
        addProject(*db_, "GL02", "新滨江", "0101", 1, 0);
        script.expectMessage(QStringLiteral("该项目已不存在"));
        w->Check2->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stored(*db_, "接口调用", "GL02"), QStringLiteral("0"));
        QCOMPARE(
            testsupport::gridRows(w->Grid6, 0, 2),
            (QStringList{"1|GL01|东湖花园", "2|GL02|新滨江", "3|GL04|无部门", "4|GL05|空部门"}));
        QVERIFY(!w->Check2->isEnabled());
    }

    void aFailedBoxWriteTurnsTheBoxBack() {
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 1);
        gConn.close();
        script.expectMessage(QString()).expectMessage(QString());
        w->Check1->click();
        QCOMPARE(w->Check1->checkState(), Qt::PartiallyChecked);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages()[0].title, platform::exeName());
        w->Check2->click();
        QVERIFY(w->Check2->isChecked());
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(script.messages()[1].title, QString());
        QCOMPARE(script.messages()[1].icon, ui::Icon::None);
        gConn.open(gConnString);
        QVERIFY(testsupport::table(*db_, kLocks).size() == 1);
        QCOMPARE(stored(*db_, "max(接口调用)", "GL01"), QStringLiteral("1"));
    }

    // The tree drops down over the editor: keys move in it, Esc or a click beside it close it,
    // and the box keeps its department until a click or Enter picks one.
    void theTreePicksTheDepartment() {
        InteractionScript script;
        W* w = openProjects();
        testsupport::clickRow(w->Grid6, 2);
        testsupport::openDropDown(w->Command5);
        QVERIFY(w->TreeView1->isVisible());
        QCOMPARE(w->TreeView1->SelectedItem()->Text(), QStringLiteral("0101 财务部"));
        QTest::keyClick(w->TreeView1, Qt::Key_Down);
        QCOMPARE(w->TreeView1->SelectedItem()->Text(), QStringLiteral("0102 物业一部"));
        QCOMPARE(w->Text9(6), QStringLiteral("0101 财务部"));
        QTest::keyClick(w->TreeView1, Qt::Key_Escape);
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text9(6), QStringLiteral("0101 财务部"));
        QCOMPARE(QApplication::focusWidget(), w->Command5);

        // A click on the list beside it only closes it.
        testsupport::openDropDown(w->Command5);
        testsupport::clickOnScreen(w->Grid6->viewport(), w->Grid6->cellRect(1, 1).center());
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text9(6), QStringLiteral("0101 财务部"));
        QCOMPARE(w->Grid6->Row(), 2);

        testsupport::openDropDown(w->Command5);
        platform::TreeNode* branch = w->TreeView1->Node(QStringLiteral("$0102"));
        testsupport::clickOnScreen(w->TreeView1->viewport(),
                                   w->TreeView1->visualItemRect(branch).center());
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text9(6), QStringLiteral("0102 物业一部"));
        QCOMPARE(QApplication::focusWidget(), w->Text9Box(12));
        click(w->Command3D20);
        QCOMPARE(stored(*db_, "对应部门代号", "GL02"), QStringLiteral("0102"));
        QCOMPARE(w->Grid6->TextMatrix(2, 4), QStringLiteral("物业一部"));

        testsupport::openDropDown(w->Command5);
        w->TreeView1->setSelectedItem(w->TreeView1->Node(QStringLiteral("$0101")));
        QTest::keyClick(w->TreeView1, Qt::Key_Return);
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text9(6), QStringLiteral("0101 财务部"));
        QVERIFY(script.messages().isEmpty());
    }

    // The grid marks no column's alignment: the sheet shows its texts as the grid does, the
    // row numbers as numbers.
    void exportsTheListWithoutIdentities() {
        db_->exec(
            QStringLiteral("UPDATE 设置管理处 SET GYD_tel = '0755-83210000', "
                           "GYD_wxtel = '075583210002', 联系电话1 = '13800000001' "
                           "WHERE GYD_DH = 'GL01'"));
        db_->exec(
            QStringLiteral("UPDATE 设置管理处 SET GYD_tel = '83210001', "
                           "联系电话1 = '13900000002' WHERE GYD_DH = 'GL02'"));
        InteractionScript script;
        QTemporaryDir dir;
        W* w = openProjects();
        click(w->Command3D8);
        frmToExcel* dialog = platform::forms::existing<frmToExcel>();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QCOMPARE(dialog->Text1[1]->text(), QStringLiteral("管理处信息列表"));
        QCOMPARE(dialog->Text1[2]->text(), QStringLiteral("管理处信息列表"));
        const QString path = dir.filePath(QStringLiteral("项目.xlsx"));
        dialog->Text1[0]->setText(path);
        dialog->Check1->setChecked(false);
        dialog->Command2->click();
        QVERIFY(script.messages().isEmpty());

        const testsupport::Book book = testsupport::readBook(path);
        QCOMPARE(book.sheets, QStringList{"管理处信息列表"});
        QCOMPARE(book.maxColumn, 11);
        QCOMPARE(book.maxRow, 8);
        QCOMPARE(book.value("A1").toString(), QStringLiteral("管理处信息列表"));
        QCOMPARE(book.value("E6").toString(), QStringLiteral("财务部"));
        QVERIFY(!book.cells.contains("L5"));
        const QStringList expected = {
            "A4|s|序|@",
            "A5|n|1|0",
            "A8|n|4|0",
            "B4|s|代号|@",
            "B5|s|GL01|@",
            "G5|s|0755-83210000|@",
            "G6|s|83210001|@",
            "H5|s|075583210002|@",
            "H6||@",
            "J5|n|13800000001|0",
            "J6|n|13900000002|0",
            "J7||General",
            "K4|s|联系电话二|@",
        };
        QStringList read;
        for (const QString& line : expected) {
            read << book.summary(line.section('|', 0, 0));
        }
        QCOMPARE(read, expected);
    }
};

QELMORA_TEST_SUITE(TestManagementProjects)
#include "tst_management_projects.moc"
