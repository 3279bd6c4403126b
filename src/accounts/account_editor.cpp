#include "accounts/account_editor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/account_tree.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/interaction.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::Mode;
using platform::TreeNode;
using platform::TreeView;

const QString kAddTop = QStringLiteral("一级新增");
const QString kAccountGone = QStringLiteral("该科目已不存在，科目列表将重新读取");
const QString kHasChildren =
    QStringLiteral("你所选择的科目有下级科目不能删除，请删除了全部下级科目后再删除");
constexpr int kWindowWidth = 11400;
constexpr int kWindowHeight = 8100;
constexpr int kButtonHeight = 435;

// Save, delete, the record display and the window's other handlers show failures so.
ErrorBox errorBox() {
    return ErrorBox::Numbered(QStringLiteral("提示"));
}

void tell(const QString& text, ui::Icon icon = ui::Icon::Information) {
    ui::MsgBox(text, ui::Buttons::Ok, icon);
}

// The editor's controls stand in layouts: the design gives them no positions.
QLabel* boxLabel(const QString& name, const QString& caption, QWidget* box, QWidget* parent) {
    QLabel* label = platform::newLabel(parent, caption, 0, 0, 0, 0, name);
    if (box != nullptr) {
        platform::labelFor(label, box);
    }
    return label;
}

QLineEdit* lineEdit(const QString& name, QWidget* parent) {
    return platform::newTextBox(parent, name, 0, 0, 0);
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = platform::newButton(parent, name, caption, 0, 0, 0, kButtonHeight);
    b->setMinimumHeight(platform::twipsToPixels(kButtonHeight));
    return b;
}

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent) {
    return platform::newCheckBox(parent, name, caption, 0, 0, 0);
}

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

}  // namespace

frm会计科目设置::frm会计科目设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm会计科目设置"));
    setCaption(QStringLiteral("会计科目设置"));
    QFont windowFont = font();
    windowFont.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                            QStringLiteral("WenQuanYi Micro Hei")});
    windowFont.setPointSize(9);
    setFont(windowFont);

    Frame1 = platform::newFrame(this, QStringLiteral("Frame1"), QStringLiteral("会计科目"));
    TreeView1 = new TreeView(Frame1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(Frame1->title());
    TreeView1->setImageList(accounts::accountImageList());
    auto* treeLayout = new QVBoxLayout(Frame1);
    treeLayout->addWidget(TreeView1);

    auto* right = new QVBoxLayout;
    right->addWidget(buildRecordArea());
    right->addWidget(buildCategoryArea());
    auto* remark = new QHBoxLayout;
    Text1[3] = lineEdit(QStringLiteral("Text1(3)"), this);
    Label1[3] = boxLabel(QStringLiteral("Label1(3)"), QStringLiteral("备注信息"), Text1[3], this);
    remark->addWidget(Label1[3]);
    remark->addWidget(Text1[3], 1);
    right->addLayout(remark);
    right->addWidget(buildButtons());
    Label1[5] = boxLabel(QStringLiteral("Label1(5)"),
                         QStringLiteral("*注意：科目代号只能输入数字和小数点号。"), nullptr, this);
    Label1[5]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    right->addWidget(Label1[5]);
    right->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(Frame1, 1);
    body->addLayout(right, 0);

    StatusBar1 =
        platform::newStatusBar(this, QStringLiteral("StatusBar1"), QStringList(4, QString()), 0);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->addLayout(body, 1);
    outer->addWidget(StatusBar1);

    // The drop-downs float over the window, above the box they fill.
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(Label2[0]->text());
    TreeView2 = new TreeView(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setAccessibleName(Label2[1]->text());
    TreeView2->setImageList(accounts::accountImageList());
    categoryDrop_ = new platform::DropDown(List1);
    categoryDrop_->setNext(Command6);
    taxDrop_ = new platform::DropDown(TreeView2);
    taxDrop_->setNext(Command4);

    connect(TreeView1, &TreeView::NodeClick, this, [this] { TreeView1_NodeClick(); });
    connect(Check1, &QCheckBox::toggled, this, [this](bool ticked) { Check1_Click(ticked); });
    connect(comAdd, &QPushButton::clicked, this, [this] { comAdd_Click(); });
    connect(comSave, &QPushButton::clicked, this, [this] { comSave_Click(); });
    connect(comDel, &QPushButton::clicked, this, [this] { comDel_Click(); });
    connect(comClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Command5, &QToolButton::clicked, this,
            [this] { openDropDown(categoryDrop_, Text3[0], Text3[0]->mapTo(this, QPoint()).x()); });
    connect(Command6, &QToolButton::clicked, this,
            [this] { openDropDown(taxDrop_, Text3[1], Frame2->mapTo(this, QPoint()).x()); });
    connect(categoryDrop_, &platform::DropDown::picked, this, [this] { List1_Pick(); });
    connect(taxDrop_, &platform::DropDown::picked, this, [this] { TreeView2_Pick(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
}

QWidget* frm会计科目设置::buildRecordArea() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    Check1 = checkBox(QStringLiteral("Check1"), QStringLiteral("新增下级科目"), area);
    Check1->setMinimumHeight(platform::twipsToPixels(kButtonHeight));
    // The design's &H00FFFF80&: red 128, green 255, blue 255.
    Check1->setStyleSheet(QStringLiteral("QCheckBox { background-color: rgb(128, 255, 255); }"));
    grid->addWidget(Check1, 0, 0, 1, 2);

    const QString captions[] = {QStringLiteral("科目代号"), QStringLiteral("科目名称"),
                                QStringLiteral("上级科目代号")};
    for (int i = 0; i < 3; ++i) {
        Text1[i] = lineEdit(QStringLiteral("Text1(%1)").arg(i), area);
        Label1[i] = boxLabel(QStringLiteral("Label1(%1)").arg(i), captions[i], Text1[i], area);
        grid->addWidget(Label1[i], i + 1, 0);
        grid->addWidget(Text1[i], i + 1, 1);
    }
    accounts::filterCodeKeys(Text1[0]);

    auto* choice = new QWidget(area);
    auto* choiceLayout = new QHBoxLayout(choice);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    Option1 = new QRadioButton(QStringLiteral("是"), choice);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("否"), choice);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setChecked(true);
    choiceLayout->addWidget(Option1);
    choiceLayout->addWidget(Option2);
    choiceLayout->addStretch(1);
    Label1[4] = boxLabel(QStringLiteral("Label1(4)"), QStringLiteral("支出项目"), nullptr, area);
    choice->setAccessibleName(Label1[4]->text());
    grid->addWidget(Label1[4], 4, 0);
    grid->addWidget(choice, 4, 1);

    Frame3 = platform::newFrame(area, QStringLiteral("Frame3"), QStringLiteral("科目属性"));
    auto* flags = new QHBoxLayout(Frame3);
    Check2 = checkBox(QStringLiteral("Check2"), QStringLiteral("预算"), Frame3);
    Check2->setChecked(true);
    Check3 = checkBox(QStringLiteral("Check3"), QStringLiteral("非预算"), Frame3);
    Check6 = checkBox(QStringLiteral("Check6"), QStringLiteral("其他"), Frame3);
    flags->addWidget(Check2);
    flags->addWidget(Check3);
    flags->addWidget(Check6);
    flags->addStretch(1);
    grid->addWidget(Frame3, 5, 0, 1, 2);
    return area;
}

QWidget* frm会计科目设置::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    comAdd = button(QStringLiteral("comAdd"), kAddTop, row);
    comDel = button(QStringLiteral("comDel"), QStringLiteral("删除科目"), row);
    comSave = button(QStringLiteral("comSave"), QStringLiteral("确定"), row);
    comClose = button(QStringLiteral("comClose"), QStringLiteral("退出"), row);
    for (QPushButton* b : {comAdd, comDel, comSave, comClose}) {
        layout->addWidget(b);
    }
    mode_
        .captions(
            comAdd,
            {{Mode::Browse, kAddTop}, {Mode::Edit, kAddTop}, {Mode::Add, QStringLiteral("取消")}})
        .enabledIn(comDel, {Mode::Edit})
        .enabledIn(Text1[0], {Mode::Browse, Mode::Add});
    return row;
}

void frm会计科目设置::Form_Load() {
    resize(platform::twipsToPixels(kWindowWidth), platform::twipsToPixels(kWindowHeight));
    FixBorder();
    CenterForm(*this);
    platform::statusPanel(StatusBar1, 2)->setText(QLatin1Char(' ') + gDeptName);
    platform::statusPanel(StatusBar1, 4)->setText(QLatin1Char(' ') + gPostName);
    Text3[0]->clear();
    Text3[1]->clear();
    Frame2->setEnabled(false);
    Text1[2]->setEnabled(false);
    setBold(Text1[2], true);
    Trap(errorBox(), [this] {
        LoadAccounts();
        LoadLiveCategories();
        LoadTaxAccounts();
    });
}

void frm会计科目设置::LoadAccounts() {
    TreeView1->Clear();
    accounts::LoadAccountTree(*TreeView1, {accounts::Scope::All, accounts::Build::Flat, true, 1});
}

void frm会计科目设置::LoadTaxAccounts() {
    TreeView2->Clear();
    accounts::LoadAccountTree(*TreeView2, {accounts::Scope::Live, accounts::Build::Flat, true, 2});
}

QString frm会计科目设置::GetAccountName(const QString& code) {
    return gConn.scalar(QStringLiteral("Select 科目名称 From 财务科目 Where 科目代号 = ?"), {code})
        .toString();
}

int frm会计科目设置::KeyNum(int& keyAscii, QWidget* control) {
    return accounts::KeyNum(keyAscii, control);
}

// The code box is bold while it shows a stored code, which it does in edit mode only.
void frm会计科目设置::setMode(Mode mode) {
    mode_.set(mode);
    setBold(Text1[0], mode == Mode::Edit);
}

void frm会计科目设置::emptyRecord() {
    for (int i = 0; i < 4; ++i) {
        Text1[i]->clear();
    }
}

void frm会计科目设置::focusCodeBox() {
    if (Text1[0]->isEnabled()) {
        Text1[0]->setFocus();
    }
}

void frm会计科目设置::accountGone() {
    tell(kAccountGone);
    LoadAccounts();
    emptyRecord();
    setMode(Mode::Browse);
}

// ---- The record ----

void frm会计科目设置::TreeView1_NodeClick() {
    Trap(errorBox(), [this] { showRecord(); });
}

void frm会计科目设置::showRecord() {
    const TreeNode* node = TreeView1->SelectedItem();
    if (node == nullptr) {
        return;
    }
    Frame2->setEnabled(true);
    const QString code = node->Key().mid(1);
    const db::Rows rows = gConn.query(
        QStringLiteral("Select 财务科目.科目代号, 财务科目.科目名称, 财务科目.上级科目代号, "
                       "财务科目.预算, 财务科目.非预算, 财务科目.其他, 财务科目.支出项, "
                       "财务科目.备注, 科目类别.类别, 科目类别.税额科目, 财务科目.ID"
                       " From 财务科目 "
                       " Left Join 科目类别 On 财务科目.费用类别 = 科目类别.类别"
                       " Where 财务科目.科目代号 = ?"),
        {code});
    if (!rows.empty()) {
        const db::Row& row = rows.front();
        if (Check1->isChecked()) {
            Check2->setChecked(true);
            Check3->setChecked(false);
            Check6->setChecked(false);
            Text1[2]->setText(row.text(QStringLiteral("科目代号")));
            parentAccount_ = session::RecordWithId(
                QStringLiteral("财务科目"), {QStringLiteral("ID"), row.value(QStringLiteral("ID"))},
                {QStringLiteral("科目代号"), row.value(QStringLiteral("科目代号"))});
            Text1[0]->setText(row.text(QStringLiteral("科目代号")));
            Text1[0]->setCursorPosition(static_cast<int>(Text1[0]->text().size()));
        } else {
            Text1[0]->setText(row.text(QStringLiteral("科目代号")));
            Text1[1]->setText(row.text(QStringLiteral("科目名称")));
            Text1[2]->setText(row.text(QStringLiteral("上级科目代号")));
            Check2->setChecked(row.toBool(QStringLiteral("预算")));
            Check3->setChecked(row.toBool(QStringLiteral("非预算")));
            Check6->setChecked(row.toBool(QStringLiteral("其他")));
            (row.toBool(QStringLiteral("支出项")) ? Option1 : Option2)->setChecked(true);
            Text1[3]->setText(row.text(QStringLiteral("备注")));
            categoryTag_ = row.text(QStringLiteral("类别"));
            shownAccount_ = session::RecordWithId(
                QStringLiteral("财务科目"), {QStringLiteral("ID"), row.value(QStringLiteral("ID"))},
                {QStringLiteral("科目代号"), row.value(QStringLiteral("科目代号"))});
            Text3[0]->setText(categoryTag_);
            Text3[1]->clear();
            setMode(Mode::Edit);
            comAdd->setEnabled(true);
            Text3[1]->setText(taxAccountText(row.value(QStringLiteral("税额科目"))));
        }
    }
    focusCodeBox();
}

void frm会计科目设置::Check1_Click(bool ticked) {
    Trap(errorBox(), [this, ticked] {
        if (ticked) {
            if (TreeView1->Count() == 0) {
                tell(QStringLiteral("请在科目列表框中选择要添加的下级科目科目!"));
                return;
            }
            if (TreeView1->SelectedItem() == nullptr) {
                tell(QStringLiteral("请选择上级科目"), ui::Icon::None);
                TreeView1->setSelectedItem(TreeView1->NodeAt(1));
            }
            setMode(Mode::Add);
            showRecord();
            comAdd->setEnabled(false);
            Text1[1]->clear();
            return;
        }
        setMode(Mode::Browse);
        comAdd->setEnabled(true);
        emptyRecord();
    });
}

void frm会计科目设置::comAdd_Click() {
    if (!mode_.is(Mode::Add)) {
        Check1->setChecked(false);
        Check2->setChecked(true);
        Check3->setChecked(false);
        Check6->setChecked(false);
        setMode(Mode::Add);
        emptyRecord();
        Text1[0]->setFocus();
        return;
    }
    Check1->setChecked(false);
    setMode(Mode::Browse);
}

// ---- Save and delete ----

TreeNode* frm会计科目设置::shownNode() const {
    return mode_.is(Mode::Edit) ? TreeView1->Node(QLatin1Char('$') + Text1[0]->text()) : nullptr;
}

void frm会计科目设置::comSave_Click() {
    Trap(errorBox(), [this] {
        if (Text1[0]->text().isEmpty()) {
            tell(QStringLiteral("科目代号不为空!"));
            return;
        }
        if (Text1[1]->text().isEmpty()) {
            tell(QStringLiteral("科目名称不能为空!"));
            return;
        }
        if (mode_.is(Mode::Add)) {
            saveNew();
        } else {
            saveEdit();
        }
    });
}

// Only the shown account is written, and never its code or parent: other accounts and
// tables name the code, and the tree hangs by the parent.
void frm会计科目设置::saveEdit() {
    if (TreeView1->Count() == 0) {
        tell(QStringLiteral("无科目可以修改!"));
        return;
    }
    TreeNode* node = shownNode();
    if (node == nullptr) {
        tell(QStringLiteral("请在科目列表框中选择要修改的科目!"));
        return;
    }
    const QString code = node->Key().mid(1);
    const QString category = Text3[0]->text();
    const AuditStamp stamp = CurrentAuditStamp();
    bool known = true;
    bool written = false;
    {
        db::Transaction t(gConn);
        // A category typed for 新增类别 and not saved yet has no row to name.
        known = category.isEmpty() || categoryExists(category);
        if (known) {
            written = gConn.execOne(
                QStringLiteral("update 财务科目 set 科目名称 = ?, 预算 = ?, 非预算 = ?, 其他 = ?, "
                               "支出项 = ?, 费用类别 = ?, 备注 = ?, CzyDH = ?, updatedate = ? "
                               "where ID = ?"),
                {Text1[1]->text(), Check2->isChecked() ? 1 : 0, Check3->isChecked() ? 1 : 0,
                 Check6->isChecked() ? 1 : 0, Option1->isChecked() ? 1 : 0, textOrNull(category),
                 Text1[3]->text(), stamp.operatorId, stamp.time, shownAccount_.id()});
            t.commit();
        }
    }
    if (!known) {
        categoryGone(category);
        return;
    }
    if (!written) {
        accountGone();
        return;
    }
    categoryTag_ = category;
    node->setText(accounts::AccountText(code, Text1[1]->text()));
    LoadTaxAccounts();
}

void frm会计科目设置::saveNew() {
    const bool child = Check1->isChecked();
    if (child && TreeView1->Count() == 0) {
        tell(QStringLiteral("请选择新增下级科目的上级科目!"));
        return;
    }
    const QString code = Text1[0]->text();
    // The parent box shows nothing for a top-level account.
    const QString parent = child ? parentAccount_.key.value.toString() : QString();
    if (!gConn.query(QStringLiteral("select * from 财务科目 where 科目代号 = ?"), {code}).empty()) {
        tell(QStringLiteral("科目代号重复,请重新输入!"));
        return;
    }
    const AuditStamp stamp = CurrentAuditStamp();
    const auto insert = [&] {
        gConn.insert(
            QStringLiteral("insert into 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, "
                           "其他, 支出项, 费用类别, 备注, CzyDH, updatedate) "
                           "values (?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?)"),
            {code, Text1[1]->text(), textOrNull(parent), Check2->isChecked() ? 1 : 0,
             Check3->isChecked() ? 1 : 0, Check6->isChecked() ? 1 : 0, Option1->isChecked() ? 1 : 0,
             Text1[3]->text(), stamp.operatorId, stamp.time});
    };
    // A child is filed under its parent's code: none is added under a parent gone.
    if (!child) {
        insert();
    } else if (!session::WriteUnderRecord(parentAccount_, insert, [this] {
                   Check1->setChecked(false);
                   accountGone();
               })) {
        return;
    }
    // A parent that has left the tree meanwhile leaves the new account at the top.
    TreeNode* under = child ? TreeView1->Node(QLatin1Char('$') + parent) : nullptr;
    TreeNode* node =
        TreeView1->Add(under, under != nullptr ? TreeView::tvwChild : TreeView::tvwLast,
                       QLatin1Char('$') + code, accounts::AccountText(code, Text1[1]->text()), 1);
    node->setTag(parent);

    if (ui::MsgBox(QStringLiteral("会计科目信息已经保存完毕,是否继续新增!"), ui::Buttons::YesNo,
                   ui::Icon::Question) == ui::Answer::Yes) {
        Text1[0]->clear();
        Text1[1]->clear();
        if (child) {
            Text1[0]->setText(parent);
            Text1[0]->setCursorPosition(static_cast<int>(parent.size()));
        } else {
            Text1[2]->clear();
        }
        Text1[3]->clear();
    } else {
        Check1->setChecked(false);
        Check2->setChecked(true);
        Check3->setChecked(false);
        Check6->setChecked(false);
        setMode(Mode::Browse);
        emptyRecord();
    }
    focusCodeBox();
    LoadTaxAccounts();
}

void frm会计科目设置::comDel_Click() {
    Trap(errorBox(), [this] {
        TreeNode* node = shownNode();
        if (node == nullptr) {
            return;
        }
        // The children the tree shows refuse at once; the database decides in the delete.
        if (node->Children() > 0) {
            tell(kHasChildren, ui::Icon::Exclamation);
            return;
        }
        const QString code = node->Key().mid(1);
        if (ui::MsgBox(
                QStringLiteral("是否要删除  科目代号为= ") + code + QStringLiteral("的信息？"),
                ui::Buttons::YesNo, ui::Icon::Information) != ui::Answer::Yes) {
            return;
        }
        const platform::ListAfterDelete afterwards(TreeView1);
        // A child another console added meanwhile still keeps the account.
        if (!session::DeleteWithRows(shownAccount_, {},
                                     {.refuses = [this] { return hasChildren(); },
                                      .refused = [this] { refuseWithChildren(); }},
                                     [this] { accountGone(); })) {
            return;
        }
        TreeView1->Remove(node);
        if (TreeView1->Count() > 0) {
            TreeView1->setSelectedItem(TreeView1->NodeAt(1));
            showRecord();
        } else {
            setMode(Mode::Browse);
            emptyRecord();
        }
        tell(QStringLiteral("删除成功!"));
        LoadTaxAccounts();
    });
}

bool frm会计科目设置::hasChildren() const {
    return !gConn
                .query(QStringLiteral("select ID from 财务科目 where 上级科目代号 = ?"),
                       {shownAccount_.key.value})
                .empty();
}

void frm会计科目设置::refuseWithChildren() {
    tell(kHasChildren, ui::Icon::Exclamation);
    LoadAccounts();
    if (TreeNode* node = TreeView1->Node(QLatin1Char('$') + shownAccount_.key.value.toString())) {
        node->EnsureVisible();
        TreeView1->setSelectedItem(node);
    }
}
