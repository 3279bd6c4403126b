// The save, the delete and the account tree of the charge-item window.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "charges/charge_items.h"
#include "db/connection.h"
#include "platform/app_info.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"
#include "session/trap.h"

using platform::Mode;

namespace {

constexpr int kRemarkColumn = 9;
// A deleted row leaves at most this many rows above the new-item row in view.
constexpr int kRowsAboveAfterDelete = 7;

void checkMessage(const QString& text) {
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::None, platform::exeName());
}

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Codes compare as the database compares them: Latin letters in any case, trailing blanks
// ignored.
bool sameCode(const QString& a, const QString& b) {
    return platform::RTrim(a).compare(platform::RTrim(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool frm收费项目设置::checkEditArea() {
    struct Required {
        QWidget* box;
        QString text;
        const char* message;
    };
    const std::array<Required, 4> required = {{{Text1Box(0), Text1(0), "请输入代号"},
                                               {Text1Box(1), Text1(1), "请输入项目"},
                                               {Text2, Text2->text(), "请输入对应科目"},
                                               {Text3, Text3->text(), "请输入显示名称"}}};
    for (const Required& r : required) {
        if (platform::Trim(r.text).isEmpty()) {
            checkMessage(QString::fromUtf8(r.message));
            return false;
        }
    }
    const QString rate = Text1(3);
    if (!rate.isEmpty() && !platform::IsNumeric(rate)) {
        checkMessage(QStringLiteral("请输入数字"));
        Text1Box(3)->setFocus();
        return false;
    }
    return true;
}

int frm收费项目设置::rowOfCode(const QString& code) const {
    for (int r = 1; r < newRow_; ++r) {
        if (sameCode(Grid1->TextMatrix(r, 1), code)) {
            return r;
        }
    }
    return 0;
}

void frm收费项目设置::writeEditArea(int row, const QString& code) {
    if (!code.isEmpty()) {
        Grid1->setTextMatrix(row, 1, code);
    }
    Grid1->setTextMatrix(row, 2, Text1(1));
    Grid1->setTextMatrix(row, 3, Text3->text());
    const QString category = chosen(Option1.data(), Option1.size());
    if (!category.isEmpty()) {
        Grid1->setTextMatrix(row, 4, category);
    }
    Grid1->setTextMatrix(row, 5, platform::FirstWord(Text2->text()));
    const QString billKind = chosen(Option2.data(), Option2.size());
    if (!billKind.isEmpty()) {
        Grid1->setTextMatrix(row, 6, billKind);
    }
    const std::optional<double> rate = platform::NumberOf(Text1(3));
    Grid1->setTextMatrix(row, 7, rate ? rateCell(*rate) : QString());
    Grid1->setTextMatrix(row, 8, platform::FirstWord(Text4->text()));
    Grid1->setTextMatrix(row, kRemarkColumn, Text1(2));
}

void frm收费项目设置::Command1_Click() {
    if (!checkEditArea()) {
        return;
    }
    const QString code = Text1(0);
    const std::optional<double> rate = platform::NumberOf(Text1(3));
    const QString tax = platform::FirstWord(Text4->text());
    // The options only write when one of their group is chosen: a correction keeps the rest.
    QStringList columns = {QStringLiteral("XM"),       QStringLiteral("bz"),
                           QStringLiteral("对应科目"), QStringLiteral("显示名称"),
                           QStringLiteral("税率"),     QStringLiteral("应税科目")};
    QVariantList values = {Text1(1),      textOrNull(Text1(2)), platform::FirstWord(Text2->text()),
                           Text3->text(), rate.value_or(0.0),   textOrNull(tax)};
    const QString category = chosen(Option1.data(), Option1.size());
    if (!category.isEmpty()) {
        columns << QStringLiteral("收费类别");
        values << category;
    }
    const QString billKind = chosen(Option2.data(), Option2.size());
    if (!billKind.isEmpty()) {
        columns << QStringLiteral("票据类型");
        values << billKind;
    }

    if (mode_ == Mode::Add) {
        bool taken = false;
        {
            db::Transaction t(gConn);
            taken =
                !gConn.query(QStringLiteral("SELECT DH FROM SetupSFXM where DH=?"), {code}).empty();
            if (!taken) {
                const QStringList marks(columns.size() + 1, QStringLiteral("?"));
                gConn.exec(QStringLiteral("INSERT INTO SetupSFXM (DH, ") +
                               columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                               marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                           QVariantList{code} + values);
                t.commit();
            }
        }
        if (taken) {
            checkMessage(QStringLiteral("该代号已存在,不能新增!"));
            return;
        }
        writeEditArea(newRow_, code);
        ++newRow_;
        if (Grid1->Rows() <= newRow_) {
            Grid1->setRows(newRow_ + 1);
            Grid1->setTextMatrix(newRow_, 0, QString::number(newRow_));
        }
    } else {
        // The item of the code in the box: after Ctrl unlocked it, another one than the row's.
        QStringList sets;
        for (const QString& c : columns) {
            sets << c + QStringLiteral("=?");
        }
        if (!gConn.execOne(QStringLiteral("UPDATE SetupSFXM SET ") +
                               sets.join(QStringLiteral(", ")) + QStringLiteral(" where DH=?"),
                           values << code)) {
            itemGone(code);
            return;
        }
        const int row = rowOfCode(code);
        if (row == 0) {
            // Another program added the item after the list was read.
            listItems(checkedSort());
        } else {
            writeEditArea(row, QString());
        }
    }
    widenColumns();
    toNewItemRow();
}

void frm收费项目设置::itemGone(const QString& code) {
    ui::MsgBox(QStringLiteral("代号为（") + code +
                   QStringLiteral("）的收费项目已不存在，列表将重新读取。"),
               ui::Buttons::Ok, ui::Icon::Information, platform::exeName());
    listItems(checkedSort());
    toNewItemRow();
}

void frm收费项目设置::Command2_Click() {
    if (mode_ != Mode::Edit) {
        return;
    }
    const QString code = shownCode_;
    if (ui::MsgBox(QStringLiteral("确认要删除（") + code + QStringLiteral("）项目"),
                   ui::Buttons::YesNo, ui::Icon::None, platform::exeName()) != ui::Answer::Yes) {
        return;
    }
    if (!gConn.execOne(QStringLiteral("DELETE FROM SetupSFXM where DH=?"), {code})) {
        itemGone(code);
        return;
    }
    const int row = rowOfCode(code);
    if (row > 0) {
        Grid1->RemoveItem(row);
        --newRow_;
    }
    Grid1->setRow(newRow_);
    if (newRow_ - Grid1->TopRow() > kRowsAboveAfterDelete) {
        Grid1->setTopRow(newRow_ - kRowsAboveAfterDelete);
    }
    Trap(ErrorBox::NumberText(), [this] { selectRow(); });
}

void frm收费项目设置::Command5_Click() {
    toggleTree(QStringLiteral("5"), Text2, true);
}

void frm收费项目设置::Command4_Click() {
    toggleTree(QStringLiteral("4"), Text4, false);
}

void frm收费项目设置::toggleTree(const QString& tag, QLineEdit* box, bool reveal) {
    TreeView1Tag = tag;
    if (!TreeView1->isHidden()) {
        hideTree();
        return;
    }
    TreeView1->setGeometry(Grid1->geometry());
    TreeView1->show();
    TreeView1->raise();
    enableButtons();
    for (int i = 1; i <= TreeView1->Count(); ++i) {
        platform::TreeNode* node = TreeView1->NodeAt(i);
        if (node->Text() == box->text()) {
            TreeView1->setSelectedItem(node);
            if (reveal) {
                node->EnsureVisible();
            }
            break;
        }
    }
    TreeView1->setFocus();
}

void frm收费项目设置::hideTree() {
    TreeView1->hide();
    enableButtons();
}

void frm收费项目设置::TreeView1_DblClick() {
    const platform::TreeNode* node = TreeView1->SelectedItem();
    if (TreeView1->Count() == 0 || node == nullptr) {
        return;
    }
    if (TreeView1Tag == QStringLiteral("5")) {
        if (Text1(1).isEmpty()) {
            const QString text = node->Text();
            const qsizetype blank = text.indexOf(QLatin1Char(' '));
            setText1(1, blank < 0 ? QString() : platform::Trim(text.mid(blank + 1)));
        }
        Text2->setText(node->Text());
        Text2->setCursorPosition(0);
        hideTree();
        Command5->setFocus();
    } else {
        Text4->setText(node->Text());
        Text4->setCursorPosition(0);
        hideTree();
        Command4->setFocus();
    }
}
