// The permission-group window's posts panel: the department tree and the posts granted the
// selected group.
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "organization/department_tree.h"
#include "organization/permission_groups.h"
#include "platform/controls.h"
#include "platform/images.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/user_pick.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::place;
using platform::TreeNode;
using platform::TreeView;

const QString kHolderMark = QStringLiteral("·");
constexpr int kPostImage = 2;
constexpr int kPostWidth = 30;
constexpr int kDeptWidth = 50;

// Fills a part of a post item to a width that counts two for every character.
QString filled(const QString& text, int width) {
    return text.size() < width / 2 ? text + QString(width - 2 * text.size(), QLatin1Char(' '))
                                   : text;
}

// The legend beside the department tree: the department picture above the post picture.
QPixmap legendPicture() {
    QPixmap pm(16, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawPixmap(0, 0, platform::pictureIcon(platform::Picture::Department).pixmap(16, 16));
    p.drawPixmap(0, 20, platform::pictureIcon(platform::Picture::Post).pixmap(16, 16));
    return pm;
}

}  // namespace

void frmRole::buildPostArea() {
    Frame2 = platform::newFrame(this, QStringLiteral("Frame2"), QStringLiteral("对应部门岗位设置"));
    place(Frame2, 7005, 0, 8355, 8580);
    TreeView2 = new TreeView(Frame2);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setAccessibleName(QStringLiteral("部门岗位"));
    TreeView2->setImageList(platform::standardImageList());
    place(TreeView2, 120, 240, 6600, 3960);
    Image1 = new QLabel(Frame2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(legendPicture());
    place(Image1, 6840, 360, 240, 540);
    platform::newLabel(Frame2, QStringLiteral("表示部门"), 7140, 360, 1000, 240,
                       QStringLiteral("Label7"));
    platform::newLabel(Frame2, QStringLiteral("表示岗位"), 7140, 660, 1000, 240,
                       QStringLiteral("Label8"));

    List3 = new platform::ListBox(Frame2);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setAccessibleName(QStringLiteral("对应岗位"));
    // The parts of an item line up in a fixed-width font, where a Chinese character is two wide.
    List3->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    place(List3, 120, 4215, 8115, 3600);

    Picture2 = new QWidget(Frame2);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    place(Picture2, 120, 7835, 8115, 555);
    Label5 = platform::newLabel(Picture2, QStringLiteral("姓名"), 60, 150, 495, 255,
                                QStringLiteral("Label5"));
    Text5 = platform::newTextBox(Picture2, QStringLiteral("Text5"), 600, 90, 1800);
    platform::labelFor(Label5, Text5);
    Command8 = platform::newButton(Picture2, QStringLiteral("Command8"), QStringLiteral("定位"),
                                   2520, 60, 855, 400);
    Command5 = platform::newButton(Picture2, QStringLiteral("Command5"), QStringLiteral("添加"),
                                   5220, 60, 855, 400);
    Command6 = platform::newButton(Picture2, QStringLiteral("Command6"), QStringLiteral("取消"),
                                   6180, 60, 855, 400);
    Command7 = platform::newButton(Picture2, QStringLiteral("Command7"), QStringLiteral("保存"),
                                   7140, 60, 855, 400);

    connect(TreeView2, &TreeView::NodeClick, this,
            [this](TreeNode* node) { Trap(textBox(), [&] { deptTree_->nodeClicked(node); }); });
    connect(TreeView2, &TreeView::DblClick, this, [this] { 添加(); });
    connect(Command5, &QPushButton::clicked, this, [this] { 添加(); });
    connect(Command6, &QPushButton::clicked, this, [this] { 取消(); });
    // After a removal 取消 waits for the post the user picks next.
    connect(List3, &QListWidget::itemSelectionChanged, this, [this] {
        if (platform::ListIndex(List3) >= 0) {
            Command6->setEnabled(true);
        }
    });
    connect(Command7, &QPushButton::clicked, this, [this] { 保存(); });
    connect(Command8, &QPushButton::clicked, this, [this] { 定位(); });
    connect(Text5, &QLineEdit::returnPressed, this, [this] { 定位(); });
}

// ---- Posts of the selected group ----

// The item carries its post code.
void frmRole::addPostItem(const QString& code, const QString& postPart, const QString& deptPart,
                          const QString& holderPart) {
    platform::AddItem(List3,
                      filled(postPart, kPostWidth) + filled(deptPart, kDeptWidth) + holderPart);
    platform::setItemValue(List3, platform::NewIndex(List3), code);
}

void frmRole::对应岗位() {
    platform::Clear(List3);
    const db::Rows rows = gConn.query(
        QStringLiteral(
            "SELECT 岗位权限设置.ID, 岗位权限设置.组代号, 岗位权限设置.岗位代号, "
            "岗位权限设置.授权, 岗位信息new.岗位名称,职能部门new.职能部门编号,"
            "职能部门new.职能部门名称,员工档案.姓名"
            " FROM 岗位权限设置 INNER JOIN 岗位信息new ON 岗位权限设置.岗位代号 = "
            "岗位信息new.岗位代号"
            " Inner Join 职能部门New On 岗位信息new.职能部门代号=职能部门new.职能部门编号"
            " left join 员工档案 on 岗位信息new.工号 = 员工档案.工号"
            " Where 组代号=? AND 岗位权限设置.授权=1"),
        {shownGroup_.key.value});
    for (const db::Row& row : rows) {
        const QString code = row.text(QStringLiteral("岗位代号"));
        addPostItem(
            code, code + QLatin1Char(' ') + platform::Trim(row.text(QStringLiteral("岗位名称"))),
            row.text(QStringLiteral("职能部门编号")) + QLatin1Char(' ') +
                row.text(QStringLiteral("职能部门名称")),
            row.isNull(QStringLiteral("姓名")) ? QString()
                                               : kHolderMark + row.text(QStringLiteral("姓名")));
    }
    // The group's posts as the user picked it: 取消 acts on the post the user marks.
    Command6->setEnabled(true);
}

void frmRole::添加() {
    const TreeNode* node = TreeView2->SelectedItem();
    if (node == nullptr || node->Image() != kPostImage) {
        return;
    }
    if (!groupToWrite()) {
        return;
    }
    const QString code = node->Key().mid(1);
    if (platform::FindItemValue(List3, code) >= 0) {
        return;
    }
    Trap(textBox(), [&] {
        // The node shows the name and the holder joined by a blank; a name may hold blanks.
        const db::Rows rows = gConn.query(
            QStringLiteral("select 岗位信息new.岗位名称, 员工档案.姓名 from 岗位信息new left join "
                           "员工档案 on 员工档案.工号 = 岗位信息new.工号 where "
                           "岗位信息new.岗位代号 = ?"),
            {code});
        if (rows.empty()) {
            return;
        }
        const db::Row& row = rows.front();
        const TreeNode* department = node->Parent();
        addPostItem(code,
                    code + QLatin1Char(' ') + platform::Trim(row.text(QStringLiteral("岗位名称"))),
                    department != nullptr ? platform::Trim(department->Text()) : QString(),
                    kHolderMark + platform::Trim(row.text(QStringLiteral("姓名"))));
    });
}

void frmRole::取消() {
    const int index = platform::pickedIndex(*List3);
    if (index < 0) {
        return;
    }
    platform::RemoveItem(List3, index);
    // The list would mark the next post: the next removal waits for the user's pick.
    platform::awaitPick(List3, {Command6});
}

void frmRole::保存() {
    if (!groupToWrite()) {
        return;
    }
    Trap(textBox(), [this] {
        const QVariant group = shownGroup_.key.value;
        session::WriteUnderRecord(
            shownGroup_,
            [&] {
                gConn.exec(QStringLiteral("Delete FROM 岗位权限设置 WHERE 组代号=?"), {group});
                for (int i = 0; i < List3->count(); ++i) {
                    gConn.exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) "
                                              "VALUES (?, ?, 1)"),
                               {group, platform::ItemValue<QString>(List3, i)});
                }
            },
            session::Answer([this] { groupGone(); }));
    });
}

void frmRole::定位() {
    const QString name = platform::Trim(Text5->text());
    for (int i = 0; i < List3->count(); ++i) {
        const QString text = List3->item(i)->text();
        const qsizetype mark = text.indexOf(kHolderMark);
        if ((mark < 0 ? text : text.mid(mark + 1)) == name) {
            List3->markShown(i);
            return;
        }
    }
}
