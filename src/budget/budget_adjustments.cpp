// The adjustment tab: its header, the adjustment approval paths and their editor.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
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
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dates.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/text.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

using budget::confirmed;
using budget::highlightRow;
using budget::say;
using platform::Mode;

namespace {

const QString kAllSubjects = QStringLiteral("全部科目");
// Path list columns.
constexpr int kPathNumberCol = 1;
constexpr int kPathNameCol = 2;
constexpr int kUpperCol = 3;
constexpr int kLowerCol = 4;
constexpr int kCategoryCol = 5;
constexpr int kStopDateCol = 7;
constexpr int kRemarkCol = 8;
constexpr int kPathIdCol = 9;

// The tab's refusals: no icon; the refused box's text is selected, to be typed over.
const ui::RefuseOptions kRefusal{.icon = ui::Icon::None, .selectText = true};

// A limit as typed: an optional sign, digits and an optional decimal part, with blanks,
// tabs and line ends anywhere ignored; an empty box is 0. Anything else (a text whose
// leading number would be taken alone, "12abc") is no limit.
std::optional<QString> limitOf(const QString& typed) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]"));
    QString text = typed;
    text.remove(blanks);
    if (text.isEmpty()) {
        return QStringLiteral("0");
    }
    static const QRegularExpression shape(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    return platform::DecimalOf(text);
}

QString limitText(const QVariant& value) {
    return value.isNull()
               ? QString()
               : platform::FixedDecimalOf(value.toString(), 2).value_or(value.toString());
}

// What the path editor holds besides the path's number.
struct PathFields {
    QString name;
    QString category;
    QString upper;
    QString lower;
    QString remark;
};

// The path editor's name, category and limits checked as an add and a change take them;
// nothing, the user told why, when one is missing or no number.
std::optional<PathFields> readPathFields(const std::array<QLineEdit*, 5>& boxes,
                                         const QComboBox& categories) {
    PathFields fields;
    fields.name = boxes[1]->text();
    if (platform::Trim(fields.name).isEmpty()) {
        ui::Refuse(QStringLiteral("请输入审批路径名称"), boxes[1], kRefusal);
        return std::nullopt;
    }
    if (categories.currentIndex() < 0) {
        say(QStringLiteral("请输入调整科目类别"));
        return std::nullopt;
    }
    const std::optional<QString> upper = limitOf(boxes[2]->text());
    if (!upper) {
        ui::Refuse(QStringLiteral("只能输入数字"), boxes[2], kRefusal);
        return std::nullopt;
    }
    const std::optional<QString> lower = limitOf(boxes[3]->text());
    if (!lower) {
        ui::Refuse(QStringLiteral("只能输入数字"), boxes[3], kRefusal);
        return std::nullopt;
    }
    fields.upper = *upper;
    fields.lower = *lower;
    fields.category = categories.currentText();
    fields.remark = boxes[4]->text();
    return fields;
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

    QLayout* steps = buildAdjustmentSteps(page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame8[1]);
    layout->addWidget(MSFlexGrid6, 1);
    layout->addLayout(pathEditor);
    layout->addLayout(steps, 1);

    pathMode_.captions(Command20[0], {{Mode::Browse, QStringLiteral("新增")},
                                      {Mode::Add, QStringLiteral("取消")}});
    // Nothing to stop, delete or give steps until a path is listed.
    Command20[2]->setEnabled(false);
    Command20[3]->setEnabled(false);
    lockSteps();

    connect(MSFlexGrid6, &platform::FlexGrid::Click, this,
            [this] { Trap(budget::windowBox(), [this] { MSFlexGrid6_Click(); }); });
    // Enter on a list selects its current row, as a click does.
    connect(MSFlexGrid6, &platform::FlexGrid::keyPressed, this, [this](int key) {
        if (key == '\r') {
            Trap(budget::windowBox(), [this] { MSFlexGrid6_Click(); });
        }
    });
    for (int i = 0; i < static_cast<int>(Command20.size()); ++i) {
        TrapClicks(Command20[i], budget::windowBox(), [this, i] { Command20_Click(i); });
    }
    TrapClicks(Command19, budget::windowBox(), [this] { Command19_Click(); });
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
    if (!session::ReadUnderRecord(shownSystem_, [this] { listPaths(); })) {
        systemGone();
        return;
    }
    showFirstPath();
}

void Frm预算计划体系设置::listPaths() {
    MSFlexGrid6->setRows(1);
    gConn.forEach(
        QStringLiteral("SELECT * FROM 预算调整审批路径设置 WHERE 体系编号 = ? ORDER BY ID"),
        {shownSystem_.key.value}, [this](const db::CurrentRow& r) {
            budget::appendNumberedRow(
                MSFlexGrid6,
                {r.text(QStringLiteral("审批路径编号")), r.text(QStringLiteral("审批路径名称")),
                 limitText(r.value(QStringLiteral("上限"))),
                 limitText(r.value(QStringLiteral("下限"))), r.text(QStringLiteral("科目类别")),
                 platform::StoredDateText(r.value(QStringLiteral("设置日期"))),
                 platform::StoredDateText(r.value(QStringLiteral("终止日期"))),
                 r.text(QStringLiteral("说明")), r.text(QStringLiteral("ID"))});
        });
    WidenColumnsToRows(*MSFlexGrid6, 1, MSFlexGrid6->Rows() - 1, 0, kRemarkCol, *this);
}

void Frm预算计划体系设置::showFirstPath() {
    if (MSFlexGrid6->Rows() <= 1) {
        noPathListed();
        return;
    }
    MSFlexGrid6->setRow(1);
    MSFlexGrid6_Click();
}

void Frm预算计划体系设置::noPathListed() {
    shownPath_ = {};
    MSFlexGrid6->setRows(1);
    pathMode_.set(Mode::Add);
    Command20[2]->setEnabled(false);
    Command20[3]->setEnabled(false);
    lockSteps();
    Text7[0]->setReadOnly(false);
}

void Frm预算计划体系设置::MSFlexGrid6_Click() {
    if (MSFlexGrid6->Rows() <= 1) {
        return;
    }
    const int row = MSFlexGrid6->Row();
    shownPath_ = session::RecordWithId(
        QStringLiteral("预算调整审批路径设置"),
        {QStringLiteral("ID"), budget::cellNumber(MSFlexGrid6, row, kPathIdCol).value_or(0)},
        {QStringLiteral("审批路径编号"), MSFlexGrid6->TextMatrix(row, kPathNumberCol)});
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
    // The steps listed are the ones filed under the path only while it is still as picked.
    if (!session::ReadUnderRecord(shownPath_, [this] { ListAdjustmentSteps(); })) {
        pathGone();
    }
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
                awaitAdjustmentStepPick();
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
    const QString system = shownSystem_.key.value.toString();
    if (platform::Trim(system).isEmpty()) {
        return;
    }
    const QString number = Text7[0]->text();
    if (platform::Trim(number).isEmpty()) {
        ui::Refuse(QStringLiteral("请输入审批路径编号"), Text7[0], kRefusal);
        return;
    }
    const std::optional<PathFields> fields = readPathFields(Text7, *Combo15);
    if (!fields) {
        return;
    }
    const QDate today = platform::today();
    qint64 id = 0;
    const bool written = session::WriteUnderRecord(
        shownSystem_,
        [&] {
            // The number is unique over every system, stopped paths included.
            if (gConn
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM 预算调整审批路径设置 WHERE "
                                           "审批路径编号 = ?"),
                            {number})
                    .toLongLong() > 0) {
                return session::Wrote::Refused;
            }
            id = gConn.insert(QStringLiteral("INSERT INTO 预算调整审批路径设置 (审批路径编号, "
                                             "审批路径名称, 上限, 下限, 说明, 设置日期, 体系编号, "
                                             "科目类别) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              {number, fields->name, fields->upper, fields->lower,
                               textOrNull(fields->remark), today, system, fields->category});
            return session::Wrote::Yes;
        },
        {.recordGone = [this] { systemGone(); },
         .refused =
             [&] {
                 ui::Refuse(number + QStringLiteral(" 已经存在，请输入新的路径编号"), Text7[0],
                            kRefusal);
             }});
    if (!written) {
        return;
    }
    const int row = budget::appendNumberedRow(
        MSFlexGrid6,
        {number, fields->name, Text7[2]->text(), Text7[3]->text(), fields->category,
         budget::BudgetDateText(today), QString(), fields->remark, QString::number(id)});
    WidenColumnsToRow(*MSFlexGrid6, row, 0, kRemarkCol, *this);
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
    WidenColumnsToRow(*MSFlexGrid6, row, 0, kRemarkCol, *this);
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
    WidenColumnsToRow(*MSFlexGrid6, row, kStopDateCol, kStopDateCol, *this);
}

void Frm预算计划体系设置::DeleteSetup() {
    if (!shownPath_.identity || shownPath_.id() == 0) {
        return;
    }
    if (!confirmed(QStringLiteral("确认要删除") + shownPath_.key.value.toString() +
                   QStringLiteral("号审批路径设置？"))) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid6);
    if (!session::DeleteWithRows(
            shownPath_, {{QStringLiteral("预算调整审批路径"), QStringLiteral("审批路径编号")}},
            [this] { pathGone(); })) {
        return;
    }
    const int row = MSFlexGrid6->Row();
    if (MSFlexGrid6->Rows() < 3) {
        noPathListed();
        Text7[0]->clear();
        Text7[1]->clear();
        Text7[2]->setText(QStringLiteral("0"));
        Text7[3]->setText(QStringLiteral("0"));
        Text7[4]->clear();
        return;
    }
    MSFlexGrid6->RemoveItem(row);
    for (int r = 1; r < MSFlexGrid6->Rows(); ++r) {
        MSFlexGrid6->setTextMatrix(r, 0, QString::number(r));
    }
    MSFlexGrid6->setRow(std::min(row, MSFlexGrid6->Rows() - 1));
    MSFlexGrid6_Click();
    awaitAdjustmentStepPick();
}

void Frm预算计划体系设置::pathGone() {
    say(QStringLiteral("该审批路径已不存在，列表将重新读取"));
    FillGrid6();
    awaitAdjustmentStepPick();
}
