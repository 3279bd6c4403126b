#include <QLineEdit>
#include <QPushButton>

#include "code_chosen.h"

#include "document_fixtures.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

using Catalogue = FrmXZ文件类型及名称设置;

Catalogue* openCatalogue() {
    return openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
}

}  // namespace

QList<CodeChosenRow> codeChosenCatalogue() {
    return {
        // The window opens adding a type, the last one current after the fill.
        {
            .name = QStringLiteral("文件类型及名称设置 打开时的新增 取消"),
            .fixture = documentCatalogueFixture,
            .open = [] { return static_cast<QWidget*>(openCatalogue()); },
            .path = [](QWidget* w, FixtureDb&) { click(as<Catalogue>(w)->Command1); },
            .list = [](QWidget* w) -> QWidget* { return as<Catalogue>(w)->MSFlexGrid1; },
            .buttons =
                [](QWidget* w) {
                    return QList<QAbstractButton*>{as<Catalogue>(w)->Command3,
                                                   as<Catalogue>(w)->Command4};
                },
            .rows = QStringLiteral("SELECT 类型编号, 类型名称, (SELECT COUNT(*) FROM XZ文件名称) "
                                   "FROM XZ文件类型"),
        },
        // The user shows a type, whose documents list with the last one current, and gives up
        // a new document.
        {
            .name = QStringLiteral("文件类型及名称设置 文件 新增 取消"),
            .fixture = documentCatalogueFixture,
            .open =
                [] {
                    Catalogue* w = openCatalogue();
                    clickRow(w->MSFlexGrid1, 1);
                    return static_cast<QWidget*>(w);
                },
            .path =
                [](QWidget* w, FixtureDb&) {
                    click(as<Catalogue>(w)->Command6);
                    click(as<Catalogue>(w)->Command6);
                },
            .list = [](QWidget* w) -> QWidget* { return as<Catalogue>(w)->MSFlexGrid2; },
            .buttons =
                [](QWidget* w) { return QList<QAbstractButton*>{as<Catalogue>(w)->Command4}; },
            .rows = QStringLiteral("SELECT 文件编号, 文件名称 FROM XZ文件名称"),
        },
        // The document shown is found gone on 确定: its type's documents list again, the last
        // one current, and the user gives up a new document.
        {
            .name = QStringLiteral("文件类型及名称设置 文件已不存在 新增 取消"),
            .fixture = documentCatalogueFixture,
            .open = []() -> QWidget* {
                Catalogue* w = openCatalogue();
                clickRow(w->MSFlexGrid1, 1);
                clickRow(w->MSFlexGrid2, 2);
                return w->Text3->text() == QStringLiteral("A2") ? w : nullptr;
            },
            .path =
                [](QWidget* w, FixtureDb& db) {
                    db.exec(QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'A2'"));
                    click(as<Catalogue>(w)->Command5);
                    click(as<Catalogue>(w)->Command6);
                    click(as<Catalogue>(w)->Command6);
                },
            .list = [](QWidget* w) -> QWidget* { return as<Catalogue>(w)->MSFlexGrid2; },
            .buttons =
                [](QWidget* w) { return QList<QAbstractButton*>{as<Catalogue>(w)->Command4}; },
            .rows = QStringLiteral("SELECT 文件编号, 文件名称 FROM XZ文件名称"),
            .messages = {QStringLiteral("该文件已不存在，列表将重新读取")},
        },
    };
}

}  // namespace testsupport
