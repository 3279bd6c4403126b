#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "held_enter.h"

#include "accounts/account_conversion.h"
#include "accounts/account_editor.h"
#include "editor_tables.h"
#include "platform/list_box.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

void addAccount(FixtureDb& db, const QString& code, const QString& name) {
    db.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 预算, 非预算, 其他, 支出项, "
                           "备注) VALUES (?, ?, 1, 0, 0, 0, '')"),
            {code, name});
}

void addCategory(FixtureDb& db, const QString& code) {
    addAccount(db, code, QStringLiteral("科目") + code);
    db.exec(QStringLiteral("UPDATE 财务科目 SET 费用类别 = '办公费用' WHERE 科目代号 = ?"), {code});
}

void clickNode(platform::TreeView* tree, const QString& code) {
    platform::TreeNode* node = tree->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

}  // namespace

QList<HeldEnterRow> heldEnterAccounts() {
    return {
        {
            // The window shows the first account after the delete, with 删除科目 enabled.
            .name = QStringLiteral("会计科目设置 删除科目"),
            .fixture =
                [](FixtureDb& db) {
                    addAccount(db, QStringLiteral("1001"), QStringLiteral("库存现金"));
                    addAccount(db, QStringLiteral("2202"), QStringLiteral("应付账款"));
                    addAccount(db, QStringLiteral("6602"), QStringLiteral("管理费用"));
                },
            .open =
                [] {
                    auto* w = openFromMenu<frm会计科目设置>(QStringLiteral("会计科目设置"));
                    clickNode(w->TreeView1, QStringLiteral("2202"));
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm会计科目设置>(w)->comDel; },
            .records = QStringLiteral("SELECT 科目代号 FROM 财务科目"),
            .messages = {QStringLiteral("是否要删除  科目代号为= 2202的信息？"),
                         QStringLiteral("删除成功!")},
        },
        {
            .name = QStringLiteral("会计科目设置 删除对应类别"),
            .fixture =
                [](FixtureDb& db) {
                    db.exec(
                        QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES "
                                       "('办公费用', NULL, 0)"));
                    for (const char* code : {"660201", "660202", "660203"}) {
                        addCategory(db, QString::fromUtf8(code));
                    }
                },
            .open =
                [] {
                    auto* w = openFromMenu<frm会计科目设置>(QStringLiteral("会计科目设置"));
                    clickNode(w->TreeView1, QStringLiteral("660202"));
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm会计科目设置>(w)->Command7; },
            .records = QStringLiteral("SELECT 科目代号 FROM 财务科目 WHERE 费用类别 IS NOT NULL"),
            .messages = {QStringLiteral("你确定要删除科目【科目660202】的对应费用类别吗?")},
        },
        {
            // The list marks no entry after the delete.
            .name = QStringLiteral("会计科目转换 删除"),
            .fixture =
                [](FixtureDb& db) {
                    for (const char* code : {"1", "2", "3"}) {
                        db.exec(QStringLiteral("INSERT INTO 票据科目转换 (发票科目代号, "
                                               "发票科目名称, 会计科目代号, 会计科目名称, 备注) "
                                               "VALUES (?, '发票', '6602', '管理费用', '')"),
                                {QString::fromUtf8(code)});
                    }
                },
            .open =
                [] {
                    showMainWindow();
                    platform::forms::instance<frm会计科目转换>().Show();
                    auto* w = platform::forms::existing<frm会计科目转换>();
                    clickListItem(w->List1, 1);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm会计科目转换>(w)->Command3; },
            .records = QStringLiteral("SELECT 发票科目代号 FROM 票据科目转换"),
            .messages = {QStringLiteral("是否要删除  发票科目为= 2 发票的信息？"),
                         QStringLiteral("删除成功!")},
        },
    };
}

}  // namespace testsupport
