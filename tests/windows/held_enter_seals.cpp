/*
 * Builds the held-Enter rows for the 文件紧急程度及处理时限设置 window. One row deletes 加急. A copy of it has
 * another console remove 加急 first, so the question is followed by the message that the list will
 * be read again.
 */
#include <QPushButton>

#include "held_enter.h"

#include "editor_tables.h"
#include "seals/urgency_levels.h"
#include "window_test.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterSeals() {
    using W = frm文件紧急程度及处理时限设置;
    QList<HeldEnterRow> rows{
        {
            .name = QStringLiteral("文件紧急程度及处理时限设置 删除"),
            .fixture =
                [](FixtureDb& db) {
                    // number gives 序 1, 2 and 3 in insert order; every level gets 时限 8.
                    int number = 1;
                    for (const char* name : {"特急", "加急", "普通"}) {
                        db.exec(QStringLiteral("INSERT INTO XZ紧急程度 (序, 紧急程度, 时限) "
                                               "VALUES (?, ?, 8)"),
                                {number++, QString::fromUtf8(name)});
                    }
                },
            .open =
                [] {
                    auto* w = openFromMenu<W>(QStringLiteral("文件紧急程度及处理时限设置"));
                    // The expected question names 加急, the second level inserted.
                    clickCell(w->MSFlexGrid1, 2, 2);
                    return w;
                },
            .remove = [](QWidget* w) { return as<W>(w)->Command5; },
            .records = QStringLiteral("SELECT 紧急程度 FROM XZ紧急程度"),
            .messages = {QStringLiteral("是否要删除加急?")},
        },
    };
    // Another console removed the record first.
    rows << removedMeanwhile(rowNamed(rows, QStringLiteral("文件紧急程度及处理时限设置 删除")),
                             QStringLiteral("紧急程度已被删除"),
                             QStringLiteral("DELETE FROM XZ紧急程度 WHERE 紧急程度 = '加急'"),
                             {QStringLiteral("是否要删除加急?"),
                              QStringLiteral("该紧急程度已不存在或已被修改，列表将重新读取")});
    return rows;
}

}  // namespace testsupport
