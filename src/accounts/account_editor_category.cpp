// The category area of the chart-of-accounts editor: the account's expense category and
// that category's tax account.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "accounts/account_editor.h"
#include "accounts/account_tree.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/error_boxes.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::TreeNode;

const QString kTitle = QStringLiteral("系统提示");
const QString kAddCategory = QStringLiteral("新增类别");
const QString kCancelCategory = QStringLiteral("取消新增");
constexpr int kListHeight = 2100;
constexpr int kTreeHeight = 3300;

ErrorBox errorBox() {
    return ErrorBox::Numbered(QStringLiteral("提示"));
}

void tell(const QString& text) {
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Information, kTitle);
}

QToolButton* dropButton(const QString& name, const QString& accessible, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(Qt::UpArrow);
    b->setAccessibleName(accessible);
    return b;
}

}  // namespace

QWidget* frm会计科目设置::buildCategoryArea() {
    Frame2 = platform::newFrame(this, QStringLiteral("Frame2"),
                                QStringLiteral("科目对应费用类别和税额科目"));
    auto* grid = new QGridLayout(Frame2);
    const QString captions[] = {QStringLiteral("对应费用类别"), QStringLiteral("对应税额科目")};
    for (int i = 0; i < 2; ++i) {
        Text3[i] = platform::newTextBox(Frame2, QStringLiteral("Text3(%1)").arg(i), 0, 0, 0);
        Text3[i]->setReadOnly(true);
        Label2[i] = platform::newLabel(Frame2, captions[i], 0, 0, 0, 0,
                                       QStringLiteral("Label2(%1)").arg(i));
        platform::labelFor(Label2[i], Text3[i]);
        grid->addWidget(Label2[i], i, 0);
    }
    Command5 = dropButton(QStringLiteral("Command5"), captions[0], Frame2);
    Command6 = dropButton(QStringLiteral("Command6"), captions[1], Frame2);
    // Each picture button stands at the right end of its box.
    const std::pair<QLineEdit*, QToolButton*> boxes[] = {{Text3[0], Command5},
                                                         {Text3[1], Command6}};
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(boxes[i].first, 1);
        row->addWidget(boxes[i].second);
        grid->addLayout(row, i, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    Command3 = platform::newButton(Frame2, QStringLiteral("Command3"), kAddCategory, 0, 0, 0, 0);
    Command7 = platform::newButton(Frame2, QStringLiteral("Command7"),
                                   QStringLiteral("删除对应类别"), 0, 0, 0, 0);
    Command4 =
        platform::newButton(Frame2, QStringLiteral("Command4"), QStringLiteral("保存"), 0, 0, 0, 0);
    for (QPushButton* b : {Command3, Command7, Command4}) {
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 2, 0, 1, 2);
    return Frame2;
}

void frm会计科目设置::LoadLiveCategories() {
    try {
        platform::Clear(List1);
        const db::Rows rows =
            gConn.query(QStringLiteral("Select * From 科目类别 Where 终止 = 0 Order by 类别"));
        for (const db::Row& row : rows) {
            platform::AddItem(List1, row.text(QStringLiteral("类别")));
        }
        if (List1->count() > 0) {
            platform::setListIndex(List1, 0);
        }
    } catch (const std::exception& e) {
        const Failure f = FailureOf(e);
        ui::MsgBox(QStringLiteral("错误码: ") + QString::number(f.number) +
                       QStringLiteral(" 错误描述: ") + f.description,
                   ui::Buttons::Ok, ui::Icon::Information, kTitle);
    }
}

// The drop-down stands on the box, its bottom on the box's top, the given left edge.
void frm会计科目设置::openDropDown(platform::DropDown* dropDown, QLineEdit* box, int left) {
    const bool list = dropDown == categoryDrop_;
    const int height = platform::twipsToPixels(list ? kListHeight : kTreeHeight);
    const QPoint boxTop = box->mapTo(this, QPoint());
    const int width = list ? Command5->mapTo(this, QPoint()).x() + Command5->width() - boxTop.x()
                           : Frame2->width();
    // A category is its name; an account is found by its code.
    dropDown->open(QRect(left, boxTop.y() - height, width, height), this, box,
                   list ? platform::DropDown::Value{.text = box->text()}
                        : platform::DropDown::Value{.key = accounts::AccountKey(box->text())});
}

// 保存 writes the tax box into the category box's category: a pick shows that category's own
// tax account, so that nothing of another category is written over it unseen.
void frm会计科目设置::List1_Pick() {
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    Trap(errorBox(), [this, index] {
        const QString category = platform::ListText(List1, index);
        const QString tax = categoryTaxText(category);
        Text3[0]->setText(category);
        Text3[1]->setText(tax);
    });
}

QString frm会计科目设置::categoryTaxText(const QString& category) {
    return taxAccountText(
        gConn.scalar(QStringLiteral("Select 税额科目 From 科目类别 Where 类别 = ?"), {category}));
}

QString frm会计科目设置::taxAccountText(const QVariant& tax) {
    if (tax.isNull()) {
        return {};
    }
    const QString code = tax.toString();
    return accounts::AccountText(code, GetAccountName(code));
}

void frm会计科目设置::TreeView2_Pick() {
    if (const TreeNode* node = TreeView2->SelectedItem()) {
        Text3[1]->setText(node->Text());
    }
}

void frm会计科目设置::Command3_Click() {
    if (!addingCategory_) {
        addingCategory_ = true;
        Command3->setText(kCancelCategory);
        Text3[0]->clear();
        Text3[0]->setReadOnly(false);
        Text3[0]->setFocus();
        return;
    }
    addingCategory_ = false;
    Command3->setText(kAddCategory);
    Text3[0]->setText(categoryTag_);
    Text3[0]->setReadOnly(true);
    // The tax box may hold what was meant for the new category.
    Trap(errorBox(), [this] { Text3[1]->setText(categoryTaxText(categoryTag_)); });
}

void frm会计科目设置::Command4_Click() {
    Trap(errorBox(), [this] { saveCategory(); });
}

// The category's row and the account's category are written together or not at all; a refusal
// is told once the transaction is over, so that nothing stays locked while the user reads it.
void frm会计科目设置::saveCategory() {
    Text3[0]->setReadOnly(true);
    Text3[1]->setReadOnly(true);
    const QString category = Text3[0]->text();
    if (platform::Trim(category).isEmpty()) {
        tell(QStringLiteral("对应费用类别不能为空,请设置对应费用类别!"));
        Text3[0]->setFocus();
        return;
    }
    const QString taxCode = platform::FirstWord(Text3[1]->text());
    const QVariant tax = textOrNull(taxCode);
    const bool categoryChanged = category != categoryTag_;
    const bool adding = addingCategory_;
    if (adding) {
        addingCategory_ = false;
        Command3->setText(kAddCategory);
        if (categoryExists(category)) {
            tell(QStringLiteral("新增的费用类别名称已存在,请核对!"));
            Text3[0]->setFocus();
            return;
        }
    }
    enum class Outcome { Written, CategoryGone, AccountGone };
    const auto write = [&]() -> Outcome {
        db::Transaction t(gConn);
        if (adding) {
            gConn.insert(
                QStringLiteral("insert into 科目类别 (类别, 税额科目, 终止) values (?, ?, 0)"),
                {category, tax});
        } else if (gConn.exec(QStringLiteral("update 科目类别 set 税额科目 = ? where 类别 = ?"),
                              {tax, category}) == 0) {
            return Outcome::CategoryGone;
        }
        if (categoryChanged && !writeAccountCategory(category)) {
            return Outcome::AccountGone;
        }
        t.commit();
        return Outcome::Written;
    };
    switch (write()) {
        case Outcome::CategoryGone:
            categoryGone(category);
            return;
        case Outcome::AccountGone:
            categoryAccountGone();
            return;
        case Outcome::Written:
            break;
    }
    categoryTag_ = category;
    if (adding) {
        LoadLiveCategories();
    }
}

bool frm会计科目设置::categoryExists(const QString& category) {
    return !gConn.query(QStringLiteral("Select ID From 科目类别 Where 类别 = ?"), {category})
                .empty();
}

void frm会计科目设置::categoryGone(const QString& category) {
    tell(QStringLiteral("费用类别【") + category + QStringLiteral("】已不存在,请核对!"));
}

bool frm会计科目设置::writeAccountCategory(const QString& category) {
    // The account shown, and only while the code box still names it.
    return gConn.execOne(
        QStringLiteral("update 财务科目 set 费用类别 = ? where ID = ? and 科目代号 = ?"),
        {textOrNull(category), shownAccount_.id(), Text1[0]->text()});
}

// Outside edit mode the code box may name another account than the one shown, or none.
void frm会计科目设置::categoryAccountGone() {
    if (!mode_.is(platform::Mode::Edit)) {
        tell(QStringLiteral("请在科目列表框中选择要修改的科目!"));
        return;
    }
    tell(QStringLiteral("科目【") + Text1[0]->text() + QStringLiteral("】已不存在,请核对!"));
}

void frm会计科目设置::Command7_Click() {
    if (addingCategory_ || Text1[0]->text().isEmpty()) {
        return;
    }
    Trap(errorBox(), [this] {
        if (ui::MsgBox(QStringLiteral("你确定要删除科目【") + Text1[1]->text() +
                           QStringLiteral("】的对应费用类别吗?"),
                       ui::Buttons::YesNo, ui::Icon::Exclamation, kTitle) != ui::Answer::Yes) {
            return;
        }
        if (!writeAccountCategory(QString())) {
            categoryAccountGone();
            return;
        }
        platform::afterDelete(TreeView1);
        Text3[0]->clear();
        categoryTag_.clear();
        Text3[1]->clear();
    });
}
