#include "organization/permission_groups.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStatusBar>

#include "organization/department_tree.h"
#include "organization/group_checks.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/list_box.h"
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
using platform::widthOf;

const QString kHint = QStringLiteral("提示");
const QString kNoGroup = QStringLiteral("请先选择组策略");
constexpr int kCodeLength = 10;
constexpr int kStatusBarHeight = 375;

// The window's numbered error box, titled with the executable's name.
ErrorBox numberedBox() {
    return ErrorBox::Numbered(platform::exeName());
}

// The number a level text starts with, or 1 when it starts with none or with 0.
double fileLevel(const QString& text) {
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+))"));
    const QRegularExpressionMatch m = leadingNumber.match(text);
    const double level = m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
    return level != 0 ? level : 1;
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

ErrorBox frmRole::textBox() {
    return ErrorBox::Text(platform::exeName());
}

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
    return !mode_.is(Mode::Add) && shownGroup_.id() != 0;
}

// The posts list is edited and saved for a saved group only; otherwise says so.
bool frmRole::groupToWrite() {
    if (savedGroupShown()) {
        return true;
    }
    tell(kNoGroup, nullptr);
    return false;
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
        if (rows.empty()) {
            groupGone();
            return;
        }
        const db::Row& row = rows.front();
        // Rights and posts are filed under the group's code: they are listed and written only
        // while this group still holds it, so that a group deleted and added again by another
        // console shows and gains nothing of this one.
        shownGroup_ = session::RecordWithId(
            QStringLiteral("[Group]"),
            {QStringLiteral("UniqueID"), row.value(QStringLiteral("UniqueID"))},
            {QStringLiteral("GroupID"), row.value(QStringLiteral("GroupID"))});
        Text1->setText(row.text(QStringLiteral("GroupID")));
        Text2->setText(row.text(QStringLiteral("GroupName")));
        Text3->setPlainText(row.text(QStringLiteral("Memo")));
        Text4->setText(row.isNull(QStringLiteral("FileLevel"))
                           ? QStringLiteral("0")
                           : row.text(QStringLiteral("FileLevel")));
        Text1->setEnabled(false);
        TreeView1->setEnabled(true);
        TreeView2->setEnabled(true);
        uncheckAll(TreeView1);
        // A failed read shows no group, as a group gone does: none of the rights or posts of
        // the group shown before stay.
        if (!session::ReadUnderRecord(
                shownGroup_,
                [this] {
                    权限();
                    对应岗位();
                },
                [this] {
                    forgetSelection();
                    platform::awaitPick(List1, {});
                })) {
            groupGone();
        }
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
    const QString name = platform::Trim(Text2->text());
    const AuditStamp stamp = CurrentAuditStamp();
    const QVariantList values = {name, platform::Trim(Text3->toPlainText()), stamp.operatorId,
                                 stamp.time, fileLevel(Text4->text())};
    if (!mode_.is(Mode::Add)) {
        const int index = selectedIndex();
        if (index < 0) {
            tell(kNoGroup, nullptr);
            return;
        }
        // The code stays as stored: the group's rights and posts are filed under it.
        const QString code = shownGroup_.key.value.toString();
        if (IsExistGroupName(code, name)) {
            tell(QStringLiteral("名称已存在,不能重复！"), Text2);
            return;
        }
        // Only the group as shown: another console may delete the code and add it again as
        // another group.
        if (!session::WriteUnderRecord(
                shownGroup_,
                [&] {
                    gConn.exec(QStringLiteral("update [Group] set GroupName=?, Memo=?, CzyDH=?, "
                                              "updatedate=?, FileLevel=? where UniqueID = ?"),
                               values + QVariantList{shownGroup_.id()});
                },
                session::Answer([this] { groupGone(); }))) {
            return;
        }
        {
            // The list names the group as it is now stored.
            const QSignalBlocker quiet(List1);
            platform::setListText(List1, index, code + QLatin1Char(' ') + name);
        }
        tell(QStringLiteral("修改成功"), nullptr);
        return;
    }
    const QString code = platform::Trim(Text1->text());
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
        QVariantList{code} + values);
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
        const platform::ListAfterDelete afterwards(List1);
        // Rights and grants go with the group, unless another group holds its code: a later
        // group with the same code must not inherit them. Only the group as shown: one renamed,
        // or removed and added again, by another console is another group and stays.
        if (!session::DeleteWithRows(shownGroup_,
                                     {{QStringLiteral("GroupPrivilege"), QStringLiteral("GroupID")},
                                      {QStringLiteral("岗位权限设置"), QStringLiteral("组代号")}},
                                     [this] { groupGone(); })) {
            return;
        }
        forgetSelection();
        {
            const QSignalBlocker quiet(List1);
            platform::RemoveItem(List1, index);
            platform::setListIndex(List1, -1);
        }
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
