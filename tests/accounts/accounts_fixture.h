#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "fixture_db.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"
#include "window_test.h"

// Rows of the chart of accounts and the shape of account trees, for the accounts tests.
namespace testaccounts {

inline void addAccount(const QString& code, const QVariant& name, const QVariant& parent = {},
                       bool terminated = false, const QVariant& category = {}) {
    gConn.exec(
        QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, "
                       "其他, 支出项, 费用类别, 备注, 终止日期) "
                       "VALUES (?, ?, ?, 1, 0, 0, 0, ?, '', ?)"),
        testsupport::typedNulls(
            {code, name, parent, category,
             terminated ? QVariant(QStringLiteral("2023-12-31")) : QVariant()}));
}

// Accounts written "code", "code>parent" ("code>" for an empty parent text), then "!" when
// terminated or "?" for a NULL name; the name is "科目" + code.
inline void addAccounts(const QStringList& accounts) {
    for (QString a : accounts) {
        const bool terminated = a.endsWith(QLatin1Char('!'));
        const bool unnamed = a.endsWith(QLatin1Char('?'));
        if (terminated || unnamed) {
            a.chop(1);
        }
        const QString code = a.section(QLatin1Char('>'), 0, 0);
        const QVariant parent =
            a.contains(QLatin1Char('>')) ? QVariant(a.section(QLatin1Char('>'), 1)) : QVariant();
        addAccount(code, unnamed ? QVariant() : QVariant(QStringLiteral("科目") + code), parent,
                   terminated);
    }
}

inline void addCategory(const QString& name, const QVariant& tax, int stopped = 0) {
    gConn.exec(QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES (?, ?, ?)"),
               testsupport::typedNulls({name, tax, stopped}));
}

// "1{102 101{10101}} 2": codes from the keys, children in braces.
inline QString outline(const platform::TreeNode* node) {
    QString text = node->Key().mid(1);
    if (node->Children() > 0) {
        QStringList below;
        for (const platform::TreeNode* child = node->Child(); child != nullptr;
             child = child->Next()) {
            below << outline(child);
        }
        text += QLatin1Char('{') + below.join(QLatin1Char(' ')) + QLatin1Char('}');
    }
    return text;
}

inline QString outline(const platform::TreeView& tree) {
    QStringList roots;
    for (const platform::TreeNode* root : tree.Roots()) {
        roots << outline(root);
    }
    return roots.join(QLatin1Char(' '));
}

using testsupport::table;

}  // namespace testaccounts
