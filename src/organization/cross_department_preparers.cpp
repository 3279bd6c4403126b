#include "organization/cross_department_preparers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "organization/department_tree.h"
#include "platform/controls.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::TreeNode;
using platform::TreeView;

constexpr int kDepartmentImage = 1;
constexpr int kPostImage = 2;
const QString kListed = QStringLiteral("已经在列表之中，不需要再添加");

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter on a focused button clicks it.
    b->setAutoDefault(true);
    return b;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

bool confirmed(const QString& question) {
    return ui::MsgBox(question, ui::Buttons::YesNo, ui::Icon::Exclamation) == ui::Answer::Yes;
}

// Appends an item that carries its code.
template <class List>
void addItem(List* list, const QString& text, const QString& code) {
    platform::AddItem(list, text);
    platform::setItemValue(list, platform::NewIndex(list), code);
}

}  // namespace

Frm非本部门制单人设置::Frm非本部门制单人设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("Frm非本部门制单人设置"));
    setCaption(QStringLiteral("非本部门报销单制单人设置"));

    TreeView1 = new TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("部门岗位"));
    TreeView1->setImageList(platform::standardImageList());
    TreeView1->setMinimumSize(300, 360);
    Image1[0] = label(QStringLiteral("Image1(0)"), QString(), this);
    Image1[0]->setPixmap(platform::pictureIcon(platform::Picture::Department).pixmap(16, 16));
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("表示部门"), this);
    Image1[1] = label(QStringLiteral("Image1(1)"), QString(), this);
    Image1[1]->setPixmap(platform::pictureIcon(platform::Picture::Post).pixmap(16, 16));
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("表示岗位"), this);

    Label1[0] = label(QStringLiteral("Label1(0)"), QStringLiteral("非部门制单人(岗位)列表"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    platform::labelFor(Label1[0], Combo1);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("添加非本部门制单人"), this);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("删除非本部门制单人"), this);
    Label1[1] = label(QStringLiteral("Label1(1)"), QStringLiteral("部门列表"), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    platform::labelFor(Label1[1], List1);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral(">>"), this);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("<<"), this);
    Command1->setAccessibleName(QStringLiteral("添加部门"));
    Command2->setAccessibleName(QStringLiteral("移除部门"));
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("退出"), this);

    auto* legend = new QHBoxLayout;
    legend->addWidget(Image1[0]);
    legend->addWidget(Label2);
    legend->addSpacing(12);
    legend->addWidget(Image1[1]);
    legend->addWidget(Label3);
    legend->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(TreeView1, 1);
    left->addLayout(legend);

    auto* middle = new QVBoxLayout;
    middle->addStretch(3);
    middle->addWidget(Command1);
    middle->addWidget(Command2);
    middle->addStretch(2);

    auto* postButtons = new QHBoxLayout;
    postButtons->addWidget(Command3);
    postButtons->addWidget(Command4);
    auto* exit = new QHBoxLayout;
    exit->addStretch();
    exit->addWidget(Command6);
    auto* right = new QVBoxLayout;
    right->addWidget(Label1[0]);
    right->addWidget(Combo1);
    right->addLayout(postButtons);
    right->addSpacing(8);
    right->addWidget(Label1[1]);
    right->addWidget(List1, 1);
    right->addLayout(exit);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(middle);
    layout->addLayout(right, 1);

    setTabOrder(TreeView1, Combo1);
    setTabOrder(Combo1, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, List1);
    setTabOrder(List1, Command6);
    setFixedSize(sizeHint());

    deptTree_ = std::make_unique<DeptTree>(*TreeView1,
                                           DeptTree::Options{.order = DeptTree::Order::Sequence,
                                                             .departmentImage = kDepartmentImage,
                                                             .posts = DeptTree::Posts::OnDemand,
                                                             .postText = DeptTree::PostText::Name});

    connect(TreeView1, &TreeView::NodeClick, this,
            [this](TreeNode* node) { TrapText([&] { deptTree_->nodeClicked(node); }); });
    connect(Combo1, &QComboBox::activated, this, [this] { TrapText([this] { Combo1_Click(); }); });
    TrapTextClicks(Command3, [this] { Command3_Click(); });
    TrapTextClicks(Command4, [this] { Command4_Click(); });
    TrapTextClicks(Command1, [this] { Command1_Click(); });
    TrapTextClicks(Command2, [this] { Command2_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Unload(); });
}

Frm非本部门制单人设置::~Frm非本部门制单人设置() = default;

void Frm非本部门制单人设置::Form_Load() {
    FixBorder();
    CenterForm(*this);
    TrapText([this] {
        deptTree_->RefreshDeptTree();
        DataToCombo();
    });
}

void Frm非本部门制单人设置::添加岗位信息(const QString& key) {
    deptTree_->添加岗位信息(key);
}

void Frm非本部门制单人设置::DataToCombo() {
    platform::Clear(Combo1);
    shownPreparer_ = {};
    const db::Rows rows = gConn.query(QStringLiteral(
        "SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 岗位信息new.职能部门代号, "
        "职能部门new.职能部门名称"
        " FROM 岗位信息new INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = "
        "职能部门new.职能部门编号"
        " Where (岗位信息new.非本部门制单 = 1) Order By 岗位代号"));
    for (const db::Row& row : rows) {
        addItem(Combo1,
                row.text(QStringLiteral("职能部门代号")) + QLatin1Char(' ') +
                    row.text(QStringLiteral("职能部门名称")) + QLatin1Char('-') +
                    row.text(QStringLiteral("岗位名称")),
                row.text(QStringLiteral("岗位代号")));
    }
    Combo1->setCurrentIndex(-1);
}

QString Frm非本部门制单人设置::selectedPost() const {
    const int index = Combo1->currentIndex();
    return index < 0 ? QString() : platform::ItemValue<QString>(Combo1, index);
}

void Frm非本部门制单人设置::Combo1_Click() {
    platform::Clear(List1);
    shownPreparer_ = {};
    if (Combo1->currentIndex() < 0) {
        return;
    }
    // The departments are filed under the post's code, the post's only key: they are written
    // only while the post shown is still a preparer, so that one removed, or removed and named
    // again, by another console gains nothing from this window.
    shownPreparer_ = {.table = QStringLiteral("岗位信息new"),
                      .alsoHolds = {{QStringLiteral("非本部门制单"), 1}},
                      .key = {QStringLiteral("岗位代号"), selectedPost()}};
    // Listed under the post only while it is still a preparer: a post unmarked, or removed and
    // added again, by another console shows none of its departments.
    if (!session::ReadUnderRecord(shownPreparer_, [this] {
            const db::Rows rows =
                gConn.query(QStringLiteral("Select * From 报销部门设置 Inner Join 职能部门new On "
                                           "部门编号=职能部门编号 Where 岗位编号=?"),
                            {shownPreparer_.key.value});
            for (const db::Row& row : rows) {
                const QString code = row.text(QStringLiteral("部门编号"));
                addItem(List1, code + QLatin1Char(' ') + row.text(QStringLiteral("职能部门名称")),
                        code);
            }
        })) {
        postGone();
    }
}

void Frm非本部门制单人设置::Command3_Click() {
    const TreeNode* post = TreeView1->SelectedItem();
    if (post == nullptr || post->Image() != kPostImage) {
        return;
    }
    const TreeNode* department = post->Parent();
    const QString departmentText = department != nullptr ? department->Text() : QString();
    if (!confirmed(QStringLiteral("是否要添加 [") + departmentText + QStringLiteral("部门的") +
                   post->Text() + QStringLiteral("] 为新的非本部门制单人？"))) {
        return;
    }
    const QString code = post->Key().mid(1);
    const int listed = platform::FindItemValue(Combo1, code);
    if (listed >= 0) {
        ui::MsgBox(post->Text() + kListed);
        Combo1->setCurrentIndex(listed);
        Combo1_Click();
        return;
    }
    if (!gConn.execOne(QStringLiteral("Update 岗位信息new Set 非本部门制单=1 Where 岗位代号=?"),
                       {code})) {
        postGone();
        return;
    }
    addItem(Combo1, departmentText + QLatin1Char('-') + post->Text(), code);
    Combo1->setCurrentIndex(platform::NewIndex(Combo1));
    Combo1_Click();
}

void Frm非本部门制单人设置::Command4_Click() {
    const int index = Combo1->currentIndex();
    if (index < 0) {
        return;
    }
    if (!confirmed(QStringLiteral("是否删除 [") + Combo1->itemText(index) +
                   QStringLiteral("] 非本部门制单人？"))) {
        return;
    }
    const platform::ListAfterDelete afterwards(Combo1);
    const QVariant code = shownPreparer_.key.value;
    if (!session::WriteUnderRecord(
            shownPreparer_,
            [&] {
                gConn.exec(QStringLiteral("Delete From 报销部门设置 Where 岗位编号=?"), {code});
                gConn.exec(QStringLiteral("Update 岗位信息new Set 非本部门制单=0 Where 岗位代号=?"),
                           {code});
            },
            session::Answer([this] { postGone(); }))) {
        return;
    }
    Combo1->removeItem(index);
    Combo1->setCurrentIndex(-1);
    shownPreparer_ = {};
    platform::Clear(List1);
}

void Frm非本部门制单人设置::Command1_Click() {
    const TreeNode* department = TreeView1->SelectedItem();
    if (Combo1->currentIndex() < 0 || department == nullptr ||
        department->Image() != kDepartmentImage) {
        return;
    }
    if (!confirmed(QStringLiteral("是否要添加[") + department->Text() + QStringLiteral("]？"))) {
        return;
    }
    const QString code = department->Key().mid(1);
    const int listed = platform::FindItemValue(List1, code);
    if (listed >= 0) {
        ui::MsgBox(department->Text() + kListed);
        platform::setListIndex(List1, listed);
        return;
    }
    if (!session::WriteUnderRecord(
            shownPreparer_,
            [&] {
                gConn.exec(QStringLiteral(
                               "INSERT INTO [报销部门设置] ([岗位编号],[部门编号]) values(?,?)"),
                           {shownPreparer_.key.value, code});
            },
            session::Answer([this] { postGone(); }))) {
        return;
    }
    addItem(List1, department->Text(), code);
    platform::setListIndex(List1, platform::NewIndex(List1));
}

void Frm非本部门制单人设置::Command2_Click() {
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    if (!confirmed(QStringLiteral("是否取消 [") + List1->item(index)->text() +
                   QStringLiteral("] 非本部门设置？"))) {
        return;
    }
    const platform::ListAfterDelete afterwards(List1);
    if (!session::WriteUnderRecord(
            shownPreparer_,
            [&] {
                gConn.exec(
                    QStringLiteral("Delete From 报销部门设置 Where 岗位编号=? AND 部门编号 =?"),
                    {shownPreparer_.key.value, platform::ItemValue<QString>(List1, index)});
            },
            session::Answer([this] { postGone(); }))) {
        return;
    }
    platform::RemoveItem(List1, index);
}

void Frm非本部门制单人设置::postGone() {
    ui::MsgBox(QStringLiteral("该岗位已不存在，列表将重新读取"));
    deptTree_->RefreshDeptTree();
    DataToCombo();
    platform::Clear(List1);
}
