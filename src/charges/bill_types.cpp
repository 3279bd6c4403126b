#include "charges/bill_types.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "db/connection.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;

constexpr int kIdColumn = 11;
const QString kColumns = QStringLiteral(
    "ID, 票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, 说明, 行数, 无票据编号");

ErrorBox errorBox() {
    return ErrorBox::NumberText();
}

// A box the save's checks have passed, with every digit: an empty one is written as 0.
QString numberOrZero(const QLineEdit* box) {
    return platform::DecimalOf(box->text()).value_or(QStringLiteral("0"));
}

QLineEdit* labelledBox(QGridLayout* grid, QWidget* parent, const QString& caption,
                       const QString& name, int row, int col) {
    auto* label = new QLabel(caption, parent);
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    platform::labelFor(label, box);
    grid->addWidget(label, row, col);
    grid->addWidget(box, row, col + 1);
    return box;
}

}  // namespace

frm票据类型设置::frm票据类型设置() : Form(Kind::MdiChild), mode_(Mode::Browse) {
    setObjectName(QStringLiteral("frm票据类型设置"));
    setCaption(QStringLiteral("票据类型设置"));

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("票据类型"));
    MSFlexGrid1->setFormatString(QStringLiteral(
        "<序 |<类型代号   |<类型                                 |^定额票据|>面值 |>每本份数|>"
        "最大金额|<种类  |<用途                           |>行数|^无编号|"));
    MSFlexGrid1->setSelectionMode(platform::FlexGrid::flexSelectionByRow);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    Text1 = labelledBox(grid, frame, QStringLiteral("类型代号"), QStringLiteral("Text1"), 0, 0);
    platform::shadeWhenReadOnly(Text1);
    Text2 = labelledBox(grid, frame, QStringLiteral("类型"), QStringLiteral("Text2"), 0, 2);
    Check1 = new QCheckBox(QStringLiteral("定额票据"), frame);
    Check1->setObjectName(QStringLiteral("Check1"));
    grid->addWidget(Check1, 0, 4);
    Text3 = labelledBox(grid, frame, QStringLiteral("面值"), QStringLiteral("Text3"), 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("元"), frame), 0, 7);
    Text4 = labelledBox(grid, frame, QStringLiteral("每本份数"), QStringLiteral("Text4"), 0, 8);

    Text5 = labelledBox(grid, frame, QStringLiteral("最大金额"), QStringLiteral("Text5"), 1, 0);
    Text6 = labelledBox(grid, frame, QStringLiteral("用途"), QStringLiteral("Text6"), 1, 2);
    auto* kindLabel = new QLabel(QStringLiteral("票据种类"), frame);
    Combo1 = new QComboBox(frame);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems({QStringLiteral("发票"), QStringLiteral("收据")});
    Combo1->setCurrentText(QStringLiteral("发票"));
    platform::labelFor(kindLabel, Combo1);
    grid->addWidget(kindLabel, 1, 4);
    grid->addWidget(Combo1, 1, 5, 1, 2);
    Text7 = labelledBox(grid, frame, QStringLiteral("票据行数"), QStringLiteral("Text7"), 1, 8);
    Text7->setText(QStringLiteral("0"));
    grid->addWidget(new QLabel(QStringLiteral("0表示行数不受限制"), frame), 2, 9);

    Check4 = new QCheckBox(QStringLiteral("入库时无票据编号"), frame);
    Check4->setObjectName(QStringLiteral("Check4"));
    Label10 = new QLabel(QStringLiteral("（入库时无票据编号的票据只适应广州地区）"), frame);
    Label10->setObjectName(QStringLiteral("Label10"));
    QPalette red = Label10->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label10->setPalette(red);
    auto* third = new QHBoxLayout;
    third->addWidget(Check4);
    third->addWidget(Label10);
    third->addStretch(1);
    grid->addLayout(third, 3, 0, 1, 10);

    Command1 = new QPushButton(QStringLiteral("新增"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("确定"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("删除"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command4 = new QPushButton(QStringLiteral("退出"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) {
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }
    Command2->setEnabled(false);
    Command3->setEnabled(false);

    StatusBar2 =
        platform::newStatusBar(this, QStringLiteral("StatusBar2"),
                               {QStringLiteral("部门"), QString(), QStringLiteral("岗位"),
                                QString(), QStringLiteral("票据类型设置"), QString(), QString()},
                               5);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->addWidget(MSFlexGrid1, 1);
    outer->addWidget(frame);
    outer->addLayout(buttons);
    outer->addWidget(StatusBar2);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Check1);
    setTabOrder(Check1, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Combo1);
    setTabOrder(Combo1, Text7);
    setTabOrder(Text7, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, Check4);

    mode_.captions(Command1, {{Mode::Browse, QStringLiteral("新增")},
                              {Mode::Add, QStringLiteral("取消新增")}});
    Text3->installEventFilter(this);

    connect(MSFlexGrid1, &platform::FlexGrid::Click, this,
            [this] { Trap(errorBox(), [this] { MSFlexGrid1_Click(); }); });
    TrapClicks(Command1, errorBox(), [this] { Command1_Click(); });
    TrapClicks(Command2, errorBox(), [this] { Command2_Click(); });
    TrapClicks(Command3, errorBox(), [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
}

void frm票据类型设置::Form_Load() {
    resize(platform::twipsToPixels(11400), platform::twipsToPixels(6900));
    FixBorder();
    CenterForm(*this);
    platform::statusPanel(StatusBar2, 2)->setText(QLatin1Char(' ') + gDeptName);
    platform::statusPanel(StatusBar2, 4)->setText(QLatin1Char(' ') + gPostName);
    platform::showClock(StatusBar2, 6, platform::ClockPanel::Date);
    platform::showClock(StatusBar2, 7, platform::ClockPanel::Time);
    MSFlexGrid1->setColWidth(kIdColumn, 0);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->centreHeadings();
    Trap(errorBox(), [this] { FillBillTypeGrid(); });
}

void frm票据类型设置::FillBillTypeGrid() {
    const db::Rows rows = gConn.query(QStringLiteral("Select ") + kColumns +
                                      QStringLiteral(" from 票据类型 Order By 票据类型代号"));
    MSFlexGrid1->hide();
    MSFlexGrid1->setRows(1);
    // The rows made at once, and the current row moved once below: a grid of thousands of
    // rows is otherwise grown and re-selected a row at a time.
    MSFlexGrid1->setRows(rows.size() + 1);
    for (int row = 1; row <= rows.size(); ++row) {
        MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
        writeRow(row, rows[row - 1]);
    }
    if (rows.empty()) {
        lockAddMode();
        Command3->setEnabled(false);
    } else {
        showRow(1);
    }
    MSFlexGrid1->show();
}

void frm票据类型设置::writeRow(int row, const db::Row& r) {
    const auto flag = [&r](const char* column, const QString& no) {
        return r.toBool(QString::fromUtf8(column)) ? QStringLiteral("是") : no;
    };
    MSFlexGrid1->setTextMatrix(row, 1, r.text(QStringLiteral("票据类型代号")));
    MSFlexGrid1->setTextMatrix(row, 2, r.text(QStringLiteral("票据类型")));
    MSFlexGrid1->setTextMatrix(row, 3, flag("定额", QStringLiteral("否")));
    MSFlexGrid1->setTextMatrix(row, 4, r.text(QStringLiteral("面值")));
    MSFlexGrid1->setTextMatrix(row, 5, r.text(QStringLiteral("份数")));
    MSFlexGrid1->setTextMatrix(row, 6, r.text(QStringLiteral("最大额")));
    MSFlexGrid1->setTextMatrix(row, 7, r.text(QStringLiteral("类别")));
    MSFlexGrid1->setTextMatrix(row, 8, r.text(QStringLiteral("说明")));
    MSFlexGrid1->setTextMatrix(row, 9, r.text(QStringLiteral("行数")));
    MSFlexGrid1->setTextMatrix(row, 10, flag("无票据编号", QString()));
    MSFlexGrid1->setTextMatrix(row, kIdColumn, r.text(QStringLiteral("ID")));
}

void frm票据类型设置::lockAddMode() {
    mode_.set(Mode::Add);
    Command1->setEnabled(false);
    Command2->setEnabled(true);
    Text1->setReadOnly(false);
}

void frm票据类型设置::MSFlexGrid1_Click() {
    if (MSFlexGrid1->Rows() <= 1) {
        return;
    }
    showRow(MSFlexGrid1->Row());
}

void frm票据类型设置::showRow(int row) {
    MSFlexGrid1->setRow(row);
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Text1->setText(MSFlexGrid1->TextMatrix(row, 1));
    Text2->setText(MSFlexGrid1->TextMatrix(row, 2));
    Check1->setChecked(MSFlexGrid1->TextMatrix(row, 3) == QStringLiteral("是"));
    Text3->setText(MSFlexGrid1->TextMatrix(row, 4));
    Text4->setText(MSFlexGrid1->TextMatrix(row, 5));
    Text5->setText(MSFlexGrid1->TextMatrix(row, 6));
    Combo1->setCurrentText(MSFlexGrid1->TextMatrix(row, 7));
    Text6->setText(MSFlexGrid1->TextMatrix(row, 8));
    Text7->setText(MSFlexGrid1->TextMatrix(row, 9));
    Check4->setChecked(MSFlexGrid1->TextMatrix(row, 10) == QStringLiteral("是"));
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    mode_.set(Mode::Browse);
    Command1->setEnabled(true);
    // The shown row is edited and deleted by its identity, so its code stays as listed.
    Text1->setReadOnly(true);
}

void frm票据类型设置::Command1_Click() {
    if (mode_.is(Mode::Browse)) {
        mode_.set(Mode::Add);
        Text1->setReadOnly(false);
        Command3->setEnabled(false);
        Command2->setEnabled(true);
        Text1->setFocus();
        for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6}) {
            box->clear();
        }
        Text7->setText(QStringLiteral("0"));
    } else {
        mode_.set(Mode::Browse);
        Text1->setReadOnly(true);
        Command3->setEnabled(false);
        Command2->setEnabled(false);
    }
}

bool frm票据类型设置::checksPass() {
    struct Check {
        bool fails;
        QString message;
        QLineEdit* box;
    };
    const bool fixed = Check1->isChecked();
    const bool faceEmpty = Text3->text().trimmed().isEmpty();
    const auto notNumber = [](const QLineEdit* box) {
        return !box->text().trimmed().isEmpty() && !platform::IsNumeric(box->text());
    };
    const std::vector<Check> checks{
        {Text1->text().trimmed().isEmpty(), QStringLiteral("请输入发票类型代号"), Text1},
        {Text2->text().trimmed().isEmpty(), QStringLiteral("请输入发票类型"), Text2},
        {fixed && faceEmpty, QStringLiteral("请输入面值"), Text3},
        {fixed && !platform::IsNumeric(Text3->text()), QStringLiteral("请输入数字"), Text3},
        {Text4->text().trimmed().isEmpty(), QStringLiteral("请输入每本（箱）票据的份数"), Text4},
        {!platform::IsNumeric(Text4->text()), QStringLiteral("请输入数字"), Text4},
        // A number column would refuse these (or take a prefix of them).
        {notNumber(Text3), QStringLiteral("请输入数字"), Text3},
        {notNumber(Text5), QStringLiteral("请输入数字"), Text5},
        {notNumber(Text7), QStringLiteral("请输入数字"), Text7},
    };
    for (const Check& c : checks) {
        if (c.fails) {
            ui::Refuse(c.message, c.box);
            return false;
        }
    }
    return true;
}

void frm票据类型设置::Command2_Click() {
    if (!checksPass()) {
        return;
    }
    if (mode_.is(Mode::Add)) {
        addBillType();
    } else {
        editBillType();
    }
}

namespace {

// The values of the ten written columns, in the order of kColumns after ID.
QVariantList values(const frm票据类型设置& w) {
    return {w.Text1->text(),
            w.Text2->text(),
            w.Check1->isChecked() ? 1 : 0,
            numberOrZero(w.Text3),
            numberOrZero(w.Text4),
            numberOrZero(w.Text5),
            w.Combo1->currentText(),
            textOrNull(w.Text6->text()),
            numberOrZero(w.Text7),
            w.Check4->isChecked() ? 1 : 0};
}

}  // namespace

void frm票据类型设置::addBillType() {
    qint64 id = 0;
    {
        db::Transaction t(gConn);
        const bool taken =
            !gConn
                 .query(QStringLiteral("Select ID from 票据类型 where 票据类型代号=?"),
                        {Text1->text()})
                 .empty();
        if (!taken) {
            id = gConn.insert(
                QStringLiteral("Insert Into 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, "
                               "最大额, 类别, 说明, 行数, 无票据编号) Values (?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?)"),
                values(*this));
            t.commit();
        }
    }
    if (id == 0) {
        ui::MsgBox(Text1->text() + QStringLiteral("票据类型编号已经存在，请输入新的编号"));
        Text1->selectAll();
        Text1->setFocus();
        return;
    }
    MSFlexGrid1->setRows(MSFlexGrid1->Rows() + 1);
    const int row = MSFlexGrid1->Rows() - 1;
    MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
    showStored(row, id);
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    mode_.set(Mode::Browse);
    Command1->setEnabled(true);
    Text1->setReadOnly(true);
}

void frm票据类型设置::editBillType() {
    const int row = MSFlexGrid1->Row();
    if (MSFlexGrid1->Rows() <= 1 || row < 1) {
        return;
    }
    const qint64 id = idOf(row);
    QVariantList params = values(*this);
    params.removeFirst();
    params << id;
    if (!gConn.execOne(QStringLiteral("Update 票据类型 Set 票据类型=?, 定额=?, 面值=?, 份数=?, "
                                      "最大额=?, 类别=?, 说明=?, 行数=?, 无票据编号=? Where ID=?"),
                       params)) {
        rowGone();
        return;
    }
    showStored(row, id);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
}

void frm票据类型设置::showStored(int row, qint64 id) {
    const db::Rows saved = gConn.query(
        QStringLiteral("Select ") + kColumns + QStringLiteral(" from 票据类型 where ID=?"), {id});
    if (!saved.empty()) {
        writeRow(row, saved.front());
    }
}

qint64 frm票据类型设置::idOf(int row) const {
    // No stored type has identity 0: a row without one is gone.
    return platform::IntegerOf(MSFlexGrid1->TextMatrix(row, kIdColumn)).value_or(0);
}

void frm票据类型设置::rowGone() {
    ui::MsgBox(QStringLiteral("该票据类型已不存在，列表将重新读取"));
    FillBillTypeGrid();
}

void frm票据类型设置::Command3_Click() {
    if (mode_.is(Mode::Add) || MSFlexGrid1->Rows() <= 1) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("是否确认要删除") + Text1->text() + QStringLiteral("?"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    const int row = MSFlexGrid1->Row();
    // The type as listed: one renamed by another console meanwhile is not deleted.
    const session::ShownRecord shown =
        session::RecordWithId(QStringLiteral("票据类型"), {QStringLiteral("ID"), idOf(row)},
                              {QStringLiteral("票据类型代号"), MSFlexGrid1->TextMatrix(row, 1)});
    if (!session::DeleteWithRows(shown, {}, [this] { rowGone(); })) {
        return;
    }
    if (MSFlexGrid1->Rows() == 2) {
        // The boxes keep the deleted type, so that a save adds it again.
        MSFlexGrid1->setRows(1);
        lockAddMode();
        return;
    }
    MSFlexGrid1->RemoveItem(row);
    for (int r = row; r < MSFlexGrid1->Rows(); ++r) {
        MSFlexGrid1->setTextMatrix(r, 0, QString::number(r));
    }
    showRow(std::min(row, MSFlexGrid1->Rows() - 1));
}

void frm票据类型设置::Check1_Click() {
    Text3->setEnabled(Check1->isChecked());
    Text5->setEnabled(!Check1->isChecked());
}

void frm票据类型设置::Text3_Change() {
    if (Check1->isChecked()) {
        Text5->setText(Text3->text());
    }
}

// 面值 takes digits and Backspace only.
bool frm票据类型设置::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text3 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && key->key() != Qt::Key_Backspace) {
            const QChar c = text.front();
            if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
                return true;
            }
        }
    }
    if (watched == Text3 && event->type() == QEvent::InputMethod) {
        return true;
    }
    return Form::eventFilter(watched, event);
}
