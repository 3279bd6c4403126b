#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "suite.h"

#include "accounts/account_picker.h"
#include "adjustment_test.h"
#include "budget/budget_window.h"
#include "budget_fixture.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/tree_view.h"
#include "window_test.h"

using budgettest::addSystem;
using budgettest::clickSystem;
using budgettest::openBudget;
using testsupport::click;
using testsupport::clickRow;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::items;
using testsupport::rowOf;
using testsupport::shown;
using W = Frm预算计划体系设置;

namespace {

QStringList headings(const platform::FlexGrid* grid) {
    QStringList out;
    for (int c = 0; c < grid->Cols(); ++c) {
        out << grid->TextMatrix(0, c);
    }
    return out;
}

QStringList headers(const W* w) {
    QStringList out;
    for (const QLineEdit* box : w->Text2) {
        out << box->text();
    }
    return out;
}

// S1 live, S2 stopped, S3 without a category, S4 with an unknown one, S5 live with a profit
// formula and parallel approval; two accounts and two provided data items.
void addWindowData(FixtureDb& db) {
    addSystem(db, {"S1", "一号体系"});
    addSystem(db, {"S2", "二号体系", "02", "2025-12-31"});
    addSystem(db, {"S3", "无类别", QVariant()});
    addSystem(db, {"S4", "未知类别", "99"});
    const qint64 s5 = addSystem(db, {"S5", "五号体系", "02"});
    db.exec(
        "UPDATE 预算体系索引 SET 利润计算公式 = '(R1E-R2E)', 利润计算对应科目 = '9999', "
        "平行审批 = 1, 预算类型 = '预算附表', 预算控制 = '季度控制' WHERE ID = ?",
        {s5});
    for (const auto& [code, name] :
         {std::pair{"6001", "主营业务收入"}, {"600101", "物业管理费收入"}}) {
        db.exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)",
                {QString::fromUtf8(code), QString::fromUtf8(name)});
    }
    for (const auto& [code, name] : {std::pair{"SR01", "物业费"}, {"ZC01", "报销费用"}}) {
        db.exec("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES (?, ?)",
                {QString::fromUtf8(code), QString::fromUtf8(name)});
    }
}

}  // namespace

class TestBudgetWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    void openingShowsTheActiveSystemsAndFillsThePickLists() {
        addWindowData(*db_);
        InteractionScript script;
        W* w = openBudget();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("预算计划体系设置"));
        QCOMPARE(w->SSTab1->count(), 5);
        QStringList tabs;
        for (int i = 0; i < w->SSTab1->count(); ++i) {
            tabs << w->SSTab1->tabText(i);
        }
        QCOMPARE(tabs, (QStringList{"预算体系设置", "预算体系明细科目设置", "编辑公式",
                                    "计划审批路径设置", "预算调整审批路径设置"}));
        QCOMPARE(w->SSTab1->currentIndex(), 0);

        QCOMPARE(headings(w->MSFlexGrid1),
                 (QStringList{"序", "体系编号", "体系名称", "预算计划字", "部门类别", "预算类别",
                              "预算控制", "启用日期", "终止日期", "备注", "", "", "", ""}));
        QCOMPARE(w->MSFlexGrid1->ColWidth(12), 0);
        QCOMPARE(w->MSFlexGrid1->ColWidth(13), 0);
        // Only live systems whose category is known.
        const QStringList rows = gridRows(w->MSFlexGrid1, 0, 12);
        QCOMPARE(rows,
                 (QStringList{"1|S1|一号体系|字|管理部门|预算主表|月度控制|2026-01-01||备注|||0",
                              "2|S5|五号体系|字|业务部门|预算附表|季度控制|2026-01-01||备注|"
                              "(R1E-R2E)|9999|1"}));
        QCOMPARE(w->MSFlexGrid1->Row(), 2);
        QVERIFY(w->MSFlexGrid1->ColWidth(2) >
                w->MSFlexGrid1->TextWidth(QStringLiteral("五号体系"), w->font()));

        QCOMPARE(items(w->Combo1), (QStringList{"管理部门", "业务部门"}));
        QCOMPARE(items(w->Combo13), items(w->Combo1));
        QCOMPARE(items(w->Combo3), (QStringList{"6001", "600101"}));
        QCOMPARE(items(w->Combo4), (QStringList{"主营业务收入", "物业管理费收入"}));
        QCOMPARE(items(w->Combo7), (QStringList{"SR01", "ZC01"}));
        QCOMPARE(items(w->Combo8), (QStringList{"物业费", "报销费用"}));
        QCOMPARE(w->Combo1->currentIndex(), -1);

        QStringList panels;
        for (int i = 1; i <= 7; ++i) {
            panels << platform::statusPanel(w->StatusBar2, i)->text();
        }
        QCOMPARE(panels, (QStringList{"部门", " 总公司", "岗位", " 总经理", "预算计划体系",
                                      "2026-03-09", "07:05"}));

        QCOMPARE(w->SelectedSystemID, 0);
        QCOMPARE(w->SelectedSubjectID, 0);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(!w->Check1->isChecked());
        QVERIFY(w->Frame10->isHidden());
        QVERIFY(w->Text4->isReadOnly());
        QVERIFY(w->Text5->isReadOnly());
        for (QPushButton* key : w->Command13) {
            QVERIFY(!key->isEnabled());
        }
        QVERIFY(!w->Command31->isEnabled());
        QVERIFY(headers(w).join(QString()).isEmpty());
        QCOMPARE(w->MSFlexGrid2->ColWidth(11), 0);
        QCOMPARE(w->MSFlexGrid2->ColWidth(12), 0);
        QCOMPARE(w->MSFlexGrid3->ColWidth(3), 0);
        for (int c = 5; c <= 8; ++c) {
            QCOMPARE(w->MSFlexGrid4->ColWidth(c), 0);
        }
        for (int c = 3; c <= 5; ++c) {
            QCOMPARE(w->MSFlexGrid5->ColWidth(c), 0);
        }
        QCOMPARE(w->MSFlexGrid6->ColWidth(9), 0);
        for (const platform::FlexGrid* grid :
             {w->MSFlexGrid2, w->MSFlexGrid3, w->MSFlexGrid4, w->MSFlexGrid5, w->MSFlexGrid6}) {
            QCOMPARE(grid->Rows(), 1);
        }

        // The adjustment tab's department tree: live departments by code, departments only.
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->TreeView1->Count(), 3);
        QCOMPARE(w->TreeView1->Node(QStringLiteral("$0102"))->Parent()->Key(),
                 QStringLiteral("$01"));
        QCOMPARE(w->TreeView1->Node(QStringLiteral("$0101"))->Text(),
                 QStringLiteral("0101 财务部"));
        QVERIFY(script.messages().isEmpty());
    }

    void showAllListsTheStoppedSystemsAndKeepsTheSelection() {
        addWindowData(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S5");
        const QStringList selected = headers(w);
        click(w->Check1);
        QCOMPARE(testsupport::column(w->MSFlexGrid1, 1), (QStringList{"S1", "S2", "S5"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 8), QStringLiteral("2025-12-31"));
        QCOMPARE(w->MSFlexGrid1->Row(), 3);
        click(w->Check1);
        QCOMPARE(testsupport::column(w->MSFlexGrid1, 1), (QStringList{"S1", "S5"}));
        QCOMPARE(headers(w), selected);
        QCOMPARE(w->SelectedSystemID, 5);
        QVERIFY(script.messages().isEmpty());
    }

    void selectingASystemFillsEveryHeader() {
        addWindowData(*db_);
        InteractionScript script;
        W* w = openBudget();
        w->Text3[0]->setText("typed");
        w->Text4->setPlainText("R1E");
        w->Text5->setText("3");
        w->Combo3->setCurrentIndex(0);
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));

        clickSystem(w, "S5");
        QCOMPARE(w->SelectedSystemID, 5);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->MSFlexGrid1->Col(), 0);
        QCOMPARE(w->MSFlexGrid1->ColSel(), 13);
        QStringList expected(18);
        for (const auto& [number, name, category, type] :
             {std::array{0, 1, 2, 3}, {7, 6, 5, 4}, {13, 12, 11, 10}, {14, 15, 16, 17}}) {
            expected[number] = "S5";
            expected[name] = "五号体系";
            expected[category] = "业务部门";
            expected[type] = "预算附表";
        }
        QCOMPARE(headers(w), expected);
        // The editor shows the row; a control type that is no item still shows.
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("S5"));
        QCOMPARE(w->Text1[1]->text(), QStringLiteral("五号体系"));
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("2026-01-01"));
        QCOMPARE(w->Text1[3]->text(), QStringLiteral("备注"));
        QCOMPARE(w->Text1[4]->text(), QStringLiteral("字"));
        QCOMPARE(w->Text1[10]->text(), QString());
        QCOMPARE(w->Combo1->currentIndex(), 1);
        QCOMPARE(w->Combo2->currentIndex(), 1);
        QCOMPARE(w->Combo12->currentText(), QStringLiteral("季度控制"));
        QCOMPARE(w->Text10->text(), QStringLiteral("9999"));
        QCOMPARE(w->Text10->property("Tag").toString(), QStringLiteral("(R1E-R2E)"));
        QVERIFY(w->Check2->isChecked());
        // What was typed on the other tabs goes.
        QVERIFY(w->Text3[0]->text().isEmpty());
        QVERIFY(w->Text4->toPlainText().isEmpty());
        QVERIFY(w->Text5->text().isEmpty());
        QCOMPARE(w->Combo3->currentIndex(), -1);
        QCOMPARE(w->SelectedSubjectID, 0);

        clickSystem(w, "S1");
        QCOMPARE(w->SelectedSystemID, 1);
        QVERIFY(!w->Check2->isChecked());
        QVERIFY(w->Text10->text().isEmpty());
        QVERIFY(w->Text10->property("Tag").toString().isEmpty());
        QCOMPARE(w->Combo2->currentIndex(), 0);
        QCOMPARE(w->Combo12->currentIndex(), 0);
        QCOMPARE(w->Text2[14]->text(), QStringLiteral("S1"));
        QVERIFY(script.messages().isEmpty());
    }

    // The header boxes only show the system: Tab from the tab's title passes them by, and
    // none of them is a Tab stop.
    void headerBoxesTakeNoTabFocus() {
        addWindowData(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S5");
        for (int tab = 1; tab <= 4; ++tab) {
            w->SSTab1->setCurrentIndex(tab);
            w->SSTab1->tabBar()->setFocus();
            QTest::keyClick(w->SSTab1->tabBar(), Qt::Key_Tab);
            QWidget* reached = QApplication::focusWidget();
            QVERIFY(reached != nullptr);
            QVERIFY2(!reached->objectName().startsWith(QStringLiteral("Text2(")),
                     qPrintable(reached->objectName()));
        }
        for (QLineEdit* box : w->Text2) {
            QVERIFY2(!(box->focusPolicy() & Qt::TabFocus), qPrintable(box->objectName()));
        }
    }

    void aClickOnAnEmptyListChangesNothing() {
        InteractionScript script;
        W* w = openBudget();
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QTest::mouseClick(w->MSFlexGrid1->viewport(), Qt::LeftButton, {},
                          w->MSFlexGrid1->viewport()->rect().center());
        QCOMPARE(w->SelectedSystemID, 0);
        QVERIFY(headers(w).join(QString()).isEmpty());
        QVERIFY(script.messages().isEmpty());
    }

    void aSystemAbove32767CanBeSelected() {
        addSystem(*db_, {"BIG", "大号体系", "01", QVariant(), 40000});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "BIG");
        QCOMPARE(w->SelectedSystemID, 40000);
        QCOMPARE(w->Text2[0]->text(), QStringLiteral("BIG"));
        QVERIFY(script.messages().isEmpty());
    }

    void stepButtonsMoveBetweenTabs_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("Command6") << "Command6" << 0 << 1;
        QTest::newRow("Command39") << "Command39" << 1 << 0;
        QTest::newRow("Command7") << "Command7" << 1 << 2;
        QTest::newRow("Command38") << "Command38" << 2 << 1;
        QTest::newRow("Command37") << "Command37" << 2 << 3;
        QTest::newRow("Command40") << "Command40" << 3 << 2;
        QTest::newRow("Command23") << "Command23" << 3 << 4;
        QTest::newRow("Command24") << "Command24" << 4 << 3;
    }
    void stepButtonsMoveBetweenTabs() {
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(int, to);
        InteractionScript script;
        W* w = openBudget();
        w->SSTab1->setCurrentIndex(from);
        auto* b = w->findChild<QPushButton*>(button);
        QVERIFY(b != nullptr);
        click(b);
        QCOMPARE(w->SSTab1->currentIndex(), to);
    }

    void aPickListThatFailsLeavesTheOthersFilled() {
        addWindowData(*db_);
        db_->exec("DROP TABLE 数据提供");
        InteractionScript script;
        script.expectMessage("数据提供").expectMessage("数据提供");
        W* w = openBudget();
        QVERIFY(w != nullptr);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(items(w->Combo1).size(), 2);
        QCOMPARE(items(w->Combo4).size(), 2);
        QCOMPARE(items(w->Combo13).size(), 2);
        QVERIFY(items(w->Combo7).isEmpty());
        QCOMPARE(w->MSFlexGrid1->Rows(), 3);
    }

    void aFailingLoadShowsTheBoxAndTheWindowOpens() {
        db_->exec("DROP TABLE 预算体系索引");
        InteractionScript script;
        script.expectMessage("预算体系索引");
        W* w = openBudget();
        QVERIFY(w != nullptr);
        QVERIFY(w->isVisible());
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
    }

    void theMenuItemIsGatedLikeEveryOther() {
        InteractionScript script;
        testsupport::showMainWindow();
        QAction* item = MDIForm1::instance().menuItem(QStringLiteral("预算计划体系设置"));
        QVERIFY(item != nullptr);
        // Last in its menu, after a separator.
        const QList<QAction*> actions =
            MDIForm1::instance().menuItem(QStringLiteral("基础信息设置"))->menu()->actions();
        QVERIFY(actions.size() >= 2);
        QCOMPARE(actions.last(), item);
        QVERIFY(actions[actions.size() - 2]->isSeparator());
        MDIForm1::instance().权限设置(platform::exeName());
        QVERIFY(!item->isEnabled());
    }
    void theAccountPickerOnlyShowsTheAccounts() {
        addWindowData(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        w->SSTab1->setCurrentIndex(1);
        const bool shownModal = testsupport::whileModal<frm会计科目浏览>(
            [&] { click(w->Command41); },
            [](frm会计科目浏览& picker) {
                QVERIFY(picker.Tag.isEmpty());
                platform::TreeNode* node = picker.TreeView1->Node(QStringLiteral("$600101"));
                QVERIFY(node != nullptr);
                QTest::mouseClick(picker.TreeView1->viewport(), Qt::LeftButton, {},
                                  picker.TreeView1->visualItemRect(node).center());
                QCOMPARE(picker.Text1[0]->text(), QStringLiteral("600101"));
                click(picker.Command1);
            });
        QVERIFY(shownModal);
        QVERIFY(platform::forms::existing<frm会计科目浏览>() == nullptr);
        QCOMPARE(w->Combo3->currentIndex(), -1);
        QVERIFY(w->Combo3->currentText().isEmpty());
        QVERIFY(script.messages().isEmpty());
    }

    // A row an editor writes widens its list's columns to its texts, as a listing does.
    void eachWriteWidensItsColumns_data() {
        QTest::addColumn<QString>("write");
        for (const char* write : {"体系新增", "体系修改", "科目新增", "科目修改", "计划环节新增",
                                  "路径新增", "路径修改", "调整环节新增", "调整环节修改"}) {
            QTest::newRow(write) << QString::fromUtf8(write);
        }
    }
    void eachWriteWidensItsColumns() {
        QFETCH(QString, write);
        const QString wide(30, QChar(0x957F));
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        db_->exec(
            "INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) VALUES (?, 1, "
            "'600101', '物业费')",
            {s1});
        budgettest::addPath(*db_, "A1", "S1", 1);
        db_->exec(
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES "
            "('0109', ?, '01')",
            {wide});
        db_->exec(
            "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0109', "
            "'01', '2020-01-01')");
        db_->exec(
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P09', ?, "
            "'0109')",
            {wide});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        // The columns the written row's texts must fit.
        QList<std::pair<platform::FlexGrid*, int>> fitted;
        if (write == "体系新增" || write == "体系修改") {
            if (write == "体系新增") {
                click(w->Command1);
                w->Text1[0]->setText("S9");
                w->Combo1->setEditText("管理部门");
            }
            w->Text1[1]->setText(wide);
            w->Text1[3]->setText(wide);
            click(write == "体系新增" ? w->Command3 : w->Command2);
            fitted = {{w->MSFlexGrid1, 2}, {w->MSFlexGrid1, 9}};
        } else if (write == "科目新增" || write == "科目修改") {
            w->SSTab1->setCurrentIndex(1);
            if (write == "科目新增") {
                click(w->Command12);
                w->Combo3->setEditText("600102");
            } else {
                clickRow(w->MSFlexGrid2, 1);
                w->Combo3->setEditText("600101");
                w->Text3[0]->setText("2026-01-01");
            }
            w->Combo4->setEditText(wide);
            click(write == "科目新增" ? w->Command10 : w->Command11);
            fitted = {{w->MSFlexGrid2, 2}, {w->MSFlexGrid3, 2}};
        } else if (write == "计划环节新增") {
            w->SSTab1->setCurrentIndex(3);
            click(w->Command33);
            w->Combo10->setCurrentIndex(w->Combo10->findText("0109 " + wide));
            w->Combo11->setCurrentIndex(w->Combo11->findText("P09 " + wide));
            w->Text6->setPlainText(wide);
            click(w->Command35);
            fitted = {{w->MSFlexGrid4, 2}, {w->MSFlexGrid4, 3}, {w->MSFlexGrid4, 4}};
        } else if (write == "路径新增" || write == "路径修改") {
            w->SSTab1->setCurrentIndex(4);
            if (write == "路径新增") {
                click(w->Command20[0]);
                w->Text7[0]->setText("A9");
                w->Combo15->setCurrentIndex(0);
            }
            w->Text7[1]->setText(wide);
            w->Text7[4]->setText(wide);
            click(w->Command20[1]);
            fitted = {{w->MSFlexGrid6, 2}, {w->MSFlexGrid6, 8}};
        } else {
            w->SSTab1->setCurrentIndex(4);
            if (write == "调整环节新增") {
                click(w->Command25[0]);
            }
            click(w->Command22);
            adjusttest::clickNode(w->TreeView1, "$0109");
            w->Combo16->setCurrentIndex(0);
            click(w->Command25[1]);
            fitted = {{w->MSFlexGrid5, 1}, {w->MSFlexGrid5, 2}};
        }
        QVERIFY(script.messages().isEmpty());
        for (const auto& [grid, col] : fitted) {
            int row = grid->Rows() - 1;
            while (row > 0 && !grid->TextMatrix(row, col).contains(wide)) {
                --row;
            }
            QVERIFY2(row > 0, qPrintable(grid->objectName()));
            QVERIFY2(
                grid->ColWidth(col) >= grid->TextWidth(grid->TextMatrix(row, col), w->font()) + 90,
                qPrintable(QStringLiteral("%1 column %2").arg(grid->objectName()).arg(col)));
        }
    }
};

QELMORA_TEST_SUITE(TestBudgetWindow)
#include "tst_budget_window.moc"
