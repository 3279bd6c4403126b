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
#include "documents/document_seal.h"
#include "editor_tables.h"
#include "modal.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/rich_text_box.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

const QString kDocumentGone = QStringLiteral("该文件已不存在，列表将重新读取");

// Another console removes document D1, or removes it and adds another D1.
const QStringList kRemoveD1 = {QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'D1'")};
const QStringList kAddD1Again = {
    QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, "
                   "是否通知, 审批文件, 公用, 修改路径, 部门主管审批, 印章名称) VALUES "
                   "('D1', '另一文件', '01', '多级', 0, 0, 1, 1, 0, 0, '')")};

// ---- 文件默认流转路径设置: the steps of a document, filed under its number ----

using Route = frmXZ文件默认流转路径设置;

QWidget* openSingleLevelRoute() {
    showMainWindow();
    Route::Open(QStringLiteral("D1"), QStringLiteral("文件D1"), false,
                shownDocument(QStringLiteral("D1")));
    return platform::forms::existing<Route>();
}

// Clicks the department in the window's tree, which reads its posts.
void clickRouteDepartment(Route* w, const QString& dept) {
    platform::TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + dept);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                      w->TreeView1->visualItemRect(node).center());
}

// Picks the post through the drop-down, as the user does.
void pickRoutePost(Route* w, const QString& dept, const QString& post) {
    openDropDown(w->Command10);
    clickRouteDepartment(w, dept);
    platform::TreeNode* node = w->TreeView1->Node(QLatin1Char('G') + post);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    clickOnScreen(w->TreeView1->viewport(), w->TreeView1->visualItemRect(node).center());
}

// Starts a new step and picks the post through the drop-down, as the user does.
void addStep(Route* w, const QString& dept, const QString& post) {
    click(w->Command6);
    pickRoutePost(w, dept, post);
    QCOMPARE(w->Text1->text().section(QLatin1Char(' '), 0, 0), post);
}

// The user turns to another window, then clicks the part of the window's title bar that it
// leaves in sight: the window is the active one again.
void leaveAndComeBack(QWidget* w) {
    auto* other = new platform::Form();
    other->setObjectName(QStringLiteral("other"));
    other->Show();
    QMdiSubWindow* frame = as<platform::Form>(w)->subWindow();
    QVERIFY(frame->mdiArea()->activeSubWindow() != frame);
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    const QRegion inSight = frame->visibleRegion() & QRect(0, 0, frame->width(), title);
    QVERIFY(!inSight.isEmpty());
    clickOnScreen(frame, inSight.begin()->center());
    QCOMPARE(frame->mdiArea()->activeSubWindow(), frame);
}

ParentGone routeCase(const QString& name, std::function<QWidget*()> open,
                     std::function<void(Route*)> write, int tries = 1) {
    return {
        QStringLiteral("文件默认流转路径设置 ") + name,
        [](FixtureDb& db) {
            documentRouteFixture(db);
            addPostP06(db);
        },
        std::move(open),
        kRemoveD1,
        kAddD1Again,
        [write](QWidget* w) { write(as<Route>(w)); },
        QStringLiteral("SELECT ID, 文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复 "
                       "FROM XZ文件默认流转路径设置"),
        kDocumentGone,
        [](QWidget* w) {
            auto* window = as<Route>(w);
            return window->Text13->text().isEmpty() && window->Text1->text().isEmpty() &&
                   !window->Command9->isEnabled() && !window->Command8->isEnabled() &&
                   window->MSFlexGrid2->Rows() - 1 ==
                       table(QStringLiteral("SELECT ID FROM XZ文件默认流转路径设置 WHERE "
                                            "文件编号 = 'D1'"))
                           .size();
        },
        {},
        tries,
    };
}

// ---- 文件类型及名称设置: a dialog opened for the document shown, after the swap ----

using Catalogue = FrmXZ文件类型及名称设置;

ParentGone catalogueDialog(const QString& name, std::function<void(Catalogue*)> write,
                           const QString& rows, const QString& message) {
    return {
        QStringLiteral("文件类型及名称设置 ") + name +
            QStringLiteral(", a dialog opened after the swap"),
        [](FixtureDb& db) {
            documentCatalogueFixture(db);
            addPostP06(db);
            db.exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称) VALUES ('S1', '公章')"));
        },
        openCatalogueOnA2,
        {kRemoveA2},
        {QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用, "
                        "印章名称) VALUES ('A2', '另一文件', '01', '多级', 1, '')")},
        [write](QWidget* w) { write(as<Catalogue>(w)); },
        rows,
        message,
    };
}

QList<ParentGone> catalogueDialogs() {
    return {
        catalogueDialog(
            QStringLiteral("流程设置"),
            [](Catalogue* w) {
                click(w->Command7);
                auto* route = platform::forms::existing<Route>();
                QVERIFY(route != nullptr);
                addStep(route, QStringLiteral("0102"), QStringLiteral("P06"));
                click(route->Command9);
            },
            QStringLiteral("SELECT ID, 文件编号, 部门编号, 岗位编号, 环节序号 FROM "
                           "XZ文件默认流转路径设置"),
            kDocumentGone),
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
        routeCase(QStringLiteral("删除"), openDocumentRoute,
                  [](Route* w) {
                      clickRow(w->MSFlexGrid2, 2);
                      click(w->Command8);
                  }),
        routeCase(QStringLiteral("上移"), openDocumentRoute,
                  [](Route* w) {
                      clickRow(w->MSFlexGrid2, 2);
                      click(w->Command32[0]);
                  }),
        routeCase(QStringLiteral("单级流转 选择"), openSingleLevelRoute,
                  [](Route* w) {
                      click(w->Command6);
                      clickRouteDepartment(w, QStringLiteral("0102"));
                      w->TreeView1->Node(QStringLiteral("GP06"))->setCheckState(0, Qt::Checked);
                      click(w->Command6);
                  }),
        routeCase(QStringLiteral("新增, the user leaves the window and comes back"),
                  openDocumentRoute,
                  [](Route* w) {
                      addStep(w, QStringLiteral("0102"), QStringLiteral("P06"));
                      leaveAndComeBack(w);
                      click(w->Command9);
                  }),
        routeCase(
            QStringLiteral("新增, a second try after the message"), openDocumentRoute,
            [](Route* w) {
                for (int i = 0; i < 2; ++i) {
                    addStep(w, QStringLiteral("0102"), QStringLiteral("P06"));
                    click(w->Command9);
                }
            },
            2),
    };
}

// ---- 文件辅助选项设置: the options of a document, filed under its number ----

using Options = frmXZ文件辅助选项设置;

ParentGone auxiliaryOptions() {
    return {
        QStringLiteral("文件辅助选项设置 新增, the dialog shown again"),
        [](FixtureDb& db) {
            documentRouteFixture(db);
            db.exec(QStringLiteral(
                "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('D1', '加急')"));
        },
        [] {
            showMainWindow();
            auto& w = platform::forms::instance<Options>();
            w.Load();
            w.Text1[0]->setText(QStringLiteral("D1"));
            w.Text1[1]->setText(QStringLiteral("文件D1"));
            w.Show();
            return static_cast<QWidget*>(&w);
        },
        kRemoveD1,
        kAddD1Again,
        [](QWidget* w) {
            auto* dialog = as<Options>(w);
            dialog->Hide();
            dialog->Show();
            click(dialog->Command1);
            dialog->Text2->setText(QStringLiteral("抄送"));
            click(dialog->Command2);
        },
        QStringLiteral("SELECT ID, 文件编号, 选项 FROM XZ文件辅助选项"),
        kDocumentGone,
        [](QWidget* w) {
            return platform::ListCount(as<Options>(w)->List1) ==
                   table(QStringLiteral("SELECT ID FROM XZ文件辅助选项 WHERE 文件编号 = 'D1'"))
                       .size();
        },
    };
}

// ---- 文件模板设置: the body template of a document, filed under its identity ----

ParentGone bodyTemplate() {
    using Catalogue = FrmXZ文件类型及名称设置;
    return {
        QStringLiteral("文件模板设置 保存模板"),
        documentCatalogueFixture,
        openCatalogueOnA2,
        {kRemoveA2},
        {kAddA2Again},
        [](QWidget* w) {
            QVERIFY(whileModal<frmXZ文件模板设置>([w] { click(as<Catalogue>(w)->Command13); },
                                                  [](frmXZ文件模板设置& dialog) {
                                                      dialog.Text3->setPlainText(
                                                          QStringLiteral("请示报告正文"));
                                                      click(dialog.Command1);
                                                  }));
        },
        QStringLiteral("SELECT ID, 行政文件ID, 模板文件类型, 模板内容 FROM XZ文件模板"),
        QStringLiteral("该文件已不存在，模板没有保存"),
    };
}

}  // namespace

QList<ParentGone> parentGoneDocuments() {
    return routeSteps() + catalogueDialogs() +
           QList<ParentGone>{auxiliaryOptions(), bodyTemplate()};
}

}  // namespace testsupport
