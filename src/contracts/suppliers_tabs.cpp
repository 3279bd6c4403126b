// The supplier window's tabs 1 to 3: the profile, the services and the served departments of
// the supplier the window shows.
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "contracts/supplier_controls.h"
#include "contracts/suppliers.h"
#include "db/connection.h"
#include "organization/department_tree.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/date_box.h"
#include "platform/dates.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/stored_date_picker.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using contracts::button;
using contracts::textBox;
using platform::labelled;
using platform::Mode;
using platform::putLabelled;

constexpr int kCodeCol = 1;
constexpr int kNameCol = 2;
constexpr int kServiceCol = 3;
constexpr int kStartCol = 4;
constexpr int kEndCol = 5;
constexpr int kRemarkCol = 6;
constexpr int kIdCol = 7;
constexpr int kPadding = 90;

const QString kServiceStopped = QStringLiteral("供应商服务已终止！");

// A profile box as its column takes it: NULL when empty, else without the blanks around.
QVariant boxValue(const QString& text) {
    return text.isEmpty() ? textOrNull(text) : QVariant(platform::Trim(text));
}

// The registered capital as "#.00" shows it: two decimals, no zero before the point.
QString capitalText(const QVariant& stored) {
    if (stored.isNull()) {
        return {};
    }
    const std::optional<QString> value = platform::FixedDecimalOf(stored.toString(), 2);
    if (!value) {
        return stored.toString();
    }
    QString text = *value;
    if (text.startsWith(QStringLiteral("0."))) {
        text.remove(0, 1);
    } else if (text.startsWith(QStringLiteral("-0."))) {
        text.remove(1, 1);
    }
    return text;
}

// One row of read-only code and name boxes at the top of a tab.
QHBoxLayout* shownSupplierRow(QWidget* page, QLineEdit*& code, QLineEdit*& name,
                              const QString& codeName, const QString& nameName) {
    code = textBox(page, codeName);
    name = textBox(page, nameName);
    auto* row = new QHBoxLayout;
    for (QLineEdit* box : {code, name}) {
        box->setReadOnly(true);
        platform::shadeWhenReadOnly(box);
        // Tab and a tab switch go to the tab's first box the user edits.
        box->setFocusPolicy(Qt::ClickFocus);
    }
    row->addWidget(labelled(page, QStringLiteral("供应商编号"), code));
    row->addWidget(code, 1);
    row->addSpacing(12);
    row->addWidget(labelled(page, QStringLiteral("供应商名称"), name));
    row->addWidget(name, 3);
    return row;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) {
        row->addWidget(b);
    }
    return row;
}

QPlainTextEdit* remarkBox(QWidget* parent, const QString& name) {
    QPlainTextEdit* box = platform::newTextArea(parent, name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

}  // namespace

QWidget* frm供应商设置::buildProfileTab() {
    auto* page = new QWidget;
    QHBoxLayout* shown =
        shownSupplierRow(page, Text6, Text7, QStringLiteral("Text6"), QStringLiteral("Text7"));

    Frame2 = platform::newFrame(page, QStringLiteral("Frame2"), QStringLiteral("单位基本信息"));
    Text8 = textBox(Frame2, QStringLiteral("Text8"));
    Text9 = textBox(Frame2, QStringLiteral("Text9"));
    Text10 = textBox(Frame2, QStringLiteral("Text10"));
    Text11 = textBox(Frame2, QStringLiteral("Text11"));
    DTPicker1 = new platform::DateBox(Frame2);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPicker1->setCalendarPopup(true);
    registered_ = new platform::StoredDatePicker(DTPicker1);
    Text12 = textBox(Frame2, QStringLiteral("Text12"));
    Combo2 = new QComboBox(Frame2);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->addItems({QStringLiteral("国企"), QStringLiteral("民营"), QStringLiteral("中外合资"),
                      QStringLiteral("外商独资(欧美)"), QStringLiteral("外商独资(非欧美)")});
    // Empty until a supplier is chosen.
    Combo2->setCurrentIndex(-1);
    registered_->showStored(QVariant());
    Text13 = textBox(Frame2, QStringLiteral("Text13"));
    Text14 = textBox(Frame2, QStringLiteral("Text14"));
    Text15 = textBox(Frame2, QStringLiteral("Text15"));
    Text16 = textBox(Frame2, QStringLiteral("Text16"));
    Text17 = textBox(Frame2, QStringLiteral("Text17"));
    Text18 = textBox(Frame2, QStringLiteral("Text18"));
    Text19 = textBox(Frame2, QStringLiteral("Text19"));
    Text20 = textBox(Frame2, QStringLiteral("Text20"));
    Text21 = remarkBox(Frame2, QStringLiteral("Text21"));

    const std::pair<QString, QWidget*> fields[] = {
        {QStringLiteral("中文名称"), Text8},     {QStringLiteral("英文名称"), Text9},
        {QStringLiteral("公司所在地"), Text10},  {QStringLiteral("详细地址"), Text11},
        {QStringLiteral("注册日期"), DTPicker1}, {QStringLiteral("注册资金"), Text12},
        {QStringLiteral("企业类型"), Combo2},    {QStringLiteral("业务范围"), Text13},
        {QStringLiteral("总经理"), Text14},      {QStringLiteral("联系人"), Text15},
        {QStringLiteral("联系人电话"), Text16},  {QStringLiteral("公司电话"), Text17},
        {QStringLiteral("传真"), Text18},        {QStringLiteral("开户行"), Text19},
        {QStringLiteral("帐号"), Text20}};
    auto* grid = new QGridLayout(Frame2);
    int i = 0;
    for (const auto& [caption, control] : fields) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        putLabelled(grid, Frame2, row, col, caption, control);
        ++i;
    }
    const int remarkRow = (i + 1) / 2;
    grid->addWidget(labelled(Frame2, QStringLiteral("备注"), Text21), remarkRow, 0, Qt::AlignTop);
    grid->addWidget(Text21, remarkRow, 1, 1, 3);
    grid->setRowStretch(remarkRow, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    Command5 = button(page, QStringLiteral("Command5"), QStringLiteral("确定"));
    Command39 = button(page, QStringLiteral("Command39"), QStringLiteral("上一步"));
    Command2 = button(page, QStringLiteral("Command2"), QStringLiteral("下一步"));

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(shown);
    layout->addWidget(Frame2, 1);
    layout->addLayout(buttonRow({Command5, Command39, Command2}));
    return page;
}

QWidget* frm供应商设置::buildServicesTab() {
    auto* page = new QWidget;
    QHBoxLayout* shown =
        shownSupplierRow(page, Text22, Text23, QStringLiteral("Text22"), QStringLiteral("Text23"));

    MSFlexGrid2 = new platform::FlexGrid(page);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(QStringLiteral("提供服务内容"));
    MSFlexGrid2->setFormatString(QStringLiteral(
        "<序 |<供应商编号|<供应商名称                |<服务内容                 |>开始日期       "
        "|>结束日期       |<备注    |"));

    Frame3 = platform::newFrame(page, QStringLiteral("Frame3"), QStringLiteral("服务信息编辑"));
    Text24 = textBox(Frame3, QStringLiteral("Text24"));
    Text25 = textBox(Frame3, QStringLiteral("Text25"));
    Text26 = textBox(Frame3, QStringLiteral("Text26"));
    Text27 = remarkBox(Frame3, QStringLiteral("Text27"));
    Text27->setFixedHeight(platform::twipsToPixels(900));
    auto* editor = new QGridLayout(Frame3);
    putLabelled(editor, Frame3, 0, 0, QStringLiteral("服务内容"), Text24, 3);
    putLabelled(editor, Frame3, 1, 0, QStringLiteral("开始日期"), Text25);
    putLabelled(editor, Frame3, 1, 2, QStringLiteral("结束日期"), Text26);
    editor->addWidget(labelled(Frame3, QStringLiteral("备注"), Text27), 2, 0, Qt::AlignTop);
    editor->addWidget(Text27, 2, 1, 1, 3);
    editor->setColumnStretch(1, 1);
    editor->setColumnStretch(3, 1);

    Command10 = button(page, QStringLiteral("Command10"), QStringLiteral("新增"));
    Command9 = button(page, QStringLiteral("Command9"), QStringLiteral("确定"));
    Command8 = button(page, QStringLiteral("Command8"), QStringLiteral("终止"));
    Command11 = button(page, QStringLiteral("Command11"), QStringLiteral("上一步"));
    Command7 = button(page, QStringLiteral("Command7"), QStringLiteral("下一步"));

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(shown);
    layout->addWidget(MSFlexGrid2, 1);
    layout->addWidget(Frame3);
    layout->addLayout(buttonRow({Command10, Command9, Command8, Command11, Command7}));
    return page;
}

QWidget* frm供应商设置::buildDepartmentsTab() {
    auto* page = new QWidget;
    QHBoxLayout* shown =
        shownSupplierRow(page, Text28, Text29, QStringLiteral("Text28"), QStringLiteral("Text29"));
    TreeView1 = new platform::TreeView(page);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("对应部门"));
    TreeView1->setImageList({platform::pictureIcon(platform::Picture::Department)});
    TreeView1->setCheckboxes(true);
    Command12 = button(page, QStringLiteral("Command12"), QStringLiteral("确定"));
    Command13 = button(page, QStringLiteral("Command13"), QStringLiteral("上一步"));

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(shown);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttonRow({Command12, Command13}));
    return page;
}

void frm供应商设置::connectTabs() {
    const std::pair<QPushButton*, int> steps[] = {{Command6, 1},  {Command39, 0}, {Command2, 2},
                                                  {Command11, 1}, {Command7, 3},  {Command13, 2}};
    for (const auto& [b, tab] : steps) {
        TrapClicks(b, ErrorBox::Text(QStringLiteral("系统提示")),
                   [this, tab] { SSTab1->setCurrentIndex(tab); });
    }
    TrapClicks(Command5, windowBox(), [this] { Command5_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    TrapClicks(Command9, windowBox(), [this] { Command9_Click(); });
    TrapClicks(Command8, windowBox(), [this] { Command8_Click(); });
    connect(MSFlexGrid2, &platform::FlexGrid::Click, this,
            [this] { Trap(windowBox(), [this] { MSFlexGrid2_Click(); }); });
    connect(MSFlexGrid2, &platform::FlexGrid::keyPressed, this, [this](int key) {
        if (key == '\r') {
            Trap(windowBox(), [this] { MSFlexGrid2_Click(); });
        }
    });
    TrapClicks(Command12, windowBox(), [this] { Command12_Click(); });
    connect(TreeView1, &platform::TreeView::NodeCheck, this,
            [this](platform::TreeNode* node) { CheckDescendants(node); });
}

bool frm供应商设置::LoadSupplierTabs(const QString& name) {
    const session::ShownRecord supplier = *shown_;
    const QString code = supplier.key.value.toString();
    showCodeAndName(code, name);
    // The rows filed under the code now are another supplier's once the one picked is gone.
    if (!session::ReadUnderRecord(
            supplier,
            [&] {
                loadProfile(code);
                readServices(code);
                markDepartments(code);
            },
            [this] {
                forgetSupplier();
                platform::awaitPick(MSFlexGrid1, {});
            })) {
        supplierGone();
        return false;
    }
    return true;
}

void frm供应商设置::loadProfile(const QString& code) {
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT 中文名称, 英文名称, 公司所在地, 详细地址, 注册日期, 注册资金, "
                       "企业类型, 业务范围, 总经理, 联系人, 联系人电话, 公司电话, 传真, 开户行, "
                       "帐号, 备注 FROM 供方单位基本信息 WHERE 供应商编号 = ? ORDER BY ID"),
        {code});
    if (rows.empty()) {
        return;
    }
    const db::Row& p = rows.front();
    Text8->setText(p.text(0));
    Text9->setText(p.text(1));
    Text10->setText(p.text(2));
    Text11->setText(p.text(3));
    registered_->showStored(p.value(4));
    Text12->setText(capitalText(p.value(5)));
    Combo2->setEditText(p.text(6));
    Text13->setText(p.text(7));
    Text14->setText(p.text(8));
    Text15->setText(p.text(9));
    Text16->setText(p.text(10));
    Text17->setText(p.text(11));
    Text18->setText(p.text(12));
    Text19->setText(p.text(13));
    Text20->setText(p.text(14));
    Text21->setPlainText(p.text(15));
}

void frm供应商设置::readServices(const QString& code) {
    FillServiceGrid(
        gConn.query(QStringLiteral("SELECT 供方服务内容信息.ID, 供方服务内容信息.供应商编号, "
                                   "供方信息.供应商名称, 供方服务内容信息.服务内容, "
                                   "供方服务内容信息.开始日期, 供方服务内容信息.结束日期, "
                                   "供方服务内容信息.备注 FROM 供方服务内容信息"
                                   " INNER JOIN 供方信息 ON 供方服务内容信息.供应商编号 = "
                                   "供方信息.供应商编号"
                                   " WHERE 供方服务内容信息.供应商编号 = ?"),
                    {code}));
}

void frm供应商设置::FillServiceGrid(const db::Rows& rows) {
    platform::FlexGrid& grid = *MSFlexGrid2;
    grid.setRows(1);
    for (const db::Row& row : rows) {
        const int r = grid.Rows();
        grid.setRows(r + 1);
        grid.setRow(r);
        grid.setTextMatrix(r, 0, QString::number(r));
        for (int c = kCodeCol; c <= kRemarkCol; ++c) {
            grid.setTextMatrix(r, c,
                               c == kStartCol || c == kEndCol
                                   ? platform::StoredDateText(row.value(c))
                                   : row.text(c));
        }
        grid.setTextMatrix(r, kIdCol, row.text(0));
        WidenColumnsToRow(grid, r, kCodeCol, kRemarkCol, *this, kPadding);
    }
    // The last row is current, but no service is shown until the user picks one.
    awaitServicePick();
}

void frm供应商设置::markDepartments(const QString& code) {
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ?"), {code});
    for (const db::Row& row : rows) {
        platform::TreeNode* node = TreeView1->Node(QLatin1Char('$') + row.text(0));
        if (node == nullptr) {
            continue;
        }
        node->setChecked(true);
        if (platform::TreeNode* parent = node->Parent()) {
            parent->setExpanded(true);
        }
    }
    TreeView1->viewport()->update();
}

void frm供应商设置::CheckDescendants(platform::TreeNode* node) {
    for (platform::TreeNode* child = node->Child(); child != nullptr; child = child->Next()) {
        child->setChecked(node->Checked());
        CheckDescendants(child);
    }
}

std::optional<QVariant> frm供应商设置::capitalValue() const {
    const QString text = platform::Trim(Text12->text());
    if (text.isEmpty()) {
        // A numeric column holds no text: blanks store nothing.
        return valueOrNull(std::optional<double>());
    }
    const std::optional<QString> value = platform::DecimalOf(text);
    if (!value) {
        return std::nullopt;
    }
    return QVariant(*value);
}

void frm供应商设置::Command5_Click() {
    if (!shown_) {
        return;
    }
    const session::ShownRecord supplier = *shown_;
    const QString code = supplier.key.value.toString();
    const std::optional<QVariant> capital = capitalValue();
    if (!capital) {
        ui::Refuse(QStringLiteral("请输入数字"), Text12);
        return;
    }
    const QVariant registered = registered_->value();
    QVariantList values{boxValue(Text8->text()),
                        boxValue(Text9->text()),
                        boxValue(Text10->text()),
                        boxValue(Text11->text()),
                        registered,
                        *capital,
                        boxValue(Combo2->currentText()),
                        boxValue(Text13->text()),
                        boxValue(Text14->text()),
                        boxValue(Text15->text()),
                        boxValue(Text16->text()),
                        boxValue(Text17->text()),
                        boxValue(Text18->text()),
                        boxValue(Text19->text()),
                        boxValue(Text20->text()),
                        boxValue(Text21->toPlainText())};
    session::WriteUnderRecord(
        supplier, [&] { writeProfile(code, values); }, [this] { supplierGone(); });
}

void frm供应商设置::writeProfile(const QString& code, QVariantList values) {
    const QVariant id = gConn.scalar(
        QStringLiteral("SELECT ID FROM 供方单位基本信息 WHERE 供应商编号 = ? ORDER BY ID"), {code});
    if (id.isNull()) {
        values.prepend(code);
        gConn.insert(QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, "
                                    "英文名称, 公司所在地, 详细地址, 注册日期, 注册资金, 企业类型, "
                                    "业务范围, 总经理, 联系人, 联系人电话, 公司电话, 传真, 开户行, "
                                    "帐号, 备注) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?)"),
                     values);
    } else {
        values.append(id);
        gConn.exec(QStringLiteral("UPDATE 供方单位基本信息 SET 中文名称 = ?, 英文名称 = ?, "
                                  "公司所在地 = ?, 详细地址 = ?, 注册日期 = ?, 注册资金 = ?, "
                                  "企业类型 = ?, 业务范围 = ?, 总经理 = ?, 联系人 = ?, "
                                  "联系人电话 = ?, 公司电话 = ?, 传真 = ?, 开户行 = ?, 帐号 = ?, "
                                  "备注 = ? WHERE ID = ?"),
                   values);
    }
}

void frm供应商设置::MSFlexGrid2_Click() {
    const int row = MSFlexGrid2->Row();
    if (MSFlexGrid2->Rows() > 1 && row >= 1) {
        Text24->setText(MSFlexGrid2->TextMatrix(row, kServiceCol));
        Text25->setText(MSFlexGrid2->TextMatrix(row, kStartCol));
        Text26->setText(MSFlexGrid2->TextMatrix(row, kEndCol));
        Text27->setPlainText(MSFlexGrid2->TextMatrix(row, kRemarkCol));
        MSFlexGrid2->setCol(0);
        MSFlexGrid2->setColSel(MSFlexGrid2->Cols() - 1);
        shownService_ = platform::IntegerOf(MSFlexGrid2->TextMatrix(row, kIdCol));
    }
    serviceMode_.set(Mode::Browse);
    enableServiceButtons();
}

void frm供应商设置::Command10_Click() {
    for (QLineEdit* box : {Text24, Text25, Text26}) {
        box->clear();
    }
    Text27->clear();
    if (serviceMode_.is(Mode::Add)) {
        serviceMode_.set(Mode::Browse);
        // The service the user picked is shown again; with none picked, none is.
        if (MSFlexGrid2->Rows() > 1 && MSFlexGrid2->marksRow()) {
            Trap(windowBox(), [this] { MSFlexGrid2_Click(); });
        } else {
            awaitServicePick();
        }
        return;
    }
    serviceMode_.set(Mode::Add);
    shownService_.reset();
    enableServiceButtons();
    Text24->setFocus();
}

void frm供应商设置::Command9_Click() {
    if (!shown_) {
        return;
    }
    const bool adding = serviceMode_.is(Mode::Add);
    if (!adding && !shownService_) {
        return;
    }
    const session::ShownRecord supplier = *shown_;
    const QString service = platform::Trim(Text24->text());
    const QString remark = platform::Trim(Text27->toPlainText());
    if (service.isEmpty()) {
        ui::Refuse(QStringLiteral("请输入服务内容！"), Text24);
        return;
    }
    const std::optional<Period> period = readPeriod(Text25, Text26);
    if (!period) {
        return;
    }
    // The list shows the dates as typed.
    const QString start = platform::Trim(Text25->text());
    const QString end = platform::Trim(Text26->text());
    const QVariant endValue = textOrNull(period->end);
    const session::RowNotWritten answers{.recordGone = [this] { supplierGone(); },
                                         .rowGone = [this] { serviceGone(); }};
    platform::FlexGrid& grid = *MSFlexGrid2;
    int row = 0;
    if (adding) {
        qint64 id = 0;
        if (!session::WriteUnderRecord(
                supplier,
                [&] {
                    id = gConn.insert(
                        QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, "
                                       "开始日期, 结束日期, 备注) VALUES (?, ?, ?, ?, ?)"),
                        {supplier.key.value.toString(), service, period->start, endValue,
                         textOrNull(remark)});
                    return true;
                },
                answers)) {
            return;
        }
        row = grid.Rows();
        grid.setRows(row + 1);
        grid.setRow(row);
        grid.setTextMatrix(row, 0, QString::number(row));
        grid.setTextMatrix(row, kCodeCol, Text22->text());
        grid.setTextMatrix(row, kNameCol, Text23->text());
        grid.setTextMatrix(row, kIdCol, QString::number(id));
        shownService_ = id;
    } else {
        const qint64 id = *shownService_;
        row = rowOfService(id);
        if (row < 1) {
            return;
        }
        if (platform::EndReached(grid.TextMatrix(row, kEndCol))) {
            ui::Refuse(kServiceStopped);
            return;
        }
        if (!session::WriteUnderRecord(
                supplier,
                [&] {
                    return gConn.execOne(
                        QStringLiteral("UPDATE 供方服务内容信息 SET 服务内容 = ?, 开始日期 = ?, "
                                       "结束日期 = ?, 备注 = ? WHERE ID = ?"),
                        {service, period->start, endValue, textOrNull(remark), id});
                },
                answers)) {
            return;
        }
    }
    grid.setTextMatrix(row, kServiceCol, service);
    grid.setTextMatrix(row, kStartCol, start);
    grid.setTextMatrix(row, kEndCol, end);
    grid.setTextMatrix(row, kRemarkCol, remark);
    WidenColumnsToRow(grid, row, kCodeCol, kRemarkCol, *this, kPadding);
    serviceMode_.set(Mode::Browse);
    enableServiceButtons();
}

void frm供应商设置::Command8_Click() {
    if (!shown_ || !shownService_) {
        return;
    }
    const session::ShownRecord supplier = *shown_;
    const qint64 id = *shownService_;
    const int row = rowOfService(id);
    if (row < 1) {
        return;
    }
    if (platform::EndReached(MSFlexGrid2->TextMatrix(row, kEndCol))) {
        ui::Refuse(kServiceStopped);
        return;
    }
    const QString today = platform::TodayText();
    if (!session::WriteUnderRecord(
            supplier,
            [&] {
                return gConn.execOne(
                    QStringLiteral("UPDATE 供方服务内容信息 SET 结束日期 = ? WHERE ID = ?"),
                    {today, id});
            },
            session::RowNotWritten{.recordGone = [this] { supplierGone(); },
                                   .rowGone = [this] { serviceGone(); }})) {
        return;
    }
    MSFlexGrid2->setTextMatrix(row, kEndCol, today);
}

int frm供应商设置::rowOfService(qint64 id) const {
    const QString key = QString::number(id);
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        if (MSFlexGrid2->TextMatrix(r, kIdCol) == key) {
            return r;
        }
    }
    return -1;
}

void frm供应商设置::serviceGone() {
    ui::Refuse(QStringLiteral("该服务已不存在，列表将重新读取"));
    serviceMode_.set(Mode::Browse);
    Trap(windowBox(), [this] { readServices(shown_->key.value.toString()); });
}

void frm供应商设置::awaitServicePick() {
    shownService_.reset();
    for (QLineEdit* box : {Text24, Text25, Text26}) {
        box->clear();
    }
    Text27->clear();
    platform::awaitPick(MSFlexGrid2, {Command9, Command8});
    // A new service being entered is saved all the same.
    enableServiceButtons();
}

void frm供应商设置::showNoServices() {
    MSFlexGrid2->setRows(1);
    shownService_.reset();
    enableServiceButtons();
}

void frm供应商设置::enableServiceButtons() {
    const bool shown = shown_.has_value();
    Command9->setEnabled(shown && (serviceMode_.is(Mode::Add) || shownService_.has_value()));
    Command8->setEnabled(shown && serviceMode_.is(Mode::Browse) && shownService_.has_value());
}

void frm供应商设置::Command12_Click() {
    if (!shown_) {
        return;
    }
    const session::ShownRecord supplier = *shown_;
    const QString code = supplier.key.value.toString();
    // The supplier's rows are replaced whole: a department the tree does not show goes.
    session::WriteUnderRecord(
        supplier,
        [&] {
            gConn.exec(QStringLiteral("DELETE FROM 供方对应部门 WHERE 供应商编号 = ?"), {code});
            for (int i = 1; i <= TreeView1->Count(); ++i) {
                const platform::TreeNode* node = TreeView1->NodeAt(i);
                if (node->Checked()) {
                    gConn.insert(
                        QStringLiteral(
                            "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES (?, ?)"),
                        {code, node->Key().mid(1)});
                }
            }
        },
        [this] { supplierGone(); });
}
