/*
 * Builds the held-Enter rows for the 文件类型及名称设置 and 文件默认流转路径设置 windows. Each row gives a fixture,
 * how to open the window on the record, the delete button and the query whose rows are counted.
 * Where set, it also gives a statement another console runs first, the messages shown and the
 * focus afterwards. heldEnterDocuments lists the base rows, then appends rows derived from them by
 * removedMeanwhile and failingDelete, looked up by name with rowNamed.
 */
#include "held_enter.h"

#include <QLineEdit>
#include <QPushButton>

#include "document_fixtures.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

using Catalogue = FrmXZ文件类型及名称设置;
using Route = frmXZ文件默认流转路径设置;

// The cross join of A2's row in XZ文件名称 with three titles inserts three txt templates for A2, each
// carrying its ID and 文件编号; with no A2 row it inserts none.
void attachmentsOfA2(FixtureDb& db) {
    documentCatalogueFixture(db);
    db.exec(
        QStringLiteral("INSERT INTO XZ文件附件模板 (模板标题, 模板文件类型, 行政文件ID, 文件编号) "
                       "SELECT t.标题, 'txt', n.ID, n.文件编号 FROM XZ文件名称 n, (SELECT "
                       "'范文一' AS 标题 UNION SELECT '范文二' UNION SELECT '范文三') t WHERE "
                       "n.文件编号 = 'A2'"));
}

// A document deleted after another console deleted every type with its documents: the names'
// frame closes, the window turns to a new type, and the list of types takes the focus.
HeldEnterRow documentOfGoneTypes() {
    // The row expects two messages, first that the document is gone and then that the type is
    // gone, and 0 deletes, since nothing is left to remove.
    return {
        .name = QStringLiteral("文件类型及名称设置 文件 删除, 类型连同文件已被删除"),
        .fixture =
            [](FixtureDb& db) {
                documentCatalogueFixture(db);
                // The trigger makes the meanwhile delete of every type take the documents under
                // it, so A2 goes along with its type.
                db.exec(
                    QStringLiteral("CREATE TRIGGER with_documents AFTER DELETE ON XZ文件类型 "
                                   "BEGIN DELETE FROM XZ文件名称 WHERE 文件类型 = "
                                   "old.类型编号; END"));
            },
        .open = openCatalogueOnA2,
        .meanwhile = QStringLiteral("DELETE FROM XZ文件类型"),
        .remove = [](QWidget* w) { return as<Catalogue>(w)->Command4; },
        .records = QStringLiteral("SELECT 文件编号 FROM XZ文件名称"),
        .messages = {QStringLiteral("该文件已不存在，列表将重新读取"),
                     QStringLiteral("该文件类型已不存在，列表将重新读取")},
        .deletes = 0,
        .focus = [](QWidget* w) -> QWidget* { return as<Catalogue>(w)->MSFlexGrid1; },
    };
}

}  // namespace

QList<HeldEnterRow> heldEnterDocuments() {
    // The third row renames A2 to B2 meanwhile: the row still exists, but not under the code the
    // window holds, so it expects the document-gone message and 0 deletes.
    QList<HeldEnterRow> rows{
        {
            .name = QStringLiteral("文件类型及名称设置 类型 删除"),
            .fixture = documentCatalogueFixture,
            .open =
                [] {
                    auto* w = openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
                    clickRow(w->MSFlexGrid1, 2);
                    return static_cast<QWidget*>(w);
                },
            .remove = [](QWidget* w) { return as<Catalogue>(w)->Command3; },
            .records = QStringLiteral("SELECT 类型编号 FROM XZ文件类型"),
        },
        {
            .name = QStringLiteral("文件类型及名称设置 文件 删除"),
            .fixture = documentCatalogueFixture,
            .open = openCatalogueOnA2,
            .remove = [](QWidget* w) { return as<Catalogue>(w)->Command4; },
            .records = QStringLiteral("SELECT 文件编号 FROM XZ文件名称"),
        },
        {
            .name = QStringLiteral("文件类型及名称设置 文件 删除, 编号已被改"),
            .fixture = documentCatalogueFixture,
            .open = openCatalogueOnA2,
            .meanwhile =
                QStringLiteral("UPDATE XZ文件名称 SET 文件编号 = 'B2' WHERE 文件编号 = 'A2'"),
            .remove = [](QWidget* w) { return as<Catalogue>(w)->Command4; },
            .records = QStringLiteral("SELECT 文件编号 FROM XZ文件名称"),
            .messages = {QStringLiteral("该文件已不存在，列表将重新读取")},
            .deletes = 0,
        },
        {
            .name = QStringLiteral("文件类型及名称设置 类型的最后一个文件 删除"),
            .fixture =
                [](FixtureDb& db) {
                    documentCatalogueFixture(db);
                    db.exec(QStringLiteral(
                        "UPDATE XZ文件名称 SET 文件类型 = '02' WHERE 文件编号 = 'A2'"));
                },
            .open =
                [] {
                    auto* w = openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
                    clickRow(w->MSFlexGrid1, 2);
                    clickRow(w->MSFlexGrid2, 1);
                    return static_cast<QWidget*>(w);
                },
            .remove = [](QWidget* w) { return as<Catalogue>(w)->Command4; },
            .records = QStringLiteral("SELECT 文件编号 FROM XZ文件名称"),
        },
        {
            .name = QStringLiteral("文件类型及名称设置 附件 删除"),
            .fixture = attachmentsOfA2,
            .open = []() -> QWidget* {
                QWidget* w = openCatalogueOnA2();
                // openCatalogueOnA2 may return null; the attachment grid is clicked only when it
                // did not, and null is passed on.
                if (w != nullptr) {
                    // Row 2 of MSFlexGrid3 is picked; the derived 附件已被删除 row removes the template
                    // with ID 2 meanwhile.
                    clickRow(as<Catalogue>(w)->MSFlexGrid3, 2);
                }
                return w;
            },
            .remove = [](QWidget* w) { return as<Catalogue>(w)->Command9; },
            .records = QStringLiteral("SELECT 模板标题 FROM XZ文件附件模板"),
        },
        {
            .name = QStringLiteral("文件默认流转路径设置 删除"),
            .fixture = documentRouteFixture,
            .open =
                [] {
                    QWidget* w = openDocumentRoute();
                    // The derived rows below delete route step ID 2 or document D1 meanwhile,
                    // while this row stays picked.
                    clickRow(as<Route>(w)->MSFlexGrid2, 2);
                    return w;
                },
            .remove = [](QWidget* w) { return as<Route>(w)->Command8; },
            .records = QStringLiteral("SELECT ID FROM XZ文件默认流转路径设置"),
        },
        documentOfGoneTypes(),
    };
    // Another console removed the record, or the document it is filed under, first.
    rows << removedMeanwhile(rowNamed(rows, QStringLiteral("文件类型及名称设置 类型 删除")),
                             QStringLiteral("类型已被删除"),
                             QStringLiteral("DELETE FROM XZ文件类型 WHERE 类型编号 = '02'"),
                             {QStringLiteral("该文件类型已不存在，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("文件类型及名称设置 附件 删除")),
                             QStringLiteral("附件已被删除"),
                             QStringLiteral("DELETE FROM XZ文件附件模板 WHERE ID = 2"),
                             {QStringLiteral("该附件已不存在，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("文件类型及名称设置 附件 删除")),
                             QStringLiteral("文件已被删除"), kRemoveA2,
                             {QStringLiteral("该文件已不存在，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("文件默认流转路径设置 删除")),
                             QStringLiteral("环节已被删除"),
                             QStringLiteral("DELETE FROM XZ文件默认流转路径设置 WHERE ID = 2"),
                             {QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("文件默认流转路径设置 删除")),
                             QStringLiteral("文件已被删除"),
                             QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'D1'"),
                             {QStringLiteral("该文件已不存在，列表将重新读取")});
    // The database refuses the delete.
    rows << failingDelete(rowNamed(rows, QStringLiteral("文件类型及名称设置 类型 删除")),
                          QStringLiteral("XZ文件类型"));
    // The derived rows appended above each copy a base row by name. They cover type '02' removed
    // meanwhile, attachment ID 2 removed, and A2 removed by kRemoveA2 while its attachment is
    // picked. They also cover route step ID 2 removed, document D1 removed under the route, and a
    // type delete that the database refuses on XZ文件类型.
    return rows;
}

}  // namespace testsupport
