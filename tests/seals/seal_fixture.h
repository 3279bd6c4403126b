#pragma once

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "pictures.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/tree_view.h"
#include "seals/seal_register.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

// What the seal tests share: the organization, seals with pictures, and the window.
namespace seals {

inline QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

struct Seal {
    QString name;
    QString dept;
    QString post;
    QVariant stopped = {};
    QVariant picture = testsupport::pictureBytes({40, 30}, "BMP");
    double height = 4;
    double width = 4;
    QString code = QStringLiteral("AAAAAAAAAAAAAAA");
};

inline qint64 addSeal(const Seal& s) {
    return gConn.insert(
        QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 文件, 高度, 宽度, 部门, 岗位, "
                       "作废日期) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        testsupport::typedNulls(
            {s.code, s.name, s.picture, s.height, s.width, s.dept, s.post, s.stopped}));
}

// The fixture's organization plus a post in 0102 held by 王五 and one held by O'Neil.
inline void addSealOrganization(testsupport::FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                       "岗位类别代号, 工号) VALUES ('P04', '管理员', '0102', 'B', '1003')"));
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                       "岗位类别代号, 工号) VALUES ('P05', '档案员', '0102', 'B', '1004')"));
    db.exec(QStringLiteral("INSERT INTO 员工档案 (工号, 姓名) VALUES ('1004', 'O''Neil')"));
}

using testsupport::table;

// The window as the menu item 印章设置 opens it.
inline frm印章设置* openSeals() {
    return testsupport::openFromMenu<frm印章设置>(QStringLiteral("印章设置"));
}

// The grid's rows below the header, columns 1 to 6 joined by "|".
inline QStringList gridRows(const frm印章设置* w) {
    return testsupport::gridRows(w->MSFlexGrid1, 1, 6);
}

// The grid row showing the seal of that name, -1 when none does.
inline int rowOf(const frm印章设置* w, const QString& name) {
    return testsupport::rowOf(w->MSFlexGrid1, 1, name);
}

// A user's click on the seal's row.
inline void clickSeal(frm印章设置* w, const QString& name) {
    const int row = rowOf(w, name);
    QVERIFY2(row > 0, qPrintable(name));
    testsupport::clickRow(w->MSFlexGrid1, row);
}

// Chooses a department in the chooser the button opens: select the node, then 确定.
inline void chooseDepartment(frm印章设置* w, QWidget* opener, const QString& code) {
    QTest::mouseClick(opener, Qt::LeftButton);
    QVERIFY(w->Picture4->isVisible());
    platform::TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    w->TreeView1->setSelectedItem(node);
    QTest::mouseClick(w->Command10, Qt::LeftButton);
}

// Opens the post list and clicks the post's item.
inline void choosePost(frm印章设置* w, const QString& code) {
    testsupport::openDropDown(w->Command2);
    QVERIFY(w->List1->isVisible());
    for (int i = 0; i < w->List1->count(); ++i) {
        QListWidgetItem* item = w->List1->item(i);
        if (item->text().startsWith(code + QLatin1Char(' '))) {
            testsupport::clickOnScreen(w->List1->viewport(),
                                       w->List1->visualItemRect(item).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no post %1").arg(code)));
}

using testsupport::items;

using testsupport::shown;

}  // namespace seals
