#include "contracts/contract_types.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "documents/using_departments.h"
#include "organization/department_tree.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::Mode;
using platform::place;
using platform::Trim;

constexpr int kWidth = 12945;
constexpr int kHeight = 8205;
constexpr int kCodeCol = 1;
constexpr int kNameCol = 2;
constexpr int kCategoryCol = 3;
constexpr int kWordCol = 4;
constexpr int kAccountCol = 5;
constexpr int kSingleCol = 6;
constexpr int kHeadCol = 7;
constexpr int kPublicCol = 8;
constexpr int kIdCol = 9;

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

QString yesNo(bool set) {
    return set ? kYes : kNo;
}

bool isSet(const QVariant& v) {
    return !v.isNull() && v.toLongLong() != 0;
}

QLineEdit* labelledBox(QWidget* parent, const QString& caption, const QString& name, int left,
                       int top, int width) {
    QLabel* l = platform::newLabel(parent, caption, left, top + 45, 1140, 255);
    QLineEdit* e = platform::newTextBox(parent, name, left + 1140, top, width);
    platform::labelFor(l, e);
    return e;
}

// The account as a type stores it, added to the values: the code before the first blank, or
// nothing at all when the box is empty. Returns the column to write, or nothing.
QString accountColumn(const QLineEdit* box, QVariantList& values) {
    if (box->text().isEmpty()) {
        return {};
    }
    // A type without an account lists a blank: saved again it still has none.
    values << textOrNull(platform::FirstWord(box->text()));
    return QStringLiteral("对应科目");
}

}  // namespace

frm合同类型设置::frm合同类型设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm合同类型设置"));
    setCaption(QStringLiteral("合同类型设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));

    buildTypeList();
    buildRouteFrame();

    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("新增"), 1320,
                                   7500, 1200, 420);
    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), 2760,
                                   7500, 1200, 420);
    Command3 = platform::newButton(this, QStringLiteral("Command3"), QStringLiteral("删除"), 4200,
                                   7500, 1200, 420);
    Command4 = platform::newButton(this, QStringLiteral("Command4"), QStringLiteral("关闭"), 11520,
                                   7500, 1200, 420);

    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Combo1);
    setTabOrder(Combo1, Text4);
    setTabOrder(Text4, Text3);
    setTabOrder(Text3, Command5);
    setTabOrder(Command5, Check1);
    setTabOrder(Check1, Check6);
    setTabOrder(Check6, Command11);
    setTabOrder(Command11, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Command3);
    setTabOrder(Command3, Check3);
    setTabOrder(Check3, MSFlexGrid2);
    setTabOrder(MSFlexGrid2, Command10);
    setTabOrder(Command10, Combo5);
    setTabOrder(Combo5, Text14);
    setTabOrder(Text14, Command32[0]);
    setTabOrder(Command32[0], Command32[1]);
    setTabOrder(Command32[1], Check2);
    setTabOrder(Check2, Command6);
    setTabOrder(Command6, Command9);
    setTabOrder(Command9, Command8);
    setTabOrder(Command8, Command4);

    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{DeptTree::Order::DisplayPosition, 1, DeptTree::Posts::None,
                                      DeptTree::PostText::NameAndHolder, false});

    // 删除 acts on the type the editor shows: while a new one is entered there is none. While
    // no type is shown, 确定 waits for the user's pick as well.
    mode_
        .captions(Command2,
                  {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消新增")}})
        .enabledIn(Command1, {Mode::Browse, Mode::Add})
        .enabledIn(Command3, {Mode::Browse});
    // 删除 and the moves act on the step the editor shows: a new one being entered is none.
    // After a delete no step is shown, and every button but 新增 waits for a pick.
    stepMode_
        .captions(Command6,
                  {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}})
        .enabledIn(Command9, {Mode::Browse, Mode::Add})
        .enabledIn(Command8, {Mode::Browse})
        .enabledIn(Command32[0], {Mode::Browse})
        .enabledIn(Command32[1], {Mode::Browse});

    connect(MSFlexGrid1, &platform::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &platform::FlexGrid::keyPressed, this, [this](int key) {
        // Enter on the list selects the current row, as a click does.
        if (key == '\r') {
            MSFlexGrid1_Click();
        }
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    // Only the user's clicks write a flag: a selection sets the boxes quietly.
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(Check6, &QCheckBox::clicked, this, [this] { Check6_Click(); });

    connect(MSFlexGrid2, &platform::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    connect(MSFlexGrid2, &platform::FlexGrid::keyPressed, this, [this](int key) {
        if (key == '\r') {
            MSFlexGrid2_Click();
        }
    });
    connect(Text13, &QLineEdit::textChanged, this, [this] { Text13_Change(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(deptDrop_, &platform::DropDown::picked, this, [this] { TreeView1_Pick(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command32[0], &QPushButton::clicked, this, [this] { Command32_Click(0); });
    connect(Command32[1], &QPushButton::clicked, this, [this] { Command32_Click(1); });
}

frm合同类型设置::~frm合同类型设置() = default;

void frm合同类型设置::buildTypeList() {
    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("合同类型"));
    MSFlexGrid1->setFormatString(
        QStringLiteral("^序|<合同类型编号|<合同类型 |<合同类别 |<字 |<对应科目") +
        QString(22, QLatin1Char(' ')) + QStringLiteral("|单级|部门主管审批|公用|"));
    MSFlexGrid1->centreHeadings();
    MSFlexGrid1->setRows(1);
    place(MSFlexGrid1, 120, 120, 7320, 4200);

    Frame1 = platform::newFrame(this, QStringLiteral("Frame1"), QStringLiteral("合同类型设置"));
    // The caption alone is bold, not the controls inside.
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    place(Frame1, 120, 4380, 7320, 2880);

    Text1 = labelledBox(Frame1, QStringLiteral("合同类型编号"), QStringLiteral("Text1"), 120, 360,
                        2100);
    Text1->setEnabled(false);
    Text2 =
        labelledBox(Frame1, QStringLiteral("合同类型"), QStringLiteral("Text2"), 3480, 360, 2520);

    QLabel* category = platform::newLabel(Frame1, QStringLiteral("合同类别"), 120, 855, 1140, 255);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("收款合同"), QStringLiteral("付款合同")});
    Combo1->setCurrentIndex(-1);
    place(Combo1, 1260, 810, 2100, platform::kTextBoxHeight);
    platform::labelFor(category, Combo1);
    Text4 =
        labelledBox(Frame1, QStringLiteral("合同编号字"), QStringLiteral("Text4"), 3480, 810, 2520);

    Text3 =
        labelledBox(Frame1, QStringLiteral("对应科目"), QStringLiteral("Text3"), 120, 1260, 5550);
    Text3->setReadOnly(true);
    platform::shadeWhenReadOnly(Text3);
    Command5 = platform::newButton(Frame1, QStringLiteral("Command5"), QStringLiteral("…"), 6810,
                                   1260, 330, 330);
    Command5->setAccessibleName(QStringLiteral("选择对应科目"));

    Check1 = platform::newCheckBox(Frame1, QStringLiteral("Check1"),
                                   QStringLiteral("合同会签采用单级会签方式"), 1260, 1740, 4200);
    Check6 = platform::newCheckBox(Frame1, QStringLiteral("Check6"), QStringLiteral("公用类型"),
                                   1260, 2250, 1800);
    Check6->setChecked(true);
    Command11 = platform::newButton(Frame1, QStringLiteral("Command11"), QStringLiteral("使用部门"),
                                    4620, 2190, 1380, 420);
    Command11->setEnabled(false);
}

void frm合同类型设置::Form_Load() {
    // The controls stand where they are placed: the window keeps its size.
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));
    FixBorder();
    CenterForm(*this);
    MSFlexGrid1->setColWidth(kIdCol, 0);
    MSFlexGrid1->setKeyCol(kIdCol);
    MSFlexGrid2->setColWidth(MSFlexGrid2->Cols() - 1, 0);
    trap([this] { LoadContractTypes(); });
    trap([this] {
        deptTree_->LoadDeptTree();
        for (platform::TreeNode* root : TreeView1->Roots()) {
            root->setExpanded(true);
        }
    });
}

bool frm合同类型设置::trap(const std::function<void()>& body) {
    return Trap(ErrorBox::Text(platform::exeName()), body);
}

void frm合同类型设置::fitTypeColumns(int firstRow, int lastRow) {
    WidenColumnsToRows(*MSFlexGrid1, firstRow, lastRow, 0, kSingleCol, *this);
}

void frm合同类型设置::LoadContractTypes() {
    listContractTypes();
    if (MSFlexGrid1->Rows() == 1) {
        mode_.set(Mode::Browse);
        Command2_Click();
        return;
    }
    selectType();
}

void frm合同类型设置::listContractTypes() {
    const db::Rows rows =
        gConn.query(QStringLiteral("SELECT 合同类型.*,财务科目.科目名称 FROM 合同类型"
                                   " LEFT JOIN 财务科目 ON 合同类型.对应科目 = 财务科目.科目代号"));
    // The rows are made in one step: the grid and its headers hear of them once.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setRows(1 + rows.size());
    int row = 0;
    for (const db::Row& r : rows) {
        ++row;
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
        MSFlexGrid1->setTextMatrix(row, kCodeCol, r.text(QStringLiteral("合同类型编号")));
        MSFlexGrid1->setTextMatrix(row, kNameCol, r.text(QStringLiteral("合同类型")));
        MSFlexGrid1->setTextMatrix(row, kCategoryCol, r.text(QStringLiteral("合同类别")));
        MSFlexGrid1->setTextMatrix(row, kWordCol, r.text(QStringLiteral("字")));
        MSFlexGrid1->setTextMatrix(row, kAccountCol,
                                   r.text(QStringLiteral("对应科目")) + QLatin1Char(' ') +
                                       r.text(QStringLiteral("科目名称")));
        MSFlexGrid1->setTextMatrix(row, kSingleCol,
                                   yesNo(isSet(r.value(QStringLiteral("单级流转")))));
        MSFlexGrid1->setTextMatrix(row, kHeadCol,
                                   yesNo(isSet(r.value(QStringLiteral("部门主管审批")))));
        MSFlexGrid1->setTextMatrix(row, kPublicCol, yesNo(isSet(r.value(QStringLiteral("公用")))));
        MSFlexGrid1->setTextMatrix(row, kIdCol, r.text(QStringLiteral("ID")));
    }
    fitTypeColumns(1, MSFlexGrid1->Rows() - 1);
    MSFlexGrid1->setColWidth(kIdCol, 0);
}

void frm合同类型设置::ClearTypeFields() {
    shownType_ = {};
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Combo1->setCurrentIndex(-1);
}

std::optional<qint64> frm合同类型设置::currentTypeId() const {
    const int row = MSFlexGrid1->Row();
    if (MSFlexGrid1->Rows() <= 1 || row < 1 || row >= MSFlexGrid1->Rows()) {
        return std::nullopt;
    }
    return platform::IntegerOf(MSFlexGrid1->TextMatrix(row, kIdCol));
}

void frm合同类型设置::MSFlexGrid1_Click() {
    selectType();
}

void frm合同类型设置::selectType() {
    trap([this] {
        ClearTypeFields();
        if (!currentTypeId()) {
            return;
        }
        const int row = MSFlexGrid1->Row();
        // The code as read: the route and using departments are filed under it as stored.
        shownType_ = session::RecordWithId(
            QStringLiteral("合同类型"), {QStringLiteral("ID"), *currentTypeId()},
            {QStringLiteral("合同类型编号"), MSFlexGrid1->TextMatrix(row, kCodeCol)});
        Text1->setText(MSFlexGrid1->TextMatrix(row, kCodeCol));
        Text2->setText(MSFlexGrid1->TextMatrix(row, kNameCol));
        Combo1->setCurrentIndex(Combo1->findText(MSFlexGrid1->TextMatrix(row, kCategoryCol)));
        Text4->setText(MSFlexGrid1->TextMatrix(row, kWordCol));
        Text3->setText(MSFlexGrid1->TextMatrix(row, kAccountCol));
        Check1->setChecked(MSFlexGrid1->TextMatrix(row, kSingleCol) == kYes);
        setCheckQuietly(Check3, MSFlexGrid1->TextMatrix(row, kHeadCol) == kYes);
        Check6->setEnabled(true);
        setCheckQuietly(Check6, MSFlexGrid1->TextMatrix(row, kPublicCol) == kYes);
        Command11->setEnabled(!Check6->isChecked());
        MSFlexGrid1->markShown(row);
        MSFlexGrid1->setCol(0);
        MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
        Text1->setEnabled(false);
        if (Text2->isVisible()) {
            Text2->setFocus();
        }
        mode_.set(Mode::Browse);
        if (LoadRoutingPath()) {
            Frame2->setEnabled(true);
        }
    });
}

void frm合同类型设置::setCheckQuietly(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

void frm合同类型设置::Command2_Click() {
    ClearTypeFields();
    if (mode_.is(Mode::Browse)) {
        Text1->setEnabled(true);
        Text1->setFocus();
        Frame2->setEnabled(false);
        setCheckQuietly(Check6, true);
        Check6->setEnabled(false);
        Command11->setEnabled(false);
        mode_.set(Mode::Add);
        return;
    }
    // Given up: no type is shown until the user picks one. With an empty list nothing is
    // selected: the code box stays open, and 确定 has no row.
    if (MSFlexGrid1->Rows() > 1) {
        showNoType();
        return;
    }
    Check6->setEnabled(true);
    mode_.set(Mode::Browse);
}

void frm合同类型设置::Command1_Click() {
    const bool adding = mode_.is(Mode::Add);
    if (!adding && !currentTypeId()) {
        return;
    }
    const QString code = Trim(Text1->text());
    if (code.isEmpty()) {
        ui::Refuse(QStringLiteral("合同类型编号不能为空！"), Text1);
        return;
    }
    if (Trim(Text2->text()).isEmpty()) {
        ui::Refuse(QStringLiteral("合同类型不能为空！"), Text2);
        return;
    }
    if (Trim(Combo1->currentText()).isEmpty()) {
        ui::Refuse(QStringLiteral("合同类别不能为空！"), Combo1);
        return;
    }
    if (Trim(Text3->text()).isEmpty() &&
        ui::MsgBox(QStringLiteral("你未设置对应科目，确认不设置对应科目？"), ui::Buttons::YesNo) !=
            ui::Answer::Yes) {
        Text3->setFocus();
        return;
    }
    if (adding) {
        addType(code);
    } else {
        editType(*currentTypeId());
    }
}

void frm合同类型设置::addType(const QString& code) {
    QVariantList values{code, Trim(Text2->text()), Trim(Combo1->currentText()), Trim(Text4->text()),
                        Check1->isChecked() ? 1 : 0};
    const QString account = accountColumn(Text3, values);
    bool duplicate = false;
    qint64 id = 0;
    if (!trap([&] {
            // Another console may add the code between the check and the insert.
            db::Transaction t(gConn);
            if (!gConn
                     .query(QStringLiteral("SELECT id From 合同类型 Where 合同类型编号 = ?"),
                            {code})
                     .empty()) {
                duplicate = true;
                return;
            }
            id = gConn.insert(
                QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 字, "
                               "单级流转%1) VALUES (?, ?, ?, ?, ?%2)")
                    .arg(account.isEmpty() ? QString() : QStringLiteral(", ") + account,
                         account.isEmpty() ? QString() : QStringLiteral(", ?")),
                values);
            t.commit();
        })) {
        return;
    }
    if (duplicate) {
        ui::MsgBox(QStringLiteral("编号已经存在，请输入新的合同类型编号") + Text1->text());
        return;
    }
    const int row = MSFlexGrid1->Rows();
    MSFlexGrid1->setRows(row + 1);
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
    MSFlexGrid1->setTextMatrix(row, kCodeCol, code);
    MSFlexGrid1->setTextMatrix(row, kNameCol, values[1].toString());
    MSFlexGrid1->setTextMatrix(row, kCategoryCol, values[2].toString());
    MSFlexGrid1->setTextMatrix(row, kWordCol, Text4->text());
    MSFlexGrid1->setTextMatrix(row, kAccountCol, Text3->text());
    MSFlexGrid1->setTextMatrix(row, kSingleCol, yesNo(Check1->isChecked()));
    MSFlexGrid1->setTextMatrix(row, kIdCol, QString::number(id));
    // The editor shows the new type: a delete acts on it as stored.
    shownType_ = session::RecordWithId(QStringLiteral("合同类型"), {QStringLiteral("ID"), id},
                                       {QStringLiteral("合同类型编号"), code});
    MSFlexGrid1->markShown(row);
    // The flags the table gave the new type.
    trap([&] {
        const db::Rows flags = gConn.query(
            QStringLiteral("SELECT 部门主管审批, 公用 FROM 合同类型 WHERE ID = ?"), {id});
        if (!flags.empty()) {
            MSFlexGrid1->setTextMatrix(row, kHeadCol, yesNo(isSet(flags.front().value(0))));
            MSFlexGrid1->setTextMatrix(row, kPublicCol, yesNo(isSet(flags.front().value(1))));
        }
    });
    fitTypeColumns(row, row);
    Text1->setEnabled(false);
    Text2->setFocus();
    mode_.set(Mode::Browse);
}

void frm合同类型设置::editType(qint64 id) {
    QVariantList values{Trim(Text2->text()), Trim(Combo1->currentText()), Trim(Text4->text()),
                        Check1->isChecked() ? 1 : 0};
    const QString account = accountColumn(Text3, values);
    values << id;
    bool gone = false;
    if (!trap([&] {
            gone = !gConn.execOne(
                QStringLiteral("UPDATE 合同类型 SET 合同类型 = ?, 合同类别 = ?, 字 = ?, "
                               "单级流转 = ?%1 WHERE ID = ?")
                    .arg(account.isEmpty() ? QString() : QStringLiteral(", 对应科目 = ?")),
                values);
        })) {
        return;
    }
    if (gone) {
        typeGone();
        return;
    }
    const int row = MSFlexGrid1->Row();
    MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
    MSFlexGrid1->setTextMatrix(row, kNameCol, values[0].toString());
    MSFlexGrid1->setTextMatrix(row, kCategoryCol, values[1].toString());
    MSFlexGrid1->setTextMatrix(row, kWordCol, Text4->text());
    MSFlexGrid1->setTextMatrix(row, kAccountCol, Text3->text());
    MSFlexGrid1->setTextMatrix(row, kSingleCol, yesNo(Check1->isChecked()));
    fitTypeColumns(row, row);
}

void frm合同类型设置::typeGone() {
    ui::Refuse(QStringLiteral("该合同类型已不存在，列表将重新读取"));
    readTypesAgain();
}

void frm合同类型设置::readTypesAgain() {
    trap([this] {
        listContractTypes();
        if (MSFlexGrid1->Rows() == 1) {
            // No type left: as an empty table opens.
            mode_.set(Mode::Browse);
            Command2_Click();
            return;
        }
        showNoType();
    });
}

void frm合同类型设置::showNoType() {
    ClearTypeFields();
    Text4->clear();
    Text1->setEnabled(false);
    Check1->setChecked(false);
    setCheckQuietly(Check3, false);
    // The designed start, as a new type begins.
    setCheckQuietly(Check6, true);
    MSFlexGrid2->setRows(1);
    clearStepEditor();
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    Frame2->setEnabled(false);
    mode_.set(Mode::Browse);
    platform::awaitPick(MSFlexGrid1, {Command1, Command3, Command11, Check6});
}

void frm合同类型设置::Command3_Click() {
    // The question names no type: the delete acts on the type shown only as the user's pick.
    const int row = platform::pickedRow(*MSFlexGrid1, shownType_.id());
    if (row == 0) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("确定要删除吗？"), ui::Buttons::YesNo, ui::Icon::Exclamation,
                   platform::exeName()) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    bool deleted = false;
    if (!trap([&] {
            // The type only while it is as shown; a contract filed under its code meanwhile
            // still blocks the delete. The type's route and using departments stay in their
            // tables.
            deleted = session::DeleteWithRows(
                shownType_, {},
                {.refuses =
                     [this] {
                         return !gConn
                                     .query(QStringLiteral(
                                                "SELECT ID FROM 合同信息 WHERE 合同类型 = ?"),
                                            {shownType_.key.value})
                                     .empty();
                     },
                 .refused =
                     [] {
                         ui::Refuse(QStringLiteral("合同信息表中存在此类型的合同，不能删除！"));
                     }},
                [this] { typeGone(); });
        }) ||
        !deleted) {
        return;
    }
    if (MSFlexGrid1->Rows() > 2) {
        MSFlexGrid1->RemoveItem(row);
        for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
            MSFlexGrid1->setTextMatrix(r, 0, QString::number(r));
        }
        // The question names no type: the next 删除 waits until the user picks one.
        showNoType();
        return;
    }
    // The last type gone: a new one is entered, as an empty table opens.
    MSFlexGrid1->setRows(1);
    Command2_Click();
}

void frm合同类型设置::Check3_Click() {
    const bool checked = Check3->isChecked();
    const std::optional<qint64> id = currentTypeId();
    if (Trim(Text1->text()).isEmpty() || !id) {
        return;
    }
    bool gone = false;
    if (!trap([&] {
            gone =
                !gConn.execOne(QStringLiteral("UPDATE 合同类型 SET 部门主管审批 = ? WHERE ID = ?"),
                               {checked ? 1 : 0, *id});
        })) {
        setCheckQuietly(Check3, !checked);
        return;
    }
    if (gone) {
        typeGone();
        return;
    }
    MSFlexGrid1->setTextMatrix(MSFlexGrid1->Row(), kHeadCol, yesNo(checked));
}

void frm合同类型设置::Check6_Click() {
    const bool checked = Check6->isChecked();
    Command11->setEnabled(!checked);
    const std::optional<qint64> id = currentTypeId();
    if (Trim(Text1->text()).isEmpty() || !id) {
        return;
    }
    bool gone = false;
    if (!trap([&] {
            gone = !gConn.execOne(QStringLiteral("UPDATE 合同类型 SET 公用 = ? WHERE ID = ?"),
                                  {checked ? 1 : 0, *id});
        })) {
        setCheckQuietly(Check6, !checked);
        Command11->setEnabled(checked);
        return;
    }
    if (gone) {
        typeGone();
        return;
    }
    MSFlexGrid1->setTextMatrix(MSFlexGrid1->Row(), kPublicCol, yesNo(checked));
}

void frm合同类型设置::Command5_Click() {
    trap([this] { frm会计科目浏览::Open(accounts::kContractTypeWord, this, true); });
}

void frm合同类型设置::receiveAccountText(const QString& word, const QString& text) {
    if (word == accounts::kContractTypeWord) {
        Text3->setText(text);
    }
}

void frm合同类型设置::Command11_Click() {
    trap([this] {
        frm合同类型使用部门::Open(Text2->text(), shownType_, [this] { readTypesAgain(); });
    });
}
