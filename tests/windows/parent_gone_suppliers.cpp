#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "contracts/suppliers.h"
#include "editor_tables.h"
#include "parent_gone.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

using Suppliers = frm供应商设置;

}  // namespace

QList<ParentGone> parentGoneSuppliers() {
    return {
        // The other console removes the supplier only: its service stays, filed by the code.
        {
            QStringLiteral("供应商设置 修改服务"),
            [](FixtureDb& db) {
                db.exec(
                    QStringLiteral("INSERT INTO 供方信息 (ID, 供应商编号, 供应商名称, 开始日期) "
                                   "VALUES (1, 'S1', '甲公司', '2020-01-01')"));
                db.exec(
                    QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) "
                                   "VALUES ('S1', '保洁', '2020-01-01')"));
            },
            [] {
                auto* w = openFromMenu<Suppliers>(QStringLiteral("供应商设置"));
                clickRow(w->MSFlexGrid1, rowOf(w->MSFlexGrid1, 1, QStringLiteral("S1")));
                w->SSTab1->setCurrentIndex(2);
                clickRow(w->MSFlexGrid2, 1);
                return w;
            },
            {QStringLiteral("DELETE FROM 供方信息 WHERE ID = 1")},
            {QStringLiteral("INSERT INTO 供方信息 (ID, 供应商编号, 供应商名称, 开始日期) VALUES "
                            "(2, 'S1', '乙公司', '2026-01-01')")},
            [](QWidget* w) {
                auto* s = as<Suppliers>(w);
                s->Text24->setText(QStringLiteral("维修"));
                click(s->Command9);
            },
            QStringLiteral("SELECT 供应商编号, 服务内容, 开始日期, 结束日期, 备注 FROM "
                           "供方服务内容信息"),
            QStringLiteral("该供应商已不存在，列表将重新读取"),
            [](QWidget* w) {
                auto* s = as<Suppliers>(w);
                return s->Text22->text().isEmpty() && s->MSFlexGrid2->Rows() == 1;
            },
        },
    };
}

}  // namespace testsupport
