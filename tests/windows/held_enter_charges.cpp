#include "held_enter.h"

#include <QPushButton>

#include "charges/bill_types.h"
#include "editor_tables.h"
#include "window_test.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterCharges() {
    return {
        {
            .name = QStringLiteral("票据类型设置 删除"),
            .fixture =
                [](FixtureDb& db) {
                    for (const char* code : {"01", "02", "03"}) {
                        db.exec(QStringLiteral(
                                    "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, "
                                    "份数, 最大额, 类别, 说明, 行数, 无票据编号) VALUES (?, ?, 0, "
                                    "0, 50, 1000, '发票', '', 8, 0)"),
                                {QString::fromUtf8(code), QStringLiteral("票") + code});
                    }
                },
            .open =
                [] {
                    auto* w = openFromMenu<frm票据类型设置>(QStringLiteral("票据类型设置"));
                    clickRow(w->MSFlexGrid1, 2);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm票据类型设置>(w)->Command3; },
            .records = QStringLiteral("SELECT 票据类型代号 FROM 票据类型"),
            .messages = {QStringLiteral("是否确认要删除02?")},
        },
    };
}

}  // namespace testsupport
