#include "organization/permission_groups.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <vector>

#include "organization/department_tree.h"
#include "organization/group_checks.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::heightOf;
using platform::leftOf;
using platform::Mode;
using platform::place;
using platform::setHeight;
using platform::setLeft;
using platform::setTop;
using platform::setWidth;
using platform::topOf;
using platform::TreeNode;
using platform::TreeView;
using platform::widthOf;

const QString kHint = QStringLiteral("提示");
const QString kNoGroup = QStringLiteral("请先选择组策略");
const QString kNodeGone = QStringLiteral("该菜单项已不存在，菜单将重新读取");
const QString kDuplicate = QStringLiteral(" 重复，请核对");
const QString kHolderMark = QStringLiteral("·");
// The design's colour 8444157: red 253, green 216, blue 128.
const QColor kModuleColour(253, 216, 128);
constexpr int kPostImage = 2;
constexpr int kCodeLength = 10;
constexpr int kPostWidth = 30;
constexpr int kDeptWidth = 50;
constexpr int kStatusBarHeight = 375;

// The window's two error boxes, both titled with the executable's name.
ErrorBox numberedBox() {
    return ErrorBox::Numbered(platform::exeName());
}
ErrorBox textBox() {
    return ErrorBox::Text(platform::exeName());
}

// The number a level text starts with, or 1 when it starts with none or with 0.
double fileLevel(const QString& text) {
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+))"));
    const QRegularExpressionMatch m = leadingNumber.match(text);
    const double level = m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
    return level != 0 ? level : 1;
}

// Fills a part of a post item to a width that counts two for every character.
QString filled(const QString& text, int width) {
    return text.size() < width / 2 ? text + QString(width - 2 * text.size(), QLatin1Char(' '))
                                   : text;
}

QString moduleKey(qint64 uniqueId) {
    return QString::number(uniqueId) + QStringLiteral(" K");
}

qint64 moduleId(const TreeNode* node) {
    return platform::FirstWord(node->Key()).toLongLong();
}

// The checks below compare names in SQL, so that they match as the database matches them:
// letter case and trailing blanks do not count.

// Whether any node is named so.
bool usedAnywhere(const QString& name) {
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ApplicationModule WHERE Name=? OR "
                                      "ApplicationModuleID=?"),
                       {name, name})
               .toLongLong() > 0;
}

// Whether a node of the module, other than the node `except`, is named so. The nodes without a
// module are one module of their own, as on the tree.
bool usedInModule(const QString& name, const QString& memo, qint64 except = 0) {
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ApplicationModule WHERE UniqueID<>? "
                                      "AND (Memo=? OR (Memo IS NULL AND ?='')) AND (Name=? OR "
                                      "ApplicationModuleID=?)"),
                       {except, memo, memo, name, name})
               .toLongLong() > 0;
}

// Whether a module other than the node `except` is named so.
bool usedByModule(const QString& name, qint64 except) {
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ApplicationModule WHERE UniqueID<>? "
                                      "AND SuperiorModuleID IS NULL AND (Name=? OR "
                                      "ApplicationModuleID=?)"),
                       {except, name, name})
               .toLongLong() > 0;
}

// Deletes a node's row and the rights given on it, so that a later node of the same name
// starts without them; false when the row was gone already.
bool deleteModuleRows(qint64 id, const QString& name, const QString& memo) {
    db::Transaction t(gConn);
    if (!gConn.execOne(QStringLiteral("Delete From ApplicationModule Where UniqueID=?"), {id})) {
        return false;
    }
    gConn.exec(QStringLiteral("Delete From GroupPrivilege Where FormName=? And Memo=?"),
               {name, memo});
    t.commit();
    return true;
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

frmRole::frmRole() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frmRole"));
    setCaption(QStringLiteral("组策略设置"));
    resize(platform::twipsToPixels(15360), platform::twipsToPixels(9000));
    buildGroupArea();
    buildModuleArea();
    buildPostArea();

    StatusBar2 =
        platform::newStatusBar(this, QStringLiteral("StatusBar2"), QStringList(4, QString()), 0);
    place(StatusBar2, 0, 9000 - kStatusBarHeight, 15360, kStatusBarHeight);

    deptTree_ = std::make_unique<DeptTree>(
        *TreeView2, DeptTree::Options{.order = DeptTree::Order::CodeLengthThenCode,
                                      .posts = DeptTree::Posts::OnDemand});
}

frmRole::~frmRole() = default;

void frmRole::buildGroupArea() {
    Frame1 = platform::newFrame(this, QStringLiteral("Frame1"), QStringLiteral("组策略列表"));
    place(Frame1, 0, 0, 3345, 8580);
    List1 = new QListWidget(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(Frame1->title());
    place(List1, 60, 240, 3225, 4800);

    Picture1 = new QWidget(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    place(Picture1, 60, 5040, 3225, 3360);
    const QStringList captions = {QStringLiteral("组 编 号"), QStringLiteral("组 名 称"),
                                  QStringLiteral("文件级别"), QStringLiteral("策略描述")};
    Text1 = platform::newTextBox(Picture1, QStringLiteral("Text1"), 960, 60, 2145);
    Text2 = platform::newTextBox(Picture1, QStringLiteral("Text2"), 960, 450, 2145);
    Text4 = platform::newTextBox(Picture1, QStringLiteral("Text4"), 960, 840, 2145);
    Text3 = platform::newTextArea(Picture1, QStringLiteral("Text3"));
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(Text3, 960, 1230, 2145, 1500);
    const QList<QWidget*> boxes = {Text1, Text2, Text4, Text3};
    for (int i = 0; i < captions.size(); ++i) {
        platform::labelFor(platform::newLabel(Picture1, captions[i], 60, 120 + 390 * i, 855, 255,
                                              QStringLiteral("Label%1").arg(i + 1)),
                           boxes[i]);
    }

    const QStringList buttonCaptions = {QString(), QStringLiteral("确定"), QStringLiteral("删除"),
                                        QStringLiteral("退出")};
    QList<QPushButton*> buttons;
    for (int i = 0; i < buttonCaptions.size(); ++i) {
        buttons << platform::newButton(Picture1, QStringLiteral("Command%1").arg(i + 1),
                                       buttonCaptions[i], 60 + 795 * i, 2850, 735, 435);
    }
    Command1 = buttons[0];
    Command2 = buttons[1];
    Command3 = buttons[2];
    Command4 = buttons[3];
    Command2->setStyleSheet(QStringLiteral("background-color: rgb(253, 216, 128);"));
    mode_
        .captions(Command1,
                  {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}})
        .enabledIn(Text1, {Mode::Add});

    // A mouse press moves the current row before it selects it: the click is taken from the
    // selection, which is right by then whether a user or the window made it.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedIndex() >= 0) {
            List1_Click();
        }
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmRole::buildModuleArea() {
    Label6 = platform::newLabel(this, QStringLiteral("权限设置"), 3345, 0, 3000, 240,
                                QStringLiteral("Label6"));
    TreeView1 = new TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    platform::labelFor(Label6, TreeView1);
    TreeView1->setCheckboxes(true);
    TreeView1->setLabelEdit(true);
    place(TreeView1, 3345, 240, 3660, 8340);

    connect(TreeView1, &TreeView::NodeCheck, this,
            [this](TreeNode* node) { TreeView1_NodeCheck(node); });
    connect(TreeView1, &TreeView::MouseUp, this,
            [this](int button, QPoint) { TreeView1_MouseUp(button); });
    TreeView1->beforeLabelEdit = [] {
        return ui::MsgBox(QStringLiteral("是否要更改菜单名称？"), ui::Buttons::YesNo) ==
               ui::Answer::Yes;
    };
    TreeView1->afterLabelEdit = [this](TreeNode* node, const QString& name) {
        return renameModuleNode(node, name);
    };
}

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

    List3 = new QListWidget(Frame2);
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

void frmRole::Form_Load() {
    Trap(numberedBox(), [this] {
        CenterForm(*this);
        // Maximised, without minimise button or control box: 退出 is the only way out.
        setSizing(Sizing::Maximised);
        LoadModuleTree();
        platform::statusPanel(StatusBar2, 2)->setText(QLatin1Char(' ') + gDeptName);
        platform::statusPanel(StatusBar2, 4)->setText(QLatin1Char(' ') + gPostName);
        LoadGroups();
        deptTree_->RefreshDeptTree();
    });
}

void frmRole::Form_Resize() {
    const int inner = ScaleHeight();
    place(StatusBar2, 0, inner - kStatusBarHeight, ScaleWidth(), kStatusBarHeight);
    const int status = heightOf(StatusBar2);
    platform::runResizeSteps({
        [&] { setHeight(Frame1, inner - status - 40); },
        [&] { setHeight(List1, heightOf(Frame1) - heightOf(Picture1) - 200); },
        [&] { setTop(Picture1, topOf(List1) + heightOf(List1)); },
        [&] { setHeight(TreeView1, inner - status - 240); },
        [&] { setWidth(TreeView1, ScaleWidth() - widthOf(Frame1) - widthOf(Frame2)); },
        [&] { setLeft(Frame2, leftOf(TreeView1) + widthOf(TreeView1)); },
        [&] { setHeight(Frame2, heightOf(Frame1)); },
        [&] { setTop(List3, topOf(TreeView2) + heightOf(TreeView2) + 15); },
        [&] { setHeight(List3, heightOf(Frame2) - topOf(List3) - heightOf(Picture2) - 50); },
        [&] { setTop(Picture2, topOf(List3) + heightOf(List3) + 20); },
    });
}

// ---- Groups and their editor ----

int frmRole::selectedIndex() const {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.front());
}

// A saved group is shown: in add mode the list still shows the group selected before.
bool frmRole::savedGroupShown() const {
    return !mode_.is(Mode::Add) && shownGroup_.id.toLongLong() != 0;
}

// Item data is the group's identity; the item also carries its code.
void frmRole::addGroupItem(qint64 id, const QString& code, const QString& name) {
    platform::AddItem(List1, code + QLatin1Char(' ') + name, id);
    platform::setItemValue(List1, platform::NewIndex(List1), code);
}

void frmRole::LoadGroups() {
    Trap(numberedBox(), [this] {
        const QSignalBlocker quiet(List1);
        platform::Clear(List1);
        const db::Rows rows = gConn.query(QStringLiteral("select * from [Group]"));
        for (const db::Row& row : rows) {
            addGroupItem(row.toInt(QStringLiteral("UniqueID")), row.text(QStringLiteral("GroupID")),
                         row.text(QStringLiteral("GroupName")));
        }
    });
}

void frmRole::List1_Click() {
    Trap(textBox(), [this] {
        const db::Rows rows = gConn.query(QStringLiteral("Select * from [group] where UniqueID=?"),
                                          {platform::ItemData(List1, selectedIndex())});
        shownGroup_ = {};
        if (!rows.empty()) {
            const db::Row& row = rows.front();
            // Rights and posts are filed under the group's code: they are written only while
            // this group still holds it, so that a group deleted and added again by another
            // console starts without them.
            shownGroup_ = {QStringLiteral("[Group]"), QStringLiteral("UniqueID"),
                           row.value(QStringLiteral("UniqueID")), QStringLiteral("GroupID"),
                           row.text(QStringLiteral("GroupID"))};
            Text1->setText(row.text(QStringLiteral("GroupID")));
            Text2->setText(row.text(QStringLiteral("GroupName")));
            Text3->setPlainText(row.text(QStringLiteral("Memo")));
            Text4->setText(row.isNull(QStringLiteral("FileLevel"))
                               ? QStringLiteral("0")
                               : row.text(QStringLiteral("FileLevel")));
        }
        Text1->setEnabled(false);
        TreeView1->setEnabled(true);
        TreeView2->setEnabled(true);
        uncheckAll(TreeView1);
        权限();
        对应岗位();
    });
}

void frmRole::Command1_Click() {
    Trap(numberedBox(), [this] {
        if (mode_.is(Mode::Browse)) {
            mode_.set(Mode::Add);
            Text1->clear();
            Text1->setFocus();
            Text2->clear();
            Text3->clear();
            Text4->clear();
            uncheckAll(TreeView1);
            uncheckAll(TreeView2);
            return;
        }
        mode_.set(Mode::Browse);
        if (selectedIndex() >= 0) {
            List1_Click();
        }
    });
}

void frmRole::tell(const QString& text, QWidget* focus) {
    ui::Refuse(text, focus, {.title = kHint});
}

void frmRole::Command2_Click() {
    Trap(numberedBox(), [this] { saveGroup(); });
}

void frmRole::saveGroup() {
    // A code of blanks only would be stored as an empty code.
    if (platform::Trim(Text1->text()).isEmpty()) {
        tell(QStringLiteral("编号不能为空!"), Text1);
        return;
    }
    if (Text1->text().size() > kCodeLength) {
        tell(QStringLiteral("类别编号不能超过10个字符"), Text1);
        return;
    }
    if (platform::Trim(Text2->text()).isEmpty()) {
        tell(QStringLiteral("名称不能为空!"), Text2);
        return;
    }
    if (Text4->text().isEmpty()) {
        tell(QStringLiteral("文件级别不能为空!"), Text4);
        return;
    }
    const QString code = platform::Trim(Text1->text());
    const QString name = platform::Trim(Text2->text());
    const AuditStamp stamp = CurrentAuditStamp();
    const QVariantList values = {code,
                                 name,
                                 platform::Trim(Text3->toPlainText()),
                                 stamp.operatorId,
                                 stamp.time,
                                 fileLevel(Text4->text())};
    if (!mode_.is(Mode::Add)) {
        const int index = selectedIndex();
        if (index < 0) {
            tell(kNoGroup, nullptr);
            return;
        }
        if (IsExistGroupName(code, name)) {
            tell(QStringLiteral("名称已存在,不能重复！"), Text2);
            return;
        }
        // By the identity read: another console may delete the code and add it again as
        // another group.
        if (!gConn.execOne(
                QStringLiteral("update [Group] set GroupID=?, GroupName=?, Memo=?, CzyDH=?, "
                               "updatedate=?, FileLevel=? where UniqueID = ?"),
                values + QVariantList{shownGroup_.id})) {
            groupGone();
            return;
        }
        {
            // The list names the group as it is now stored.
            const QSignalBlocker quiet(List1);
            platform::setListText(List1, index, code + QLatin1Char(' ') + name);
            platform::setItemValue(List1, index, code);
        }
        tell(QStringLiteral("修改成功"), nullptr);
        return;
    }
    if (IsExistGroupID(code)) {
        tell(QStringLiteral("编号已存在,不能重复！"), Text1);
        return;
    }
    if (IsExistGroupName(code, name)) {
        tell(QStringLiteral("名称已存在,不能重复！"), Text2);
        return;
    }
    const qint64 id = gConn.insert(
        QStringLiteral("insert into [Group] (GroupID, GroupName, Memo, CzyDH, updatedate, "
                       "FileLevel) values (?, ?, ?, ?, ?, ?)"),
        values);
    {
        const QSignalBlocker quiet(List1);
        addGroupItem(id, code, name);
    }
    mode_.set(Mode::Browse);
    // The new group becomes the selected one, so that the next 确定 edits it and no other.
    platform::setListIndex(List1, platform::NewIndex(List1));
}

void frmRole::Command3_Click() {
    Trap(numberedBox(), [this] {
        if (!mode_.is(Mode::Browse)) {
            tell(QStringLiteral("现在正处于新增模式不能删除"), nullptr);
            return;
        }
        const int index = selectedIndex();
        if (index < 0) {
            tell(kNoGroup, nullptr);
            return;
        }
        if (ui::MsgBox(QStringLiteral("是否需要删除组策略：") + Text2->text(), ui::Buttons::YesNo,
                       ui::Icon::Question, kHint) != ui::Answer::Yes) {
            return;
        }
        // Grants go with the group: a later group with the same code must not inherit them.
        // The group by the identity read: a code added again by another console is another
        // group, whose grants stay.
        const QVariant code = shownGroup_.code;
        bool gone = false;
        {
            db::Transaction t(gConn);
            gone = !gConn.execOne(QStringLiteral("DELETE FROM [Group] WHERE UniqueID = ?"),
                                  {shownGroup_.id});
            if (!gone) {
                gConn.exec(QStringLiteral("DELETE FROM GroupPrivilege WHERE GroupID = ?"), {code});
                gConn.exec(QStringLiteral("DELETE FROM 岗位权限设置 WHERE 组代号 = ?"), {code});
                t.commit();
            }
        }
        if (gone) {
            groupGone();
            return;
        }
        forgetSelection();
        const QSignalBlocker quiet(List1);
        platform::RemoveItem(List1, index);
        platform::setListIndex(List1, -1);
    });
}

void frmRole::groupGone() {
    tell(QStringLiteral("该组策略已不存在，列表将重新读取"), nullptr);
    forgetSelection();
    LoadGroups();
}

void frmRole::forgetSelection() {
    shownGroup_ = {};
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    uncheckAll(TreeView1);
    uncheckAll(TreeView2);
    platform::Clear(List3);
}

// ---- Modules and menu items ----

frmRole::ModuleRecord frmRole::record(const TreeNode* node) {
    return platform::ItemValue<ModuleRecord>(node);
}

TreeNode* frmRole::addModuleNode(TreeNode* parent, qint64 id, const ModuleRecord& r) {
    TreeNode* node =
        parent == nullptr
            ? TreeView1->Add(QString(), TreeView::tvwLast, moduleKey(id), r.applicationModuleId)
            : TreeView1->Add(parent, TreeView::tvwChild, moduleKey(id), r.applicationModuleId);
    node->setTag(r.superiorModuleId);
    platform::setItemValue(node, r);
    return node;
}

void frmRole::LoadModuleTree() {
    Trap(textBox(), [this] {
        TreeView1->Clear();
        const db::Rows modules =
            gConn.query(QStringLiteral("SELECT Distinct * FROM ApplicationModule  WHERE  "
                                       "SuperiorModuleID IS NULL Order By ApplicationModuleID"));
        for (const db::Row& row : modules) {
            const QString id = row.text(QStringLiteral("ApplicationModuleID"));
            addModuleNode(nullptr, row.toInt(QStringLiteral("UniqueID")),
                          {row.text(QStringLiteral("Name")), id, row.text(QStringLiteral("Memo")),
                           QString(), true})
                ->setBackColor(kModuleColour);
        }
        const db::Rows items = gConn.query(QStringLiteral(
            "SELECT Distinct UniqueID, SuperiorModuleID,Name,ApplicationModuleID,Memo FROM "
            "ApplicationModule  WHERE  Not SuperiorModuleID IS NULL Order By Name"));
        for (const db::Row& row : items) {
            addModuleNode(
                nullptr, row.toInt(QStringLiteral("UniqueID")),
                {row.text(QStringLiteral("Name")), row.text(QStringLiteral("ApplicationModuleID")),
                 row.text(QStringLiteral("Memo")), row.text(QStringLiteral("SuperiorModuleID")),
                 false});
        }
        hangModuleNodes();
    });
}

// Hangs each menu item under the first node named by its superior whose top node is its
// module (by text, or by Tag while that node is not hung yet), from the last node back. The
// places are settled first and the nodes moved after, from the top down, so that no node is
// ever moved below itself.
void frmRole::hangModuleNodes() {
    const int count = TreeView1->Count();
    std::vector<ModuleRecord> records;
    records.reserve(count);
    for (int i = 1; i <= count; ++i) {
        records.push_back(record(TreeView1->NodeAt(i)));
    }
    // Counted from 0; -1 for a node at the top. Children in the order they were hung.
    std::vector<int> parent(count, -1);
    std::vector<std::vector<int>> children(count);
    const auto topOf = [&](int j) {
        while (parent[j] >= 0) {
            j = parent[j];
        }
        return j;
    };
    for (int i = count - 1; i >= 0; --i) {
        const ModuleRecord& item = records[i];
        if (item.superiorModuleId.isEmpty()) {
            continue;
        }
        for (int j = 0; j < count; ++j) {
            if (item.superiorModuleId != records[j].name) {
                continue;
            }
            const int top = topOf(j);
            if (records[top].applicationModuleId != item.memo &&
                records[top].superiorModuleId != item.memo) {
                continue;
            }
            if (top == i) {
                // The superiors run in a loop back to node i: the nodes of the loop stay at the
                // top, each with what else hangs under it.
                for (int n = j; n != i;) {
                    const int up = parent[n];
                    std::erase(children[up], n);
                    parent[n] = -1;
                    n = up;
                }
            } else {
                parent[i] = j;
                children[j].push_back(i);
            }
            break;
        }
    }
    std::vector<int> placed;
    for (int i = 0; i < count; ++i) {
        if (parent[i] < 0) {
            placed.push_back(i);
        }
    }
    while (!placed.empty()) {
        const int p = placed.back();
        placed.pop_back();
        TreeNode* above = TreeView1->NodeAt(p + 1);
        for (const int c : children[p]) {
            TreeNode* node = TreeView1->NodeAt(c + 1);
            TreeView1->takeTopLevelItem(TreeView1->indexOfTopLevelItem(node));
            above->addChild(node);
            placed.push_back(c);
        }
    }
}

void frmRole::uncheckAll(TreeView* tree) {
    for (int i = 1; i <= tree->Count(); ++i) {
        tree->NodeAt(i)->setChecked(false);
    }
}

void frmRole::权限() {
    const db::Rows rows = gConn.query(
        QStringLiteral("Select * From GroupPrivilege Where GroupID=? AND not Memo is null"),
        {shownGroup_.code});
    for (const db::Row& row : rows) {
        const QString formName = row.text(QStringLiteral("FormName"));
        const QString memo = row.text(QStringLiteral("Memo"));
        for (int i = 1; i <= TreeView1->Count(); ++i) {
            TreeNode* node = TreeView1->NodeAt(i);
            if (record(node).name != formName) {
                continue;
            }
            const TreeNode* parent = node->Parent();
            if (parent == nullptr || record(parent).memo == memo) {
                node->setChecked(row.toInt(QStringLiteral("Popedom")) != 0);
                break;
            }
        }
    }
}

void frmRole::TreeView1_NodeCheck(TreeNode* node) {
    // A mark with no saved group to write it to goes back.
    if (!savedGroupShown()) {
        node->setChecked(!node->Checked());
        return;
    }
    const ModuleRecord r = record(node);
    session::WriteUnder saved = session::WriteUnder::Written;
    qsizetype gone = -1;
    if (!Trap(textBox(), [&] {
            saved = SavePrivilege(r.name, r.memo, moduleId(node), node->Checked(), &gone);
        })) {
        node->setChecked(!node->Checked());
        return;
    }
    if (saved != session::WriteUnder::RecordGone) {
        return;
    }
    if (gone == 0) {
        groupGone();
    } else {
        ui::MsgBox(kNodeGone);
        // Not before the check has ended: the tree is rebuilt under the node being checked.
        QTimer::singleShot(0, this, [this] {
            LoadModuleTree();
            权限();
        });
    }
}

// A right is its group, module and menu item: the suite's table has no key column to name it
// by. It is filed under the group's code and the item's name, and written only while both are
// still there as the window shows them.
session::WriteUnder frmRole::SavePrivilege(const QString& formName, const QString& moduleName,
                                           qint64 nodeId, bool right, qsizetype* gone) {
    const QVariant group = shownGroup_.code;
    const AuditStamp stamp = CurrentAuditStamp();
    const int popedom = right ? 1 : 0;
    const session::ShownRecord item{QStringLiteral("ApplicationModule"), QStringLiteral("UniqueID"),
                                    nodeId, QStringLiteral("Name"), formName};
    return session::WriteUnderRecords(
        {shownGroup_, item},
        [&] {
            if (gConn.exec(
                    QStringLiteral("UPDATE GroupPrivilege SET Popedom=?, czydh=?, updatedate=? "
                                   "WHERE GroupID = ? AND Memo=? AND FormName=?"),
                    {popedom, stamp.operatorId, stamp.time, group, moduleName, formName}) == 0) {
                gConn.exec(QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, "
                                          "Popedom, czydh, updatedate) VALUES (?, ?, ?, ?, ?, ?)"),
                           {group, formName, moduleName, popedom, stamp.operatorId, stamp.time});
            }
            return session::Wrote::Yes;
        },
        gone);
}

void frmRole::TreeView1_MouseUp(int button) {
    if (button != Qt::RightButton) {
        return;
    }
    Trap(textBox(), [this] {
        TreeNode* selected = TreeView1->SelectedItem();
        if (ui::MsgBox(QStringLiteral("是否要添加模块或菜单项？"), ui::Buttons::YesNo) !=
            ui::Answer::Yes) {
            deleteModuleNode(selected);
        } else if (ui::MsgBox(QStringLiteral("是否要添加模块？"), ui::Buttons::YesNo) ==
                   ui::Answer::Yes) {
            addModule();
        } else {
            addMenuItem(selected);
        }
    });
}

void frmRole::addModule() {
    const QString name = ui::InputBox(QStringLiteral("请输入模块名称"), QStringLiteral("模块编辑"));
    if (name.isEmpty()) {
        return;
    }
    if (usedAnywhere(name)) {
        ui::MsgBox(name + kDuplicate);
        return;
    }
    const qint64 id = gConn.insert(
        QStringLiteral(
            "INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo) VALUES (?, ?, ?)"),
        {name, name, name});
    addModuleNode(nullptr, id, {name, name, name, QString(), true});
}

void frmRole::addMenuItem(TreeNode* parent) {
    if (parent == nullptr) {
        return;
    }
    const QString name =
        ui::InputBox(QStringLiteral("请输入下级菜单项名称"), QStringLiteral("菜单名称编辑"));
    if (name.isEmpty()) {
        return;
    }
    const QString memo = record(parent).memo;
    if (usedInModule(name, memo)) {
        ui::MsgBox(name + kDuplicate);
        return;
    }
    const QString superior = parent->Text();
    // The item is filed under its superior's name: added only while the node read with the
    // tree is still there under it.
    qint64 id = 0;
    if (session::WriteUnderRecord(
            {QStringLiteral("ApplicationModule"), QStringLiteral("UniqueID"), moduleId(parent),
             QStringLiteral("ApplicationModuleID"), superior},
            [&] {
                id = gConn.insert(
                    QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, "
                                   "Memo, SuperiorModuleID) VALUES (?, ?, ?, ?)"),
                    {name, name, memo, superior});
                return session::Wrote::Yes;
            },
            {.recordGone = [this] {
                ui::MsgBox(kNodeGone);
                LoadModuleTree();
                权限();
            }})) {
        addModuleNode(parent, id, {name, name, memo, superior, false});
    }
}

void frmRole::deleteModuleNode(TreeNode* node) {
    if (node == nullptr) {
        return;
    }
    const QString text = node->Text();
    if (ui::MsgBox(QStringLiteral("是否要删除“") + text + QStringLiteral("”项？"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    if (node->Children() > 0) {
        ui::MsgBox(QStringLiteral("“") + text + QStringLiteral("”有下级菜单项，不能删除"));
        return;
    }
    const ModuleRecord r = record(node);
    if (!deleteModuleRows(moduleId(node), r.name, r.memo)) {
        ui::MsgBox(kNodeGone);
    }
    LoadModuleTree();
}

bool frmRole::renameModuleNode(TreeNode* node, const QString& name) {
    // Blanks are no name, as an empty answer is none when a node is added.
    if (platform::Trim(name).isEmpty()) {
        return false;
    }
    // A name another node of the module holds, or a module's name another module holds, would
    // make their rights one.
    const ModuleRecord current = record(node);
    bool taken = true;
    if (!Trap(textBox(), [&] {
            taken = usedInModule(name, current.memo, moduleId(node)) ||
                    (current.module && usedByModule(name, moduleId(node)));
        })) {
        return false;
    }
    if (taken) {
        ui::MsgBox(name + kDuplicate);
        return false;
    }
    if (ui::MsgBox(QStringLiteral("是否把菜单名称改成") + name + QStringLiteral("名称？"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return false;
    }
    bool renamed = false;
    bool gone = false;
    Trap(textBox(), [&] {
        ModuleRecord r = current;
        const QString oldName = r.name;
        const QString oldMemo = r.memo;
        // What names the node follows it: the items below it, the rights given on it and, for
        // a module, everything that names it as its module.
        db::Transaction t(gConn);
        if (!gConn.execOne(QStringLiteral("Update ApplicationModule Set Name=?,"
                                          "ApplicationModuleID=? Where UniqueID=?"),
                           {name, name, moduleId(node)})) {
            gone = true;
            return;
        }
        gConn.exec(QStringLiteral("Update ApplicationModule Set SuperiorModuleID=? Where "
                                  "SuperiorModuleID=? And Memo=?"),
                   {name, oldName, oldMemo});
        gConn.exec(
            QStringLiteral("Update GroupPrivilege Set FormName=? Where FormName=? And Memo=?"),
            {name, oldName, oldMemo});
        if (r.module) {
            gConn.exec(QStringLiteral("Update ApplicationModule Set Memo=? Where Memo=?"),
                       {name, oldMemo});
            gConn.exec(QStringLiteral("Update GroupPrivilege Set Memo=? Where Memo=?"),
                       {name, oldMemo});
        }
        t.commit();
        r.name = name;
        r.applicationModuleId = name;
        platform::setItemValue(node, r);
        for (int i = 1; i <= TreeView1->Count(); ++i) {
            TreeNode* other = TreeView1->NodeAt(i);
            ModuleRecord o = record(other);
            if (o.superiorModuleId == oldName && o.memo == oldMemo) {
                o.superiorModuleId = name;
                other->setTag(name);
            }
            if (r.module && o.memo == oldMemo) {
                o.memo = name;
            }
            platform::setItemValue(other, o);
        }
        renamed = true;
    });
    if (gone) {
        ui::MsgBox(kNodeGone);
        // Not before the edit has ended: the tree is rebuilt under the node being edited.
        QTimer::singleShot(0, this, [this] { LoadModuleTree(); });
    }
    return renamed;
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
        {shownGroup_.code});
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

// The posts list is edited and saved for a saved group only; otherwise says so.
bool frmRole::groupToWrite() {
    if (savedGroupShown()) {
        return true;
    }
    tell(kNoGroup, nullptr);
    return false;
}

void frmRole::取消() {
    const int index = platform::ListIndex(List3);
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
        const QVariant group = shownGroup_.code;
        session::WriteUnderRecord(
            shownGroup_,
            [&] {
                gConn.exec(QStringLiteral("Delete FROM 岗位权限设置 WHERE 组代号=?"), {group});
                for (int i = 0; i < List3->count(); ++i) {
                    gConn.exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) "
                                              "VALUES (?, ?, 1)"),
                               {group, platform::ItemValue<QString>(List3, i)});
                }
                return session::Wrote::Yes;
            },
            {.recordGone = [this] { groupGone(); }});
    });
}

void frmRole::定位() {
    const QString name = platform::Trim(Text5->text());
    for (int i = 0; i < List3->count(); ++i) {
        const QString text = List3->item(i)->text();
        const qsizetype mark = text.indexOf(kHolderMark);
        if ((mark < 0 ? text : text.mid(mark + 1)) == name) {
            platform::setListIndex(List3, i);
            return;
        }
    }
}
