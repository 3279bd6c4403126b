/*
 * Builds the window for budget plan systems: five tabs, a status bar and the buttons that move
 * between tabs. Form_Load fills the systems list and the pick lists. A click on a system row
 * records it in shownSystem_, copies its cells into the editor and the headers of tabs 1 to 4, and
 * then reads its subjects, plan steps and adjustment paths under ReadUnderRecord. If that read
 * fails, the system is forgotten and the tabs are emptied, as clearSystemTabs does. The tabs are
 * built before any connection is made, because the connections and row resets use their grids and
 * buttons.
 */
#include "budget/budget_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "budget/budget_window_parts.h"
#include "organization/department_tree.h"
#include "platform/controls.h"
#include "platform/dates.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

using platform::Mode;

Frm预算计划体系设置::Frm预算计划体系设置() : Form(Kind::MdiChild), mode_(Mode::Browse) {
    setObjectName(QStringLiteral("Frm预算计划体系设置"));
    setCaption(QStringLiteral("预算计划体系设置"));

    // The tab builders run first because everything below uses the widgets they create, such as
    // MSFlexGrid1 and the navigation buttons.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildSystemsTab(), QStringLiteral("预算体系设置"));
    SSTab1->addTab(buildSubjectsTab(), QStringLiteral("预算体系明细科目设置"));
    SSTab1->addTab(buildFormulaTab(), QStringLiteral("编辑公式"));
    SSTab1->addTab(buildPlanStepsTab(), QStringLiteral("计划审批路径设置"));
    SSTab1->addTab(buildAdjustmentTab(), QStringLiteral("预算调整审批路径设置"));

    // There are seven panels. Form_Load writes the department into panel 2 and the post into panel
    // 4, and shows a date clock in panel 6 and a time clock in panel 7.
    StatusBar2 =
        platform::newStatusBar(this, QStringLiteral("StatusBar2"),
                               {QStringLiteral("部门"), QString(), QStringLiteral("岗位"),
                                QString(), QStringLiteral("预算计划体系"), QString(), QString()},
                               5);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->addWidget(SSTab1, 1);
    outer->addWidget(StatusBar2);

    // Command1's caption follows mode_: "新增" while browsing, and "取消新增" while a system is being
    // added. The row click sets mode_ back to Browse, so the caption returns to "新增".
    mode_.captions(Command1, {{Mode::Browse, QStringLiteral("新增")},
                              {Mode::Add, QStringLiteral("取消新增")}});

    connect(MSFlexGrid1, &platform::FlexGrid::Click, this,
            [this] { Trap(budget::windowBox(), [this] { MSFlexGrid1_Click(); }); });
    connect(MSFlexGrid1, &platform::FlexGrid::keyPressed, this, [this](int key) {
        // Enter on the list selects the current row, as a click does.
        if (key == '\r') {
            Trap(budget::windowBox(), [this] { MSFlexGrid1_Click(); });
        }
    });
    connectNavigation();
    // The lists of the other tabs are empty until a system is selected.
    for (platform::FlexGrid* grid :
         {MSFlexGrid2, MSFlexGrid3, MSFlexGrid4, MSFlexGrid5, MSFlexGrid6}) {
        // One row leaves only the fixed header row. The row click treats Rows() <= 1 as an empty
        // list.
        grid->setRows(1);
    }
}

Frm预算计划体系设置::~Frm预算计划体系设置() = default;

// The cmdlYSTX is created on first use and kept in ystx_. Every later call returns the same
// object.
cmdlYSTX& Frm预算计划体系设置::data() {
    if (!ystx_) {
        ystx_ = std::make_unique<cmdlYSTX>();
    }
    return *ystx_;
}

// Makes four labelled read-only boxes and stores them at the given Text2 indices. For example,
// headerRow(page, 7, 6, 5, 4) puts the number in Text2[7] and the type in Text2[4]. This matches
// tab 1's entry {7, 6, 5, 4} in showHeaders.
QWidget* Frm预算计划体系设置::headerRow(QWidget* parent, int number, int name, int category,
                                        int type) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<int, QString>, 4> boxes{{{number, QStringLiteral("体系编号")},
                                                        {name, QStringLiteral("体系名称")},
                                                        {category, QStringLiteral("部门类别")},
                                                        {type, QStringLiteral("体系类型")}}};
    for (const auto& [index, caption] : boxes) {
        Text2[index] = budget::readOnlyBox(row, QStringLiteral("Text2(%1)").arg(index));
        layout->addWidget(platform::labelled(row, caption, Text2[index]));
        layout->addWidget(Text2[index], 1);
    }
    return row;
}

void Frm预算计划体系设置::Form_Load() {
    // The size is given in twips and converted to pixels.
    resize(platform::twipsToPixels(15300), platform::twipsToPixels(10800));
    FixBorder();
    // All setup runs inside one Trap, so a failure is shown in the window's box.
    Trap(budget::windowBox(), [this] {
        CenterForm(*this);
        ListSystems(false);
        LoadPickLists();
        // Both selections start at zero, which means nothing is selected.
        SelectedSystemID = 0;
        SelectedSubjectID = 0;
        platform::statusPanel(StatusBar2, 2)->setText(QStringLiteral(" ") + gDeptName);
        platform::statusPanel(StatusBar2, 4)->setText(QStringLiteral(" ") + gPostName);
        platform::showClock(StatusBar2, 6, platform::ClockPanel::Date);
        platform::showClock(StatusBar2, 7, platform::ClockPanel::Time);
        // A width of 0 hides the trailing columns. On the systems list the last column holds the
        // ID that the row click reads, and the one before it holds the 平行审批 flag.
        MSFlexGrid1->setColWidth(MSFlexGrid1->Cols() - 1, 0);
        MSFlexGrid1->setColWidth(MSFlexGrid1->Cols() - 2, 0);
        MSFlexGrid2->setColWidth(MSFlexGrid2->Cols() - 1, 0);
        MSFlexGrid2->setColWidth(MSFlexGrid2->Cols() - 2, 0);
        MSFlexGrid3->setColWidth(MSFlexGrid3->Cols() - 1, 0);
        for (int i = 1; i <= 4; ++i) {
            MSFlexGrid4->setColWidth(MSFlexGrid4->Cols() - i, 0);
        }
        for (int i = 1; i <= 3; ++i) {
            MSFlexGrid5->setColWidth(MSFlexGrid5->Cols() - i, 0);
        }
        MSFlexGrid6->setColWidth(MSFlexGrid6->Cols() - 1, 0);
        // The formula is built by the keypad, never typed, yet read and selected from the
        // keyboard as well as with the mouse: the caret shows and moves.
        Text4->setReadOnly(true);
        Text4->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        Text5->setReadOnly(true);
        // The department tree is loaded only after the pick lists, including Combo10, are filled.
        deptTree_->LoadDeptTree();
        UpdateKeypadState();
        DataToCombo15();
        SSTab1->setCurrentIndex(0);
    });
}

// Without showAll, only systems with no 终止日期 are listed. In each row, column 0 is the row number
// and columns 1 to 13 follow the cells below. Column 1 is 体系编号, column 6 is 预算控制, columns 10 and
// 11 are the profit formula and its subject, column 12 is 平行审批 as "1" or "0", and column 13 is the
// ID.
void Frm预算计划体系设置::ListSystems(bool showAll) {
    ui::Hourglass wait;
    MSFlexGrid1->setRows(1);
    QString sql = QStringLiteral(
        "SELECT A.*, B.部门类别名称 FROM 预算体系索引 A INNER JOIN 职能部门类别 B ON "
        "A.部门类别代号 = B.部门类别代号");
    if (!showAll) {
        sql += QStringLiteral(" WHERE A.终止日期 IS NULL");
    }
    sql += QStringLiteral(" ORDER BY A.ID");
    gConn.forEach(sql, {}, [this](const db::CurrentRow& r) {
        budget::appendNumberedRow(
            MSFlexGrid1,
            {r.text(QStringLiteral("体系编号")), r.text(QStringLiteral("体系名称")),
             r.text(QStringLiteral("预算计划字")), r.text(QStringLiteral("部门类别名称")),
             r.text(QStringLiteral("预算类型")), r.text(QStringLiteral("预算控制")),
             platform::StoredDateText(r.value(QStringLiteral("起始日期"))),
             platform::StoredDateText(r.value(QStringLiteral("终止日期"))),
             r.text(QStringLiteral("备注")), r.text(QStringLiteral("利润计算公式")),
             r.text(QStringLiteral("利润计算对应科目")),
             r.value(QStringLiteral("平行审批")).toBool() ? QStringLiteral("1")
                                                          : QStringLiteral("0"),
             r.text(QStringLiteral("ID"))});
    });
    // Only columns 0 to 9 are widened to fit their text. Columns 10 to 13, which hold the formula,
    // its subject, the flag and the ID, do not set widths.
    WidenColumnsToRows(*MSFlexGrid1, 1, MSFlexGrid1->Rows() - 1, 0, 9, *this);
}

void Frm预算计划体系设置::LoadPickLists() {
    // A list that fails keeps what it read and shows its box; the others still fill.
    const struct {
        QComboBox* combo;
        const char16_t* table;
        const char16_t* column;
    } lists[] = {
        {Combo1, u"职能部门类别", u"部门类别名称"}, {Combo3, u"财务科目", u"科目代号"},
        {Combo4, u"财务科目", u"科目名称"},         {Combo7, u"数据提供", u"提供数据编号"},
        {Combo8, u"数据提供", u"提供数据名称"},     {Combo13, u"职能部门类别", u"部门类别名称"}};
    for (const auto& list : lists) {
        Trap(budget::windowBox(), [&] {
            data().FillComboBoxFromSQL(*list.combo, QString::fromUtf16(list.table),
                                       QString::fromUtf16(list.column), QStringLiteral("ID"));
        });
    }
    // FillCombo10 has its own Trap, like each list above.
    Trap(budget::windowBox(), [this] { FillCombo10(); });
}

void Frm预算计划体系设置::MSFlexGrid1_Click() {
    const int row = MSFlexGrid1->Row();
    // Does nothing on a list with only the header row, or on a row with no 体系编号.
    if (MSFlexGrid1->Rows() <= 1 || MSFlexGrid1->TextMatrix(row, 1).isEmpty()) {
        return;
    }
    const std::optional<qint64> id =
        platform::IntegerOf(MSFlexGrid1->TextMatrix(row, MSFlexGrid1->Cols() - 1));
    // A row whose last cell is not an integer is ignored, and the selection stays as it was.
    if (!id) {
        return;
    }
    SelectedSystemID = *id;
    // The system is captured with its ID and the 体系编号 as the row shows them. ReadUnderRecord below
    // uses this record to check that the system is still stored so.
    shownSystem_ =
        session::RecordWithId(QStringLiteral("预算体系索引"), {QStringLiteral("ID"), *id},
                              {QStringLiteral("体系编号"), MSFlexGrid1->TextMatrix(row, 1)});
    for (QPushButton* b : {Command2, Command4, Command5}) {
        b->setEnabled(true);
    }
    ShowSystemRow();
    MSFlexGrid1->markShown(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    Text2[0]->setText(MSFlexGrid1->TextMatrix(row, 1));
    Text2[1]->setText(MSFlexGrid1->TextMatrix(row, 2));
    Text2[2]->setText(MSFlexGrid1->TextMatrix(row, 4));
    Text2[3]->setText(MSFlexGrid1->TextMatrix(row, 5));
    platform::setComboText(Combo12, MSFlexGrid1->TextMatrix(row, 6));
    // The profit formula's subject, from column 11, is shown as text. The formula itself, from
    // column 10, is kept in the Tag property.
    Text10->setText(MSFlexGrid1->TextMatrix(row, 11));
    Text10->setProperty("Tag", MSFlexGrid1->TextMatrix(row, 10));
    // Column 12 holds "1" only when 平行审批 was true when the list was read.
    Check2->setChecked(MSFlexGrid1->TextMatrix(row, 12) == QStringLiteral("1"));
    Check2->setEnabled(true);

    // The subject editor and formula box are cleared here, before the new system's lists are read,
    // so nothing from the previous system remains.
    Text2[8]->clear();
    Text2[9]->clear();
    Text3[0]->clear();
    Text3[1]->clear();
    for (QComboBox* c : {Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Combo9}) {
        budget::noChoice(c);
    }
    SelectedSubjectID = 0;
    Text4->clear();
    resetPlanStepEditor();
    // Returning to Browse also gives up an add of a system that was in progress.
    mode_.set(Mode::Browse);
    showHeaders(Text2[0]->text(), Text2[1]->text(), Text2[2]->text(), Text2[3]->text());
    // What is filed under the system is listed only while the row is still as picked; a read
    // that fails leaves none of it, nor anything of the system shown before.
    if (!session::ReadUnderRecord(
            shownSystem_,
            [this] {
                ListSubjects(shownSystemId());
                readPlanSteps();
                listPaths();
            },
            [this] {
                forgetSystem();
                awaitSystemPick();
            })) {
        // When the read does not succeed, the keypad, the formula grid and the first path are not
        // set up. systemGone takes over instead.
        systemGone();
        return;
    }
    UpdateKeypadState();
    FitFormulaSubjectGrid();
    // Runs only after listPaths has filled the path list inside the read above.
    showFirstPath();
}

void Frm预算计划体系设置::showHeaders(const QString& number, const QString& name,
                                      const QString& category, const QString& type) {
    // Tabs 1 to 4 repeat the system in their own order of boxes.
    const std::array<std::array<int, 4>, 4> tabs{
        {{0, 1, 2, 3}, {7, 6, 5, 4}, {13, 12, 11, 10}, {14, 15, 16, 17}}};
    // For tab 1, for example, the number goes to Text2[7] and the type to Text2[4].
    for (const auto& boxes : tabs) {
        Text2[boxes[0]]->setText(number);
        Text2[boxes[1]]->setText(name);
        Text2[boxes[2]]->setText(category);
        Text2[boxes[3]]->setText(type);
    }
}

// Unlike the row click, this also empties Combo15 and Combo16, Text10 and its Tag, the path step
// boxes and Check2, which it disables. Resetting shownSystem_ makes shownSystemId() return 0.
void Frm预算计划体系设置::clearSystemTabs() {
    showHeaders({}, {}, {}, {});
    emptySubjectLists();
    shownSystem_ = {};
    shownPath_ = {};
    for (platform::FlexGrid* grid : {MSFlexGrid4, MSFlexGrid5, MSFlexGrid6}) {
        grid->setRows(1);
    }
    Text2[8]->clear();
    Text2[9]->clear();
    Text3[0]->clear();
    Text3[1]->clear();
    for (QComboBox* c :
         {Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Combo9, Combo15, Combo16}) {
        budget::noChoice(c);
    }
    SelectedSubjectID = 0;
    Text4->clear();
    Text10->clear();
    Text10->setProperty("Tag", QString());
    Check2->setChecked(false);
    Check2->setEnabled(false);
    resetPlanStepEditor();
    for (QLineEdit* box : Text7) {
        box->clear();
    }
    for (QLineEdit* box : Text8) {
        box->clear();
    }
    // Runs last, so the keypad matches the emptied subject selection.
    UpdateKeypadState();
}

void Frm预算计划体系设置::connectNavigation() {
    // Each pair is a button and the tab it opens. For example, Command6 moves forward to tab 1 and
    // Command39 moves back to tab 0, so each tab has forward and back buttons.
    const std::pair<QPushButton*, int> moves[] = {{Command6, 1},  {Command39, 0}, {Command7, 2},
                                                  {Command38, 1}, {Command37, 3}, {Command40, 2},
                                                  {Command23, 4}, {Command24, 3}};
    for (const auto& [button, tab] : moves) {
        connect(button, &QPushButton::clicked, this,
                [this, tab = tab] { SSTab1->setCurrentIndex(tab); });
    }
}
