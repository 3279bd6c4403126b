/*
 * The supplier window: a tabbed MDI child whose first tab lists suppliers in MSFlexGrid1 and edits
 * one in the frame below it. A click on a row copies that row into the boxes and makes it shown_,
 * and shown_ decides which buttons are enabled and which supplier the other tabs load. Command1
 * switches between browsing and adding. Command3 saves, inserting inside a transaction that checks
 * the code again, or else updating the shown supplier. Command4 ends a supplier by writing today
 * as its end date. When a stored row has vanished, supplierGone clears the window and reads the
 * list again.
 */
#include "contracts/suppliers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "contracts/supplier_categories.h"
#include "contracts/supplier_controls.h"
#include "db/connection.h"
#include "organization/department_tree.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dates.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/stored_date_picker.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "platform/widest_text.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using contracts::button;
using contracts::textBox;
using platform::labelled;
using platform::Mode;
using platform::putLabelled;

// Window size in twips, turned into pixels by Form_Load.
constexpr int kWidth = 11400;
constexpr int kHeight = 8100;
// Column indices of MSFlexGrid1: column 0 holds the row's running number, and kIdCol holds the
// supplier's ID, kept hidden by giving it zero width.
constexpr int kCodeCol = 1;
constexpr int kNameCol = 2;
constexpr int kCategoryCol = 3;
constexpr int kStartCol = 4;
constexpr int kEndCol = 5;
constexpr int kRemarkCol = 6;
constexpr int kIdCol = 7;
// Added to a measured text width when a column is widened to fit its text.
constexpr int kPadding = 90;

const QString kBadDate = QStringLiteral("请输入正确的日期格式！如：2009-01-01");
const QString kStopped = QStringLiteral("供应商已终止！");

// The list's statement; the category's own code rides with each row, so that the category
// box selects a supplier's category by code.
const QString kListStatement = QStringLiteral(
    "SELECT 供方信息.ID, 供方信息.供应商编号, 供方信息.供应商名称, 供方信息.类别, "
    "供方信息.开始日期, 供方信息.结束日期, 供方信息.备注, 供方类别.类别名称, "
    "供方类别.供方类别编号 FROM 供方信息"
    " LEFT JOIN 供方类别 ON 供方信息.类别 = 供方类别.供方类别编号");

// A supplier as the shown record: its table, its ID as the key, and its code as key.value, which
// is read back for Text1 and for the other tabs.
session::ShownRecord supplierRecord(qint64 id, const QString& code) {
    return session::RecordWithId(QStringLiteral("供方信息"), {QStringLiteral("ID"), id},
                                 {QStringLiteral("供应商编号"), code});
}

}  // namespace

// The error box through which the handlers wrapped in Trap report failures, built from the
// executable's name.
ErrorBox frm供应商设置::windowBox() {
    return ErrorBox::Text(platform::exeName());
}

// The start date is required and must parse; the end date may be blank but must parse if given.
// Both come back as ISO text, with the end empty when blank. A start box of spaces trims to empty
// and is refused on startBox.
std::optional<frm供应商设置::Period> frm供应商设置::readPeriod(QLineEdit* startBox,
                                                               QLineEdit* endBox) {
    const QString start = platform::Trim(startBox->text());
    const QString end = platform::Trim(endBox->text());
    if (start.isEmpty()) {
        ui::Refuse(QStringLiteral("请输入开始日期！"), startBox);
        return std::nullopt;
    }
    const std::optional<QString> startDate = platform::IsoDateOf(start);
    if (!startDate) {
        ui::Refuse(kBadDate, startBox);
        return std::nullopt;
    }
    const std::optional<QString> endDate = platform::IsoDateOf(end);
    if (!end.isEmpty() && !endDate) {
        ui::Refuse(kBadDate, endBox);
        return std::nullopt;
    }
    return Period{*startDate, endDate.value_or(QString())};
}

// The tabs are built first, because the captions, the button enabling and the department tree
// below all use widgets the build functions create.
frm供应商设置::frm供应商设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm供应商设置"));
    setCaption(QStringLiteral("供应商设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildRegisterTab(), QStringLiteral("供应商编辑"));
    SSTab1->addTab(buildProfileTab(), QStringLiteral("供应商单位基本信息"));
    SSTab1->addTab(buildServicesTab(), QStringLiteral("提供服务内容"));
    SSTab1->addTab(buildDepartmentsTab(), QStringLiteral("对应部门"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(SSTab1);

    // The same button starts and cancels adding, and its caption follows the mode: "新增" while
    // browsing, "取消新增" while adding.
    mode_.captions(Command1, {{Mode::Browse, QStringLiteral("新增")},
                              {Mode::Add, QStringLiteral("取消新增")}});
    serviceMode_.captions(Command10, {{Mode::Browse, QStringLiteral("新增")},
                                      {Mode::Add, QStringLiteral("取消新增")}});
    // Puts the buttons in their start state, with no supplier shown.
    enableSupplierButtons();

    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{DeptTree::Order::Code, 1, DeptTree::Posts::None,
                                      DeptTree::PostText::Name, true});

    // Ticking or clearing "显示终止" switches the list between ended and running suppliers.
    connect(Check1, &QCheckBox::toggled, this,
            [this] { Trap(windowBox(), [this] { Check1_Click(); }); });
    connect(MSFlexGrid1, &platform::FlexGrid::Click, this,
            [this] { Trap(windowBox(), [this] { MSFlexGrid1_Click(); }); });
    connect(MSFlexGrid1, &platform::FlexGrid::keyPressed, this, [this](int key) {
        // Enter on the list selects the current row, as a click does.
        if (key == '\r') {
            Trap(windowBox(), [this] { MSFlexGrid1_Click(); });
        }
    });
    TrapClicks(Command1, windowBox(), [this] { Command1_Click(); });
    TrapClicks(Command3, windowBox(), [this] { Command3_Click(); });
    TrapClicks(Command4, windowBox(), [this] { Command4_Click(); });
    TrapClicks(Command14, windowBox(), [this] { Command14_Click(); });
    connectTabs();
}

frm供应商设置::~frm供应商设置() = default;

std::optional<qint64> frm供应商设置::shownSupplier() const {
    return shown_ ? std::optional<qint64>(shown_->id()) : std::nullopt;
}

QWidget* frm供应商设置::buildRegisterTab() {
    auto* page = new QWidget;
    MSFlexGrid1 = new platform::FlexGrid(page);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("供应商列表"));
    MSFlexGrid1->setFormatString(QStringLiteral(
        "<序 |<供应商编号|<供应商名称            |<类别                |<开始日期        "
        "|<结束日期       |<备注             |"));
    Check1 = new QCheckBox(QStringLiteral("显示终止"), page);
    Check1->setObjectName(QStringLiteral("Check1"));

    Frame1 = platform::newFrame(page, QStringLiteral("Frame1"), QStringLiteral("供应商信息编辑"));
    Text1 = textBox(Frame1, QStringLiteral("Text1"));
    Text2 = textBox(Frame1, QStringLiteral("Text2"));
    Text3 = textBox(Frame1, QStringLiteral("Text3"));
    Text4 = textBox(Frame1, QStringLiteral("Text4"));
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Command14 = button(Frame1, QStringLiteral("Command14"), QStringLiteral("设置"));
    Text5 = platform::newTextArea(Frame1, QStringLiteral("Text5"));
    Text5->setFixedHeight(platform::twipsToPixels(900));

    auto* editor = new QGridLayout(Frame1);
    putLabelled(editor, Frame1, 0, 0, QStringLiteral("供应商编号"), Text1);
    putLabelled(editor, Frame1, 0, 2, QStringLiteral("供应商名称"), Text2, 2);
    putLabelled(editor, Frame1, 1, 0, QStringLiteral("开始日期"), Text3);
    putLabelled(editor, Frame1, 1, 2, QStringLiteral("结束日期"), Text4, 2);
    putLabelled(editor, Frame1, 2, 0, QStringLiteral("类别"), Combo1, 3);
    editor->addWidget(Command14, 2, 4);
    editor->addWidget(labelled(Frame1, QStringLiteral("备注"), Text5), 3, 0, Qt::AlignTop);
    editor->addWidget(Text5, 3, 1, 1, 4);
    editor->setColumnStretch(1, 2);
    editor->setColumnStretch(3, 3);

    Command1 = button(page, QStringLiteral("Command1"), QStringLiteral("新增"));
    Command3 = button(page, QStringLiteral("Command3"), QStringLiteral("确定"));
    Command4 = button(page, QStringLiteral("Command4"), QStringLiteral("终止"));
    Command6 = button(page, QStringLiteral("Command6"), QStringLiteral("下一步"));

    auto* filter = new QHBoxLayout;
    filter->addStretch(1);
    filter->addWidget(Check1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, Command3, Command4, Command6}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(filter);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    // Tab moves from the list to the filter, then through the editor in reading order, then along
    // the buttons.
    setTabOrder(MSFlexGrid1, Check1);
    setTabOrder(Check1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Combo1);
    setTabOrder(Combo1, Command14);
    setTabOrder(Command14, Text5);
    setTabOrder(Text5, Command1);
    setTabOrder(Command1, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command6);
    return page;
}

// Each read gets its own Trap, so a failure in one still lets the others run.
void frm供应商设置::Form_Load() {
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));
    FixBorder();
    CenterForm(*this);
    Trap(windowBox(), [this] { 获取供方类别(); });
    Trap(windowBox(), [this] { deptTree_->RefreshDeptTree(); });
    Trap(windowBox(), [this] { ReadSuppliers(); });
    // The ID column is hidden after the fill; FillSupplierGrid only widens columns kCodeCol to
    // kRemarkCol, so the width stays zero.
    MSFlexGrid1->setColWidth(kIdCol, 0);
    MSFlexGrid1->centreHeadings();
    // The grid on another tab starts with only its heading row and the same hidden ID column.
    MSFlexGrid2->setColWidth(kIdCol, 0);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->centreHeadings();
    SSTab1->setCurrentIndex(0);
}

// Each item shows "code name", holds the category's ID as its data and the code as its value. The
// box is then left with nothing selected.
void frm供应商设置::获取供方类别() {
    const db::Rows rows =
        gConn.query(QStringLiteral("SELECT 供方类别编号, 类别名称, ID FROM 供方类别"));
    Combo1->clear();
    for (const db::Row& row : rows) {
        const QString code = row.text(0);
        // The code is what a supplier stores; the identity finds the category again after
        // its code has changed.
        platform::AddItem(Combo1, code + QLatin1Char(' ') + row.text(1), row.value(2).toLongLong());
        platform::setItemValue(Combo1, Combo1->count() - 1, code);
    }
    Combo1->setCurrentIndex(-1);
}

// With the box ticked, only suppliers whose end date is today or earlier are listed. Otherwise the
// list holds those with no end date or one after today. A supplier ending today therefore counts
// as ended.
void frm供应商设置::ReadSuppliers() {
    const QString today = platform::TodayText();
    const db::Rows rows =
        Check1->isChecked()
            ? gConn.query(kListStatement + QStringLiteral(" WHERE 供方信息.结束日期 <= ?"), {today})
            : gConn.query(kListStatement + QStringLiteral(" WHERE 供方信息.结束日期 IS NULL"
                                                          " OR 供方信息.结束日期 > ?"),
                          {today});
    FillSupplierGrid(rows);
}

void frm供应商设置::FillSupplierGrid(const db::Rows& rows) {
    platform::FlexGrid& grid = *MSFlexGrid1;
    grid.setUpdatesEnabled(false);
    grid.setRows(1);
    grid.setRows(1 + rows.size());
    // Each widened column's widest text, found as the rows go in.
    std::vector<platform::WidestText> widened(kRemarkCol - kCodeCol + 1,
                                              platform::WidestText(font()));
    int r = 0;
    for (const db::Row& row : rows) {
        ++r;
        // The category cell joins the supplier's category and the category's name. For example,
        // "01" named "钢材" shows "01 钢材", and a supplier with neither shows a single space.
        const std::array<QString, kIdCol> cells{QString::number(r),
                                                row.text(1),
                                                row.text(2),
                                                row.text(3) + QLatin1Char(' ') + row.text(7),
                                                platform::StoredDateText(row.value(4)),
                                                platform::StoredDateText(row.value(5)),
                                                row.text(6)};
        for (int c = 0; c < kIdCol; ++c) {
            grid.setTextMatrix(r, c, cells[c]);
        }
        for (int c = kCodeCol; c <= kRemarkCol; ++c) {
            widened[c - kCodeCol].add(cells[c]);
        }
        grid.setTextMatrix(r, kIdCol, row.text(0));
        // The row value holds the code from the joined category row, and is null when no category
        // matched. MSFlexGrid1_Click uses it to select Combo1.
        grid.setRowValue(r, row.value(8));
    }
    for (int c = kCodeCol; c <= kRemarkCol; ++c) {
        if (const std::optional<QString> widest = widened[c - kCodeCol].widest()) {
            // For example, a widest text of 600 needs 690, which replaces the column's width only
            // if that is smaller.
            const int wanted = grid.TextWidth(*widest, font()) + kPadding;
            if (wanted > grid.ColWidth(c)) {
                grid.setColWidth(c, wanted);
            }
        }
    }
    // The last row filled becomes current, or row 0 (the heading) when the list is empty, which
    // MSFlexGrid1_Click treats as no supplier.
    grid.setRow(r > 0 ? r : 0);
    grid.setUpdatesEnabled(true);
}

void frm供应商设置::Check1_Click() {
    ReadSuppliers();
}

void frm供应商设置::MSFlexGrid1_Click() {
    ClearFields();
    const int row = MSFlexGrid1->Row();
    // Only a data row whose ID cell holds an integer gives a supplier; the heading row or an empty
    // grid clears the shown one.
    const std::optional<qint64> id = MSFlexGrid1->Rows() > 1 && row >= 1
                                         ? platform::IntegerOf(MSFlexGrid1->TextMatrix(row, kIdCol))
                                         : std::nullopt;
    if (!id) {
        setShown(std::nullopt);
        return;
    }
    // The code as read, blanks and all: the tabs' rows are filed under it.
    setShown(supplierRecord(*id, MSFlexGrid1->TextMatrix(row, kCodeCol)));
    Text1->setText(shown_->key.value.toString());
    Text2->setText(MSFlexGrid1->TextMatrix(row, kNameCol));
    Text3->setText(MSFlexGrid1->TextMatrix(row, kStartCol));
    Text4->setText(MSFlexGrid1->TextMatrix(row, kEndCol));
    Text5->setPlainText(MSFlexGrid1->TextMatrix(row, kRemarkCol));
    const QVariant category = MSFlexGrid1->RowValue(row);
    selectCategory(category.isNull() ? std::nullopt : std::optional<QString>(category.toString()));
    // On a false result this stops before the row is highlighted and the code box is locked.
    if (!LoadSupplierTabs(Text2->text())) {
        return;
    }
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    // The code of a listed supplier is not editable, since updateSupplier never writes the code.
    Text1->setEnabled(false);
    Text2->setFocus();
}

// From browsing, this enters add mode with blank boxes, no shown supplier and an open code box.
// From add mode, it returns to browsing and shows the current row again, if the list has one.
void frm供应商设置::Command1_Click() {
    ClearFields();
    if (mode_.is(Mode::Browse)) {
        mode_.set(Mode::Add);
        setShown(std::nullopt);
        showNoServices();
        Text1->setEnabled(true);
        Text1->setFocus();
        return;
    }
    mode_.set(Mode::Browse);
    // Needed even when the list is empty and MSFlexGrid1_Click does not run, so the buttons follow
    // the new mode.
    enableSupplierButtons();
    if (MSFlexGrid1->Rows() > 1) {
        MSFlexGrid1_Click();
    }
}

void frm供应商设置::Command3_Click() {
    const bool adding = mode_.is(Mode::Add);
    // While browsing there is nothing to save until a row is shown.
    if (!adding && !shown_) {
        return;
    }
    const QString code = platform::Trim(Text1->text());
    const QString name = platform::Trim(Text2->text());
    const QString remark = platform::Trim(Text5->toPlainText());
    if (code.isEmpty()) {
        ui::Refuse(QStringLiteral("请输入供应商编号！"), Text1);
        return;
    }
    const QString taken = QStringLiteral("供应商编号已存在，请重新输入！");
    const QString codeCheck = QStringLiteral("SELECT ID FROM 供方信息 WHERE 供应商编号 = ?");
    // The duplicate check applies only when adding, since an edit keeps its code. It runs before
    // the other checks, so a taken code is reported first.
    if (adding && !gConn.query(codeCheck, {code}).empty()) {
        ui::Refuse(taken, Text1);
        return;
    }
    if (name.isEmpty()) {
        ui::Refuse(QStringLiteral("请输入供应商名称！"), Text2);
        return;
    }
    const std::optional<Period> period = readPeriod(Text3, Text4);
    if (!period) {
        return;
    }
    if (adding) {
        std::optional<qint64> id;
        {
            // Another console may have added the code since the check above.
            db::Transaction t(gConn);
            // Inside the transaction the code is checked again; if it is now taken, no row is
            // inserted, nothing is committed, and id stays empty.
            if (gConn.query(codeCheck, {code}).empty()) {
                id = insertSupplier(code, name, period->start, period->end, remark);
                t.commit();
            }
        }
        if (!id) {
            ui::Refuse(taken, Text1);
            return;
        }
        appendSupplierRow(*id, code, name, period->start, period->end, remark);
    } else {
        // An ended supplier cannot be edited, and a vanished one is dealt with by supplierGone.
        if (!shownSupplierOpen()) {
            return;
        }
        updateSupplier(name, period->start, period->end, remark);
        // supplierGone, called from updateSupplier, clears shown_ when the row was gone.
        if (!shown_) {
            return;
        }
    }
    // The code the tabs write under.
    showCodeAndName(shown_->key.value.toString(), name);
}

// Binds the chosen category's code, or textOrNull of empty text when none is chosen; returns the
// ID gConn.insert gives the new row.
qint64 frm供应商设置::insertSupplier(const QString& code, const QString& name, const QString& start,
                                     const QString& end, const QString& remark) {
    const std::optional<QString> category = chosenCategory();
    return gConn.insert(
        QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期, 结束日期, "
                       "备注) VALUES (?, ?, ?, ?, ?, ?)"),
        {code, name, category ? QVariant(*category) : textOrNull({}), start, textOrNull(end),
         textOrNull(remark)});
}

void frm供应商设置::appendSupplierRow(qint64 id, const QString& code, const QString& name,
                                      const QString& start, const QString& end,
                                      const QString& remark) {
    platform::FlexGrid& grid = *MSFlexGrid1;
    // The new row's index is the old row count. With three suppliers listed, Rows() is 4, so the
    // new row is 4 and is numbered "4".
    const int row = grid.Rows();
    grid.setRows(row + 1);
    grid.setTextMatrix(row, 0, QString::number(row));
    grid.setTextMatrix(row, kCodeCol, code);
    grid.setTextMatrix(row, kIdCol, QString::number(id));
    showInRow(row, name, start, end, remark);
    // Only the code column is widened here; showInRow widens the columns from name to remark.
    WidenColumnsToRow(grid, row, kCodeCol, kCodeCol, *this, kPadding);
    grid.setRow(row);
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
    // The new supplier becomes the shown one, and that also returns mode_ to browsing.
    setShown(supplierRecord(id, code));
    Text1->setEnabled(false);
    showNoServices();
}

// The code is not written; execOne failing means the row no longer exists. The grid row is
// refreshed only when the supplier is listed.
void frm供应商设置::updateSupplier(const QString& name, const QString& start, const QString& end,
                                   const QString& remark) {
    const std::optional<QString> category = chosenCategory();
    if (!gConn.execOne(QStringLiteral("UPDATE 供方信息 SET 供应商名称 = ?, 类别 = ?, 开始日期 = ?, "
                                      "结束日期 = ?, 备注 = ? WHERE ID = ?"),
                       {name, category ? QVariant(*category) : textOrNull({}), start,
                        textOrNull(end), textOrNull(remark), shown_->id()})) {
        supplierGone();
        return;
    }
    const int row = rowOfSupplier(shown_->id());
    if (row > 0) {
        showInRow(row, name, start, end, remark);
    }
}

// A linear scan over the ID column; it returns -1 when the supplier is not in the list, for
// example when the filter hides it.
int frm供应商设置::rowOfSupplier(qint64 id) const {
    const QString key = QString::number(id);
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (MSFlexGrid1->TextMatrix(r, kIdCol) == key) {
            return r;
        }
    }
    return -1;
}

void frm供应商设置::showInRow(int row, const QString& name, const QString& start,
                              const QString& end, const QString& remark) {
    platform::FlexGrid& grid = *MSFlexGrid1;
    const std::optional<QString> category = chosenCategory();
    grid.setTextMatrix(row, kNameCol, name);
    // As the list shows a supplier without a category: code and name both empty.
    grid.setTextMatrix(row, kCategoryCol, category ? Combo1->currentText() : QStringLiteral(" "));
    grid.setRowValue(row, category ? QVariant(*category) : QVariant());
    grid.setTextMatrix(row, kStartCol, start);
    grid.setTextMatrix(row, kEndCol, end);
    grid.setTextMatrix(row, kRemarkCol, remark);
    WidenColumnsToRow(grid, row, kNameCol, kRemarkCol, *this, kPadding);
}

// Judges the stored end date, not the one typed in Text4. A missing row goes to supplierGone, and
// a reached end is refused with kStopped; both return false.
bool frm供应商设置::shownSupplierOpen() {
    const db::Rows stored =
        gConn.query(QStringLiteral("SELECT 结束日期 FROM 供方信息 WHERE ID = ?"), {shown_->id()});
    if (stored.empty()) {
        supplierGone();
        return false;
    }
    if (platform::EndReached(stored.front().text(0))) {
        ui::Refuse(kStopped);
        return false;
    }
    return true;
}

void frm供应商设置::Command4_Click() {
    if (!shown_) {
        return;
    }
    if (!shownSupplierOpen()) {
        return;
    }
    // The row keeps showing after its end date is set. Because the running list wants an end date
    // after today, it drops out at the next read.
    const QString today = platform::TodayText();
    if (!gConn.execOne(QStringLiteral("UPDATE 供方信息 SET 结束日期 = ? WHERE ID = ?"),
                       {today, shown_->id()})) {
        supplierGone();
        return;
    }
    const int row = rowOfSupplier(shown_->id());
    if (row > 0) {
        MSFlexGrid1->setTextMatrix(row, kEndCol, today);
    }
}

void frm供应商设置::Command14_Click() {
    // The box is refilled; it then shows the category chosen before, found by its identity:
    // a code the dialog changed meanwhile is followed, for a new supplier as for one shown
    // (whose stored code the dialog changes with it).
    const int chosen = Combo1->currentIndex();
    const std::optional<qint64> chosenId =
        chosen < 0 ? std::nullopt : std::optional<qint64>(platform::ItemData(Combo1, chosen));
    auto& dialog = platform::forms::instance<frmKC供应商类别设置>();
    dialog.Load();
    // Left of the button, reaching down past it, and whole on the screen.
    const QPoint at = Command14->mapToGlobal(QPoint(0, 0));
    const QSize size = dialog.frameGeometry().size();
    const QRect screen = Command14->screen()->availableGeometry();
    // The dialog's left edge goes one dialog width left of the button's top-left corner. For
    // example, a button at 800 and a dialog 500 wide gives 300. The result is then kept on the
    // screen; the std::max stops the clamp's upper bound from falling below its lower bound when
    // the dialog is wider or taller than the screen.
    dialog.move(std::clamp(at.x() - size.width(), screen.left(),
                           std::max(screen.left(), screen.right() + 1 - size.width())),
                std::clamp(at.y() - size.height() + platform::twipsToPixels(6700), screen.top(),
                           std::max(screen.top(), screen.bottom() + 1 - size.height())));
    dialog.ShowModal();
    // Reading the list again picks up category codes and names the dialog changed. The refill
    // clears the selection, which the loop below restores by ID.
    获取供方类别();
    ReadSuppliers();
    if (!chosenId) {
        return;
    }
    // If the chosen category was deleted, no ID matches and the box is left with nothing selected.
    for (int i = 0; i < Combo1->count(); ++i) {
        if (platform::ItemData(Combo1, i) == *chosenId) {
            Combo1->setCurrentIndex(i);
            return;
        }
    }
}

// The chosen category's code, or nullopt when nothing is selected.
std::optional<QString> frm供应商设置::chosenCategory() const {
    const int index = Combo1->currentIndex();
    if (index < 0) {
        return std::nullopt;
    }
    return platform::ItemValue<QString>(Combo1, index);
}

void frm供应商设置::selectCategory(const std::optional<QString>& code) {
    Combo1->setCurrentIndex(code ? platform::FindItemValue(Combo1, *code) : -1);
}

// Tells the user, clears the shown supplier and its tabs, and reads the list again.
void frm供应商设置::supplierGone() {
    ui::Refuse(QStringLiteral("该供应商已不存在，列表将重新读取"));
    forgetSupplier();
    ReadSuppliers();
    platform::awaitPick(MSFlexGrid1, {});
    platform::focusAfterRelist(MSFlexGrid1);
}

void frm供应商设置::forgetSupplier() {
    ClearFields();
    setShown(std::nullopt);
    showNoServices();
    // The code box opens again, since no listed supplier's code is being shown.
    Text1->setEnabled(true);
}

void frm供应商设置::setShown(std::optional<session::ShownRecord> supplier) {
    shown_ = std::move(supplier);
    // One mode at a time: a supplier shown is not one being added, and a service being
    // entered belongs to the supplier shown.
    if (shown_) {
        mode_.set(Mode::Browse);
    } else {
        serviceMode_.set(Mode::Browse);
    }
    // Runs on every change, so Command3, Command4 and the other tabs' buttons follow shown_ and
    // the modes.
    enableSupplierButtons();
}

void frm供应商设置::enableSupplierButtons() {
    const bool shown = shown_.has_value();
    // Saving needs a new supplier being entered or a supplier shown. Ending needs a shown supplier
    // and browse mode.
    Command3->setEnabled(mode_.is(Mode::Add) || shown);
    Command4->setEnabled(mode_.is(Mode::Browse) && shown);
    // These buttons on the other tabs act on the shown supplier, so they need one.
    for (QPushButton* b : {Command5, Command10, Command12}) {
        b->setEnabled(shown);
    }
    enableServiceButtons();
}

// Copies the code and name into the boxes on the other three tabs that show them.
void frm供应商设置::showCodeAndName(const QString& code, const QString& name) {
    for (QLineEdit* box : {Text6, Text22, Text28}) {
        box->setText(code);
    }
    for (QLineEdit* box : {Text7, Text23, Text29}) {
        box->setText(name);
    }
}

void frm供应商设置::ClearFields() {
    for (QLineEdit* box : {Text1,  Text2,  Text3,  Text4,  Text6,  Text7,  Text8,  Text9,  Text10,
                           Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18, Text19,
                           Text20, Text22, Text23, Text24, Text25, Text26, Text28, Text29}) {
        box->clear();
    }
    for (QPlainTextEdit* box : {Text5, Text21, Text27}) {
        box->clear();
    }
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    // The selection is cleared and the typed text as well, for Combo2 accepts typing.
    Combo2->setEditText(QString());
    // The registration date picker goes back to today.
    registered_->showDate(platform::today());
    // The tree's nodes are numbered from 1 to Count, and each one is unchecked.
    for (int i = 1; i <= TreeView1->Count(); ++i) {
        TreeView1->NodeAt(i)->setChecked(false);
    }
}
