/*
 * Builds the document-side parent-gone cases. Each ParentGone pairs a fixture and a way to open a
 * window on a document with SQL that removes that document (and SQL that adds another under the
 * same key), a write done through the window, a query over the child table that write touches, the
 * message text, and a check of how the window looks once it has read its list again. Route steps,
 * auxiliary options, the body template and the using departments each have their own builder, and
 * parentGoneDocuments joins their lists in that order.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegion>
#include <QStyle>
#include <QTest>

#include "parent_gone.h"

#include "document_fixtures.h"
#include "documents/auxiliary_options.h"
#include "documents/body_template.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "documents/using_departments.h"
#include "editor_tables.h"
#include "modal.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/rich_text_box.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// Shared by every case in this file except the template case, whose message instead says the
// template was not saved.
const QString kDocumentGone = QStringLiteral("该文件已不存在，列表将重新读取");

// Another console removes document D1, or removes it and adds another D1.
const QStringList kRemoveD1 = {QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'D1'")};
// Reuses the number D1 under another name, so the number still matches but no longer names the
// document the window opened on.
const QStringList kAddD1Again = {
    QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, "
                   "是否通知, 审批文件, 公用, 修改路径, 部门主管审批, 印章名称) VALUES "
                   "('D1', '另一文件', '01', '多级', 0, 0, 1, 1, 0, 0, '')")};

// ---- 文件默认流转路径设置: the steps of a document, filed under its number ----

using Route = frmXZ文件默认流转路径设置;

// Opens the route window through Route::Open with the shown D1 record rather than from a menu; the
// window is then fetched with platform::forms::existing, and only the 单级流转 case uses this opener.
QWidget* openSingleLevelRoute() {
    showMainWindow();
    Route::Open(QStringLiteral("文件D1"), false, shownDocument(QStringLiteral("D1")));
    return platform::forms::existing<Route>();
}

// open is a parameter because the single-level case opens the window another way; the write lambda
// hands the caller's step the widget already cast to Route.
ParentGone routeCase(const QString& name, std::function<QWidget*()> open,
                     std::function<void(Route*)> write) {
    return {
        .name = QStringLiteral("文件默认流转路径设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                // The route fixture plus post P06, which the adding and saving writes pick under
                // department 0102.
                documentRouteFixture(db);
                addPostP06(db);
            },
        .open = std::move(open),
        .remove = kRemoveD1,
        .addAgain = kAddD1Again,
        .write = [write](QWidget* w) { write(as<Route>(w)); },
        .rows = QStringLiteral("SELECT ID, 文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, "
                               "需要回复 FROM XZ文件默认流转路径设置"),
        .message = kDocumentGone,
        .readAgain = [](QWidget* w) { return routeShowsGone(as<Route>(w)); },
        .again = [](QWidget* w) { tryRouteAgain(as<Route>(w)); },
    };
}

// Eight cases, and only the delete is wrapped in deleting(); the last three leave the window and
// come back, and two of those never click Command9.
QList<ParentGone> routeSteps() {
    return {
        routeCase(QStringLiteral("新增"), openDocumentRoute,
                  [](Route* w) {
                      click(w->Command6);
                      pickRoutePost(w, QStringLiteral("0102"), QStringLiteral("P06"));
                      click(w->Command9);
                  }),
        routeCase(QStringLiteral("保存"), openDocumentRoute,
                  [](Route* w) {
                      clickRow(w->MSFlexGrid2, 2);
                      pickRoutePost(w, QStringLiteral("0102"), QStringLiteral("P06"));
                      click(w->Command9);
                  }),
        deleting(routeCase(QStringLiteral("删除"), openDocumentRoute,
                           [](Route* w) {
                               clickRow(w->MSFlexGrid2, 2);
                               click(w->Command8);
                           })),
        routeCase(QStringLiteral("上移"), openDocumentRoute,
                  [](Route* w) {
                      // Row 2 is picked so that moving it up has a step above it to trade places
                      // with.
                      clickRow(w->MSFlexGrid2, 2);
                      click(w->Command32[0]);
                  }),
        routeCase(QStringLiteral("单级流转 选择"), openSingleLevelRoute,
                  [](Route* w) {
                      // Command6 is clicked once before the department is chosen and again after
                      // P06's node is checked; this case never clicks Command9.
                      click(w->Command6);
                      clickRouteDepartment(w, QStringLiteral("0102"));
                      w->TreeView1->Node(QStringLiteral("GP06"))->setCheckState(0, Qt::Checked);
                      click(w->Command6);
                  }),
        routeCase(QStringLiteral("新增, the user leaves the window and comes back"),
                  openDocumentRoute,
                  [](Route* w) {
                      addStep(w, QStringLiteral("0102"), QStringLiteral("P06"));
                      // Leaving and coming back falls between entering the step and clicking
                      // Command9, so the click runs on the window as it stands after coming back.
                      leaveAndComeBack(w);
                      click(w->Command9);
                  }),
        // Coming back reads the steps again, and finds the document gone before anything is
        // written.
        routeCase(QStringLiteral("the user leaves the window and comes back"), openDocumentRoute,
                  [](Route* w) { leaveAndComeBack(w); }),
        routeCase(QStringLiteral("部门主管审批, then the user leaves the window and comes back"),
                  openDocumentRoute,
                  [](Route* w) {
                      // Only the checkbox is toggled before leaving; no save click follows.
                      click(w->Check3);
                      leaveAndComeBack(w);
                  }),
    };
}

// ---- 文件辅助选项设置: the options of a document, filed under its number ----

using Options = frmXZ文件辅助选项设置;

// The dialog is hidden and shown again after the swap, which lists the options again; then
// the write, if any.
ParentGone auxiliaryOptions(const QString& name, std::function<void(Options*)> write) {
    return {
        .name =
            QStringLiteral("文件辅助选项设置") + name + QStringLiteral(", the dialog shown again"),
        .fixture =
            [](FixtureDb& db) {
                documentRouteFixture(db);
                db.exec(QStringLiteral(
                    "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('D1', '加急')"));
            },
        .open =
            [] {
                showMainWindow();
                // The dialog is the shared form instance: Load runs first, then the number and
                // name of D1 go into Text1[0] and Text1[1], and Show comes last.
                auto& w = platform::forms::instance<Options>();
                w.Load();
                w.Text1[0]->setText(QStringLiteral("D1"));
                w.Text1[1]->setText(QStringLiteral("文件D1"));
                w.Show();
                return static_cast<QWidget*>(&w);
            },
        .remove = kRemoveD1,
        .addAgain = kAddD1Again,
        .write =
            [write](QWidget* w) {
                auto* dialog = as<Options>(w);
                // Hide then Show runs in every case, so the case with an empty write checks the
                // reshown dialog alone.
                dialog->Hide();
                dialog->Show();
                write(dialog);
            },
        .rows = QStringLiteral("SELECT ID, 文件编号, 选项 FROM XZ文件辅助选项"),
        .message = kDocumentGone,
        // Nothing listed under the number, and nothing that writes.
        .readAgain =
            [](QWidget* w) {
                auto* dialog = as<Options>(w);
                // The fixture's 加急 row is not removed with D1, so a count of zero means nothing is
                // listed under D1 although the row is still stored.
                return platform::ListCount(dialog->List1) == 0 && !dialog->Command1->isEnabled() &&
                       !dialog->Command2->isEnabled();
            },
        .again =
            [](QWidget* w) {
                click(as<Options>(w)->Command1);
                click(as<Options>(w)->Command2);
            },
    };
}

// The empty name gives the case with no write; the second case clicks Command1, types 抄送 and
// clicks Command2.
QList<ParentGone> auxiliaryOptionRows() {
    return {
        auxiliaryOptions(QString(), [](Options*) {}),
        auxiliaryOptions(QStringLiteral(" 新增"),
                         [](Options* dialog) {
                             click(dialog->Command1);
                             dialog->Text2->setText(QStringLiteral("抄送"));
                             click(dialog->Command2);
                         }),
    };
}

// ---- 文件模板设置: the body template of a document, filed under its identity ----

using Catalogue = FrmXZ文件类型及名称设置;

// The only case here with neither readAgain nor again, so both keep their default values; the
// write runs inside the modal template dialog that Command13 opens.
ParentGone bodyTemplate() {
    return {
        .name = QStringLiteral("文件模板设置 保存模板"),
        .fixture = documentCatalogueFixture,
        .open = openCatalogueOnA2,
        .remove = {kRemoveA2},
        .addAgain = {kAddA2Again},
        .write =
            [](QWidget* w) {
                QVERIFY(whileModal<frmXZ文件模板设置>([w] { click(as<Catalogue>(w)->Command13); },
                                                      [](frmXZ文件模板设置& dialog) {
                                                          dialog.Text3->setPlainText(
                                                              QStringLiteral("请示报告正文"));
                                                          click(dialog.Command1);
                                                      }));
            },
        .rows = QStringLiteral("SELECT ID, 行政文件ID, 模板文件类型, 模板内容 FROM XZ文件模板"),
        .message = QStringLiteral("该文件已不存在，模板没有保存"),
    };
}

// ---- 文件类型的使用部门: the departments of a document, filed under its number ----

ParentGone documentUsers() {
    return {
        .name = QStringLiteral("文件类型的使用部门, a dialog opened after the swap"),
        .fixture =
            [](FixtureDb& db) {
                documentCatalogueFixture(db);
                // A2 is made non-public and given department 0101, so a using-department row is
                // filed under its number; the A2 added again is non-public too.
                db.exec(QStringLiteral("UPDATE XZ文件名称 SET 公用 = 0 WHERE 文件编号 = 'A2'"));
                db.exec(QStringLiteral(
                    "INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('A2', '0101')"));
            },
        .open = openCatalogueOnA2,
        .remove = {kRemoveA2},
        .addAgain = {QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, "
                                    "流程类型, 公用) VALUES ('A2', '另一文件', '01', '多级', 0)")},
        .write =
            [](QWidget* w) {
                QVERIFY(whileModal<UsingDeptDialog>(
                    [w] { click(as<Catalogue>(w)->Command15); },
                    [](UsingDeptDialog& dialog) {
                        // The dialog opens after the swap, so its caption check comes before
                        // either of its buttons is clicked.
                        checkUsersShowGone(dialog, QStringLiteral("该文件已不存在"));
                        click(dialog.Command1);
                        click(dialog.Command2);
                    }));
            },
        .rows = QStringLiteral("SELECT ID, 文件编号, 部门 FROM 文件使用部门设置"),
        .message = kDocumentGone,
        .readAgain = catalogueReadNamesAgain,
    };
}

}  // namespace

// Twelve cases in all: eight route steps, two option cases, then the template and the using
// departments.
QList<ParentGone> parentGoneDocuments() {
    return routeSteps() + auxiliaryOptionRows() +
           QList<ParentGone>{bodyTemplate(), documentUsers()};
}

}  // namespace testsupport
