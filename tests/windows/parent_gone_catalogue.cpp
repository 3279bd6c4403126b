/*
 * Builds the parent-gone cases for the document type and name catalogue, its route window and its
 * seal dialog. Attachments and route steps are filed under the document's number A2, and documents
 * are filed under their type's code 01. Most cases share documentCatalogueFixture,
 * openCatalogueOnA2, kRemoveA2 and kAddA2Again. catalogueDialog builds cases for dialogs opened
 * from the catalogue, and routeOfA2 adds a route step and route-window checks to a case. Several
 * builders start from another case and change only its name, write, open, fixture or checks.
 * parentGoneCatalogue joins the plain cases to the dialog cases.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "parent_gone.h"

#include "document_fixtures.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "documents/document_seal.h"
#include "editor_tables.h"
#include "modal.h"
#include "platform/flex_grid.h"
#include "platform/list_box.h"
#include "window_test.h"

namespace testsupport {

namespace {

// 文件类型及名称设置: a document's attachments and route filed under its number, a document
// filed under its type's code.

using Catalogue = FrmXZ文件类型及名称设置;

const QString kDocumentGone = QStringLiteral("该文件已不存在，列表将重新读取");

// ---- a document's attachments ----

ParentGone attachmentAdded() {
    // Command11 starts a new attachment, its type is set to txt, and saveAttachment saves it. The
    // check passes once the document number box Text3 is cleared.
    return {
        .name = QStringLiteral("文件类型及名称设置 附件"),
        .fixture = documentCatalogueFixture,
        .open = openCatalogueOnA2,
        .remove = {kRemoveA2},
        .addAgain = {kAddA2Again},
        .write =
            [](QWidget* w) {
                Catalogue* window = as<Catalogue>(w);
                click(window->Command11);
                window->Combo1->setEditText(QStringLiteral("txt"));
                saveAttachment(window, QStringLiteral("请示附件"), QStringLiteral("附件.txt"),
                               "附件");
            },
        .rows = QStringLiteral("SELECT ID, 模板标题, 行政文件ID, 文件编号 FROM XZ文件附件模板"),
        .message = kDocumentGone,
        .readAgain = [](QWidget* w) { return as<Catalogue>(w)->Text3->text().isEmpty(); },
    };
}

// Adds a 请示范文 attachment filed under A2's ID and number. A SELECT reads both keys from XZ文件名称, so
// the row matches whatever ID the fixture gave A2.
ParentGone attachmentEdited() {
    return {
        .name = QStringLiteral("文件类型及名称设置 附件 上传修改"),
        .fixture =
            [](FixtureDb& db) {
                documentCatalogueFixture(db);
                db.exec(QStringLiteral(
                    "INSERT INTO XZ文件附件模板 (模板标题, 模板文件类型, 行政文件ID, 文件编号) "
                    "SELECT '请示范文', 'txt', ID, 文件编号 FROM XZ文件名称 WHERE 文件编号 = "
                    "'A2'"));
            },
        .open = []() -> QWidget* {
            // A nullptr result tells the caller the window could not be brought to the attachment.
            QWidget* w = openCatalogueOnA2();
            if (w == nullptr) {
                return nullptr;
            }
            clickRow(as<Catalogue>(w)->MSFlexGrid3, 1);
            return as<Catalogue>(w)->Text6->text() == QStringLiteral("请示范文") ? w : nullptr;
        },
        .remove = {kRemoveA2},
        .addAgain = {kAddA2Again},
        .write =
            [](QWidget* w) {
                saveAttachment(as<Catalogue>(w), QStringLiteral("请示范文二"),
                               QStringLiteral("范文.txt"), "范文");
            },
        .rows = QStringLiteral("SELECT ID, 模板标题, 模板文件类型, 模板内容, 行政文件ID, 文件编号 "
                               "FROM XZ文件附件模板"),
        .message = kDocumentGone,
        .readAgain =
            [](QWidget* w) {
                Catalogue* window = as<Catalogue>(w);
                // Beyond the cleared number, the attachment grid must hold only its header row.
                return window->Text3->text().isEmpty() && window->MSFlexGrid3->Rows() == 1;
            },
    };
}

// ---- a new document, filed under its type's code ----

ParentGone documentOfAType() {
    // The opener picks type row 1 and returns nullptr unless Text1 then reads 01. The write starts
    // a new document with Command6, gives it number A9 and saves with Command5. The other console
    // deletes type 01 and adds another type under the same code.
    return {
        .name = QStringLiteral("文件类型及名称设置 新增文件"),
        .fixture = documentCatalogueFixture,
        .open =
            [] {
                auto* w = openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
                clickRow(w->MSFlexGrid1, 1);
                return w->Text1->text() == QStringLiteral("01") ? w : nullptr;
            },
        .remove = {QStringLiteral("DELETE FROM XZ文件类型 WHERE 类型编号 = '01'")},
        .addAgain = {QStringLiteral(
            "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '另一类型')")},
        .write =
            [](QWidget* w) {
                Catalogue* window = as<Catalogue>(w);
                click(window->Command6);
                window->Text3->setText(QStringLiteral("A9"));
                window->Text4->setText(QStringLiteral("文件A9"));
                click(window->Command5);
            },
        .rows = QStringLiteral("SELECT ID, 文件编号, 文件类型 FROM XZ文件名称"),
        .message = QStringLiteral("该文件类型已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                Catalogue* window = as<Catalogue>(w);
                // The type grid, less its header, must hold as many rows as the types now stored.
                return window->Text3->text().isEmpty() &&
                       window->MSFlexGrid1->Rows() - 1 ==
                           table(QStringLiteral("SELECT ID FROM XZ文件类型")).size();
            },
    };
}

// ---- deletes, each a write under the record it removes ----

// The document shown is given another number by the other console (or that and A2 added again):
// the delete removes neither.
ParentGone documentDeleted() {
    // The other console renumbers A2 to A9 and then adds another A2. The delete with Command4 must
    // remove neither, and the list must show A9.
    return {
        .name = QStringLiteral("文件类型及名称设置 删除文件, renamed"),
        .fixture = documentCatalogueFixture,
        .open = openCatalogueOnA2,
        .remove = {QStringLiteral("UPDATE XZ文件名称 SET 文件编号 = 'A9' WHERE 文件编号 = 'A2'")},
        .addAgain = {kAddA2Again},
        .write = [](QWidget* w) { click(as<Catalogue>(w)->Command4); },
        .rows = QStringLiteral("SELECT ID, 文件编号, 文件名称 FROM XZ文件名称"),
        .message = kDocumentGone,
        .readAgain =
            [](QWidget* w) {
                Catalogue* window = as<Catalogue>(w);
                return window->Text3->text().isEmpty() &&
                       column(window->MSFlexGrid2, 1).contains(QStringLiteral("A9"));
            },
        .endsOnList = true,
    };
}

// As documentDeleted, but for type 01 renumbered to 09 and deleted with Command3.
ParentGone typeDeleted() {
    return {
        .name = QStringLiteral("文件类型及名称设置 删除类型, renamed"),
        .fixture = documentCatalogueFixture,
        .open =
            [] {
                auto* w = openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
                clickRow(w->MSFlexGrid1, 1);
                return w->Text1->text() == QStringLiteral("01") ? w : nullptr;
            },
        .remove = {QStringLiteral("UPDATE XZ文件类型 SET 类型编号 = '09' WHERE 类型编号 = '01'")},
        .addAgain = {QStringLiteral(
            "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '另一类型')")},
        .write = [](QWidget* w) { click(as<Catalogue>(w)->Command3); },
        .rows = QStringLiteral("SELECT ID, 类型编号, 类型名称 FROM XZ文件类型"),
        .message = QStringLiteral("该文件类型已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                Catalogue* window = as<Catalogue>(w);
                return window->Text1->text().isEmpty() &&
                       column(window->MSFlexGrid1, 1).contains(QStringLiteral("09"));
            },
        .endsOnList = true,
    };
}

// An attachment filed under the document shown: deleted only while the document is.
ParentGone attachmentDeleted() {
    // Keeps attachmentEdited's fixture, opener and checks, and deletes with Command9 instead of
    // saving.
    ParentGone row = attachmentEdited();
    row.name = QStringLiteral("文件类型及名称设置 附件 删除");
    row.write = [](QWidget* w) { click(as<Catalogue>(w)->Command9); };
    row.endsOnList = true;
    return row;
}

// ---- a document's route, converted to one level ----

ParentGone routeLevelConverted() {
    // Files two multi-level steps under A2, P02 as step 1 and P03 as step 2. Clicking Option1[1]
    // asks whether to convert them to a single level.
    return {
        .name = QStringLiteral("文件类型及名称设置 流程类型 改单级"),
        .fixture =
            [](FixtureDb& db) {
                documentCatalogueFixture(db);
                for (const auto& [post, number] : {std::pair{"P02", 1}, {"P03", 2}}) {
                    db.exec(QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, "
                                           "部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) "
                                           "VALUES ('A2', '0101', ?, ?, 0, 0)"),
                            {QString::fromUtf8(post), number});
                }
            },
        .open = openCatalogueOnA2,
        .remove = {kRemoveA2},
        .addAgain = {kAddA2Again},
        .write = [](QWidget* w) { as<Catalogue>(w)->Option1[1]->click(); },
        .rows = QStringLiteral(
            "SELECT r.ID, r.文件编号, r.环节序号, n.流程类型 FROM "
            "XZ文件默认流转路径设置 r LEFT JOIN XZ文件名称 n ON n.文件编号 = r.文件编号"),
        .message = kDocumentGone,
        .readAgain = [](QWidget* w) { return as<Catalogue>(w)->Text3->text().isEmpty(); },
        .questions = {QStringLiteral("已经设置了多级流转的流转环节，是否要改成单级流转？")},
    };
}

// ---- a dialog opened for the document shown, after the swap ----

ParentGone catalogueDialog(const QString& name, std::function<void(Catalogue*)> write,
                           const QString& rows, const QString& message) {
    // The fixture adds post P06 for addRouteStep and seal S1 公章 for the seal dialog. The document
    // added again is multi-level, public and has no seal. readAgain is left unset.
    return {
        .name = QStringLiteral("文件类型及名称设置 ") + name +
                QStringLiteral(", a dialog opened after the swap"),
        .fixture =
            [](FixtureDb& db) {
                documentCatalogueFixture(db);
                addPostP06(db);
                db.exec(
                    QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称) VALUES ('S1', '公章')"));
            },
        .open = openCatalogueOnA2,
        .remove = {kRemoveA2},
        .addAgain = {QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, "
                                    "流程类型, 公用, 印章名称) VALUES ('A2', '另一文件', '01', "
                                    "'多级', 1, '')")},
        .write = [write](QWidget* w) { write(as<Catalogue>(w)); },
        .rows = rows,
        .message = message,
    };
}

// ---- the route of the document shown, in its own window beside the catalogue ----

using Route = frmXZ文件默认流转路径设置;

const QString kRouteSteps =
    QStringLiteral("SELECT ID, 文件编号, 部门编号, 岗位编号, 环节序号 FROM XZ文件默认流转路径设置");

// Callers compare the result with nullptr, so no route window may be open.
Route* routeWindow() {
    return platform::forms::existing<Route>();
}

// The user adds a step in the route window and saves it.
void addRouteStep() {
    // QVERIFY returns from this function on failure, so no step is added when the route window is
    // missing; Command9 saves.
    Route* route = routeWindow();
    QVERIFY(route != nullptr);
    addStep(route, QStringLiteral("0102"), QStringLiteral("P06"));
    click(route->Command9);
}

// The route window lists and writes nothing more, and the catalogue read its names again. A2
// has a step, which stays filed under the number for whichever document holds it.
ParentGone routeOfA2(ParentGone row) {
    // The old fixture is copied into the capture before row.fixture is replaced; otherwise the
    // lambda would call itself.
    row.fixture = [fixture = row.fixture](FixtureDb& db) {
        fixture(db);
        db.exec(
            QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, "
                           "环节序号, 单级流转, 需要回复) VALUES ('A2', '0101', 'P02', 1, 0, "
                           "0)"));
    };
    // Passes only when a route window exists, reports the document gone, and the catalogue has
    // read its names again.
    row.readAgain = [](QWidget* w) {
        return routeWindow() != nullptr && routeShowsGone(routeWindow()) &&
               catalogueReadNamesAgain(w);
    };
    row.again = [](QWidget*) { tryRouteAgain(routeWindow()); };
    return row;
}

// Opens the route window with Command7 before the other console acts, so the write only adds and
// saves a step.
ParentGone routeOpenedBeforeTheSwap() {
    ParentGone row = routeOfA2(catalogueDialog(
        QStringLiteral("流程设置"), [](Catalogue*) { addRouteStep(); }, kRouteSteps,
        kDocumentGone));
    row.name = QStringLiteral("文件类型及名称设置 流程设置, the route opened before the swap");
    // The catalogue reads its names behind the route window, which stays in front.
    row.readAgain = [readAgain = row.readAgain](QWidget* w) {
        return readAgain(w) && routeWindow()->subWindow()->mdiArea()->activeSubWindow() ==
                                   routeWindow()->subWindow();
    };
    // Command7 is clicked only when the catalogue opened.
    row.open = []() -> QWidget* {
        QWidget* w = openCatalogueOnA2();
        if (w != nullptr) {
            click(as<Catalogue>(w)->Command7);
        }
        return w;
    };
    return row;
}

// In the first case the route window is opened from the write, after the swap. In the seal case,
// whileModal clicks Command12, finds exactly one 公章 in the list, clicks it where it is drawn and
// confirms with Command1.
QList<ParentGone> catalogueDialogs() {
    return {
        // Opening the route says the document is gone: the steps listed under A2 are the new
        // document's.
        routeOfA2(catalogueDialog(
            QStringLiteral("流程设置"), [](Catalogue* w) { click(w->Command7); }, kRouteSteps,
            kDocumentGone)),
        routeOpenedBeforeTheSwap(),
        catalogueDialog(
            QStringLiteral("用印设置"),
            [](Catalogue* w) {
                QVERIFY(whileModal<frm用印设置>(
                    [&] { click(w->Command12); },
                    [](frm用印设置& dialog) {
                        const auto found =
                            dialog.List1->findItems(QStringLiteral("公章"), Qt::MatchExactly);
                        QCOMPARE(found.size(), 1);
                        clickOnScreen(dialog.List1->viewport(),
                                      dialog.List1->visualItemRect(found.front()).center());
                        click(dialog.Command1);
                    }));
            },
            QStringLiteral("SELECT ID, 文件编号, 印章名称 FROM XZ文件名称"),
            QStringLiteral("该文件已不存在，印章没有保存")),
    };
}

}  // namespace

// The seven catalogue cases, followed by the dialog cases.
QList<ParentGone> parentGoneCatalogue() {
    return QList<ParentGone>{attachmentAdded(),    attachmentEdited(), attachmentDeleted(),
                             documentOfAType(),    documentDeleted(),  typeDeleted(),
                             routeLevelConverted()} +
           catalogueDialogs();
}

}  // namespace testsupport
