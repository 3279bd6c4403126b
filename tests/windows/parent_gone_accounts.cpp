/*
 * Builds the parent-gone rows for two account windows: accounts filed under a 科目类别 name, and a
 * child account filed under its parent's code. Each row seeds the database and opens the window on
 * the parent. It also gives the other console's removal and re-adding of the parent, the user's
 * write, the child-row query that must stay unchanged, the message, and a check that the window
 * read its list again. pickAccount drives the account picker that the category write opens.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "parent_gone.h"

#include "accounts/account_editor.h"
#include "accounts/account_picker.h"
#include "accounts/expense_categories.h"
#include "editor_tables.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 会计科目类别设置: the accounts of a category, filed under its name ----

// Picks the account in the account picker the window opened, as the user does.
void pickAccount(const QString& code) {
    // QVERIFY returns from this function on failure, so no later step runs on a missing picker or
    // node.
    auto* picker = platform::forms::existing<frm会计科目浏览>();
    QVERIFY(picker != nullptr);
    platform::TreeNode* node = picker->TreeView1->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    // The node is brought into view first, so its rect is one that can be clicked.
    node->EnsureVisible();
    QTest::mouseClick(picker->TreeView1->viewport(), Qt::LeftButton, {},
                      picker->TreeView1->visualItemRect(node).center());
    picker->Command1->click();
    // Runs the pending deferred deletions, so windows scheduled with deleteLater are destroyed
    // before the test goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ParentGone categoryAccounts() {
    using W = frm会计科目类别设置;
    return {
        .name = QStringLiteral("会计科目类别设置 对应科目"),
        .fixture =
            [](FixtureDb& db) {
                for (const char* code : {"2202", "6602"}) {
                    db.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 预算, "
                                           "非预算, 其他, 支出项, 备注) VALUES (?, ?, 1, 0, 0, "
                                           "0, '')"),
                            {QString::fromUtf8(code),
                             QStringLiteral("科目") + QString::fromUtf8(code)});
                }
                db.exec(QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('差旅费用', 0)"));
                db.exec(
                    QStringLiteral("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) "
                                   "VALUES ('差旅费用', '6602', '科目6602')"));
            },
        .open =
            [] {
                auto* w = openFromMenu<W>(QStringLiteral("会计科目类别设置"));
                // Column 3 of the category row shows Picture1; null is returned when it is not
                // shown.
                clickCell(w->MSFlexGrid1, 1, 3);
                return w->Picture1->isVisible() ? w : nullptr;
            },
        .remove = {QStringLiteral(
            "UPDATE 科目类别 SET 类别 = '差旅费用2' WHERE 类别 = '差旅费用'")},
        .addAgain = {QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('差旅费用', 0)")},
        .write =
            [](QWidget* w) {
                W* window = as<W>(w);
                QTest::mouseClick(window->Command1, Qt::LeftButton);
                pickAccount(QStringLiteral("2202"));
                clickCell(window->MSFlexGrid2, window->MSFlexGrid2->Rows() - 1, 3);
            },
        .rows = QStringLiteral("SELECT ID, 类别, 科目代号, 科目名称 FROM 科目类别对应科目"),
        .message = QStringLiteral("该类别已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                W* window = as<W>(w);
                QStringList names;
                // Rows 1 to Rows()-2 are read, skipping the header row and the last row. With 4
                // rows, rows 1 and 2 are compared, in order, with the categories sorted by 类别.
                for (int r = 1; r < window->MSFlexGrid1->Rows() - 1; ++r) {
                    names << window->MSFlexGrid1->TextMatrix(r, 1);
                }
                // Read again means Picture1 is hidden and the list equals the table.
                return !window->Picture1->isVisible() &&
                       names == table(QStringLiteral("SELECT 类别 FROM 科目类别 ORDER BY 类别"));
            },
    };
}

// ---- 会计科目设置: a child account, filed under its parent's code ----

ParentGone childAccount() {
    using W = frm会计科目设置;
    return {
        .name = QStringLiteral("会计科目设置 下级科目"),
        .fixture =
            [](FixtureDb& db) {
                // An empty parent, tested by its first char, becomes a null QString, so 1002 is
                // stored with a NULL 上级科目代号 and 100201 under 1002.
                for (const auto& [code, parent] : {std::pair{"1002", ""}, {"100201", "1002"}}) {
                    db.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, "
                                           "上级科目代号, 预算, 非预算, 其他, 支出项, 备注) "
                                           "VALUES (?, '科目', ?, 1, 0, 0, 0, '')"),
                            {QString::fromUtf8(code),
                             *parent ? QVariant(QString::fromUtf8(parent))
                                     : QVariant(QMetaType::fromType<QString>())});
                }
            },
        .open =
            [] {
                auto* w = openFromMenu<W>(QStringLiteral("会计科目设置"));
                platform::TreeNode* node = w->TreeView1->Node(QStringLiteral("$1002"));
                node->EnsureVisible();
                QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                                  w->TreeView1->visualItemRect(node).center());
                w->Check1->click();
                // Returns null unless Text1[2] shows 1002 after Check1 is clicked.
                return w->Text1[2]->text() == QStringLiteral("1002") ? w : nullptr;
            },
        .remove = {QStringLiteral("DELETE FROM 财务科目 WHERE 科目代号 = '1002'")},
        .addAgain = {QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称, 预算, 非预算, 其他, 支出项, 备注) "
            "VALUES ('1002', '另一科目', 1, 0, 0, 0, '')")},
        .write =
            [](QWidget* w) {
                W* window = as<W>(w);
                window->Text1[0]->setText(QStringLiteral("100202"));
                window->Text1[1]->setText(QStringLiteral("农业银行"));
                click(window->comSave);
            },
        .rows = QStringLiteral("SELECT ID, 科目代号, 上级科目代号 FROM 财务科目"),
        .message = QStringLiteral("该科目已不存在，科目列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                W* window = as<W>(w);
                // Read again means Check1 is cleared and Text1[0] is empty.
                return !window->Check1->isChecked() && window->Text1[0]->text().isEmpty();
            },
    };
}

}  // namespace

QList<ParentGone> parentGoneAccounts() {
    return {categoryAccounts(), childAccount()};
}

}  // namespace testsupport
