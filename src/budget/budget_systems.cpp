// The systems tab: the systems list and the systems editor.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "budget/budget_date.h"
#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "db/connection.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dates.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/text.h"
#include "platform/user_pick.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"

using platform::Mode;

namespace {

// Builds and drives the systems tab: the systems list MSFlexGrid1, a check box for listing all
// systems, and the editor Frame2 with copy, add, change, confirm, stop, delete and next buttons.
// SelectedSystemID and shownSystem_ name the system acted on, and mode_ tells Add from Browse.
// Writes go through data() or gConn. A write that finds its system gone calls systemGone, which
// forgets the selection, relists and waits for a new pick. Each system's ID sits as text in the
// list's last column, where selectedSystemRow searches.
const QString kCategoryTable = QStringLiteral("职能部门类别");
const QString kCategoryName = QStringLiteral("部门类别名称");
// ValidateSystem looks up the category code by the name chosen in Combo1 through these three
// names.
const QString kCategoryCode = QStringLiteral("部门类别代号");
const QString kMainBudget = QStringLiteral("预算主表");
// Combo2's items in index order; ShowSystemRow maps a cell holding either text back to index 0 or
// 1.
const QString kSideBudget = QStringLiteral("预算附表");

}  // namespace

// Lays out the list, the show-all check box and the editor top to bottom, sets the tab order, and
// connects the check box and the buttons.
QWidget* Frm预算计划体系设置::buildSystemsTab() {
    auto* page = new QWidget;

    Frame1 = platform::newFrame(page, QStringLiteral("Frame1"), QStringLiteral("预算体系列表"));
    MSFlexGrid1 = new platform::FlexGrid(Frame1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("预算体系列表"));
    // These headings fix the column numbers used in this file: 1 number, 2 name, 3 plan word, 4
    // category, 5 budget type, 6 control, 7 start date, 8 end date, 9 remark.
    MSFlexGrid1->setFormatString(QStringLiteral(
        "<序|<体系编号|<体系名称|<预算计划字|<部门类别|<预算类别|预算控制|<启用日期|<终止日期|<"
        "备注||||"));
    // The key column is the last one, where Command3_Click writes the new ID and selectedSystemRow
    // searches.
    MSFlexGrid1->setKeyCol(MSFlexGrid1->Cols() - 1);
    auto* inList = new QVBoxLayout(Frame1);
    inList->addWidget(MSFlexGrid1);
    buildCopyPanel();

    Check1 = platform::newCheckBox(page, QStringLiteral("Check1"), QStringLiteral("显示所有体系"),
                                   0, 0, 1800);
    QHBoxLayout* checkRow = budget::rightAligned({Check1});

    Frame2 = platform::newFrame(page, QStringLiteral("Frame2"), QString());
    // Only these Text1 slots exist. emptySystemEditor clears 0 to 4, and the end date in 10 is
    // cleared by its callers separately.
    for (int i : {0, 1, 2, 3, 4, 10}) {
        Text1[i] = budget::textBox(Frame2, QStringLiteral("Text1(%1)").arg(i));
    }
    Combo1 = budget::editableCombo(Frame2, QStringLiteral("Combo1"));
    Combo2 = budget::editableCombo(Frame2, QStringLiteral("Combo2"), {kMainBudget, kSideBudget});
    Combo12 = budget::editableCombo(Frame2, QStringLiteral("Combo12"),
                                    {QStringLiteral("月度控制"), QStringLiteral("年度控制")});
    auto* fields = new QGridLayout;
    platform::putLabelled(fields, Frame2, 0, 0, QStringLiteral("体系编号"), Text1[0]);
    platform::putLabelled(fields, Frame2, 0, 2, QStringLiteral("体系名称"), Text1[1]);
    platform::putLabelled(fields, Frame2, 0, 4, QStringLiteral("部门类别"), Combo1, 3);
    platform::putLabelled(fields, Frame2, 1, 0, QStringLiteral("预算类别"), Combo2);
    platform::putLabelled(fields, Frame2, 1, 2, QStringLiteral("启用日期"), Text1[2]);
    platform::putLabelled(fields, Frame2, 1, 4, QStringLiteral("预算控制类型"), Combo12);
    platform::putLabelled(fields, Frame2, 1, 6, QStringLiteral("预算计划字"), Text1[4]);
    platform::putLabelled(fields, Frame2, 2, 0, QStringLiteral("备注"), Text1[3], 5);
    platform::putLabelled(fields, Frame2, 2, 6, QStringLiteral("终止日期"), Text1[10]);
    for (int c : {1, 3, 5, 7}) {
        fields->setColumnStretch(c, 1);
    }

    Command16 = budget::button(Frame2, QStringLiteral("Command16"), QStringLiteral("复制体系"));
    Command1 = budget::button(Frame2, QStringLiteral("Command1"), QStringLiteral("新增"));
    Command2 = budget::button(Frame2, QStringLiteral("Command2"), QStringLiteral("修改"));
    Command3 = budget::button(Frame2, QStringLiteral("Command3"), QStringLiteral("确定"));
    Command4 = budget::button(Frame2, QStringLiteral("Command4"), QStringLiteral("终止体系"));
    Command5 = budget::button(Frame2, QStringLiteral("Command5"), QStringLiteral("删除体系"));
    Command6 = budget::button(Frame2, QStringLiteral("Command6"), QStringLiteral("下一步"));
    QHBoxLayout* buttons = budget::rightAligned(
        {Command16, Command1, Command2, Command3, Command4, Command5, Command6});
    auto* inEditor = new QVBoxLayout(Frame2);
    inEditor->addLayout(fields);
    inEditor->addLayout(buttons);

    // Tab follows the boxes as they are shown, row by row.
    const QList<QWidget*> order{MSFlexGrid1, Check1,   Text1[0], Text1[1], Combo1,    Combo2,
                                Text1[2],    Combo12,  Text1[4], Text1[3], Text1[10], Command16,
                                Command1,    Command2, Command3, Command4, Command5,  Command6};
    // Chains each widget to the next, so tab runs through the list exactly in this order.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame1, 1);
    layout->addLayout(checkRow);
    layout->addWidget(Frame2);

    TrapClicks(Check1, budget::windowBox(), [this] { Check1_Click(); });
    TrapClicks(Command1, budget::windowBox(), [this] { Command1_Click(); });
    TrapClicks(Command3, budget::windowBox(), [this] { Command3_Click(); });
    TrapClicks(Command2, budget::windowBox(), [this] { Command2_Click(); });
    TrapClicks(Command4, budget::windowBox(), [this] { Command4_Click(); });
    TrapClicks(Command5, budget::windowBox(), [this] { Command5_Click(); });
    connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
    return page;
}

void Frm预算计划体系设置::Check1_Click() {
    ListSystems(Check1->isChecked());
    // The system shown stays marked; one the list no longer shows leaves the editor.
    if (SelectedSystemID > 0 &&
        platform::MarkRowHolding(*MSFlexGrid1, MSFlexGrid1->KeyCol(), SelectedSystemID) == 0) {
        // Forgetting the system also clears the other tabs that show it.
        forgetSystem();
        awaitSystemPick();
    }
}

// Leaves the end date box Text1[10] as it is; callers that leave a system clear it themselves.
void Frm预算计划体系设置::emptySystemEditor() {
    for (int i = 0; i <= 4; ++i) {
        Text1[i]->clear();
    }
    budget::noChoice(Combo1);
    budget::noChoice(Combo2);
    budget::noChoice(Combo12);
}

// Toggles Add. SelectedSystemID is set to 0, so Command3_Click may insert and the duplicate checks
// exclude no existing system.
void Frm预算计划体系设置::Command1_Click() {
    SelectedSystemID = 0;
    Check2->setEnabled(false);
    emptySystemEditor();
    mode_.set(mode_.is(Mode::Add) ? Mode::Browse : Mode::Add);
    Text1[0]->setFocus();
}

// Checks in on-screen order and refuses on the first failure, focusing that box. fields may
// already hold number and name when a later check refuses.
bool Frm预算计划体系设置::ValidateSystem(bool editing, BudgetSystemFields& fields) {
    fields.number = platform::Trim(Text1[0]->text());
    if (fields.number.isEmpty()) {
        ui::Refuse(QStringLiteral("请输入体系编号！"), Text1[0], budget::windowRefusal());
        return false;
    }
    // Passing SelectedSystemID lets an edited system keep its own number and name; for a new
    // system it is 0.
    if (data().IsExistByTYBH(fields.number, SelectedSystemID)) {
        ui::Refuse(QStringLiteral("体系编号已存在，请重新输入！"), Text1[0],
                   budget::windowRefusal());
        return false;
    }
    fields.name = platform::Trim(Text1[1]->text());
    if (fields.name.isEmpty()) {
        ui::Refuse(QStringLiteral("请输入体系名称！"), Text1[1], budget::windowRefusal());
        return false;
    }
    if (data().IsExistByTYMC(fields.name, SelectedSystemID)) {
        ui::Refuse(QStringLiteral("体系名称已存在，请重新输入！"), Text1[1],
                   budget::windowRefusal());
        return false;
    }
    // A system without a known category would drop out of the list.
    const QString category = platform::ComboText(Combo1);
    // An empty category skips the lookup. A name that finds no code is refused just like an empty
    // one.
    fields.categoryCode = category.isEmpty() ? QString()
                                             : data().GetNumByName(kCategoryTable, kCategoryName,
                                                                   category, kCategoryCode);
    if (fields.categoryCode.isEmpty()) {
        ui::Refuse(QStringLiteral("请选择部门类别！"), Combo1, budget::windowRefusal());
        return false;
    }
    const QString start = platform::Trim(Text1[2]->text());
    const std::optional<QDate> startDate = budget::BudgetDateOf(start);
    // The same date rule as for subjects: an edit needs a valid date, while a new system with an
    // empty box starts today.
    if ((editing || !start.isEmpty()) && !startDate) {
        ui::Refuse(QStringLiteral("请输入日期格式！"), Text1[2], budget::windowRefusal());
        return false;
    }
    fields.startDate = startDate ? *startDate : platform::today();
    fields.budgetType = platform::ComboText(Combo2);
    fields.control = platform::ComboText(Combo12);
    fields.remark = platform::Trim(Text1[3]->text());
    fields.planWord = platform::Trim(Text1[4]->text());
    return true;
}

void Frm预算计划体系设置::Command3_Click() {
    if (!mode_.is(Mode::Add) || SelectedSystemID > 0) {
        return;
    }
    BudgetSystemFields f;
    if (!ValidateSystem(false, f)) {
        return;
    }
    // The row is added only after the insert, and it carries the returned ID in the last column.
    const qint64 id = data().InsertYSTXInfo(f);
    const int row = budget::appendNumberedRow(
        MSFlexGrid1, {f.number, f.name, f.planWord, platform::ComboText(Combo1), f.budgetType,
                      f.control, budget::BudgetDateText(f.startDate), QString(), f.remark,
                      QString(), QString(), QStringLiteral("0"), QString::number(id)});
    // Widens columns 1 to 9 for the new row only.
    WidenColumnsToRow(*MSFlexGrid1, row, 1, 9, *this);
    emptySystemEditor();
    mode_.set(Mode::Browse);
}

void Frm预算计划体系设置::Command2_Click() {
    if (SelectedSystemID < 1) {
        return;
    }
    BudgetSystemFields f;
    if (!ValidateSystem(true, f)) {
        return;
    }
    // False means the system was not found to update, so the list is read again.
    if (!data().UpdateYSTXInfo(SelectedSystemID, f)) {
        systemGone();
        return;
    }
    // The shown system itself took the new number: what is filed under it follows.
    shownSystem_.key.value = f.number;
    const QString category = platform::ComboText(Combo1);
    if (const int row = selectedSystemRow(); row > 0) {
        const std::pair<int, QString> cells[] = {{1, f.number},
                                                 {2, f.name},
                                                 {3, f.planWord},
                                                 {4, category},
                                                 {5, f.budgetType},
                                                 {6, f.control},
                                                 {7, budget::BudgetDateText(f.startDate)},
                                                 {9, f.remark}};
        for (const auto& [col, text] : cells) {
            MSFlexGrid1->setTextMatrix(row, col, text);
        }
        WidenColumnsToRow(*MSFlexGrid1, row, 1, 9, *this);
    }
    // Refreshes the header fields with the values just saved.
    showHeaders(f.number, f.name, category, f.budgetType);
}

void Frm预算计划体系设置::Command4_Click() {
    if (SelectedSystemID < 1) {
        return;
    }
    const QString typed = platform::Trim(Text1[10]->text());
    const std::optional<QDate> end = budget::BudgetDateOf(typed);
    // An empty box is accepted and gives no end date. Invalid text is refused with the text
    // selected for retyping.
    if (!typed.isEmpty() && !end) {
        ui::RefuseOptions refusal = budget::windowRefusal();
        refusal.selectText = true;
        ui::Refuse(QStringLiteral("请输入合法终止日期"), Text1[10], refusal);
        return;
    }
    bool written = false;
    {
        // An end date left as it was stored is written back as stored.
        db::Transaction t(gConn);
        const db::Rows rows = gConn.query(
            QStringLiteral("SELECT 终止日期 FROM 预算体系索引 WHERE ID = ?"), {SelectedSystemID});
        if (!rows.empty()) {
            const AuditStamp stamp = CurrentAuditStamp();
            gConn.exec(QStringLiteral("UPDATE 预算体系索引 SET 终止日期 = ?, updatedate = ?, "
                                      "czydh = ? WHERE ID = ?"),
                       {platform::DateToStore(end, rows.front().value(0)), stamp.time,
                        stamp.operatorId, SelectedSystemID});
            t.commit();
            written = true;
        }
    }
    if (!written) {
        systemGone();
        return;
    }
    // The box and the list show the normalized date text, or nothing when no end date was given.
    const QString stored = end ? budget::BudgetDateText(*end) : QString();
    Text1[10]->setText(stored);
    if (const int row = selectedSystemRow(); row > 0) {
        MSFlexGrid1->setTextMatrix(row, 8, stored);
    }
}

void Frm预算计划体系设置::Command5_Click() {
    // The delete asks nothing: it acts on the system shown only as the user's pick.
    if (platform::pickedRow(*MSFlexGrid1, SelectedSystemID) == 0) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    // A false result means the system was gone, so the list is read again.
    if (!data().DeleteYSTX(shownSystem_)) {
        systemGone();
        return;
    }
    if (const int row = selectedSystemRow(); row > 0) {
        // More than the header and this row: remove it and renumber; otherwise only the header
        // remains.
        if (MSFlexGrid1->Rows() > 2) {
            MSFlexGrid1->RemoveItem(row);
            for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
                MSFlexGrid1->setTextMatrix(r, 0, QString::number(r));
            }
        } else {
            MSFlexGrid1->setRows(1);
        }
    }
    emptySystemEditor();
    Text1[10]->clear();
    SelectedSystemID = 0;
    clearSystemTabs();
    // The delete asks nothing: the next system waits for the user's pick.
    platform::awaitPick(MSFlexGrid1, {Command2, Command4, Command5});
}

// Same text search as selectedSubjectRow, in the last column; 0 when the system is not listed.
int Frm预算计划体系设置::selectedSystemRow() const {
    const QString id = QString::number(SelectedSystemID);
    const int idColumn = MSFlexGrid1->Cols() - 1;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (MSFlexGrid1->TextMatrix(r, idColumn) == id) {
            return r;
        }
    }
    return 0;
}

// Tells the user first, then forgets the selection, relists with the current show-all setting, and
// waits for a pick.
void Frm预算计划体系设置::systemGone() {
    budget::tell(QStringLiteral("该预算体系已不存在，列表将重新读取"));
    forgetSystem();
    ListSystems(Check1->isChecked());
    awaitSystemPick();
    platform::focusAfterRelist(MSFlexGrid1);
}

// Drops the selection and returns to Browse without relisting; callers decide whether to relist.
void Frm预算计划体系设置::forgetSystem() {
    SelectedSystemID = 0;
    emptySystemEditor();
    Text1[10]->clear();
    mode_.set(Mode::Browse);
    clearSystemTabs();
}

void Frm预算计划体系设置::awaitSystemPick() {
    platform::awaitPick(MSFlexGrid1, {Command2, Command4, Command5});
}

// Copies the current row into the editor. The end date goes to Text1[10], which emptySystemEditor
// does not clear.
void Frm预算计划体系设置::ShowSystemRow() {
    emptySystemEditor();
    const int row = MSFlexGrid1->Row();
    Text1[0]->setText(MSFlexGrid1->TextMatrix(row, 1));
    Text1[1]->setText(MSFlexGrid1->TextMatrix(row, 2));
    Text1[2]->setText(MSFlexGrid1->TextMatrix(row, 7));
    Text1[3]->setText(MSFlexGrid1->TextMatrix(row, 9));
    Text1[4]->setText(MSFlexGrid1->TextMatrix(row, 3));
    Text1[10]->setText(MSFlexGrid1->TextMatrix(row, 8));
    data().SetComboValue(*Combo1, MSFlexGrid1->TextMatrix(row, 4));
    data().SetComboValue(*Combo12, MSFlexGrid1->TextMatrix(row, 6));
    const QString type = MSFlexGrid1->TextMatrix(row, 5);
    // Combo2 is set only when the cell matches one of its two items exactly; otherwise it keeps
    // the empty choice that emptySystemEditor gave it.
    if (type == kMainBudget) {
        Combo2->setCurrentIndex(0);
    } else if (type == kSideBudget) {
        Combo2->setCurrentIndex(1);
    }
}
