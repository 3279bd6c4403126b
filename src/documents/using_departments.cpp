#include "documents/using_departments.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "organization/department_tree.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::FlexGrid;
using platform::TreeNode;
using platform::TreeView;

const QString kFont = QStringLiteral("微软雅黑");
constexpr int kDepartmentImage = 2;
constexpr int kNumberCol = 0;
constexpr int kDeptCol = 1;

ErrorBox errorBox() {
    return ErrorBox::Numbered(QStringLiteral("系统提示"));
}

void trapped(const std::function<void()>& body) {
    Trap(errorBox(), body);
}

// A label that acts as a button: white text on teal, clicked with the mouse, or with Enter or
// Space when it has the focus.
QLabel* labelButton(QWidget* parent, const QString& name, const QString& caption, int left) {
    QLabel* l = platform::newLabel(parent, caption, left, 60, 825, 255, name);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette teal = l->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(teal);
    l->setCursor(Qt::PointingHandCursor);
    l->setFocusPolicy(Qt::TabFocus);
    l->hide();
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left) {
    return platform::newButton(parent, name, caption, left, 4860, 1065, 345);
}

}  // namespace

UsingDeptDialog::UsingDeptDialog(const Usage& usage)
    : DocumentDialog(usage.name, usage.caption, 6420, 5505), usage_(usage) {
    setFont(QFont(kFont, 9));

    Label1 = platform::newLabel(this, QStringLiteral("文件名称"), 120, 90, 1200, 330,
                                QStringLiteral("Label1"));
    Label1->setFont(QFont(kFont, 12));
    QPalette orange = Label1->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 128, 0));
    Label1->setPalette(orange);
    Label1->adjustSize();

    Label2 = platform::newLabel(this, QStringLiteral("使用部门"), 240, 660, 1200, 255,
                                QStringLiteral("Label2"));

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(Label2->text());
    platform::place(MSFlexGrid1, 60, 990, 6285, 3585);
    MSFlexGrid1->setFormatString(QStringLiteral("序  |<使用部门") + QString(79, QLatin1Char(' ')));
    // The blanks set the widths; the headings show without them.
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, MSFlexGrid1->TextMatrix(0, c).trimmed());
    }
    MSFlexGrid1->setRows(1);

    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("添加"), 960);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("保存"), 2100);
    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("删除"), 3240);
    Command3->setEnabled(false);
    Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("关闭"), 4620);

    Command5 = new QPushButton(this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setAccessibleName(QStringLiteral("选择部门"));
    Command5->setIcon(platform::trianglePicture(false));
    Command5->setIconSize(QSize(13, 13));
    platform::place(Command5, 0, 0, 285, 285);
    Command5->hide();

    TreeView1 = new TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("部门"));
    TreeView1->setImageList({platform::pictureIcon(platform::Picture::Folder),
                             platform::pictureIcon(platform::Picture::Department)});
    platform::place(TreeView1, 30, 360, 5685, 5085);
    TreeView1->hide();

    Label3[0] = labelButton(this, QStringLiteral("Label3(0)"), QStringLiteral("确定"), 3930);
    Label3[1] = labelButton(this, QStringLiteral("Label3(1)"), QStringLiteral("取消"), 4830);
    auto* keys = new platform::PanelKeys(TreeView1, [this] { closeTree(); });
    for (QLabel* l : Label3) {
        l->installEventFilter(this);
        keys->addOwn(l);
    }

    setTabOrder(MSFlexGrid1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);

    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{.order = DeptTree::Order::CodeLengthThenCode,
                                      .departmentImage = kDepartmentImage,
                                      .postText = DeptTree::PostText::Name});

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { trapped([this] { Command2_Click(); }); });
    connect(Command3, &QPushButton::clicked, this,
            [this] { trapped([this] { Command3_Click(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    // The drop-down stands in the current row, wherever a click, a key, a delete or a reload
    // puts it: a pick goes into the row the button stands in.
    connect(MSFlexGrid1, &FlexGrid::RowColChange, this, [this] { placeDropDown(); });
    connect(MSFlexGrid1, &FlexGrid::Scroll, this, [this] { placeDropDown(); });
}

UsingDeptDialog::~UsingDeptDialog() = default;

void UsingDeptDialog::Form_Load() {
    DocumentDialog::Form_Load();
    trapped([this] { deptTree_->LoadDeptTree(); });
}

void UsingDeptDialog::Form_Activate() {
    Label1->adjustSize();
    trapped([this] { listRows(); });
}

// The stored rows of the owner whose department still exists, in the database's order; false
// when the owner is gone, which lists none.
bool UsingDeptDialog::listRows() {
    // The rows filed under the code now are another owner's.
    if (ownerGone_) {
        MSFlexGrid1->setRows(1);
        return false;
    }
    db::Rows rows;
    if (!session::ReadUnderRecord(owner_, [&] {
            rows = gConn.query(
                QStringLiteral(
                    "SELECT %1.ID, %1.%2, %1.部门, 职能部门New.职能部门名称"
                    " From %1 Inner Join 职能部门New On %1.部门 = 职能部门New.职能部门编号"
                    " Where %1.%2 = ?")
                    .arg(usage_.table, usage_.keyColumn),
                {Label1Tag});
        })) {
        ownerGone();
        return false;
    }
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->hide();
    for (const db::Row& row : rows) {
        appendRow(row.text(QStringLiteral("部门")) + QLatin1Char(' ') +
                      row.text(QStringLiteral("职能部门名称")),
                  row.toInt(QStringLiteral("ID")));
    }
    MSFlexGrid1->show();
    placeDropDown();
    return true;
}

// A saved row keeps the department it was read with beside its ID: a pick shows as a change.
void UsingDeptDialog::appendRow(const QString& text, qint64 id) {
    const int r = MSFlexGrid1->Rows();
    MSFlexGrid1->setRows(r + 1);
    MSFlexGrid1->setTextMatrix(r, kNumberCol, QString::number(r));
    MSFlexGrid1->setTextMatrix(r, kDeptCol, text);
    MSFlexGrid1->setRowData(r, id);
    MSFlexGrid1->setRowValue(r, id != 0 ? QVariant(text) : QVariant());
}

void UsingDeptDialog::Command1_Click() {
    const int rows = MSFlexGrid1->Rows();
    if (rows == 1) {
        MSFlexGrid1->setRows(2);
        MSFlexGrid1->setRow(1);
    } else if (MSFlexGrid1->TextMatrix(rows - 1, kDeptCol).isEmpty()) {
        MSFlexGrid1->setRow(rows - 1);
    } else {
        MSFlexGrid1->setRows(rows + 1);
        MSFlexGrid1->setRow(rows);
    }
    MSFlexGrid1->setCol(kDeptCol);
    dropDownOn_ = true;
    // Below a long list the new row, and its button, are scrolled into sight.
    static_cast<QAbstractItemView*>(MSFlexGrid1)
        ->scrollTo(MSFlexGrid1->model()->index(MSFlexGrid1->Row(), kDeptCol));
    placeDropDown();
}

// The drop-down button at the right end of the current row's department cell; hidden, and
// the tree with it, while the grid has no data row or the cell is out of sight (scrolled away
// or under the heading).
void UsingDeptDialog::placeDropDown() {
    const int row = MSFlexGrid1->Row();
    const QRect cell = MSFlexGrid1->cellRect(row, kDeptCol);
    if (!dropDownOn_ || row < MSFlexGrid1->FixedRows() ||
        !MSFlexGrid1->viewport()->rect().contains(cell) ||
        cell.top() <= MSFlexGrid1->cellRect(0, kDeptCol).bottom()) {
        closeTree();
        Command5->hide();
        return;
    }
    const QRect shown = cell.translated(MSFlexGrid1->viewport()->mapTo(this, QPoint(0, 0)));
    Command5->move(shown.right() + 1 - Command5->width(), shown.top());
    Command5->show();
    Command5->raise();
}

void UsingDeptDialog::Command5_Click() {
    if (!TreeView1->isVisible()) {
        markRowDepartment();
    }
    TreeView1->setVisible(!TreeView1->isVisible());
    TreeView1->raise();
    for (QLabel* l : Label3) {
        l->setVisible(TreeView1->isVisible());
        l->raise();
    }
}

// The tree opens on the department of the row the button stands in, never on an earlier
// pick: a hasty 确定 then changes nothing. A new row's opens on none.
void UsingDeptDialog::markRowDepartment() {
    const QString code = platform::FirstWord(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), kDeptCol));
    TreeNode* node = TreeView1->Node(DeptTree::departmentKey(code));
    TreeView1->setSelectedItem(node);
    if (node != nullptr) {
        node->EnsureVisible();
    } else {
        TreeView1->scrollToTop();
    }
}

// The selected department goes into the current row, where the drop-down stands: a new row
// or a saved one, which "保存" then rewrites by its ID.
void UsingDeptDialog::takeNode() {
    const TreeNode* node = TreeView1->SelectedItem();
    const int row = MSFlexGrid1->Row();
    if (node == nullptr || row < MSFlexGrid1->FixedRows()) {
        return;
    }
    MSFlexGrid1->setTextMatrix(row, kDeptCol, node->Text());
    closeTree();
}

void UsingDeptDialog::closeTree() {
    TreeView1->hide();
    for (QLabel* l : Label3) {
        l->hide();
    }
}

void UsingDeptDialog::MSFlexGrid1_Click() {
    Command3->setEnabled(false);
    if (MSFlexGrid1->Rows() == 1) {
        return;
    }
    if (!MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), kDeptCol).isEmpty()) {
        Command3->setEnabled(true);
    }
}

// Every row with a department: saved rows rewritten by their ID, new ones added; all or
// nothing. The list is read again afterwards, which gives the new rows their IDs.
void UsingDeptDialog::Command2_Click() {
    const QString update = QStringLiteral("Update %1 Set 部门 = ? Where ID=?").arg(usage_.table);
    const QString insert =
        QStringLiteral("Insert Into %1(%2, 部门) Values(?, ?)").arg(usage_.table, usage_.keyColumn);
    const auto write = [&] {
        for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
            const QString text = MSFlexGrid1->TextMatrix(r, kDeptCol);
            if (text.isEmpty()) {
                continue;
            }
            const QString code = platform::FirstWord(text);
            if (const qint64 id = MSFlexGrid1->RowData(r); id == 0) {
                gConn.exec(insert, {Label1Tag, code});
            } else if (!gConn.execOne(update, {code, id})) {
                return false;
            }
        }
        return true;
    };
    if (session::WriteUnderRecord(
            owner_, write,
            {.recordGone = [this] { ownerGone(); }, .rowGone = [this] { rowGone(); }})) {
        listRows();
    }
}

// The owner is gone, or is another record under its code now: the dialog lists and writes
// nothing more under it and says so. The list the message says is read again is the opener's,
// read at once behind the dialog.
void UsingDeptDialog::ownerGone() {
    ui::MsgBox(usage_.ownerGone + QStringLiteral("，列表将重新读取"));
    ownerGone_ = true;
    MSFlexGrid1->setRows(1);
    dropDownOn_ = false;
    placeDropDown();
    for (QWidget* control : {Command1, Command2, Command3}) {
        control->setEnabled(false);
    }
    Label1->setText(Label1->text() + QStringLiteral("  ") + usage_.ownerGone);
    Label1->adjustSize();
    if (openerReadsAgain_) {
        openerReadsAgain_();
    }
}

// A saved row that someone else has deleted meanwhile: nothing of the change is written and
// the list is read again. The gone row alone drops out: the departments picked on rows still
// there, and the rows added here, stay on the screen unsaved for the next "保存".
void UsingDeptDialog::rowGone() {
    ui::MsgBox(QStringLiteral("该使用部门已不存在，列表将重新读取"));
    Command3->setEnabled(false);
    QHash<qint64, QString> picked;
    QStringList added;
    for (int r = MSFlexGrid1->FixedRows(); r < MSFlexGrid1->Rows(); ++r) {
        const QString text = MSFlexGrid1->TextMatrix(r, kDeptCol);
        if (const qint64 id = MSFlexGrid1->RowData(r); id == 0) {
            added << text;
        } else if (text != MSFlexGrid1->RowValue(r).toString()) {
            picked.insert(id, text);
        }
    }
    if (!listRows()) {
        return;
    }
    for (int r = MSFlexGrid1->FixedRows(); r < MSFlexGrid1->Rows(); ++r) {
        if (const auto pick = picked.constFind(MSFlexGrid1->RowData(r)); pick != picked.cend()) {
            MSFlexGrid1->setTextMatrix(r, kDeptCol, *pick);
        }
    }
    for (const QString& text : added) {
        appendRow(text, 0);
    }
    placeDropDown();
}

void UsingDeptDialog::Command3_Click() {
    const int row = MSFlexGrid1->Row();
    if (row < MSFlexGrid1->FixedRows()) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("确认要删除 ") + MSFlexGrid1->TextMatrix(row, kDeptCol) +
                       QStringLiteral(" 这个使用部门？"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    if (const qint64 id = MSFlexGrid1->RowData(row);
        id != 0 && !session::WriteUnderRecord(
                       owner_,
                       [&] {
                           return gConn.execOne(
                               QStringLiteral("Delete From %1 Where ID = ? And %2 = ?")
                                   .arg(usage_.table, usage_.keyColumn),
                               {id, Label1Tag});
                       },
                       {.recordGone = [this] { ownerGone(); }, .rowGone = [this] { rowGone(); }})) {
        return;
    }
    if (MSFlexGrid1->Rows() > 2) {
        MSFlexGrid1->RemoveItem(row);
        for (int r = row; r < MSFlexGrid1->Rows(); ++r) {
            MSFlexGrid1->setTextMatrix(r, kNumberCol, QString::number(r));
        }
    } else {
        MSFlexGrid1->setRows(1);
    }
    Command3->setEnabled(false);
    placeDropDown();
    platform::afterDelete(MSFlexGrid1);
}

bool UsingDeptDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool released = event->type() == QEvent::MouseButtonRelease;
    const bool key = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
    if (released || key) {
        if (watched == Label3[0]) {
            takeNode();
            return true;
        }
        if (watched == Label3[1]) {
            closeTree();
            return true;
        }
    }
    return DocumentDialog::eventFilter(watched, event);
}

frm文件类型的使用部门::frm文件类型的使用部门()
    : UsingDeptDialog({QStringLiteral("frm文件类型的使用部门"),
                       QStringLiteral("文件类型的使用部门"), QStringLiteral("文件使用部门设置"),
                       QStringLiteral("文件编号"), QStringLiteral("该文件已不存在")}) {}

void frm文件类型的使用部门::Open(const QString& ownerName, const QString& ownerKey,
                                 qint64 documentId, std::function<void()> openerReadsAgain) {
    openFor<frm文件类型的使用部门>(
        ownerName,
        session::RecordWithId(QStringLiteral("XZ文件名称"), {QStringLiteral("ID"), documentId},
                              {QStringLiteral("文件编号"), ownerKey}),
        std::move(openerReadsAgain));
}

frm合同类型使用部门::frm合同类型使用部门()
    : UsingDeptDialog({QStringLiteral("frm合同类型使用部门"), QStringLiteral("合同类型的使用部门"),
                       QStringLiteral("合同使用部门设置"), QStringLiteral("合同类型编号"),
                       QStringLiteral("该合同类型已不存在")}) {}

void frm合同类型使用部门::Open(const QString& ownerName, const session::ShownRecord& type,
                               std::function<void()> openerReadsAgain) {
    openFor<frm合同类型使用部门>(ownerName, type, std::move(openerReadsAgain));
}
