#include "budget/adjustment_categories.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "budget/budget_window_parts.h"
#include "db/connection.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

using platform::Mode;

namespace {

constexpr int kCategoryCol = 1;
constexpr int kRemarkCol = 2;
constexpr int kIdCol = 3;

void trapped(const std::function<void()>& body) {
    Trap(budget::windowBox(), body);
}

}  // namespace

frm预算调整科目类别设置::frm预算调整科目类别设置() : Form(Kind::TopLevel), mode_(Mode::Browse) {
    setObjectName(QStringLiteral("frm预算调整科目类别设置"));
    setCaption(QStringLiteral("预算调整科目类别设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(5055), platform::twipsToPixels(3780));

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("预算调整科目类别"));
    platform::place(MSFlexGrid1, 45, 45, 4965, 1935);
    MSFlexGrid1->setFormatString(QStringLiteral("序|科目类型") + QString(3, QLatin1Char(' ')) +
                                 QStringLiteral("|说明") + QString(28, QLatin1Char(' ')) +
                                 QStringLiteral("|"));
    MSFlexGrid1->setRows(1);

    Label1[0] = platform::newLabel(this, QStringLiteral("科目类型"), 90, 2190, 780, 255,
                                   QStringLiteral("Label1(0)"));
    Text1[0] = platform::newTextBox(this, QStringLiteral("Text1(0)"), 900, 2130, 2295);
    Label1[1] = platform::newLabel(this, QStringLiteral("说明"), 90, 2640, 780, 255,
                                   QStringLiteral("Label1(1)"));
    Text1[1] = platform::newTextBox(this, QStringLiteral("Text1(1)"), 900, 2580, 4125);
    platform::labelFor(Label1[0], Text1[0]);
    platform::labelFor(Label1[1], Text1[1]);

    Command4 = platform::newButton(this, QStringLiteral("Command4"), QStringLiteral("删除"), 240,
                                   3195, 1035, 390);
    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("新增"), 1440,
                                   3195, 1035, 390);
    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("确定"), 2640,
                                   3195, 1035, 390);
    Command3 = platform::newButton(this, QStringLiteral("Command3"), QStringLiteral("退出"), 3840,
                                   3195, 1035, 390);
    Command4->setEnabled(false);

    setTabOrder(MSFlexGrid1, Text1[0]);
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);

    mode_.captions(Command1,
                   {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    connect(MSFlexGrid1, &platform::FlexGrid::Click, this,
            [this] { trapped([this] { MSFlexGrid1_Click(); }); });
    connect(MSFlexGrid1, &platform::FlexGrid::keyPressed, this, [this](int key) {
        // Enter on the list loads its current row, as a click does.
        if (key == '\r') {
            trapped([this] { MSFlexGrid1_Click(); });
        }
    });
    connect(Command1, &QPushButton::clicked, this,
            [this] { trapped([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { trapped([this] { Command2_Click(); }); });
    connect(Command4, &QPushButton::clicked, this,
            [this] { trapped([this] { Command4_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { Unload(); });
}

frm预算调整科目类别设置::~frm预算调整科目类别设置() = default;

void frm预算调整科目类别设置::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    trapped([this] {
        listCategories();
        showMarkedRow();
    });
}

void frm预算调整科目类别设置::keyPressEvent(QKeyEvent* event) {
    // Esc leaves the dialog as "退出" does.
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return;
    }
    Form::keyPressEvent(event);
}

void frm预算调整科目类别设置::listCategories() {
    MSFlexGrid1->setRows(1);
    loadedId_ = 0;
    gConn.forEach(QStringLiteral("SELECT * FROM 预算调整科目类别 ORDER BY ID"), {},
                  [this](const db::CurrentRow& r) {
                      const int row = MSFlexGrid1->Rows();
                      MSFlexGrid1->setRows(row + 1);
                      MSFlexGrid1->setRow(row);
                      MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
                      MSFlexGrid1->setTextMatrix(row, kCategoryCol,
                                                 r.text(QStringLiteral("科目类别")));
                      MSFlexGrid1->setTextMatrix(row, kRemarkCol, r.text(QStringLiteral("说明")));
                      MSFlexGrid1->setTextMatrix(row, kIdCol, r.text(QStringLiteral("ID")));
                      fitRow(row);
                  });
}

void frm预算调整科目类别设置::showMarkedRow() {
    if (MSFlexGrid1->Rows() > 1) {
        MSFlexGrid1_Click();
        return;
    }
    loadedId_ = 0;
    for (QLineEdit* box : Text1) {
        box->clear();
    }
    mode_.set(Mode::Add);
    Command4->setEnabled(false);
    // There is no row to go back to.
    Command1->setEnabled(false);
}

void frm预算调整科目类别设置::fitRow(int row) {
    WidenColumnsToRow(*MSFlexGrid1, row, 0, kRemarkCol, *this);
}

int frm预算调整科目类别设置::rowOf(qint64 id) const {
    const QString text = QString::number(id);
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (MSFlexGrid1->TextMatrix(r, kIdCol) == text) {
            return r;
        }
    }
    return 0;
}

void frm预算调整科目类别设置::MSFlexGrid1_Click() {
    if (MSFlexGrid1->Rows() <= 1) {
        return;
    }
    const int row = MSFlexGrid1->Row();
    Text1[0]->setText(MSFlexGrid1->TextMatrix(row, kCategoryCol));
    Text1[1]->setText(MSFlexGrid1->TextMatrix(row, kRemarkCol));
    loadedId_ = platform::IntegerOf(MSFlexGrid1->TextMatrix(row, kIdCol)).value_or(0);
    mode_.set(Mode::Browse);
    Command4->setEnabled(true);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(kIdCol);
}

void frm预算调整科目类别设置::Command1_Click() {
    if (mode_.is(Mode::Add)) {
        mode_.set(Mode::Browse);
        MSFlexGrid1_Click();
        return;
    }
    mode_.set(Mode::Add);
    Command4->setEnabled(false);
    Text1[0]->setFocus();
    Text1[0]->selectAll();
}

bool frm预算调整科目类别设置::acceptable(const QString& text, qint64 exceptId) {
    if (platform::Trim(text).isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入科目类别"));
        return false;
    }
    // "全部科目" stands for every category in the path editor's list.
    const bool taken =
        platform::RTrim(text) == QStringLiteral("全部科目") ||
        gConn.scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM 预算调整科目类别 WHERE 科目类别 = ? AND ID <> ?"),
                     {text, exceptId})
                .toLongLong() > 0;
    if (taken) {
        ui::MsgBox(text + QStringLiteral("科目类别已经设置"));
        return false;
    }
    return true;
}

void frm预算调整科目类别设置::Command2_Click() {
    const QString category = Text1[0]->text();
    const QString remark = Text1[1]->text();
    if (mode_.is(Mode::Add)) {
        if (!acceptable(category, 0)) {
            return;
        }
        const qint64 id = gConn.insert(
            QStringLiteral("INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES (?, ?)"),
            {category, textOrNull(remark)});
        const int row = MSFlexGrid1->Rows();
        MSFlexGrid1->setRows(row + 1);
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
        MSFlexGrid1->setTextMatrix(row, kCategoryCol, category);
        MSFlexGrid1->setTextMatrix(row, kRemarkCol, remark);
        MSFlexGrid1->setTextMatrix(row, kIdCol, QString::number(id));
        fitRow(row);
        MSFlexGrid1->setCol(0);
        MSFlexGrid1->setColSel(kRemarkCol);
        loadedId_ = id;
        mode_.set(Mode::Browse);
        Command1->setEnabled(true);
        Command4->setEnabled(true);
        return;
    }
    // Only the row loaded into the boxes is changed.
    const int row = rowOf(loadedId_);
    if (row == 0) {
        return;
    }
    if (!acceptable(category, loadedId_)) {
        return;
    }
    if (!gConn.execOne(
            QStringLiteral("UPDATE 预算调整科目类别 SET 科目类别 = ?, 说明 = ? WHERE ID = ?"),
            {category, textOrNull(remark), loadedId_})) {
        categoryGone();
        return;
    }
    MSFlexGrid1->setTextMatrix(row, kCategoryCol, category);
    MSFlexGrid1->setTextMatrix(row, kRemarkCol, remark);
    fitRow(row);
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(kRemarkCol);
}

void frm预算调整科目类别设置::Command4_Click() {
    // Only the row loaded into the boxes is deleted.
    const int row = rowOf(loadedId_);
    if (row == 0) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("确认删除“") + MSFlexGrid1->TextMatrix(row, kCategoryCol) +
                       QStringLiteral("”科目类别?"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    // Paths name a category by its text: they keep it, as the design has it.
    const session::ShownRecord category = session::RecordWithId(
        QStringLiteral("预算调整科目类别"), {QStringLiteral("ID"), loadedId_},
        {QStringLiteral("科目类别"), MSFlexGrid1->TextMatrix(row, kCategoryCol)});
    if (!session::DeleteWithRows(category, {}, [this] { categoryGone(); })) {
        return;
    }
    loadedId_ = 0;
    if (MSFlexGrid1->Rows() <= 2) {
        MSFlexGrid1->setRows(1);
    } else {
        MSFlexGrid1->RemoveItem(row);
        for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
            MSFlexGrid1->setTextMatrix(r, 0, QString::number(r));
        }
        MSFlexGrid1->setRow(std::min(row, MSFlexGrid1->Rows() - 1));
    }
    // The boxes show the row that takes the deleted one's place.
    showMarkedRow();
}

void frm预算调整科目类别设置::categoryGone() {
    ui::MsgBox(QStringLiteral("该科目类别已不存在，列表将重新读取"));
    listCategories();
    // The boxes show the row the list marks, not the category that is gone.
    showMarkedRow();
}
