#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "accounts/account_picker.h"
#include "contracts/contract_types.h"
#include "controls.h"
#include "documents/using_departments.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/app_info.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "window_test.h"
#include "write_between.h"

using testsupport::click;
using testsupport::clickRow;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::numberPairs;
using testsupport::rowOf;
using testsupport::shown;
using testsupport::table;
using W = frm合同类型设置;

namespace {

const QString kTypes = QStringLiteral(
    "SELECT 合同类型编号, 合同类型, 合同类别, 字, 对应科目, 单级流转, 部门主管审批, 公用 "
    "FROM 合同类型 ORDER BY ID");
const QString kTypeGone = QStringLiteral("该合同类型已不存在，列表将重新读取");
const QString kStepGone = QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取");
const QString kNoAccount = QStringLiteral("你未设置对应科目，确认不设置对应科目？");
const QString kUsed = QStringLiteral("合同信息表中存在此类型的合同，不能删除！");

// Two accounts, two more posts (one ended, one without a holder) and a department of its own
// that comes first by display position.
void addFixture(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('600101', "
                       "'物业管理费'), ('2202', '应付账款')"));
    db.exec(QStringLiteral(
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 终止日期) VALUES "
        "('P04', '旧主管', '0102', '1001', '2024-01-01'), ('P05', '主管', '0102', NULL, NULL)"));
    db.exec(QStringLiteral("UPDATE 职能部门new SET 显示协调位置 = 0 WHERE 职能部门编号 = '0102'"));
}

qint64 addType(const QString& code, const QString& name, const QVariant& account = {}, int head = 0,
               int isPublic = 1, const QString& category = QStringLiteral("付款合同"),
               const QVariant& word = {}) {
    return gConn.insert(
        QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 字, 对应科目, "
                       "单级流转, 部门主管审批, 公用) VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
        testsupport::typedNulls({code, name, category, word, account, head, isPublic}));
}

qint64 addStep(const QString& type, const QString& dept, const QString& post, qint64 number,
               int decision = 0) {
    return gConn.insert(
        QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, 岗位编号, "
                       "决策权, 环节序号) VALUES (?, ?, ?, ?, ?)"),
        {type, dept, post, decision, number});
}

// A route of the type numbered as given, posts P01, P02, P03, P05 in turn; their IDs.
QList<qint64> addRoute(const QString& type, const QList<qint64>& numbers) {
    const QStringList posts{"P01", "P02", "P03", "P05"};
    const QStringList depts{"01", "0101", "0101", "0102"};
    QList<qint64> ids;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        ids << addStep(type, depts[i], posts[i], numbers[i]);
    }
    return ids;
}

// "ID:number" of the type's steps by ID.
QString stepNumbers(const QString& type) {
    return numberPairs(gConn,
                       QStringLiteral("SELECT ID, 环节序号 FROM 合同类型流转路径设置 "
                                      "WHERE 合同类型编号 = ? ORDER BY ID"),
                       {type});
}

QString pairs(const QList<qint64>& ids, const QList<qint64>& numbers) {
    QStringList out;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        out << QStringLiteral("%1:%2").arg(ids[i]).arg(numbers[i]);
    }
    return out.join(QLatin1Char(' '));
}

// Every write of a flag column is counted, also one that stores the value already held.
void countFlagWrites() {
    gConn.exec(QStringLiteral("CREATE TABLE 标志写入 (列 TEXT)"));
    gConn.exec(
        QStringLiteral("CREATE TRIGGER 记部门主管审批 AFTER UPDATE OF 部门主管审批 ON 合同类型 "
                       "BEGIN INSERT INTO 标志写入 VALUES ('部门主管审批'); END"));
    gConn.exec(
        QStringLiteral("CREATE TRIGGER 记公用 AFTER UPDATE OF 公用 ON 合同类型 "
                       "BEGIN INSERT INTO 标志写入 VALUES ('公用'); END"));
}

qint64 flagWrites() {
    return gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM 标志写入")).toLongLong();
}

W* openTypes() {
    return testsupport::openFromMenu<W>(QStringLiteral("合同类型设置"));
}

void clickType(W* w, const QString& code) {
    const int row = rowOf(w->MSFlexGrid1, 1, code);
    QVERIFY2(row > 0, qPrintable(code));
    clickRow(w->MSFlexGrid1, row);
    QCOMPARE(w->Text1->text(), code);
}

// The state columns of the window: 新增's caption, the code box, the route frame, 公用类型 and
// 使用部门.
struct State {
    QString caption;
    bool codeOpen;
    bool route;
    bool publicChecked;
    bool publicOpen;
    bool departments;
};

void expectState(W* w, const State& s) {
    QCOMPARE(w->Command2->text(), s.caption);
    QCOMPARE(w->Text1->isEnabled(), s.codeOpen);
    QCOMPARE(w->Frame2->isEnabled(), s.route);
    QCOMPARE(w->Check3->isEnabled(), s.route);
    QCOMPARE(w->Check6->isChecked(), s.publicChecked);
    QCOMPARE(w->Check6->isEnabled(), s.publicOpen);
    QCOMPARE(w->Command11->isEnabled(), s.departments);
}

void fillType(W* w, const QString& code, const QString& name, const QString& category,
              const QString& word = {}) {
    if (w->Text1->isEnabled()) {
        w->Text1->setText(code);
    }
    w->Text2->setText(name);
    w->Combo1->setCurrentIndex(w->Combo1->findText(category));
    w->Text4->setText(word);
}

// Picks the department with a click in the tree that the drop-down button opens.
void pickDepartment(W* w, const QString& code) {
    testsupport::openDropDown(w->Command10);
    QVERIFY(w->TreeView1->isVisible());
    platform::TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + code);
    QVERIFY2(node != nullptr, qPrintable(code));
    node->EnsureVisible();
    testsupport::clickOnScreen(w->TreeView1->viewport(),
                               w->TreeView1->visualItemRect(node).center());
    QVERIFY(!w->TreeView1->isVisible());
    QCOMPARE(w->Text13->text().section(QLatin1Char(' '), 0, 0), code);
    QCOMPARE(QApplication::focusWidget(), w->Combo5);
}

// The editor of the route: department, post, decision, number.
QStringList stepEditor(W* w) {
    return {w->Text13->text(), w->Combo5->currentText(),
            w->Check2->isChecked() ? QStringLiteral("有") : QStringLiteral("无"),
            w->Text14->text()};
}

}  // namespace

class TestContractTypes : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addFixture(*db_);
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // An empty table opens in add mode; cancelling leaves add mode with the code box open,
    // and 确定 then writes nothing.
    void emptyTableStates() {
        InteractionScript script;
        W* w = openTypes();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("合同类型设置"));
        QCOMPARE(w->ScaleWidth(), 12945);
        QCOMPARE(w->ScaleHeight(), 8205);
        QCOMPARE(w->Frame1->title(), QStringLiteral("合同类型设置"));
        QCOMPARE(w->Frame2->title(), QStringLiteral("合同流转路径设置"));
        QStringList headings;
        for (int c = 0; c < w->MSFlexGrid1->Cols(); ++c) {
            headings << w->MSFlexGrid1->TextMatrix(0, c);
        }
        QCOMPARE(headings, (QStringList{"序", "合同类型编号", "合同类型", "合同类别", "字",
                                        "对应科目", "单级", "部门主管审批", "公用", ""}));
        QCOMPARE(w->MSFlexGrid1->ColWidth(9), 0);
        QCOMPARE(w->MSFlexGrid2->ColWidth(5), 0);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        expectState(w, {"取消新增", true, false, true, false, false});
        QVERIFY(!w->TreeView1->isVisible());

        click(w->Command2);
        expectState(w, {"新增", true, false, true, true, false});
        fillType(w, QStringLiteral("HT01"), QStringLiteral("物业服务合同"),
                 QStringLiteral("收款合同"));
        w->Text3->setText(QStringLiteral("600101 物业管理费"));
        click(w->Command1);
        // Nothing to delete either, and the flags have no row to write.
        click(w->Command3);
        click(w->Check6);
        QCOMPARE(table(kTypes), QStringList());
        QVERIFY(script.messages().isEmpty());
    }

    // The list in the database's order, the last type selected with its flags and route.
    void opensWithTypes() {
        addType(QStringLiteral("HT01"), QStringLiteral("物业服务合同"), QStringLiteral("600101"), 1,
                1, QStringLiteral("收款合同"), QStringLiteral("WF"));
        addType(QStringLiteral("HT02"), QStringLiteral("采购合同"), QStringLiteral("9999"), 0, 0);
        addType(QStringLiteral("HT03"), QStringLiteral("外包合同"), {}, 1, 0);
        addRoute(QStringLiteral("HT03"), {1, 2});
        InteractionScript script;
        W* w = openTypes();
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 8),
                 (QStringList{"1|HT01|物业服务合同|收款合同|WF|600101 物业管理费|否|是|是",
                              "2|HT02|采购合同|付款合同||9999 |否|否|否",
                              "3|HT03|外包合同|付款合同|| |否|是|否"}));
        QCOMPARE(w->MSFlexGrid1->Row(), 3);
        QCOMPARE(w->MSFlexGrid1->ColSel(), 9);
        QCOMPARE(w->Text1->text(), QStringLiteral("HT03"));
        QCOMPARE(w->Text2->text(), QStringLiteral("外包合同"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("付款合同"));
        QCOMPARE(w->Text3->text(), QStringLiteral(" "));
        QVERIFY(w->Check3->isChecked());
        expectState(w, {"新增", false, true, false, true, true});
        QCOMPARE(column(w->MSFlexGrid2, 4), (QStringList{"1", "2"}));

        clickType(w, QStringLiteral("HT01"));
        QCOMPARE(w->Text4->text(), QStringLiteral("WF"));
        QCOMPARE(w->Text3->text(), QStringLiteral("600101 物业管理费"));
        expectState(w, {"新增", false, true, true, true, false});
        // A type without steps: the route is in add mode with number 1.
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        QCOMPARE(w->Text14->text(), QStringLiteral("1"));
        QVERIFY(script.messages().isEmpty());
    }

    // Each message of 确定 in its turn; nothing is written.
    void saveChecksInOrder_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        QTest::newRow("blank code first") << "   "
                                          << ""
                                          << ""
                                          << "合同类型编号不能为空！"
                                          << "Text1";
        QTest::newRow("blank name") << "HT09"
                                    << "  "
                                    << ""
                                    << "合同类型不能为空！"
                                    << "Text2";
        QTest::newRow("no category") << "HT09"
                                     << "合同"
                                     << ""
                                     << "合同类别不能为空！"
                                     << "Combo1";
        QTest::newRow("no account, answered No") << "HT09"
                                                 << "合同"
                                                 << "收款合同" << kNoAccount << "Text3";
    }
    void saveChecksInOrder() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        InteractionScript script;
        W* w = openTypes();
        fillType(w, code, name, category);
        script.expectMessage(message, ui::Answer::No);
        click(w->Command1);
        QCOMPARE(script.messages().size(), 1);
        const ui::MessageCall box = shown(script);
        if (message == kNoAccount) {
            QCOMPARE(box.buttons, ui::Buttons::YesNo);
            QCOMPARE(box.icon, ui::Icon::None);
            QCOMPARE(box.title, QString());
        } else {
            QCOMPARE(box.icon, ui::Icon::Information);
            QCOMPARE(box.title, platform::exeName());
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(table(kTypes), QStringList());
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
    }

    // An add stores trimmed texts and leaves the flags to the table; the list shows the flags
    // stored, and selecting the new row writes nothing.
    void addsType() {
        addType(QStringLiteral("HT01"), QStringLiteral("物业服务合同"), QStringLiteral("600101"), 1,
                0);
        InteractionScript script;
        W* w = openTypes();
        QVERIFY(w->Check3->isChecked());
        click(w->Check1);
        w->Text4->setText(QStringLiteral("WF"));
        click(w->Command2);
        // 新增 keeps the word and the single-level box of the type selected before.
        QCOMPARE(w->Text4->text(), QStringLiteral("WF"));
        QVERIFY(w->Check1->isChecked());
        QCOMPARE(w->Text1->text(), QString());
        fillType(w, QStringLiteral(" HT02 "), QStringLiteral(" 采购合同 "),
                 QStringLiteral("付款合同"), QStringLiteral(" CG "));
        script.expectMessage(kNoAccount, ui::Answer::Yes);
        click(w->Command1);
        QCOMPARE(table(kTypes), (QStringList{"HT01|物业服务合同|付款合同|NULL|600101|0|1|0",
                                             "HT02|采购合同|付款合同|CG|NULL|1|0|1"}));
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 8).last(),
                 QStringLiteral("2|HT02|采购合同|付款合同| CG ||是|否|是"));
        QCOMPARE(w->MSFlexGrid1->Row(), 2);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 9),
                 gConn.scalar(QStringLiteral("SELECT ID FROM 合同类型 WHERE 合同类型编号 = 'HT02'"))
                     .toString());
        // After an add: the new code in the closed box, the route frame still closed.
        expectState(w, {"新增", false, false, true, false, false});
        QCOMPARE(w->Text1->text(), QStringLiteral(" HT02 "));
        QCOMPARE(QApplication::focusWidget(), w->Text2);

        // Selecting the new row, or another, sets the flag boxes without writing them.
        const QStringList stored = table(kTypes);
        countFlagWrites();
        clickType(w, QStringLiteral("HT01"));
        QVERIFY(!w->Check6->isChecked());
        clickType(w, QStringLiteral("HT02"));
        QVERIFY(!w->Check3->isChecked());
        QVERIFY(w->Check6->isChecked());
        expectState(w, {"新增", false, true, true, true, false});
        QCOMPARE(table(kTypes), stored);
        QCOMPARE(flagWrites(), 0);
        // A type added without an account is saved again at once, from its one-blank cell.
        QCOMPARE(w->Text3->text(), QString());
        script.expectMessage(kNoAccount, ui::Answer::Yes);
        click(w->Command1);
        QCOMPARE(table(kTypes).last(), QStringLiteral("HT02|采购合同|付款合同|CG|NULL|1|0|1"));
        QCOMPARE(script.pending(), 0);
    }

    // A type without an account lists one blank for it; saved again from the list it still has
    // none: NULL, not an empty code.
    void aTypeWithoutAccountSavedAgainHasNone_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("NULL") << QVariant();
        QTest::newRow("empty text") << QVariant(QString(""));
    }
    void aTypeWithoutAccountSavedAgainHasNone() {
        QFETCH(QVariant, stored);
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), stored);
        InteractionScript script;
        W* w = openTypes();
        QCOMPARE(w->Text1->text(), QStringLiteral("HT01"));
        QCOMPARE(w->Text3->text(), QStringLiteral(" "));
        script.expectMessage(kNoAccount, ui::Answer::Yes);
        click(w->Command1);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(kTypes), (QStringList{"HT01|甲|付款合同||NULL|0|0|1"}));
    }

    // A code equal to a stored one after trimming and in another case is refused; quotes are
    // only text.
    void duplicateAndHostileCodes() {
        addType(QStringLiteral("HT01"), QStringLiteral("物业服务合同"), QStringLiteral("600101"));
        InteractionScript script;
        W* w = openTypes();
        click(w->Command2);
        fillType(w, QStringLiteral(" ht01  "), QStringLiteral("另一个"),
                 QStringLiteral("收款合同"));
        w->Text3->setText(QStringLiteral("2202 应付账款"));
        script.expectMessage(QStringLiteral("编号已经存在，请输入新的合同类型编号 ht01  "));
        click(w->Command1);
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(table(kTypes).size(), 1);
        QCOMPARE(w->Command2->text(), QStringLiteral("取消新增"));

        const QString hostile = QStringLiteral("' OR '1'='1");
        fillType(w, hostile, QStringLiteral("O'Neil合同"), QStringLiteral("收款合同"));
        click(w->Command1);
        QCOMPARE(table(kTypes).last(),
                 hostile + QStringLiteral("|O'Neil合同|收款合同||2202|0|0|1"));
        QCOMPARE(table(kTypes).size(), 2);
        QCOMPARE(script.pending(), 0);
    }

    // An edit rewrites neither the code nor the flags; the account comes from the picker.
    void editsWithPickedAccount() {
        addType(QStringLiteral("HT01"), QStringLiteral("物业服务合同"), {}, 1, 0);
        InteractionScript script;
        W* w = openTypes();
        const bool picked = testsupport::whileModal<frm会计科目浏览>(
            [&] { click(w->Command5); },
            [](frm会计科目浏览& picker) {
                QCOMPARE(picker.Tag, accounts::kContractTypeWord);
                platform::TreeView* tree = picker.TreeView1;
                platform::TreeNode* node = tree->Node(QStringLiteral("$2202"));
                QVERIFY(node != nullptr);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                  tree->visualItemRect(node).center());
                QTest::mouseClick(picker.Command1, Qt::LeftButton);
            });
        QVERIFY(picked);
        QCOMPARE(w->Text3->text(), QStringLiteral("2202 应付账款"));
        w->Text1->setText(QStringLiteral("XX"));
        fillType(w, {}, QStringLiteral(" 外包合同 "), QStringLiteral("收款合同"),
                 QStringLiteral("WB"));
        click(w->Check1);
        click(w->Command1);
        QCOMPARE(table(kTypes), (QStringList{"HT01|外包合同|收款合同|WB|2202|1|1|0"}));
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 8),
                 (QStringList{"1|HT01|外包合同|收款合同|WB|2202 应付账款|是|是|否"}));
        QVERIFY(script.messages().isEmpty());
    }

    // Clicks write the flags at once; 使用部门 follows 公用.
    void flagsWrittenByClicks() {
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"), 0, 1);
        addType(QStringLiteral("HT02"), QStringLiteral("乙"), QStringLiteral("600101"), 1, 0);
        countFlagWrites();
        InteractionScript script;
        W* w = openTypes();
        clickType(w, QStringLiteral("HT01"));
        QCOMPARE(flagWrites(), 0);
        QVERIFY(!w->Command11->isEnabled());
        click(w->Check6);
        QVERIFY(w->Command11->isEnabled());
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 8), QStringLiteral("否"));
        click(w->Check3);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 7), QStringLiteral("是"));
        QCOMPARE(table(QStringLiteral("SELECT 部门主管审批, 公用 FROM 合同类型 ORDER BY ID")),
                 (QStringList{"1|0", "1|0"}));
        click(w->Check6);
        QVERIFY(!w->Command11->isEnabled());
        click(w->Check3);
        QCOMPARE(table(QStringLiteral("SELECT 部门主管审批, 公用 FROM 合同类型 ORDER BY ID")),
                 (QStringList{"0|1", "1|0"}));
        QCOMPARE(gridRows(w->MSFlexGrid1, 7, 8), (QStringList{"否|是", "是|否"}));
        QCOMPARE(flagWrites(), 4);
        QVERIFY(script.messages().isEmpty());
    }

    // A contract whose type differs only in case and trailing blanks still blocks the delete.
    void deleteRefused() {
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        gConn.exec(
            QStringLiteral("INSERT INTO 合同信息 (合同编号, 合同类型) VALUES ('C1', 'ht01  ')"));
        InteractionScript script;
        W* w = openTypes();
        script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::No);
        click(w->Command3);
        QCOMPARE(shown(script).icon, ui::Icon::Exclamation);
        QCOMPARE(shown(script).title, platform::exeName());
        script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
        script.expectMessage(kUsed);
        click(w->Command3);
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(table(kTypes).size(), 1);
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);
        QCOMPARE(script.pending(), 0);
    }

    // A delete leaves the type's steps and using departments. Its question names no type, so
    // none is shown until the user picks one.
    void deleteKeepsRouteAndDepartments() {
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        addType(QStringLiteral("HT02"), QStringLiteral("乙"), QStringLiteral("600101"));
        addType(QStringLiteral("HT03"), QStringLiteral("丙"), QStringLiteral("600101"));
        addRoute(QStringLiteral("HT02"), {1, 2});
        gConn.exec(QStringLiteral(
            "INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES ('HT02', '0101')"));
        InteractionScript script;
        W* w = openTypes();
        clickType(w, QStringLiteral("HT02"));
        script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 1), (QStringList{"1|HT01", "2|HT03"}));
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        for (QWidget* c : std::initializer_list<QWidget*>{w->Command1, w->Command3, w->Check6,
                                                          w->Command11, w->Frame2}) {
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        }
        clickType(w, QStringLiteral("HT03"));
        QCOMPARE(w->Text1->text(), QStringLiteral("HT03"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command3->isEnabled());
        QCOMPARE(table(QStringLiteral("SELECT 合同类型编号 FROM 合同类型 ORDER BY ID")),
                 (QStringList{"HT01", "HT03"}));
        QCOMPARE(stepNumbers(QStringLiteral("HT02")).split(' ').size(), 2);
        QCOMPARE(
            table(QStringLiteral("SELECT 部门 FROM 合同使用部门设置 WHERE 合同类型编号 = 'HT02'")),
            (QStringList{"0101"}));
    }

    // 删除 right after an add acts on the type just added, as it was stored.
    void deleteAfterAnAdd() {
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        InteractionScript script;
        W* w = openTypes();
        click(w->Command2);
        fillType(w, QStringLiteral(" HT02 "), QStringLiteral("乙"), QStringLiteral("收款合同"));
        w->Text3->setText(QStringLiteral("2202 应付账款"));
        click(w->Command1);
        script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(QStringLiteral("SELECT 合同类型编号 FROM 合同类型")), (QStringList{"HT01"}));
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 1), (QStringList{"1|HT01"}));
    }

    // 删除 acts on the type the editor shows: while a new type is entered there is none, and
    // given up, none until the user picks one. Deleting the only row enters add mode.
    void deleteInAddMode() {
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        addType(QStringLiteral("HT02"), QStringLiteral("乙"), QStringLiteral("600101"));
        InteractionScript script;
        W* w = openTypes();
        click(w->Command2);
        QCOMPARE(w->Command2->text(), QStringLiteral("取消新增"));
        QVERIFY(!w->Command3->isEnabled());
        w->Command3->click();
        QCOMPARE(table(QStringLiteral("SELECT 合同类型编号 FROM 合同类型")),
                 (QStringList{"HT01", "HT02"}));

        click(w->Command2);
        QCOMPARE(w->Text1->text(), QString());
        QVERIFY(!w->Command3->isEnabled());
        clickType(w, QStringLiteral("HT02"));
        script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(table(QStringLiteral("SELECT 合同类型编号 FROM 合同类型")), (QStringList{"HT01"}));
        expectState(w, {"新增", false, false, true, false, false});
        QCOMPARE(w->Text1->text(), QString());
        clickType(w, QStringLiteral("HT01"));
        expectState(w, {"新增", false, true, true, true, false});
        script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(table(kTypes), QStringList());
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        expectState(w, {"取消新增", true, false, true, false, false});
        QVERIFY(!w->Command3->isEnabled());
        QCOMPARE(script.pending(), 0);
    }

    // A type deleted by someone else meanwhile, or deleted and its code added again as another
    // type: an edit, a flag or a delete says so, lists the types again and leaves the other
    // type alone. No type is shown then until the user picks one: nothing is marked, no route
    // is listed, and nothing that writes a type's values or rows is live, so a second try asks
    // nothing.
    void typeGoneMeanwhile_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("addedAgain");
        for (const bool again : {false, true}) {
            const char* how = again ? ", its code added again" : "";
            QTest::addRow("确定%s", how) << "edit" << again;
            QTest::addRow("部门主管审批%s", how) << "head" << again;
            QTest::addRow("公用类型%s", how) << "public" << again;
            QTest::addRow("删除%s", how) << "delete" << again;
        }
    }
    void typeGoneMeanwhile() {
        QFETCH(QString, action);
        QFETCH(bool, addedAgain);
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        addType(QStringLiteral("HT02"), QStringLiteral("乙"), QStringLiteral("600101"));
        addStep(QStringLiteral("HT02"), QStringLiteral("01"), QStringLiteral("P01"), 1);
        InteractionScript script;
        W* w = openTypes();
        gConn.exec(QStringLiteral("DELETE FROM 合同类型 WHERE 合同类型编号 = 'HT02'"));
        if (addedAgain) {
            addType(QStringLiteral("HT02"), QStringLiteral("丙"), QStringLiteral("2202"), 1, 0);
        }
        const QStringList before = table(kTypes);
        if (action == "delete") {
            script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
        }
        script.expectMessage(kTypeGone);
        const QHash<QString, QAbstractButton*> controls{{QStringLiteral("edit"), w->Command1},
                                                        {QStringLiteral("head"), w->Check3},
                                                        {QStringLiteral("public"), w->Check6},
                                                        {QStringLiteral("delete"), w->Command3}};
        QAbstractButton* const control = controls.value(action);
        click(control);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(kTypes), before);
        const QStringList listed =
            addedAgain ? QStringList{"1|HT01", "2|HT02"} : QStringList{"1|HT01"};
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 1), listed);
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(w->Text2->text().isEmpty());
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        expectState(w, {"新增", false, false, true, false, false});
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(!w->Command3->isEnabled());
        click(control);
        QCOMPARE(script.messages().size(), action == "delete" ? 2 : 1);
        QCOMPARE(table(kTypes), before);

        // 新增 given up shows none either.
        click(w->Command2);
        QVERIFY(w->Command1->isEnabled());
        click(w->Command2);
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        QVERIFY(!w->Command1->isEnabled());

        // A pick shows a type again, with its buttons.
        clickType(w, QStringLiteral("HT01"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command3->isEnabled());
        QVERIFY(w->Frame2->isEnabled());
    }

    // The user picks a type that another console removed with its route, or removed and added
    // again under its code as another type with a route of its own: the user is told once,
    // nothing of the other type's route is listed (also while the message is up), and the
    // types are read again.
    void aPickedTypeThatIsGoneListsNothing_data() {
        QTest::addColumn<bool>("addedAgain");
        QTest::newRow("removed") << false;
        QTest::newRow("removed and added again") << true;
    }
    void aPickedTypeThatIsGoneListsNothing() {
        QFETCH(bool, addedAgain);
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        addType(QStringLiteral("HT02"), QStringLiteral("乙"), QStringLiteral("600101"));
        addStep(QStringLiteral("HT01"), QStringLiteral("0101"), QStringLiteral("P03"), 1);
        addStep(QStringLiteral("HT02"), QStringLiteral("0101"), QStringLiteral("P02"), 1);
        InteractionScript script;
        W* w = openTypes();
        clickType(w, QStringLiteral("HT01"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 2);
        const int stale = rowOf(w->MSFlexGrid1, 1, QStringLiteral("HT02"));
        gConn.exec(QStringLiteral("DELETE FROM 合同类型 WHERE 合同类型编号 = 'HT02'"));
        gConn.exec(QStringLiteral("DELETE FROM 合同类型流转路径设置 WHERE 合同类型编号 = 'HT02'"));
        if (addedAgain) {
            addType(QStringLiteral("HT02"), QStringLiteral("丙"), QStringLiteral("600101"));
            addStep(QStringLiteral("HT02"), QStringLiteral("01"), QStringLiteral("P01"), 1);
        }
        script.expectMessage(kTypeGone, ui::Answer::Ok, [w] {
            QCOMPARE(w->MSFlexGrid2->Rows(), 1);
            QVERIFY(w->Text13->text().isEmpty());
        });
        clickRow(w->MSFlexGrid1, stale);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(w->Text2->text().isEmpty());
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        QVERIFY(!w->Frame2->isEnabled());
        const QStringList listed =
            addedAgain ? QStringList{"1|HT01|甲", "2|HT02|丙"} : QStringList{"1|HT01|甲"};
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 2), listed);
        if (addedAgain) {
            clickType(w, QStringLiteral("HT02"));
            QCOMPARE(w->Text2->text(), QStringLiteral("丙"));
            QCOMPARE(column(w->MSFlexGrid2, 2), (QStringList{"P01 总经理 [张三]"}));
            QCOMPARE(script.messages().size(), 1);
        }
    }

    // Types stored by another program under " HT01" and "HT01": each, picked, lists its own
    // route, and a write or the delete lands on the one picked, with no message.
    void aCodeWithALeadingBlankIsItsOwnType_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("write");
        for (const char* code : {" HT01", "HT01"}) {
            for (const char* write :
                 {"新增环节", "部门主管审批", "公用", "确定", "使用部门", "删除"}) {
                QTest::addRow("'%s' %s", code, write)
                    << QString::fromUtf8(code) << QString::fromUtf8(write);
            }
        }
    }
    void aCodeWithALeadingBlankIsItsOwnType() {
        QFETCH(QString, code);
        QFETCH(QString, write);
        const QString blank = QStringLiteral(" HT01");
        const QString plain = QStringLiteral("HT01");
        addType(blank, QStringLiteral("甲"), QStringLiteral("600101"), 0, 0);
        addType(plain, QStringLiteral("乙"), QStringLiteral("600101"), 0, 0);
        addStep(blank, QStringLiteral("01"), QStringLiteral("P01"), 1);
        addStep(plain, QStringLiteral("0101"), QStringLiteral("P02"), 1);
        addStep(plain, QStringLiteral("0101"), QStringLiteral("P03"), 2);
        gConn.exec(QStringLiteral("INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES (?, "
                                  "'0101'), (?, '0102')"),
                   {blank, plain});
        const QHash<QString, QString> written{
            {QStringLiteral("新增环节"),
             QStringLiteral("SELECT 岗位编号 FROM 合同类型流转路径设置 WHERE 合同类型编号 = ? "
                            "ORDER BY ID")},
            {QStringLiteral("部门主管审批"),
             QStringLiteral("SELECT 部门主管审批 FROM 合同类型 WHERE 合同类型编号 = ?")},
            {QStringLiteral("公用"),
             QStringLiteral("SELECT 公用 FROM 合同类型 WHERE 合同类型编号 = ?")},
            {QStringLiteral("确定"),
             QStringLiteral("SELECT 合同类型 FROM 合同类型 WHERE 合同类型编号 = ?")},
            {QStringLiteral("使用部门"),
             QStringLiteral("SELECT 部门 FROM 合同使用部门设置 WHERE 合同类型编号 = ? ORDER BY "
                            "ID")},
            {QStringLiteral("删除"),
             QStringLiteral("SELECT ID FROM 合同类型 WHERE 合同类型编号 = ?")}};
        const QString sql = written.value(write);
        const QString other = code == blank ? plain : blank;
        const QStringList before = table(sql, {code});
        const QStringList otherBefore = table(sql, {other});
        InteractionScript script;
        W* w = openTypes();
        clickType(w, code);
        const QStringList route = code == blank ? QStringList{"P01 总经理 [张三]"}
                                                : QStringList{"P02 会计 [李四]", "P03 出纳 [李四]"};
        QCOMPARE(column(w->MSFlexGrid2, 2), route);
        if (write == QStringLiteral("新增环节")) {
            click(w->Command6);
            pickDepartment(w, QStringLiteral("0102"));
            w->Combo5->setCurrentIndex(0);
            click(w->Command9);
        } else if (write == QStringLiteral("部门主管审批")) {
            click(w->Check3);
        } else if (write == QStringLiteral("公用")) {
            click(w->Check6);
        } else if (write == QStringLiteral("确定")) {
            w->Text2->setText(QStringLiteral("丁"));
            click(w->Command1);
        } else if (write == QStringLiteral("删除")) {
            script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
            click(w->Command3);
        } else {
            const bool opened = testsupport::whileModal<frm合同类型使用部门>(
                [&] { click(w->Command11); },
                [&](frm合同类型使用部门& d) {
                    const QStringList users =
                        code == blank ? QStringList{"0101 财务部"} : QStringList{"0102 物业一部"};
                    QCOMPARE(column(d.MSFlexGrid1, 1), users);
                    QTest::mouseClick(d.Command1, Qt::LeftButton);
                    QTest::mouseClick(d.Command5, Qt::LeftButton);
                    d.TreeView1->setSelectedItem(d.TreeView1->Node(QStringLiteral("$01")));
                    QTest::mouseClick(d.Label3[0], Qt::LeftButton);
                    QTest::mouseClick(d.Command2, Qt::LeftButton);
                    QTest::mouseClick(d.Command4, Qt::LeftButton);
                });
            QVERIFY(opened);
        }
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), write == QStringLiteral("删除") ? 1 : 0);
        QVERIFY2(table(sql, {code}) != before, qPrintable(before.join(',')));
        QCOMPARE(table(sql, {other}), otherBefore);
    }

    // A save the database refuses shows the failure and leaves table, list and mode as they
    // were.
    void failingSaves_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("add") << true;
        QTest::newRow("edit") << false;
    }
    void failingSaves() {
        QFETCH(bool, adding);
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        db_->exec(QStringLiteral("CREATE TRIGGER 拒绝 BEFORE %1 ON 合同类型 BEGIN "
                                 "SELECT RAISE(ABORT, '拒绝写入'); END")
                      .arg(adding ? QStringLiteral("INSERT") : QStringLiteral("UPDATE")));
        InteractionScript script;
        W* w = openTypes();
        if (adding) {
            click(w->Command2);
        }
        fillType(w, QStringLiteral("HT02"), QStringLiteral("乙"), QStringLiteral("收款合同"));
        w->Text3->setText(QStringLiteral("2202 应付账款"));
        const QStringList before = table(kTypes);
        const QStringList rows = gridRows(w->MSFlexGrid1);
        script.expectMessage(QStringLiteral("拒绝写入"));
        click(w->Command1);
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(table(kTypes), before);
        QCOMPARE(gridRows(w->MSFlexGrid1), rows);
        QCOMPARE(w->Command2->text(), adding ? QStringLiteral("取消新增") : QStringLiteral("新增"));
        QCOMPARE(script.pending(), 0);
    }

    // Another console writing between the check and the write it guards: the code stays
    // unique, and no contract is left whose type was deleted.
    void checkAndWriteHoldAsOneUnit_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("duplicate check and insert") << true;
        QTest::newRow("contract check and delete") << false;
    }
    void checkAndWriteHoldAsOneUnit() {
        QFETCH(bool, adding);
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        InteractionScript script;
        W* w = openTypes();
        if (adding) {
            click(w->Command2);
            fillType(w, QStringLiteral("HT02"), QStringLiteral("乙"), QStringLiteral("收款合同"));
            w->Text3->setText(QStringLiteral("2202 应付账款"));
        } else {
            script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
        }
        const testsupport::WriteBetween other(
            *db_,
            adding ? QStringLiteral("INSERT INTO 合同类型 (")
                   : QStringLiteral("DELETE FROM 合同类型"),
            adding ? QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型) VALUES "
                                    "('HT02', '别处')")
                   : QStringLiteral("INSERT INTO 合同信息 (合同编号, 合同类型) VALUES ('C1', "
                                    "'HT01')"));
        click(adding ? w->Command1 : w->Command3);
        QVERIFY(other.ran());
        QCOMPARE(script.pending(), 0);
        if (adding) {
            QCOMPARE(
                table(QStringLiteral("SELECT 合同类型 FROM 合同类型 WHERE 合同类型编号 = 'HT02'")),
                (QStringList{"乙"}));
            return;
        }
        QCOMPARE(table(kTypes), QStringList());
        QCOMPARE(table(QStringLiteral("SELECT 合同编号 FROM 合同信息")), QStringList());
    }

    // A code wider than its heading widens its column, when listed and when added.
    void aWideCodeWidensItsColumn() {
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
        W* w = openTypes();
        const int narrow = w->MSFlexGrid1->ColWidth(1);
        const QString wide = QStringLiteral("HT-2026-物业服务-长编号");
        QVERIFY(w->MSFlexGrid1->TextWidth(wide, w->font()) > narrow);
        click(w->Command2);
        fillType(w, wide, QStringLiteral("乙"), QStringLiteral("收款合同"));
        w->Text3->setText(QStringLiteral("2202 应付账款"));
        click(w->Command1);
        const int added = w->MSFlexGrid1->ColWidth(1);
        QVERIFY(added >= w->MSFlexGrid1->TextWidth(wide, w->font()));
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = openTypes();
        QCOMPARE(w->MSFlexGrid1->ColWidth(1), added);
    }

    // "使用部门" opens the contract dialog with the type's name and code; its rows land under
    // that code.
    void usingDepartments() {
        addType(QStringLiteral("H'T9"), QStringLiteral("采购合同"), QStringLiteral("600101"), 0, 0);
        InteractionScript script;
        W* w = openTypes();
        QVERIFY(w->Command11->isEnabled());
        const bool opened = testsupport::whileModal<frm合同类型使用部门>(
            [&] { click(w->Command11); },
            [](frm合同类型使用部门& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("合同类型的使用部门"));
                QCOMPARE(d.Label1->text(), QStringLiteral("采购合同"));
                QCOMPARE(d.Label1Tag, QStringLiteral("H'T9"));
                QTest::mouseClick(d.Command1, Qt::LeftButton);
                QTest::mouseClick(d.Command5, Qt::LeftButton);
                d.TreeView1->setSelectedItem(d.TreeView1->Node(QStringLiteral("$0102")));
                QTest::mouseClick(d.Label3[0], Qt::LeftButton);
                QTest::mouseClick(d.Command2, Qt::LeftButton);
                QTest::mouseClick(d.Command4, Qt::LeftButton);
            });
        QVERIFY(opened);
        QCOMPARE(table(QStringLiteral("SELECT 合同类型编号, 部门 FROM 合同使用部门设置")),
                 (QStringList{"H'T9|0102"}));
        QVERIFY(script.messages().isEmpty());
    }
};

class TestContractRoute : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addFixture(*db_);
        testsupport::startWindowTest(*db_);
        addType(QStringLiteral("HT01"), QStringLiteral("甲"), QStringLiteral("600101"));
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // A long post name gives way, the short department keeps its width: the headings of the
    // last columns stay whole in sight.
    void longNamesLeaveTheStepColumnsInSight() {
        db_->exec(QStringLiteral(
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 终止日期) VALUES "
            "('P06', '物业管理处综合事务与客户服务部副主管', '0102', NULL, NULL)"));
        addStep(QStringLiteral("HT01"), QStringLiteral("0102"), QStringLiteral("P06"), 1);
        InteractionScript script;
        W* w = openTypes();
        platform::FlexGrid* grid = w->MSFlexGrid2;
        QCOMPARE(grid->TextMatrix(1, 2),
                 QStringLiteral("P06 物业管理处综合事务与客户服务部副主管 []"));
        QVERIFY(grid->ColWidth(1) >= grid->TextWidth(grid->TextMatrix(1, 1), w->font()));
        for (int col : {3, 4}) {
            const QRect heading = grid->cellRect(0, col);
            QVERIFY2(grid->viewport()->rect().contains(heading), qPrintable(QString::number(col)));
            QVERIFY(heading.width() >= platform::twipsToPixels(grid->TextWidth(
                                           grid->TextMatrix(0, col), grid->font())));
        }
    }

    // Tab passes the department box by: it only shows the tree's choice.
    void theDepartmentBoxIsNoTabStop() {
        InteractionScript script;
        W* w = openTypes();
        QVERIFY(w->Text13->isReadOnly());
        w->Command4->setFocus();
        for (int i = 0; i < 40; ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != w->Text13);
        }
    }

    // Steps numbered 1, 1, 2 propose 4; cancelling shows no step until the user picks one.
    void listsAndProposes() {
        addStep(QStringLiteral("HT01"), QStringLiteral("01"), QStringLiteral("P01"), 1, 1);
        addStep(QStringLiteral("HT01"), QStringLiteral("0102"), QStringLiteral("P05"), 2);
        addStep(QStringLiteral("HT01"), QStringLiteral("0101"), QStringLiteral("P02"), 1);
        addStep(QStringLiteral("HT02"), QStringLiteral("0101"), QStringLiteral("P03"), 1);
        InteractionScript script;
        W* w = openTypes();
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 4), (QStringList{"1|01 总公司|P01 总经理 [张三]|有|1",
                                                              "2|0101 财务部|P02 会计 [李四]|无|1",
                                                              "3|0102 物业一部|P05 主管 []|无|2"}));
        QCOMPARE(w->MSFlexGrid2->Row(), 3);
        QCOMPARE(stepEditor(w), (QStringList{"0102 物业一部", "P05 主管 []", "无", "2"}));
        QCOMPARE(testsupport::items(w->Combo5), (QStringList{"P05 主管 []"}));
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));

        click(w->Command6);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        QCOMPARE(stepEditor(w), (QStringList{"", "", "无", "4"}));
        click(w->Command6);
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QCOMPARE(stepEditor(w), (QStringList{"", "", "无", ""}));
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid2));
        QVERIFY(!w->Command8->isEnabled());

        clickRow(w->MSFlexGrid2, 1);
        QCOMPARE(stepEditor(w), (QStringList{"01 总公司", "P01 总经理 [张三]", "有", "1"}));
        QCOMPARE(w->MSFlexGrid2->ColSel(), 5);
        QVERIFY(script.messages().isEmpty());
    }

    // The department tree: departments only, by display position, picture 1, built once.
    void addsAndEditsSteps() {
        InteractionScript script;
        W* w = openTypes();
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        QCOMPARE(w->TreeView1->Count(), 3);
        const platform::TreeNode* top = w->TreeView1->Roots().front();
        QCOMPARE(top->Child()->Text(), QStringLiteral("0102 物业一部"));
        QCOMPARE(top->Image(), 1);
        click(w->Command6);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));

        pickDepartment(w, QStringLiteral("0101"));
        QCOMPARE(testsupport::items(w->Combo5),
                 (QStringList{"P02 会计 [李四]", "P03 出纳 [李四]"}));
        QCOMPARE(w->Combo5->currentText(), QString());
        w->Combo5->setCurrentIndex(1);
        click(w->Check2);
        w->Text14->setText(QStringLiteral(" 3 "));
        click(w->Command9);
        QCOMPARE(table(QStringLiteral("SELECT 合同类型编号, 部门编号, 岗位编号, 决策权, 环节序号 "
                                      "FROM 合同类型流转路径设置")),
                 (QStringList{"HT01|0101|P03|1|3"}));
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 4),
                 (QStringList{"1|0101 财务部|P03 出纳 [李四]|有|3"}));
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));

        // Enter on the tree takes the selected department too.
        click(w->Command6);
        QCOMPARE(w->Text14->text(), QStringLiteral("2"));
        click(w->Command10);
        w->TreeView1->setSelectedItem(w->TreeView1->Node(QStringLiteral("$01")));
        QTest::keyClick(w->TreeView1, Qt::Key_Return);
        QVERIFY(!w->TreeView1->isVisible());
        w->Combo5->setCurrentIndex(0);
        click(w->Command9);
        QCOMPARE(column(w->MSFlexGrid2, 4), (QStringList{"3", "2"}));

        // An edit keeps its row until the next listing, and may keep its own post.
        clickRow(w->MSFlexGrid2, 1);
        w->Text14->setText(QStringLiteral("5"));
        click(w->Command9);
        QCOMPARE(column(w->MSFlexGrid2, 4), (QStringList{"5", "2"}));
        QCOMPARE(stepNumbers(QStringLiteral("HT01")).section(' ', 0, 0).section(':', 1),
                 QStringLiteral("5"));
        QVERIFY(script.messages().isEmpty());
    }

    // The save's refusals, each writing nothing and adding no row.
    void saveRefusals_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");

        QTest::newRow("no department") << ""
                                       << "P02 会计 [李四]"
                                       << "2"
                                       << "请选择部门！";
        QTest::newRow("no post") << "0101"
                                 << ""
                                 << "2"
                                 << "请选择岗位！";
        QTest::newRow("post listed") << "0101"
                                     << "p01 总经理 [张三]"
                                     << "2"
                                     << "此岗位信息已存在！";
        QTest::newRow("number abc") << "0101"
                                    << "P02 会计 [李四]"
                                    << "abc"
                                    << "请输入数字";
        QTest::newRow("number 1.5") << "0101"
                                    << "P02 会计 [李四]"
                                    << "1.5"
                                    << "请输入数字";
        QTest::newRow("no such post") << "0101"
                                      << "P99 某岗位"
                                      << "2"
                                      << "请选择岗位！";
        QTest::newRow("hostile post") << "0101"
                                      << "' OR '1'='1"
                                      << "2"
                                      << "请选择岗位！";
    }
    void saveRefusals() {
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(QString, number);
        QFETCH(QString, message);
        addStep(QStringLiteral("HT01"), QStringLiteral("01"), QStringLiteral("P01"), 1);
        InteractionScript script;
        W* w = openTypes();
        click(w->Command6);
        if (!dept.isEmpty()) {
            pickDepartment(w, dept);
        }
        w->Combo5->setEditText(post);
        w->Text14->setText(number);
        const QString before = stepNumbers(QStringLiteral("HT01"));
        script.expectMessage(message);
        click(w->Command9);
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(shown(script).title, platform::exeName());
        if (message == QStringLiteral("请输入数字")) {
            QCOMPARE(QApplication::focusWidget(), w->Text14);
        }
        QCOMPARE(stepNumbers(QStringLiteral("HT01")), before);
        QCOMPARE(w->MSFlexGrid2->Rows(), 2);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        QCOMPARE(script.pending(), 0);
    }

    // A step edited with its 环节序号 emptied is refused as one with letters there: the step
    // keeps its number, in the table and in the list. One stored without a number, its box left
    // empty, is saved without one.
    void anEditedStepKeepsItsNumber_data() {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("typed");
        QTest::newRow("emptied") << true << "";
        QTest::newRow("blanks only") << true << "  ";
        QTest::newRow("stored without a number, left empty") << false << "";
    }
    void anEditedStepKeepsItsNumber() {
        QFETCH(bool, numbered);
        QFETCH(QString, typed);
        const QList<qint64> ids = addRoute(QStringLiteral("HT01"), {1, 2});
        if (!numbered) {
            db_->exec(
                QStringLiteral("UPDATE 合同类型流转路径设置 SET 环节序号 = NULL WHERE ID = ?"),
                {ids[1]});
        }
        InteractionScript script;
        W* w = openTypes();
        // A step of no number is listed first.
        const int row = numbered ? 2 : 1;
        clickRow(w->MSFlexGrid2, row);
        QCOMPARE(w->Text14->text(), numbered ? QStringLiteral("2") : QString());
        click(w->Check2);
        w->Text14->setText(typed);
        if (numbered) {
            script.expectMessage(QStringLiteral("请输入数字"));
        }
        click(w->Command9);
        // ID, 决策权, 环节序号: the step refused keeps its 决策权 too.
        const QStringList stored{QStringLiteral("%1|0|1").arg(ids[0]),
                                 numbered ? QStringLiteral("%1|0|2").arg(ids[1])
                                          : QStringLiteral("%1|1|NULL").arg(ids[1])};
        QCOMPARE(table(QStringLiteral(
                     "SELECT ID, 决策权, 环节序号 FROM 合同类型流转路径设置 ORDER BY ID")),
                 stored);
        QCOMPARE(w->MSFlexGrid2->TextMatrix(row, 4), numbered ? QStringLiteral("2") : QString());
        QCOMPARE(script.pending(), 0);
        QVERIFY(script.unexpected().isEmpty());
        if (numbered) {
            QCOMPARE(QApplication::focusWidget(), w->Text14);
        }
    }

    // Delete renumbers above the step's stored number, whatever the box says.
    void deletes_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as shown") << "";
        QTest::newRow("another number typed") << "0";
    }
    void deletes() {
        QFETCH(QString, typed);
        const QList<qint64> ids = addRoute(QStringLiteral("HT01"), {1, 2, 2, 3});
        // A step whose department is gone is not listed, and is renumbered all the same.
        const qint64 hidden =
            addStep(QStringLiteral("HT01"), QStringLiteral("0199"), QStringLiteral("P01"), 4);
        InteractionScript script;
        W* w = openTypes();
        QCOMPARE(w->MSFlexGrid2->Rows(), 5);
        clickRow(w->MSFlexGrid2, 4);
        if (!typed.isEmpty()) {
            w->Text14->setText(typed);
        }
        click(w->Command8);
        QCOMPARE(stepNumbers(QStringLiteral("HT01")),
                 pairs({ids[0], ids[1], ids[2], hidden}, {1, 2, 2, 3}));
        QCOMPARE(column(w->MSFlexGrid2, 4), (QStringList{"1", "2", "2"}));

        // The hidden step is no change of the list: a new step takes the number proposed.
        click(w->Command6);
        QCOMPARE(w->Text14->text(), QStringLiteral("4"));
        pickDepartment(w, QStringLiteral("0102"));
        w->Combo5->setCurrentIndex(0);
        click(w->Command9);
        QCOMPARE(stepNumbers(QStringLiteral("HT01")).section(QLatin1Char(' '), 0, 3),
                 pairs({ids[0], ids[1], ids[2], hidden}, {1, 2, 2, 3}));
        QCOMPARE(stepNumbers(QStringLiteral("HT01")).section(QLatin1Char(' '), 4).section(':', 1),
                 QStringLiteral("4"));
        QCOMPARE(column(w->MSFlexGrid2, 4), (QStringList{"1", "2", "2", "4"}));
        QVERIFY(script.messages().isEmpty());
    }

    // Moves by the grid's number: a neighbour takes the step's number only when it holds the
    // step's new one. A step moves down whenever a row is below it, whatever the numbers; the
    // moved step stays selected.
    void moves_data() {
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<qint64>>("after");
        QTest::addColumn<int>("selected");

        QTest::newRow("second of 1 2 2 3 down")
            << QList<qint64>{1, 2, 2, 3} << 2 << 1 << QList<qint64>{1, 3, 2, 3} << 3;
        QTest::newRow("third of 1 2 2 up")
            << QList<qint64>{1, 2, 2} << 3 << 0 << QList<qint64>{1, 2, 1} << 2;
        QTest::newRow("first row up at 3")
            << QList<qint64>{3, 4} << 1 << 0 << QList<qint64>{2, 4} << 1;
        QTest::newRow("swap of 1 2 3")
            << QList<qint64>{1, 2, 3} << 2 << 0 << QList<qint64>{2, 1, 3} << 1;
        QTest::newRow("up at 1 writes nothing")
            << QList<qint64>{1, 2} << 1 << 0 << QList<qint64>{1, 2} << 1;
        QTest::newRow("up from a second 1 writes nothing and keeps the step")
            << QList<qint64>{1, 1, 2} << 2 << 0 << QList<qint64>{1, 1, 2} << 2;
        QTest::newRow("last row down writes nothing")
            << QList<qint64>{1, 1, 2} << 3 << 1 << QList<qint64>{1, 1, 2} << 3;
        QTest::newRow("first of 10 20 30 down")
            << QList<qint64>{10, 20, 30} << 1 << 1 << QList<qint64>{11, 20, 30} << 1;
        QTest::newRow("second of 10 20 30 down")
            << QList<qint64>{10, 20, 30} << 2 << 1 << QList<qint64>{10, 21, 30} << 2;
        QTest::newRow("third of 10 20 30 down")
            << QList<qint64>{10, 20, 30} << 3 << 1 << QList<qint64>{10, 20, 30} << 3;
        QTest::newRow("first of 1 3 4 down")
            << QList<qint64>{1, 3, 4} << 1 << 1 << QList<qint64>{2, 3, 4} << 1;
        QTest::newRow("second of 1 3 4 down")
            << QList<qint64>{1, 3, 4} << 2 << 1 << QList<qint64>{1, 4, 3} << 3;
        QTest::newRow("third of 1 3 4 down")
            << QList<qint64>{1, 3, 4} << 3 << 1 << QList<qint64>{1, 3, 4} << 3;
    }
    void moves() {
        QFETCH(QList<qint64>, numbers);
        QFETCH(int, row);
        QFETCH(int, index);
        QFETCH(QList<qint64>, after);
        QFETCH(int, selected);
        const QList<qint64> ids = addRoute(QStringLiteral("HT01"), numbers);
        InteractionScript script;
        W* w = openTypes();
        clickRow(w->MSFlexGrid2, row);
        // The box's number is not what a move writes.
        w->Text14->setText(QStringLiteral("9"));
        click(w->Command32[index]);
        QCOMPARE(stepNumbers(QStringLiteral("HT01")), pairs(ids, after));
        QCOMPARE(w->MSFlexGrid2->Row(), selected);
        QCOMPARE(w->Text14->text(), w->MSFlexGrid2->TextMatrix(selected, 4));
        if (after != numbers) {
            QCOMPARE(w->MSFlexGrid2->TextMatrix(selected, 5), QString::number(ids[row - 1]));
        }
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QVERIFY(script.messages().isEmpty());
    }

    // A type the user picks shows its route as designed, the last step in the editor, marked,
    // with its buttons live: also after a delete of another type left the route waiting for a
    // pick.
    void aPickedTypeShowsItsLastStep() {
        addType(QStringLiteral("HT02"), QStringLiteral("乙"), QStringLiteral("600101"));
        addType(QStringLiteral("HT03"), QStringLiteral("丙"), QStringLiteral("600101"));
        addRoute(QStringLiteral("HT01"), {1, 2});
        addRoute(QStringLiteral("HT02"), {1, 2, 3});
        InteractionScript script;
        W* w = openTypes();
        script.expectMessage(QStringLiteral("确定要删除吗？"), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(w->Text1->text(), QString());
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid2));
        for (const QString& code : {QStringLiteral("HT01"), QStringLiteral("HT02")}) {
            clickType(w, code);
            const int last = w->MSFlexGrid2->Rows() - 1;
            QCOMPARE(w->MSFlexGrid2->Row(), last);
            QCOMPARE(stepEditor(w).value(3), w->MSFlexGrid2->TextMatrix(last, 4));
            QVERIFY(testsupport::marksAnItem(w->MSFlexGrid2));
            for (QPushButton* b : {w->Command8, w->Command9, w->Command32[0], w->Command32[1]}) {
                QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
            }
        }
        QCOMPARE(script.pending(), 0);
    }

    // A step whose post has ended stays listed; the post list lacks it, the box shows it.
    void endedPostListed() {
        addStep(QStringLiteral("HT01"), QStringLiteral("0102"), QStringLiteral("P04"), 1);
        InteractionScript script;
        W* w = openTypes();
        QCOMPARE(column(w->MSFlexGrid2, 2), (QStringList{"P04 旧主管 [张三]"}));
        QCOMPARE(w->Combo5->currentText(), QStringLiteral("P04 旧主管 [张三]"));
        QCOMPARE(testsupport::items(w->Combo5), (QStringList{"P05 主管 []"}));
        // Saved again as it is: the ended post still names a post.
        click(w->Command9);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(QStringLiteral("SELECT 岗位编号 FROM 合同类型流转路径设置")),
                 (QStringList{"P04"}));
    }

    // A step deleted by someone else meanwhile: the save, the delete and a move say so and
    // list the steps again.
    void stepGoneMeanwhile_data() {
        QTest::addColumn<int>("action");
        QTest::newRow("保存") << 0;
        QTest::newRow("删除") << 1;
        QTest::newRow("move up") << 2;
    }
    void stepGoneMeanwhile() {
        QFETCH(int, action);
        const QList<qint64> ids = addRoute(QStringLiteral("HT01"), {1, 2});
        InteractionScript script;
        W* w = openTypes();
        gConn.exec(QStringLiteral("DELETE FROM 合同类型流转路径设置 WHERE ID = ?"), {ids[1]});
        script.expectMessage(kStepGone);
        QPushButton* buttons[] = {w->Command9, w->Command8, w->Command32[0]};
        click(buttons[action]);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stepNumbers(QStringLiteral("HT01")), pairs({ids[0]}, {1}));
        QCOMPARE(column(w->MSFlexGrid2, 4), (QStringList{"1"}));
    }

    // A delete or a move that fails part way writes nothing: the renumbering with its delete,
    // the neighbour with the step.
    void failingChangesWriteNothing_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("deleting");
        QTest::newRow("delete, renumbering refused") << 1 << true;
        QTest::newRow("move up, neighbour refused") << 2 << false;
    }
    void failingChangesWriteNothing() {
        QFETCH(int, row);
        QFETCH(bool, deleting);
        const QList<qint64> ids = addRoute(QStringLiteral("HT01"), {1, 2, 3});
        db_->exec(QStringLiteral("CREATE TRIGGER 拒绝 BEFORE UPDATE ON 合同类型流转路径设置 "
                                 "WHEN OLD.ID = %1 BEGIN SELECT RAISE(ABORT, '拒绝写入'); END")
                      .arg(deleting ? ids[2] : ids[0]));
        InteractionScript script;
        W* w = openTypes();
        clickRow(w->MSFlexGrid2, row);
        script.expectMessage(QStringLiteral("拒绝写入"));
        click(deleting ? w->Command8 : w->Command32[0]);
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(stepNumbers(QStringLiteral("HT01")), pairs(ids, {1, 2, 3}));
        QCOMPARE(script.pending(), 0);
    }

    // Codes with quotes are only text: the route of one type never reaches another's.
    void hostileTypeCode() {
        const QString hostile = QStringLiteral("' OR '1'='1");
        addType(hostile, QStringLiteral("O'Neil"), QStringLiteral("600101"));
        addRoute(QStringLiteral("HT01"), {1, 2});
        InteractionScript script;
        W* w = openTypes();
        QCOMPARE(w->Text1->text(), hostile);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        pickDepartment(w, QStringLiteral("0101"));
        w->Combo5->setCurrentIndex(0);
        click(w->Command9);
        click(w->Command6);
        QCOMPARE(w->Text14->text(), QStringLiteral("2"));
        click(w->Command6);
        clickRow(w->MSFlexGrid2, 1);
        click(w->Command8);
        QCOMPARE(stepNumbers(hostile), QString());
        QCOMPARE(stepNumbers(QStringLiteral("HT01")).split(' ').size(), 2);
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestContractTypes)
QELMORA_TEST_SUITE(TestContractRoute)
#include "tst_contract_types.moc"
