// The subjects tab.
#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/account_picker.h"
#include "budget/budget_date.h"
#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dates.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/trap.h"
#include "session/write_under.h"

using platform::Mode;

namespace {

// Builds and drives the subjects tab of the budget system window: the subjects list MSFlexGrid2,
// the formula-side list MSFlexGrid3 kept row for row beside it, and the editor boxes below them.
// ListSubjects fills both lists from 预算体系明细表. A click or Enter on a row sets SelectedSubjectID and
// copies the row into the editor through ShowSubjectRow. Adding, changing, stopping, deleting and
// reordering share subjectMode_, preparedRow_ and SelectedSubjectID. Writes that depend on the
// listed order run under WriteUnderRecord, so a vanished system or a changed subject list ends in
// a relist. Column 0 numbers and each row's value are rewritten after every insert, removal or
// saved order.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");
const QString kHasFormula = QStringLiteral("有");
const QString kInsertRow = QStringLiteral("插入一行");
const QString kCancelInsert = QStringLiteral("取消插入");
// Columns of the subjects list: the cells 0 to 10 shown, the identity last.
constexpr int kLastShown = 10;
// Every subject's ID is written here as decimal text; setKeyCol, selectedSubjectRow and
// listedSubjects all read this column, and selectedSubjectRow compares it as text.
constexpr int kIdCol = 12;

using budget::paint;
using budget::topLevel;
using budget::widen;

// Lower levels are indented by the characters their code has beyond four.
QString indented(const QString& code, const QString& name) {
    // For a six-character code that topLevel rejects, the name gets two leading spaces;
    // ShowSubjectRow trims them off again before matching the name box.
    return topLevel(code) ? name : QString(code.size() - 4, QLatin1Char(' ')) + name;
}

// The subjects of a system as a list numbered by 序; a stopped subject is not listed.
session::StepList subjectOrder(qint64 systemId) {
    // Command10_Click and Command28_Click both rewrite the order through this list. Its filter
    // matches the one ListSubjects queries with, so the same rows are numbered as are shown.
    return {QStringLiteral("预算体系明细表"),
            QStringLiteral("ID"),
            QStringLiteral("序"),
            QStringLiteral("体系ID"),
            systemId,
            QStringLiteral("终止日期 IS NULL")};
}

// Swaps the cells first..last of two rows; each row's value goes with it.
void swapRows(platform::FlexGrid& grid, int a, int b, int first, int last) {
    // Command27_Click passes every column of MSFlexGrid2, so the number in column 0 travels with
    // its row until Command28_Click renumbers. MSFlexGrid3 gets only cells 1 and 2, so its numbers
    // stay in place.
    for (int c = first; c <= last; ++c) {
        const QString text = grid.TextMatrix(a, c);
        grid.setTextMatrix(a, c, grid.TextMatrix(b, c));
        grid.setTextMatrix(b, c, text);
    }
    // The row value holds the 序 as listed, which the order rewrite checks, so it must stay with
    // its subject rather than with its position.
    const QVariant value = grid.RowValue(a);
    grid.setRowValue(a, grid.RowValue(b));
    grid.setRowValue(b, value);
}

}  // namespace

// Lays out the header row, the list frame with the insert, move and save-order buttons, and the
// editor frame, top to bottom. It also connects the list's click and Enter, and each button, to
// its handler through Trap.
QWidget* Frm预算计划体系设置::buildSubjectsTab() {
    auto* page = new QWidget;

    Frame3 = platform::newFrame(page, QStringLiteral("Frame3"), QString());
    auto* header = new QVBoxLayout(Frame3);
    header->addWidget(headerRow(Frame3, 0, 1, 2, 3));

    Frame4 =
        platform::newFrame(page, QStringLiteral("Frame4"), QStringLiteral("预算体系明细科目列表"));
    MSFlexGrid2 = new platform::FlexGrid(Frame4);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(QStringLiteral("预算体系明细科目列表"));
    // These headings fix the column numbers used throughout the file: 1 code, 2 name, 3 formula
    // flag, 4 source, 5 data code, 6 data name, 7 monthly input, 8 start date, 9 end date, 10
    // remark.
    MSFlexGrid2->setFormatString(QStringLiteral(
        "<序|<科目代码|<科目名称|<有公式|<数据来源|<数据代号|<数据名称|<月度预算|<起始日期|<终止"
        "日期|<备注|<ID|"));
    MSFlexGrid2->setKeyCol(kIdCol);
    Command26 = budget::button(Frame4, QStringLiteral("Command26"), QStringLiteral("插入一行"));
    Command27[0] = budget::button(Frame4, QStringLiteral("Command27(0)"), QStringLiteral("↑"));
    Command27[1] = budget::button(Frame4, QStringLiteral("Command27(1)"), QStringLiteral("↓"));
    Command28 = budget::button(Frame4, QStringLiteral("Command28"), QStringLiteral("保存序号"));
    Command27[0]->setAccessibleName(QStringLiteral("上移"));
    Command27[1]->setAccessibleName(QStringLiteral("下移"));
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {Command26, Command27[0], Command27[1], Command28}) {
        listButtons->addWidget(b);
    }
    listButtons->addStretch(1);
    auto* inList = new QVBoxLayout(Frame4);
    inList->addWidget(MSFlexGrid2, 1);
    inList->addLayout(listButtons);

    Frame5 = platform::newFrame(page, QStringLiteral("Frame5"), QString());
    Combo3 = budget::editableCombo(Frame5, QStringLiteral("Combo3"));
    Combo4 = budget::editableCombo(Frame5, QStringLiteral("Combo4"));
    // Index 1 is 有, which ValidateSubject compares against kHasFormula and ShowSubjectRow selects
    // for a row showing 是.
    Combo5 = budget::editableCombo(Frame5, QStringLiteral("Combo5"),
                                   {QStringLiteral("无"), QStringLiteral("有")});
    Combo6 =
        budget::editableCombo(Frame5, QStringLiteral("Combo6"),
                              {QStringLiteral("支出(报销)管理"), QStringLiteral("收入管理系统")});
    Combo7 = budget::editableCombo(Frame5, QStringLiteral("Combo7"));
    Combo8 = budget::editableCombo(Frame5, QStringLiteral("Combo8"));
    Combo9 = budget::editableCombo(Frame5, QStringLiteral("Combo9"),
                                   {QStringLiteral("按月输入"), QStringLiteral("平均分摊")});
    Text3[0] = budget::textBox(Frame5, QStringLiteral("Text3(0)"));
    Text3[1] = budget::textBox(Frame5, QStringLiteral("Text3(1)"));
    auto* fields = new QGridLayout;
    platform::putLabelled(fields, Frame5, 0, 0, QStringLiteral("科目代码"), Combo3);
    platform::putLabelled(fields, Frame5, 0, 2, QStringLiteral("科目名称"), Combo4);
    platform::putLabelled(fields, Frame5, 0, 4, QStringLiteral("有公式"), Combo5);
    platform::putLabelled(fields, Frame5, 0, 6, QStringLiteral("数据来源"), Combo6);
    platform::putLabelled(fields, Frame5, 1, 0, QStringLiteral("数据代号"), Combo7);
    platform::putLabelled(fields, Frame5, 1, 2, QStringLiteral("数据名称"), Combo8);
    platform::putLabelled(fields, Frame5, 1, 4, QStringLiteral("月度预算"), Combo9);
    platform::putLabelled(fields, Frame5, 1, 6, QStringLiteral("起始日期"), Text3[0]);
    platform::putLabelled(fields, Frame5, 2, 0, QStringLiteral("备注"), Text3[1], 7);
    // Only the odd columns stretch, the ones after each even column passed to putLabelled.
    for (int c : {1, 3, 5, 7}) {
        fields->setColumnStretch(c, 1);
    }

    Command41 = budget::button(Frame5, QStringLiteral("Command41"), QStringLiteral("会计科目浏览"));
    Command12 = budget::button(Frame5, QStringLiteral("Command12"), QStringLiteral("新增"));
    Command11 = budget::button(Frame5, QStringLiteral("Command11"), QStringLiteral("修改"));
    Command10 = budget::button(Frame5, QStringLiteral("Command10"), QStringLiteral("确定"));
    Command9 = budget::button(Frame5, QStringLiteral("Command9"), QStringLiteral("终止项目"));
    Command8 = budget::button(Frame5, QStringLiteral("Command8"), QStringLiteral("删除项目"));
    Command39 = budget::button(Frame5, QStringLiteral("Command39"), QStringLiteral("上一步"));
    Command7 = budget::button(Frame5, QStringLiteral("Command7"), QStringLiteral("下一步"));
    QHBoxLayout* buttons = budget::rightAligned(
        {Command41, Command12, Command11, Command10, Command9, Command8, Command39, Command7});
    auto* inEditor = new QVBoxLayout(Frame5);
    inEditor->addLayout(fields);
    inEditor->addLayout(buttons);

    // The picker is only for looking accounts up: no context word, nothing comes back.
    TrapClicks(Command41, budget::windowBox(),
               [] { frm会计科目浏览::Open(QString(), nullptr, true); });

    // While in Add the button reads 取消新增, and a second click lands in Command12_Click's cancel
    // branch.
    subjectMode_.captions(Command12, {{Mode::Browse, QStringLiteral("新增")},
                                      {Mode::Add, QStringLiteral("取消新增")}});
    TrapClicks(Command12, budget::windowBox(), [this] { Command12_Click(); });
    TrapClicks(Command10, budget::windowBox(), [this] { Command10_Click(); });
    TrapClicks(Command11, budget::windowBox(), [this] { Command11_Click(); });
    // true stops the subject by an end date; the delete button passes false and removes it.
    TrapClicks(Command9, budget::windowBox(), [this] { removeSubject(true); });
    TrapClicks(Command8, budget::windowBox(), [this] { removeSubject(false); });
    TrapClicks(Command26, budget::windowBox(), [this] { Command26_Click(); });
    for (int i : {0, 1}) {
        TrapClicks(Command27[i], budget::windowBox(), [this, i] { Command27_Click(i); });
    }
    TrapClicks(Command28, budget::windowBox(), [this] { Command28_Click(); });
    connect(MSFlexGrid2, &platform::FlexGrid::Click, this,
            [this] { Trap(budget::windowBox(), [this] { MSFlexGrid2_Click(); }); });
    connect(MSFlexGrid2, &platform::FlexGrid::keyPressed, this, [this](int key) {
        // Enter on the list selects the current row, as a click does.
        if (key == '\r') {
            Trap(budget::windowBox(), [this] { MSFlexGrid2_Click(); });
        }
    });
    // Only the user's pick from a list pairs a code with its name: neither filling the boxes
    // from a row nor a typed text that happens to be an item moves the other box.
    const auto pair = [this](QComboBox* picked, QComboBox* other) {
        platform::onPick(picked, this, [picked, other](int index) {
            // Pairing goes by index, so it relies on both boxes holding their items in matching
            // order. An emptied pick, or an index past the other box's last item, leaves the other
            // box alone.
            if (!picked->currentText().isEmpty() && index < other->count()) {
                other->setCurrentIndex(index);
            }
        });
    };
    pair(Combo3, Combo4);
    pair(Combo4, Combo3);
    pair(Combo7, Combo8);
    pair(Combo8, Combo7);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame3);
    // Only the list frame takes spare height; the header and the editor keep their own.
    layout->addWidget(Frame4, 1);
    layout->addWidget(Frame5);
    return page;
}

// Rebuilds both lists from scratch for one system. emptySubjectLists first ends any prepared row
// and returns to Browse, so nothing of an unfinished insert survives a relist.
void Frm预算计划体系设置::ListSubjects(qint64 systemID) {
    ui::Hourglass wait;
    emptySubjectLists();
    // Subjects never numbered come first, in the order they were added.
    const db::Rows rows = gConn.query(
        QStringLiteral(
            "SELECT 预算体系明细表.* FROM 预算体系明细表 WHERE 预算体系明细表.体系ID = ? "
            "AND 终止日期 IS NULL ORDER BY 序, ID"),
        {systemID});
    // Row 0 is the fixed header, so n subjects need n + 1 rows in each list.
    const int last = static_cast<int>(rows.size());
    MSFlexGrid2->setRows(last + 1);
    MSFlexGrid3->setRows(last + 1);
    int row = 0;
    for (const db::Row& r : rows) {
        ++row;
        BudgetSubjectFields f;
        f.code = r.text(QStringLiteral("明细科目代号"));
        f.name = r.text(QStringLiteral("科目名称"));
        f.hasFormula = r.value(QStringLiteral("是否有公式")).toBool();
        f.source = r.text(QStringLiteral("数据来源"));
        f.dataCode = r.text(QStringLiteral("对应数据代号"));
        f.dataName = r.text(QStringLiteral("对应数据名称"));
        f.monthlyInput = r.text(QStringLiteral("月度预算输入方式"));
        f.remark = r.text(QStringLiteral("备注"));
        // Column 0 shows the position, while the row value keeps the stored 序; stored numbers 3
        // and 7 show as 1 and 2.
        MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
        MSFlexGrid2->setTextMatrix(row, kIdCol, r.text(QStringLiteral("ID")));
        // The number as listed, which a rewrite of the order checks.
        MSFlexGrid2->setRowValue(row, r.value(QStringLiteral("序")));
        // listing is true, so the per-row painting of plain rows and the widening are skipped here
        // and done once below.
        writeSubjectRow(row, f, platform::StoredDateText(r.value(QStringLiteral("起始日期"))),
                        true);
    }
    if (last > 0) {
        // Widens MSFlexGrid2 over columns up to 10 and MSFlexGrid3 over columns up to 2, in both
        // cases over rows 1 to last.
        widen(*MSFlexGrid2, 1, last, kLastShown, *this);
        widen(*MSFlexGrid3, 1, last, 2, *this);
        // Each row listed became the current one in turn.
        MSFlexGrid2->setRow(last);
        MSFlexGrid3->setRow(last);
    }
}

// Writes a subject's shown cells into MSFlexGrid2 and then mirrors code and name into MSFlexGrid3.
// Column 0 and the ID column are left to the caller, and column 9, the end date, is not written
// here.
void Frm预算计划体系设置::writeSubjectRow(int row, const BudgetSubjectFields& f,
                                          const QString& startDate, bool listing) {
    const bool top = topLevel(f.code);
    const std::pair<int, QString> cells[] = {{1, f.code},
                                             {2, indented(f.code, f.name)},
                                             {3, f.hasFormula ? kYes : kNo},
                                             {4, f.source},
                                             {5, f.dataCode},
                                             {6, f.dataName},
                                             {7, f.monthlyInput},
                                             {8, startDate},
                                             {10, f.remark}};
    for (const auto& [col, text] : cells) {
        MSFlexGrid2->setTextMatrix(row, col, text);
    }
    // A listed row is new and plain; the listing widens once for all its rows.
    if (top || !listing) {
        // Outside a listing the row is painted even when not top level, so a row whose code
        // changed level loses its old look.
        paint(*MSFlexGrid2, row, 1, kLastShown, top);
    }
    if (!listing) {
        widen(*MSFlexGrid2, row, row, kLastShown, *this);
    }
    // Must come last: writeFormulaListRow copies code and name from the MSFlexGrid2 cells just
    // written.
    writeFormulaListRow(row, listing);
}

// Keeps MSFlexGrid3 row for row with MSFlexGrid2: the same number, code and indented name, and the
// same top-level painting.
void Frm预算计划体系设置::writeFormulaListRow(int row, bool listing) {
    MSFlexGrid3->setTextMatrix(row, 0, QString::number(row));
    MSFlexGrid3->setTextMatrix(row, 1, MSFlexGrid2->TextMatrix(row, 1));
    MSFlexGrid3->setTextMatrix(row, 2, MSFlexGrid2->TextMatrix(row, 2));
    const bool top = topLevel(MSFlexGrid2->TextMatrix(row, 1));
    if (top || !listing) {
        paint(*MSFlexGrid3, row, 1, 2, top);
    }
    if (!listing) {
        widen(*MSFlexGrid3, row, row, 2, *this);
    }
}

void Frm预算计划体系设置::MSFlexGrid2_Click() {
    const int row = MSFlexGrid2->Row();
    // A list with only the header, or a row without a code such as the blank prepared row, changes
    // nothing.
    if (MSFlexGrid2->Rows() <= 1 || MSFlexGrid2->TextMatrix(row, 1).isEmpty()) {
        return;
    }
    // A row whose ID cell does not parse, or parses to zero or less, is not selected either.
    const std::optional<qint64> id = platform::IntegerOf(MSFlexGrid2->TextMatrix(row, kIdCol));
    if (!id || *id <= 0) {
        return;
    }
    SelectedSubjectID = *id;
    // While a row is being inserted they stay off until it ends.
    for (QPushButton* b : {Command11, Command9, Command8}) {
        b->setEnabled(preparedRow_ == 0);
    }
    ShowSubjectRow();
    // Mirrors code and name into Text2[8] and Text2[9]; showNoSubject clears them again.
    Text2[8]->setText(MSFlexGrid2->TextMatrix(row, 1));
    Text2[9]->setText(MSFlexGrid2->TextMatrix(row, 2));
    MSFlexGrid2->markShown(row);
    MSFlexGrid2->setCol(0);
    // Marks the picked row and selects it across every column.
    MSFlexGrid2->setColSel(MSFlexGrid2->Cols() - 1);
    // Takes the subject's first formula by ID into Text4.
    const QVariant formula =
        gConn.scalar(QStringLiteral("SELECT 公式 FROM 公式表 WHERE 体系明细ID = ? ORDER BY ID"),
                     {SelectedSubjectID});
    Text4->setPlainText(formula.toString());
    UpdateKeypadState();
    // Picking a row always leaves the editor in Browse.
    subjectMode_.set(Mode::Browse);
}

// Leaves Text2 and Text4 alone; showNoSubject clears those as well.
void Frm预算计划体系设置::emptySubjectEditor() {
    Text3[0]->clear();
    Text3[1]->clear();
    for (QComboBox* c : {Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Combo9}) {
        budget::noChoice(c);
    }
}

void Frm预算计划体系设置::ShowSubjectRow() {
    // Emptying first means no box keeps a value from the previous subject when this row's cell
    // does not set it.
    emptySubjectEditor();
    const int row = MSFlexGrid2->Row();
    Text3[0]->setText(MSFlexGrid2->TextMatrix(row, 8));
    Text3[1]->setText(MSFlexGrid2->TextMatrix(row, 10));
    // Each box shows its own cell: the row's code stays even when its name is another
    // account's as well.
    data().SetComboValue(*Combo3, MSFlexGrid2->TextMatrix(row, 1));
    // Trim strips the indentation that indented() put in front of lower-level names.
    data().SetComboValue(*Combo4, platform::Trim(MSFlexGrid2->TextMatrix(row, 2)));
    data().SetComboValue(*Combo6, MSFlexGrid2->TextMatrix(row, 4));
    data().SetComboValue(*Combo7, MSFlexGrid2->TextMatrix(row, 5));
    data().SetComboValue(*Combo8, MSFlexGrid2->TextMatrix(row, 6));
    data().SetComboValue(*Combo9, MSFlexGrid2->TextMatrix(row, 7));
    Combo5->setCurrentIndex(MSFlexGrid2->TextMatrix(row, 3) == kYes ? 1 : 0);
}

// Needs a system. Clicked in Add, it cancels back to Browse and clears what is shown of a subject;
// otherwise it starts Add with an empty editor. Either way SelectedSubjectID ends at 0, which
// Command10_Click requires.
void Frm预算计划体系设置::Command12_Click() {
    if (SelectedSystemID == 0) {
        return;
    }
    SelectedSubjectID = 0;
    emptySubjectEditor();
    if (subjectMode_.is(Mode::Add)) {
        subjectMode_.set(Mode::Browse);
        showNoSubject();
        return;
    }
    subjectMode_.set(Mode::Add);
    Combo3->setFocus();
}

// Refuses on the first empty code or name, or on a bad date, and focuses that box. f is filled
// only when every check passes.
bool Frm预算计划体系设置::ValidateSubject(bool editing, BudgetSubjectFields& f) {
    if (platform::Trim(platform::ComboText(Combo3)).isEmpty()) {
        ui::Refuse(QStringLiteral("请输入科目代码！"), Combo3, budget::windowRefusal());
        return false;
    }
    if (platform::Trim(platform::ComboText(Combo4)).isEmpty()) {
        ui::Refuse(QStringLiteral("请输入科目名称！"), Combo4, budget::windowRefusal());
        return false;
    }
    // A change needs a date; a new subject without one starts today.
    const QString start = platform::Trim(Text3[0]->text());
    const std::optional<QDate> startDate = budget::BudgetDateOf(start);
    // An edit needs a parseable date even when the box is empty. A new subject is checked only
    // when a date was typed, so an empty box gives today.
    if ((editing || !start.isEmpty()) && !startDate) {
        ui::Refuse(QStringLiteral("请输入日期格式！"), Text3[0], budget::windowRefusal());
        return false;
    }
    f.startDate = startDate ? *startDate : platform::today();
    f.hasFormula = platform::ComboText(Combo5) == kHasFormula;
    // Code and name are stored as typed; only the emptiness checks above trim them.
    f.code = platform::ComboText(Combo3);
    f.name = platform::ComboText(Combo4);
    f.source = platform::ComboText(Combo6);
    f.dataCode = platform::ComboText(Combo7);
    f.dataName = platform::ComboText(Combo8);
    f.monthlyInput = platform::ComboText(Combo9);
    f.remark = platform::Trim(Text3[1]->text());
    return true;
}

// Rows whose ID cell does not parse, such as a blank prepared row, are skipped. What remains is
// one entry per saved subject in shown order, each carrying its number as listed.
QList<session::ListedStep> Frm预算计划体系设置::listedSubjects() const {
    QList<session::ListedStep> listed;
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        if (const std::optional<qint64> id =
                platform::IntegerOf(MSFlexGrid2->TextMatrix(r, kIdCol))) {
            listed << session::ListedStep{*id, session::ListedNumber(MSFlexGrid2->RowValue(r))};
        }
    }
    return listed;
}

// The same subjects in the same order as listedSubjects, with the IDs only.
QList<qint64> Frm预算计划体系设置::listedSubjectIds() const {
    QList<qint64> ids;
    for (const session::ListedStep& subject : listedSubjects()) {
        ids << subject.id;
    }
    return ids;
}

// Saves only a new subject: the editor must be in Add, with no subject selected and a system
// chosen.
void Frm预算计划体系设置::Command10_Click() {
    if (!subjectMode_.is(Mode::Add) || SelectedSubjectID != 0 || SelectedSystemID <= 0) {
        return;
    }
    BudgetSubjectFields f;
    if (!ValidateSubject(false, f)) {
        return;
    }
    // The new subject takes the prepared row's place in the order, or the last one. It is
    // stored only with the order, which another console may have changed since the listing.
    QList<session::ListedStep> order = listedSubjects();
    // With a row prepared at 3, rows 1 and 2 are order[0] and order[1], because the prepared row
    // has no ID. Inserting at index 2 puts the new subject exactly where row 3 stands. Without a
    // prepared row it goes last.
    const int at = preparedRow_ > 0 ? preparedRow_ - 1 : static_cast<int>(order.size());
    qint64 id = 0;
    if (!session::WriteUnderRecord(
            shownSystem_,
            [&] {
                id = data().InsertYSJHTXInfo(shownSystemId(), f);
                // The new subject has no number as listed, so the rewrite sets one without
                // checking it.
                order.insert(at, {id, std::nullopt});
                return session::RewriteStepOrder(gConn, subjectOrder(shownSystemId()), order);
            },
            session::RowNotWritten{.recordGone = [this] { systemGone(); },
                                   .rowGone = [this] { subjectsChanged(); }})) {
        // When the write fails, the recordGone or rowGone answer relists; this method only stops.
        return;
    }

    int row = preparedRow_;
    if (row > 0) {
        // Ends the prepared state and re-enables the buttons; the blank row itself stays and
        // receives the new subject.
        endPreparedRow();
    } else {
        row = MSFlexGrid2->Rows();
        MSFlexGrid2->setRows(row + 1);
        MSFlexGrid2->setRow(row);
    }
    // Every row now stands at its saved number; the formula list follows row for row.
    MSFlexGrid3->setRows(MSFlexGrid2->Rows());
    MSFlexGrid2->setTextMatrix(row, kIdCol, QString::number(id));
    writeSubjectRow(row, f, budget::BudgetDateText(f.startDate));
    // Every row is renumbered, because an insertion in the middle shifts each row below it down by
    // one.
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        MSFlexGrid2->setTextMatrix(r, 0, QString::number(r));
        MSFlexGrid2->setRowValue(r, r);
        writeFormulaListRow(r);
    }
    emptySubjectEditor();
    subjectMode_.set(Mode::Browse);
}

// Searches the ID column as text. Gives 0 when the selected subject is not listed, for example
// after a relist dropped it.
int Frm预算计划体系设置::selectedSubjectRow() const {
    const QString id = QString::number(SelectedSubjectID);
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        if (MSFlexGrid2->TextMatrix(r, kIdCol) == id) {
            return r;
        }
    }
    return 0;
}

void Frm预算计划体系设置::Command11_Click() {
    if (SelectedSubjectID == 0) {
        return;
    }
    BudgetSubjectFields f;
    if (!ValidateSubject(true, f)) {
        return;
    }
    // A false result means the subject is no longer there, so the list is read again instead of
    // edited.
    if (!data().UpdateYSJHTXInfo(SelectedSubjectID, f)) {
        subjectsGone();
        return;
    }
    if (const int row = selectedSubjectRow(); row > 0) {
        // listing is left to the declared default here; the comment in writeSubjectRow describes
        // the plain listed case, and an edit repaints and widens the row.
        writeSubjectRow(row, f, budget::BudgetDateText(f.startDate));
    }
    Text2[8]->setText(f.code);
    Text2[9]->setText(f.name);
}

void Frm预算计划体系设置::removeSubject(bool stop) {
    // Neither asks anything: they act on the subject shown only as the user's pick.
    const int row = platform::pickedRow(*MSFlexGrid2, SelectedSubjectID);
    if (row == 0) {
        return;
    }
    // The subject as listed: the shown system's, under the code its row shows.
    const session::ShownRecord subject{
        .table = QStringLiteral("预算体系明细表"),
        .identity = session::HeldValue{QStringLiteral("ID"), SelectedSubjectID},
        .alsoHolds = {{QStringLiteral("体系ID"), shownSystemId()}},
        .key = {QStringLiteral("明细科目代号"), MSFlexGrid2->TextMatrix(row, 1)}};
    const platform::ListAfterDelete afterwards(MSFlexGrid2);
    const session::Answer gone([this] { subjectsGone(); });
    const qint64 id = SelectedSubjectID;
    // A stop writes an end date through StopYSJHTX under the record check. A delete goes through
    // DeleteWithRows with no dependent tables given. Both report a vanished subject through
    // subjectsGone.
    const bool written = stop ? session::WriteUnderRecord(
                                    subject, [&] { data().StopYSJHTX(id); }, gone)
                              : session::DeleteWithRows(subject, {}, gone);
    if (!written) {
        return;
    }
    // Rows() of 2 means the header plus this one subject, so the lists are emptied instead, which
    // also ends any prepared row.
    if (MSFlexGrid2->Rows() > 2) {
        MSFlexGrid2->RemoveItem(row);
        MSFlexGrid3->RemoveItem(row);
        // Only column 0 is renumbered; the row values keep their listed numbers, which the next
        // order rewrite checks.
        for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
            MSFlexGrid2->setTextMatrix(r, 0, QString::number(r));
            MSFlexGrid3->setTextMatrix(r, 0, QString::number(r));
        }
    } else {
        emptySubjectLists();
    }
    // Neither asks anything: the next subject waits for the user's pick.
    showNoSubject();
}

// Clears every display of the selected subject, sets SelectedSubjectID to 0, and hands the edit,
// stop and delete buttons to awaitPick until a row is picked.
void Frm预算计划体系设置::showNoSubject() {
    emptySubjectEditor();
    Text2[8]->clear();
    Text2[9]->clear();
    Text4->clear();
    SelectedSubjectID = 0;
    UpdateKeypadState();
    platform::awaitPick(MSFlexGrid2, {Command11, Command9, Command8});
}

void Frm预算计划体系设置::subjectsGone() {
    relistSubjects(QStringLiteral("该预算科目已不存在，列表将重新读取"));
}

void Frm预算计划体系设置::subjectsChanged() {
    relistSubjects(QStringLiteral("预算科目已被修改，列表将重新读取"));
}

// Tells the user first, then leaves Add, relists, which also ends any prepared row, and only then
// clears the selection.
void Frm预算计划体系设置::relistSubjects(const QString& why) {
    budget::tell(why);
    subjectMode_.set(Mode::Browse);
    ListSubjects(shownSystemId());
    showNoSubject();
    // The formula tab lists the subjects too: its list takes the focus there.
    platform::focusAfterRelist(MSFlexGrid3->isVisible() ? MSFlexGrid3 : MSFlexGrid2);
}

// Resets only the state and the buttons. The prepared row stays in the list: Command26_Click
// removes it, while Command10_Click fills it.
void Frm预算计划体系设置::endPreparedRow() {
    preparedRow_ = 0;
    Command26->setText(kInsertRow);
    for (QPushButton* b :
         {Command27[0], Command27[1], Command28, Command12, Command11, Command9, Command8}) {
        b->setEnabled(true);
    }
}

void Frm预算计划体系设置::emptySubjectLists() {
    endPreparedRow();
    subjectMode_.set(Mode::Browse);
    // Keeps only the header row of each list.
    MSFlexGrid2->setRows(1);
    MSFlexGrid3->setRows(1);
}

void Frm预算计划体系设置::Command26_Click() {
    // Inserting needs at least two subjects listed; with one, the click does nothing.
    if (MSFlexGrid2->Rows() - 1 < 2) {
        return;
    }
    if (preparedRow_ == 0) {
        // Nothing to insert above while the list waits for a pick.
        if (!MSFlexGrid2->marksRow()) {
            return;
        }
        const int row = MSFlexGrid2->Row();
        Command26->setText(kCancelInsert);
        for (QPushButton* b : {Command27[0], Command27[1], Command28}) {
            b->setEnabled(false);
        }
        // The blank row goes in at the current position, which pushes the picked subject down to
        // row + 1.
        MSFlexGrid2->AddItem(QString(), row);
        MSFlexGrid2->setRow(row);
        preparedRow_ = row;
        SelectedSubjectID = 0;
        emptySubjectEditor();
        subjectMode_.set(Mode::Add);
        Combo3->setFocus();
        // While a row is prepared only Command26, now reading 取消插入, and the save button Command10
        // stay usable.
        for (QPushButton* b : {Command12, Command11, Command9, Command8}) {
            b->setEnabled(false);
        }
        return;
    }
    const int prepared = preparedRow_;
    int current = MSFlexGrid2->Row();
    // A subject picked meanwhile, or the one the row was prepared above, comes back.
    endPreparedRow();
    MSFlexGrid2->RemoveItem(prepared);
    // Removing the prepared row shifts the rows below it up; prepared 3 and current 5 make current
    // 4.
    if (current > prepared) {
        --current;
    }
    // The clamp covers a current row that was the last one.
    MSFlexGrid2->setRow(std::min(current, MSFlexGrid2->Rows() - 1));
    // Re-selecting goes through the click handler, which refreshes the editor and returns to
    // Browse.
    MSFlexGrid2_Click();
}

void Frm预算计划体系设置::Command27_Click(int index) {
    // Nothing to move while the list waits for a pick.
    if (!MSFlexGrid2->marksRow()) {
        return;
    }
    const int row = MSFlexGrid2->Row();
    const bool up = index == 0;
    const int other = up ? row - 1 : row + 1;
    // At the top moving up, or at the bottom moving down, nothing is swapped, but the row is still
    // re-selected below.
    if (other >= 1 && other < MSFlexGrid2->Rows()) {
        swapRows(*MSFlexGrid2, row, other, 0, MSFlexGrid2->Cols() - 1);
        swapRows(*MSFlexGrid3, row, other, 1, 2);
        // Both rows are repainted, because each row's top-level look moved with its code.
        for (int r : {row, other}) {
            const bool top = topLevel(MSFlexGrid2->TextMatrix(r, 1));
            paint(*MSFlexGrid2, r, 1, kLastShown, top);
            paint(*MSFlexGrid3, r, 1, 2, top);
        }
        MSFlexGrid2->setRow(other);
        // Scroll only when the moved row left the view: up it becomes the top row, down it
        // stays near the bottom.
        const QRect cell = MSFlexGrid2->cellRect(other, 1);
        const int fixedBottom = MSFlexGrid2->cellRect(0, 1).bottom();
        if (cell.top() < fixedBottom || cell.bottom() > MSFlexGrid2->viewport()->height()) {
            MSFlexGrid2->setTopRow(up ? other : std::max(1, other - 17));
        }
    }
    // Refreshes the editor for the row now current, so it shows the moved subject.
    MSFlexGrid2_Click();
}

void Frm预算计划体系设置::Command28_Click() {
    // With no system listed there is no order to save.
    if (shownSystemId() == 0) {
        return;
    }
    if (!session::WriteUnderRecord(
            shownSystem_,
            [&] {
                // Writes the order exactly as the rows now stand. A failure is answered by
                // systemGone or subjectsChanged, which relist.
                return session::RewriteStepOrder(gConn, subjectOrder(shownSystemId()),
                                                 listedSubjects());
            },
            session::RowNotWritten{.recordGone = [this] { systemGone(); },
                                   .rowGone = [this] { subjectsChanged(); }})) {
        return;
    }
    // After a successful write the shown numbers and the listed numbers agree with what is stored,
    // so the next rewrite checks against them.
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        MSFlexGrid2->setTextMatrix(r, 0, QString::number(r));
        MSFlexGrid2->setRowValue(r, r);
    }
}
