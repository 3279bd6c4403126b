// The adjustment tab: adjustment approval paths and their steps.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "budget/adjustment_categories.h"
#include "budget/budget_date.h"
#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "db/connection.h"
#include "organization/department_tree.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dates.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/trap.h"

using platform::Mode;

namespace {

const QString kAllSubjects = QStringLiteral("全部科目");
// Path list columns.
constexpr int kPathNumberCol = 1;
constexpr int kPathNameCol = 2;
constexpr int kUpperCol = 3;
constexpr int kLowerCol = 4;
constexpr int kCategoryCol = 5;
constexpr int kSetDateCol = 6;
constexpr int kStopDateCol = 7;
constexpr int kRemarkCol = 8;
constexpr int kPathIdCol = 9;
// Step list columns.
constexpr int kDeptNameCol = 1;
constexpr int kPostNameCol = 2;
constexpr int kDeptCodeCol = 3;
constexpr int kPostCodeCol = 4;
constexpr int kStepIdCol = 5;

// The tab's messages: OK, no icon, no title.
void say(const QString& text) {
    ui::MsgBox(text);
}

bool confirmed(const QString& question) {
    return ui::MsgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

void refuse(const QString& text, QLineEdit* box) {
    say(text);
    box->setFocus();
    box->selectAll();
}

// A limit as typed: an optional sign, digits and an optional decimal part, with blanks,
// tabs and line ends anywhere ignored; an empty box is 0. Anything else (a text whose
// leading number would be taken alone, "12abc") is no limit.
std::optional<double> limitOf(const QString& typed) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]"));
    QString text = typed;
    text.remove(blanks);
    if (text.isEmpty()) {
        return 0.0;
    }
    static const QRegularExpression shape(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    return platform::NumberOf(text);
}

QString limitText(const QVariant& value) {
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'f', 2);
}

// What the path editor holds besides the path's number.
struct PathFields {
    QString name;
    QString category;
    double upper = 0;
    double lower = 0;
    QString remark;
};

// The path editor's name, category and limits checked as an add and a change take them;
// nothing, the user told why, when one is missing or no number.
std::optional<PathFields> readPathFields(const std::array<QLineEdit*, 5>& boxes,
                                         const QComboBox& categories) {
    PathFields fields;
    fields.name = boxes[1]->text();
    if (platform::Trim(fields.name).isEmpty()) {
        refuse(QStringLiteral("请输入审批路径名称"), boxes[1]);
        return std::nullopt;
    }
    if (categories.currentIndex() < 0) {
        say(QStringLiteral("请输入调整科目类别"));
        return std::nullopt;
    }
    const std::optional<double> upper = limitOf(boxes[2]->text());
    if (!upper) {
        refuse(QStringLiteral("只能输入数字"), boxes[2]);
        return std::nullopt;
    }
    const std::optional<double> lower = limitOf(boxes[3]->text());
    if (!lower) {
        refuse(QStringLiteral("只能输入数字"), boxes[3]);
        return std::nullopt;
    }
    fields.upper = *upper;
    fields.lower = *lower;
    fields.category = categories.currentText();
    fields.remark = boxes[4]->text();
    return fields;
}

// What the step editor holds: the department and the post, by code, and the post's name as
// the list shows it.
struct StepFields {
    QString department;
    QString post;
    QString postName;
};

// The step editor's department and post, checked as an add and a change take them; nothing,
// the user told which is missing, when one is.
std::optional<StepFields> readStepFields(const QLineEdit& departmentBox, const QComboBox& posts) {
    StepFields fields;
    fields.department = departmentBox.property("Tag").toString();
    if (departmentBox.text().isEmpty() || fields.department.isEmpty()) {
        say(QStringLiteral("请选择审批部门"));
        return std::nullopt;
    }
    const int postIndex = posts.currentIndex();
    if (postIndex < 0) {
        say(QStringLiteral("请选择审批岗位"));
        return std::nullopt;
    }
    fields.post = platform::ItemValue<QString>(&posts, postIndex);
    const QString postText = posts.currentText();
    fields.postName = postText.mid(postText.indexOf(QLatin1Char(' ')) + 1);
    return fields;
}

// The steps of one path.
session::StepList pathSteps(const QString& path) {
    return {QStringLiteral("预算调整审批路径"), QStringLiteral("ID"), QStringLiteral("审批序号"),
            QStringLiteral("审批路径编号"), path};
}

void highlightRow(platform::FlexGrid* grid, int row) {
    grid->setRow(row);
    grid->setCol(0);
    grid->setColSel(grid->Cols() - 1);
}

}  // namespace

QWidget* Frm预算计划体系设置::buildAdjustmentTab() {
    auto* page = new QWidget;

    Frame8[1] = platform::newFrame(page, QStringLiteral("Frame8(1)"), QString());
    auto* header = new QVBoxLayout(Frame8[1]);
    header->addWidget(headerRow(Frame8[1], 14, 15, 16, 17));

    MSFlexGrid6 = new platform::FlexGrid(page);
    MSFlexGrid6->setObjectName(QStringLiteral("MSFlexGrid6"));
    MSFlexGrid6->setAccessibleName(QStringLiteral("预算调整审批路径"));
    MSFlexGrid6->setFormatString(
        QStringLiteral("^序|<路径编号|<路径名称|>利润调整额上限|>利润调整额下限|<调整科目类别|<"
                       "设置日期|<终止日期|<"
                       "说明|"));

    for (int i = 0; i < static_cast<int>(Text7.size()); ++i) {
        Text7[i] = budget::textBox(page, QStringLiteral("Text7(%1)").arg(i));
    }
    platform::shadeWhenReadOnly(Text7[0]);
    Combo15 = budget::fixedCombo(page, QStringLiteral("Combo15"));
    Command19 =
        budget::button(page, QStringLiteral("Command19"), QStringLiteral("调整科目类别设置"));
    const QStringList pathCaptions{"新增", "保存", "终止", "删除"};
    for (int i = 0; i < static_cast<int>(Command20.size()); ++i) {
        Command20[i] =
            budget::button(page, QStringLiteral("Command20(%1)").arg(i), pathCaptions[i]);
    }
    auto* pathEditor = new QGridLayout;
    platform::putLabelled(pathEditor, page, 0, 0, QStringLiteral("编号"), Text7[0]);
    platform::putLabelled(pathEditor, page, 0, 2, QStringLiteral("名称"), Text7[1]);
    platform::putLabelled(pathEditor, page, 0, 4, QStringLiteral("上限"), Text7[2]);
    platform::putLabelled(pathEditor, page, 0, 6, QStringLiteral("下限"), Text7[3]);
    pathEditor->addWidget(new QLabel(QStringLiteral("(元)"), page), 0, 8);
    platform::putLabelled(pathEditor, page, 1, 0, QStringLiteral("说明"), Text7[4], 3);
    platform::putLabelled(pathEditor, page, 1, 4, QStringLiteral("调整科目类别"), Combo15, 1);
    pathEditor->addWidget(Command19, 1, 6, 1, 3);
    pathEditor->addLayout(
        budget::rightAligned({Command20[0], Command20[1], Command20[2], Command20[3]}), 2, 0, 1, 9);
    for (int c : {1, 3, 5, 7}) {
        pathEditor->setColumnStretch(c, 1);
    }

    MSFlexGrid5 = new platform::FlexGrid(page);
    MSFlexGrid5->setObjectName(QStringLiteral("MSFlexGrid5"));
    MSFlexGrid5->setAccessibleName(QStringLiteral("审批环节"));
    MSFlexGrid5->setFormatString(QStringLiteral("^序|<部门|<岗位|||"));

    // The step number and the department are never typed: the tree gives the department.
    Text8[0] = budget::readOnlyBox(page, QStringLiteral("Text8(0)"));
    Text8[0]->setText(QStringLiteral("1"));
    Text8[1] = budget::readOnlyBox(page, QStringLiteral("Text8(1)"));
    Command21[0] = budget::button(page, QStringLiteral("Command21(0)"), QStringLiteral("↑"));
    Command21[1] = budget::button(page, QStringLiteral("Command21(1)"), QStringLiteral("↓"));
    Command21[0]->setAccessibleName(QStringLiteral("上移"));
    Command21[1]->setAccessibleName(QStringLiteral("下移"));
    Command22 = budget::button(page, QStringLiteral("Command22"), QStringLiteral("…"));
    Command22->setAccessibleName(QStringLiteral("选择部门"));
    TreeView1 = new platform::TreeView(page);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("审批部门"));
    TreeView1->setImageList(platform::standardImageList());
    TreeView1->hide();
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{DeptTree::Order::Code, 1, DeptTree::Posts::None,
                                      DeptTree::PostText::NameAndHolder, false});
    Combo16 = budget::fixedCombo(page, QStringLiteral("Combo16"));
    const QStringList stepCaptions{"新增", "保存", "删除"};
    for (int i = 0; i < static_cast<int>(Command25.size()); ++i) {
        Command25[i] =
            budget::button(page, QStringLiteral("Command25(%1)").arg(i), stepCaptions[i]);
    }
    Command24 = budget::button(page, QStringLiteral("Command24"), QStringLiteral("上一步"));

    auto* stepEditor = new QGridLayout;
    platform::putLabelled(stepEditor, page, 0, 0, QStringLiteral("审批环节序号"), Text8[0]);
    stepEditor->addWidget(Command21[0], 0, 2);
    stepEditor->addWidget(Command21[1], 0, 3);
    platform::putLabelled(stepEditor, page, 1, 0, QStringLiteral("审批部门名称"), Text8[1], 2);
    stepEditor->addWidget(Command22, 1, 3);
    stepEditor->addWidget(TreeView1, 2, 1, 1, 3);
    platform::putLabelled(stepEditor, page, 3, 0, QStringLiteral("审批岗位名称"), Combo16, 3);
    auto* stepButtons = new QHBoxLayout;
    for (QPushButton* b : Command25) {
        stepButtons->addWidget(b);
    }
    stepEditor->addLayout(stepButtons, 4, 0, 1, 4);
    stepEditor->setRowStretch(5, 1);
    stepEditor->addLayout(budget::rightAligned({Command24}), 6, 0, 1, 4);
    stepEditor->setColumnStretch(1, 1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(MSFlexGrid5, 1);
    lower->addLayout(stepEditor, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame8[1]);
    layout->addWidget(MSFlexGrid6, 1);
    layout->addLayout(pathEditor);
    layout->addLayout(lower, 1);

    pathMode_.captions(Command20[0], {{Mode::Browse, QStringLiteral("新增")},
                                      {Mode::Add, QStringLiteral("取消")}});
    stepMode_.captions(Command25[0], {{Mode::Browse, QStringLiteral("新增")},
                                      {Mode::Add, QStringLiteral("取消")}});
    // Nothing to stop, delete or give steps until a path is listed.
    Command20[2]->setEnabled(false);
    Command20[3]->setEnabled(false);
    lockSteps();

    const auto trap = [](const std::function<void()>& handler) {
        Trap(budget::windowBox(), handler);
    };
    connect(MSFlexGrid6, &platform::FlexGrid::Click, this,
            [this, trap] { trap([this] { MSFlexGrid6_Click(); }); });
    connect(MSFlexGrid5, &platform::FlexGrid::Click, this,
            [this, trap] { trap([this] { MSFlexGrid5_Click(); }); });
    // Enter on a list selects its current row, as a click does.
    connect(MSFlexGrid6, &platform::FlexGrid::keyPressed, this, [this, trap](int key) {
        if (key == '\r') {
            trap([this] { MSFlexGrid6_Click(); });
        }
    });
    connect(MSFlexGrid5, &platform::FlexGrid::keyPressed, this, [this, trap](int key) {
        if (key == '\r') {
            trap([this] { MSFlexGrid5_Click(); });
        }
    });
    for (int i = 0; i < static_cast<int>(Command20.size()); ++i) {
        connect(Command20[i], &QPushButton::clicked, this,
                [this, trap, i] { trap([this, i] { Command20_Click(i); }); });
    }
    for (int i = 0; i < static_cast<int>(Command25.size()); ++i) {
        connect(Command25[i], &QPushButton::clicked, this,
                [this, trap, i] { trap([this, i] { Command25_Click(i); }); });
    }
    connect(Command19, &QPushButton::clicked, this,
            [this, trap] { trap([this] { Command19_Click(); }); });
    connect(Command22, &QPushButton::clicked, this,
            [this, trap] { trap([this] { Command22_Click(); }); });
    connect(TreeView1, &platform::TreeView::NodeClick, this,
            [this, trap](platform::TreeNode* node) {
                trap([this, node] { TreeView1_NodeClick(node); });
            });
    connect(TreeView1, &platform::TreeView::DblClick, this,
            [this, trap] { trap([this] { TreeView1_DblClick(); }); });
    return page;
}

void Frm预算计划体系设置::DataToCombo15() {
    platform::Clear(Combo15);
    platform::AddItem(Combo15, kAllSubjects);
    gConn.forEach(QStringLiteral("SELECT 科目类别 FROM 预算调整科目类别 ORDER BY ID"), {},
                  [this](const db::CurrentRow& r) { platform::AddItem(Combo15, r.text(0)); });
    Combo15->setCurrentIndex(-1);
}

void Frm预算计划体系设置::Command19_Click() {
    platform::forms::instance<frm预算调整科目类别设置>().ShowModal();
    DataToCombo15();
}

void Frm预算计划体系设置::FillGrid6() {
    MSFlexGrid6->setRows(1);
    gConn.forEach(
        QStringLiteral("SELECT * FROM 预算调整审批路径设置 WHERE 体系编号 = ? ORDER BY ID"),
        {Text2[14]->text()}, [this](const db::CurrentRow& r) {
            const int row = budget::appendNumberedRow(
                MSFlexGrid6,
                {r.text(QStringLiteral("审批路径编号")), r.text(QStringLiteral("审批路径名称")),
                 limitText(r.value(QStringLiteral("上限"))),
                 limitText(r.value(QStringLiteral("下限"))), r.text(QStringLiteral("科目类别")),
                 platform::StoredDateText(r.value(QStringLiteral("设置日期"))),
                 platform::StoredDateText(r.value(QStringLiteral("终止日期"))),
                 r.text(QStringLiteral("说明")), r.text(QStringLiteral("ID"))});
            WidenColumnsToRow(*MSFlexGrid6, row, 0, kSetDateCol, *this);
        });
    if (MSFlexGrid6->Rows() <= 1) {
        noPathListed();
        return;
    }
    MSFlexGrid6->setRow(1);
    MSFlexGrid6_Click();
}

void Frm预算计划体系设置::noPathListed() {
    MSFlexGrid6->setRows(1);
    pathMode_.set(Mode::Add);
    Command20[2]->setEnabled(false);
    Command20[3]->setEnabled(false);
    lockSteps();
    Text7[0]->setReadOnly(false);
}

void Frm预算计划体系设置::lockSteps() {
    MSFlexGrid5->setRows(1);
    for (QPushButton* b : Command25) {
        b->setEnabled(false);
    }
    Command22->setEnabled(false);
    TreeView1->hide();
}

void Frm预算计划体系设置::MSFlexGrid6_Click() {
    if (MSFlexGrid6->Rows() <= 1) {
        return;
    }
    const int row = MSFlexGrid6->Row();
    Text7[0]->setReadOnly(true);
    Text7[0]->setText(MSFlexGrid6->TextMatrix(row, kPathNumberCol));
    Text7[1]->setText(MSFlexGrid6->TextMatrix(row, kPathNameCol));
    Text7[2]->setText(MSFlexGrid6->TextMatrix(row, kUpperCol));
    Text7[3]->setText(MSFlexGrid6->TextMatrix(row, kLowerCol));
    Text7[4]->setText(MSFlexGrid6->TextMatrix(row, kRemarkCol));
    // A category that is no longer listed shows none, so that saving asks for one.
    Combo15->setCurrentIndex(Combo15->findText(MSFlexGrid6->TextMatrix(row, kCategoryCol),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
    pathMode_.set(Mode::Browse);
    Command20[2]->setEnabled(true);
    Command20[3]->setEnabled(true);
    highlightRow(MSFlexGrid6, row);
    ListAdjustmentSteps();
}

void Frm预算计划体系设置::Command20_Click(int index) {
    // Without a selected system there is nothing to file a path under.
    if (platform::Trim(Text2[14]->text()).isEmpty()) {
        return;
    }
    // 终止 and 删除 act on the path the editor shows: a new one being entered is none.
    if (index >= 2 && pathMode_.is(Mode::Add)) {
        return;
    }
    switch (index) {
        case 0:
            if (pathMode_.is(Mode::Add)) {
                pathMode_.set(Mode::Browse);
                MSFlexGrid6_Click();
                return;
            }
            pathMode_.set(Mode::Add);
            Text7[0]->setReadOnly(false);
            Text7[0]->clear();
            Text7[1]->clear();
            Text7[2]->setText(QStringLiteral("0"));
            Text7[3]->setText(QStringLiteral("0"));
            Text7[4]->clear();
            lockSteps();
            Text7[0]->setFocus();
            return;
        case 1:
            if (pathMode_.is(Mode::Add)) {
                SaveAdd();
            } else {
                SaveEdit();
            }
            return;
        case 2:
            OverSteup();
            return;
        default:
            DeleteSetup();
            return;
    }
}

void Frm预算计划体系设置::SaveAdd() {
    const QString system = Text2[14]->text();
    if (platform::Trim(system).isEmpty()) {
        return;
    }
    const QString number = Text7[0]->text();
    if (platform::Trim(number).isEmpty()) {
        refuse(QStringLiteral("请输入审批路径编号"), Text7[0]);
        return;
    }
    const std::optional<PathFields> fields = readPathFields(Text7, *Combo15);
    if (!fields) {
        return;
    }
    const QDate today = platform::today();
    qint64 id = 0;
    {
        // The number is unique over every system, stopped paths included.
        db::Transaction transaction(gConn);
        if (gConn
                .scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM 预算调整审批路径设置 WHERE 审批路径编号 = ?"),
                        {number})
                .toLongLong() == 0) {
            id = gConn.insert(QStringLiteral("INSERT INTO 预算调整审批路径设置 (审批路径编号, "
                                             "审批路径名称, 上限, 下限, 说明, 设置日期, 体系编号, "
                                             "科目类别) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              {number, fields->name, fields->upper, fields->lower,
                               textOrNull(fields->remark), today, system, fields->category});
            transaction.commit();
        }
    }
    if (id == 0) {
        refuse(number + QStringLiteral(" 已经存在，请输入新的路径编号"), Text7[0]);
        return;
    }
    const int row = budget::appendNumberedRow(
        MSFlexGrid6,
        {number, fields->name, Text7[2]->text(), Text7[3]->text(), fields->category,
         budget::BudgetDateText(today), QString(), fields->remark, QString::number(id)});
    WidenColumnsToRow(*MSFlexGrid6, row, 0, kSetDateCol, *this);
    // The new path is selected as a click does: its number locked, its (no) steps listed.
    MSFlexGrid6_Click();
}

void Frm预算计划体系设置::SaveEdit() {
    if (platform::Trim(Text2[14]->text()).isEmpty()) {
        return;
    }
    const int row = MSFlexGrid6->Row();
    const std::optional<qint64> id = budget::cellNumber(MSFlexGrid6, row, kPathIdCol);
    if (!id) {
        return;
    }
    const std::optional<PathFields> fields = readPathFields(Text7, *Combo15);
    if (!fields) {
        return;
    }
    if (!gConn.execOne(QStringLiteral("UPDATE 预算调整审批路径设置 SET 审批路径名称 = ?, 上限 = ?, "
                                      "下限 = ?, 说明 = ?, 科目类别 = ? WHERE ID = ?"),
                       {fields->name, fields->upper, fields->lower, textOrNull(fields->remark),
                        fields->category, *id})) {
        pathGone();
        return;
    }
    const std::pair<int, QString> cells[] = {{kPathNameCol, fields->name},
                                             {kUpperCol, Text7[2]->text()},
                                             {kLowerCol, Text7[3]->text()},
                                             {kCategoryCol, fields->category},
                                             {kRemarkCol, fields->remark}};
    for (const auto& [col, text] : cells) {
        MSFlexGrid6->setTextMatrix(row, col, text);
    }
    WidenColumnsToRow(*MSFlexGrid6, row, 0, kSetDateCol, *this);
}

void Frm预算计划体系设置::OverSteup() {
    const int row = MSFlexGrid6->Row();
    const std::optional<qint64> id = budget::cellNumber(MSFlexGrid6, row, kPathIdCol);
    if (!id) {
        return;
    }
    if (!confirmed(QStringLiteral("确认要终止") + MSFlexGrid6->TextMatrix(row, kPathNumberCol) +
                   QStringLiteral("号审批路径设置？"))) {
        return;
    }
    const QDate today = platform::today();
    if (!gConn.execOne(QStringLiteral("UPDATE 预算调整审批路径设置 SET 终止日期 = ? WHERE ID = ?"),
                       {today, *id})) {
        pathGone();
        return;
    }
    MSFlexGrid6->setTextMatrix(row, kStopDateCol, budget::BudgetDateText(today));
}

void Frm预算计划体系设置::DeleteSetup() {
    const int row = MSFlexGrid6->Row();
    const std::optional<qint64> id = budget::cellNumber(MSFlexGrid6, row, kPathIdCol);
    if (!id) {
        return;
    }
    const QString number = MSFlexGrid6->TextMatrix(row, kPathNumberCol);
    if (!confirmed(QStringLiteral("确认要删除") + number + QStringLiteral("号审批路径设置？"))) {
        return;
    }
    bool gone = false;
    {
        // The steps go with their path, unless another path still holds its number.
        db::Transaction transaction(gConn);
        gone =
            !gConn.execOne(QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE ID = ?"), {*id});
        if (!gone) {
            gConn.exec(QStringLiteral("DELETE FROM 预算调整审批路径 WHERE 审批路径编号 = ? AND NOT "
                                      "EXISTS (SELECT 1 FROM 预算调整审批路径设置 WHERE "
                                      "审批路径编号 = ?)"),
                       {number, number});
            transaction.commit();
        }
    }
    if (gone) {
        pathGone();
        return;
    }
    if (MSFlexGrid6->Rows() < 3) {
        noPathListed();
        Text7[0]->clear();
        Text7[1]->clear();
        Text7[2]->setText(QStringLiteral("0"));
        Text7[3]->setText(QStringLiteral("0"));
        Text7[4]->clear();
        Text7[0]->setFocus();
        return;
    }
    MSFlexGrid6->RemoveItem(row);
    for (int r = 1; r < MSFlexGrid6->Rows(); ++r) {
        MSFlexGrid6->setTextMatrix(r, 0, QString::number(r));
    }
    MSFlexGrid6->setRow(std::min(row, MSFlexGrid6->Rows() - 1));
    MSFlexGrid6_Click();
}

void Frm预算计划体系设置::pathGone() {
    say(QStringLiteral("该审批路径已不存在，列表将重新读取"));
    FillGrid6();
}

qint64 Frm预算计划体系设置::nextStepNumber() {
    return gConn
               .scalar(QStringLiteral("SELECT MAX(审批序号) FROM 预算调整审批路径 WHERE "
                                      "审批路径编号 = ?"),
                       {Text7[0]->text()})
               .toLongLong() +
           1;
}

void Frm预算计划体系设置::ListAdjustmentSteps() {
    MSFlexGrid5->setRows(1);
    gConn.forEach(
        QStringLiteral(
            "SELECT 预算调整审批路径.部门编号, 预算调整审批路径.岗位编号, "
            "预算调整审批路径.审批序号, 岗位信息new.岗位名称, 职能部门new.职能部门名称, "
            "预算调整审批路径.审批路径编号, 预算调整审批路径.ID FROM 预算调整审批路径 "
            "INNER JOIN 职能部门new ON 预算调整审批路径.部门编号 = 职能部门new.职能部门编号 "
            "INNER JOIN 岗位信息new ON 预算调整审批路径.岗位编号 = 岗位信息new.岗位代号 "
            "WHERE 预算调整审批路径.审批路径编号 = ? "
            "ORDER BY 预算调整审批路径.审批序号, 预算调整审批路径.ID"),
        {Text7[0]->text()}, [this](const db::CurrentRow& r) {
            const int row = budget::appendNumberedRow(
                MSFlexGrid5,
                {r.text(QStringLiteral("职能部门名称")), r.text(QStringLiteral("岗位名称")),
                 r.text(QStringLiteral("部门编号")), r.text(QStringLiteral("岗位编号")),
                 r.text(QStringLiteral("ID"))});
            // The stored number, which the delete renumbers from.
            MSFlexGrid5->setRowData(row, r.value(QStringLiteral("审批序号")).toLongLong());
            WidenColumnsToRow(*MSFlexGrid5, row, 0, kPostNameCol, *this);
        });
    for (QPushButton* b : Command25) {
        b->setEnabled(true);
    }
    Command22->setEnabled(true);
    if (MSFlexGrid5->Rows() <= 1) {
        stepMode_.set(Mode::Add);
        Command25[2]->setEnabled(false);
        Text8[0]->setText(QString::number(nextStepNumber()));
        Text8[1]->clear();
        Text8[1]->setProperty("Tag", QString());
        platform::Clear(Combo16);
        return;
    }
    MSFlexGrid5->setRow(1);
    MSFlexGrid5_Click();
}

void Frm预算计划体系设置::MSFlexGrid5_Click() {
    if (MSFlexGrid5->Rows() <= 1) {
        return;
    }
    const int row = MSFlexGrid5->Row();
    const QString code = MSFlexGrid5->TextMatrix(row, kDeptCodeCol);
    Text8[0]->setText(MSFlexGrid5->TextMatrix(row, 0));
    Text8[1]->setText(MSFlexGrid5->TextMatrix(row, kDeptNameCol));
    Text8[1]->setProperty("Tag", code);
    if (platform::TreeNode* node = TreeView1->Node(QLatin1Char('$') + code)) {
        TreeView1->setSelectedItem(node);
        TreeView1_NodeClick(node);
    } else {
        // A department the tree does not show offers no post: saving asks for one.
        platform::Clear(Combo16);
    }
    Combo16->setCurrentIndex(
        platform::FindItemValue(Combo16, MSFlexGrid5->TextMatrix(row, kPostCodeCol)));
    stepMode_.set(Mode::Browse);
    Command25[2]->setEnabled(true);
    highlightRow(MSFlexGrid5, row);
}

void Frm预算计划体系设置::TreeView1_NodeClick(platform::TreeNode* node) {
    const QString code = node->Key().mid(1);
    Text8[1]->setText(node->Text());
    Text8[1]->setProperty("Tag", code);
    platform::Clear(Combo16);
    gConn.forEach(QStringLiteral("SELECT DISTINCT A.* FROM 岗位信息new A INNER JOIN 职能部门new B "
                                 "ON A.职能部门代号 = B.职能部门编号 WHERE B.职能部门编号 = ? AND "
                                 "A.终止日期 IS NULL ORDER BY A.岗位代号"),
                  {code}, [this](const db::CurrentRow& r) {
                      const QString post = r.text(QStringLiteral("岗位代号"));
                      platform::AddItem(
                          Combo16, post + QLatin1Char(' ') + r.text(QStringLiteral("岗位名称")));
                      platform::setItemValue(Combo16, platform::NewIndex(Combo16), post);
                  });
    Combo16->setCurrentIndex(-1);
}

void Frm预算计划体系设置::Command22_Click() {
    TreeView1->setVisible(TreeView1->isHidden());
    if (TreeView1->isHidden()) {
        return;
    }
    TreeView1->raise();
    if (!platform::Trim(Text8[1]->text()).isEmpty()) {
        const QString code = Text8[1]->property("Tag").toString();
        if (platform::TreeNode* node = TreeView1->Node(QLatin1Char('$') + code)) {
            TreeView1->setSelectedItem(node);
            node->EnsureVisible();
        }
    }
    TreeView1->setFocus();
}

void Frm预算计划体系设置::TreeView1_DblClick() {
    TreeView1->hide();
    Text8[1]->setFocus();
}

void Frm预算计划体系设置::Command25_Click(int index) {
    // Steps belong to a listed path, whose number is locked in its box.
    if (MSFlexGrid6->Rows() <= 1 || !Text7[0]->isReadOnly()) {
        return;
    }
    switch (index) {
        case 0:
            if (stepMode_.is(Mode::Browse)) {
                stepMode_.set(Mode::Add);
                Command25[2]->setEnabled(false);
                Text8[0]->setText(QString::number(nextStepNumber()));
                Text8[1]->clear();
                Text8[1]->setProperty("Tag", QString());
                Combo16->setCurrentIndex(-1);
            } else {
                MSFlexGrid5_Click();
            }
            return;
        case 1:
            if (stepMode_.is(Mode::Browse)) {
                SaveEdit_LuJing();
            } else {
                SaveAdd_LuJing();
            }
            return;
        default:
            Delete_LuJing();
            return;
    }
}

void Frm预算计划体系设置::SaveAdd_LuJing() {
    const std::optional<StepFields> step = readStepFields(*Text8[1], *Combo16);
    if (!step) {
        return;
    }
    const QString path = Text7[0]->text();
    qint64 number = 0;
    qint64 id = 0;
    {
        db::Transaction transaction(gConn);
        number = nextStepNumber();
        id = gConn.insert(QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, "
                                         "部门编号, 岗位编号) VALUES (?, ?, ?, ?)"),
                          {path, number, step->department, step->post});
        transaction.commit();
    }
    const int row = budget::appendNumberedRow(
        MSFlexGrid5,
        {Text8[1]->text(), step->postName, step->department, step->post, QString::number(id)});
    MSFlexGrid5->setRowData(row, number);
    WidenColumnsToRow(*MSFlexGrid5, row, 0, kPostNameCol, *this);
    highlightRow(MSFlexGrid5, row);
    Text8[0]->setText(QString::number(number));
    stepMode_.set(Mode::Browse);
    TreeView1->hide();
}

void Frm预算计划体系设置::SaveEdit_LuJing() {
    const int row = MSFlexGrid5->Row();
    const std::optional<qint64> id = budget::cellNumber(MSFlexGrid5, row, kStepIdCol);
    if (!id) {
        return;
    }
    const std::optional<StepFields> step = readStepFields(*Text8[1], *Combo16);
    if (!step) {
        return;
    }
    if (!gConn.execOne(
            QStringLiteral("UPDATE 预算调整审批路径 SET 部门编号 = ?, 岗位编号 = ? WHERE ID = ?"),
            {step->department, step->post, *id})) {
        stepGone();
        return;
    }
    MSFlexGrid5->setTextMatrix(row, kDeptNameCol, Text8[1]->text());
    MSFlexGrid5->setTextMatrix(row, kPostNameCol, step->postName);
    MSFlexGrid5->setTextMatrix(row, kDeptCodeCol, step->department);
    MSFlexGrid5->setTextMatrix(row, kPostCodeCol, step->post);
    WidenColumnsToRow(*MSFlexGrid5, row, 0, kPostNameCol, *this);
}

void Frm预算计划体系设置::Delete_LuJing() {
    const int row = MSFlexGrid5->Row();
    const std::optional<qint64> id = budget::cellNumber(MSFlexGrid5, row, kStepIdCol);
    if (!id) {
        return;
    }
    if (!confirmed(QStringLiteral("确认要删除第") + QString::number(row) +
                   QStringLiteral("审批环节?"))) {
        return;
    }
    if (!session::RenumberFollowingSteps(gConn, pathSteps(Text7[0]->text()), *id,
                                         MSFlexGrid5->RowData(row))) {
        stepGone();
        return;
    }
    // Listed afresh, so that every row shows its stored number; the row in the deleted
    // step's place is then selected.
    ListAdjustmentSteps();
    if (MSFlexGrid5->Rows() > 1) {
        MSFlexGrid5->setRow(std::min(row, MSFlexGrid5->Rows() - 1));
        MSFlexGrid5_Click();
    }
}

void Frm预算计划体系设置::stepGone() {
    say(QStringLiteral("该审批环节已不存在，列表将重新读取"));
    ListAdjustmentSteps();
}
