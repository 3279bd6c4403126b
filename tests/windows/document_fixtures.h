#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "documents/catalogue_grids.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "documents/using_departments.h"
#include "fixture_db.h"
#include "platform/form.h"
#include "platform/tree_view.h"
#include "window_test.h"

// The documents the window tables share: a route of four steps on document D1, its posts picked
// as the user does, and a catalogue of four types and four documents, shown on document A2 as
// the user picks it; what the route window, the 使用部门 dialog and the catalogue show once a
// document is found gone.
namespace testsupport {

inline void documentRouteFixture(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) "
                       "VALUES ('P04', '主管', '0101', NULL)"));
    db.exec(
        QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, "
                       "流程类型, 是否公告, 是否通知, 审批文件, 公用, 修改路径, "
                       "部门主管审批, 印章名称) VALUES ('D1', '文件D1', '01', '多级', "
                       "0, 0, 1, 1, 1, 1, '')"));
    int number = 0;
    for (const auto& [dept, post] :
         {std::pair{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}, {"0101", "P04"}}) {
        db.exec(QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, "
                               "岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('D1', ?, "
                               "?, ?, 0, 0)"),
                {QString::fromUtf8(dept), QString::fromUtf8(post), ++number});
    }
}

// Post P06 保洁 of 0102, which no step names.
inline void addPostP06(FixtureDb& db) {
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, "
                       "工号) VALUES ('P06', '保洁', '0102', 'B', '1002')"));
}

inline QWidget* openDocumentRoute() {
    using W = frmXZ文件默认流转路径设置;
    testsupport::showMainWindow();
    W::Open(QStringLiteral("文件D1"), true, shownDocument(QStringLiteral("D1")));
    return static_cast<QWidget*>(platform::forms::existing<W>());
}

// Clicks the department in the route window's tree, which reads its posts.
inline void clickRouteDepartment(frmXZ文件默认流转路径设置* w, const QString& dept) {
    platform::TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + dept);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                      w->TreeView1->visualItemRect(node).center());
}

// Picks the post through the route window's drop-down, as the user does.
inline void pickRoutePost(frmXZ文件默认流转路径设置* w, const QString& dept, const QString& post) {
    openDropDown(w->Command10);
    clickRouteDepartment(w, dept);
    platform::TreeNode* node = w->TreeView1->Node(QLatin1Char('G') + post);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    clickOnScreen(w->TreeView1->viewport(), w->TreeView1->visualItemRect(node).center());
}

// Starts a new step and picks the post through the drop-down, as the user does.
inline void addStep(frmXZ文件默认流转路径设置* w, const QString& dept, const QString& post) {
    click(w->Command6);
    pickRoutePost(w, dept, post);
    QCOMPARE(w->Text1->text().section(QLatin1Char(' '), 0, 0), post);
}

// The route window found its document gone: it lists nothing filed under the number, says the
// document is gone, and nothing in it writes.
inline bool routeShowsGone(frmXZ文件默认流转路径设置* w) {
    const QWidget* writing[] = {w->Command6,  w->Command9,     w->Command8,
                                w->Command10, w->Command32[0], w->Command32[1],
                                w->Check1,    w->Check2,       w->Check3};
    return w->MSFlexGrid2->Rows() == 1 && w->Text13->text().isEmpty() &&
           w->Text1->text().isEmpty() &&
           w->Label1[0]->text().endsWith(QStringLiteral("该文件已不存在")) &&
           std::none_of(std::begin(writing), std::end(writing),
                        [](const QWidget* c) { return c->isEnabled(); });
}

// The 使用部门 dialog found its owner gone: it lists nothing filed under the code, says the
// owner is gone, and nothing in it writes.
inline void checkUsersShowGone(UsingDeptDialog& d, const QString& gone) {
    QCOMPARE(d.MSFlexGrid1->Rows(), 1);
    QVERIFY(d.Label1->text().endsWith(gone));
    for (const QPushButton* b : {d.Command1, d.Command2, d.Command3}) {
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }
}

// Every control of the route window that writes, clicked.
inline void tryRouteAgain(frmXZ文件默认流转路径设置* w) {
    const QList<QAbstractButton*> writing{w->Command6,  w->Command9,     w->Command8,
                                          w->Command10, w->Command32[0], w->Command32[1],
                                          w->Check1,    w->Check3};
    for (QAbstractButton* b : writing) {
        click(b);
    }
}

inline void documentCatalogueFixture(FixtureDb& db) {
    db.addOrganization();
    for (const char* code : {"01", "02", "03", "04"}) {
        db.exec(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (?, ?)"),
                {QString::fromUtf8(code), QStringLiteral("类型") + QString::fromUtf8(code)});
    }
    for (const char* number : {"A1", "A2", "A3", "A4"}) {
        db.exec(QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, "
                               "是否公告, 是否通知, 审批文件, 公用, 修改路径, 部门主管审批, "
                               "印章名称) VALUES (?, ?, '01', '多级', 0, 0, 1, 1, 0, 0, '')"),
                {QString::fromUtf8(number), QStringLiteral("文件") + QString::fromUtf8(number)});
        db.exec(QStringLiteral("INSERT INTO 编码规则 (文头, 流水号位数, 是否含年, 是否含月, "
                               "是否部门简称, 名称, 编号) VALUES ('嘉物请', 3, 1, 1, 1, ?, ?)"),
                {QStringLiteral("文件") + QString::fromUtf8(number), QString::fromUtf8(number)});
    }
}

inline QWidget* openCatalogueOnA2() {
    auto* w = openFromMenu<FrmXZ文件类型及名称设置>(QStringLiteral("文件类型及名称设置"));
    clickRow(w->MSFlexGrid1, 1);
    clickRow(w->MSFlexGrid2, 2);
    return w->Text3->text() == QStringLiteral("A2") ? w : nullptr;
}

// The catalogue, shown on A2, read its names again once a window opened for A2 found it gone:
// they are type 01's documents as stored now (another A2 a new entry), and none is shown or
// marked.
inline bool catalogueReadNamesAgain(QWidget* w) {
    auto* catalogue = dynamic_cast<FrmXZ文件类型及名称设置*>(w);
    return catalogue != nullptr &&
           column(catalogue->MSFlexGrid2, kNameIdCol) ==
               table(QStringLiteral(
                   "SELECT ID FROM XZ文件名称 WHERE 文件类型 = '01' ORDER BY 文件编号")) &&
           catalogue->Text3->text().isEmpty() && !marksAnItem(catalogue->MSFlexGrid2);
}

// Writes a file holding contents, names it in the attachment the catalogue shows under the title
// given, and saves the attachment, as the user does.
inline void saveAttachment(FrmXZ文件类型及名称设置* w, const QString& title,
                           const QString& fileName, const QByteArray& contents) {
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    w->Text6->setText(title);
    w->Text5->setText(path);
    click(w->Command10);
}

// Another console removes document A2, and adds another under its number.
inline const QString kRemoveA2 = QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'A2'");
inline const QString kAddA2Again = QStringLiteral(
    "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用) "
    "VALUES ('A2', '另一文件', '01', '多级', 1)");

}  // namespace testsupport
