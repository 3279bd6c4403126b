#include "charges/payment_methods.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/account_tree.h"
#include "db/connection.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;

constexpr int kFeeColumn = 2;
constexpr int kAccountColumn = 4;
constexpr int kIdColumn = 6;
const QString kTitle = QStringLiteral("系统提示");
const QString kNote = QStringLiteral(
    "收款方式是指业户在缴纳费时付款的形式，如现金、支票等方式，必须设置。对于像POS机，网络支付等"
    "方式收款，会产生手续费，如设置要收取手续费，请设施手续费为“有”并设置手续费对应科目，在收款凭证"
    "数据获取时，将会出现一项手续费的扣项。");

// The window's own failure box, for the load, the selection, the mode switch and the save.
ErrorBox windowBox() {
    return ErrorBox::NumberedLine(kTitle);
}

// The save's messages: OK only, no icon, untitled.
void saveMessage(const QString& text) {
    ui::MsgBox(text);
}

QLabel* captionLabel(QWidget* parent, const QString& caption, int index) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(index));
    return label;
}

}  // namespace

frm收费方式设置::frm收费方式设置() : Form(Kind::MdiChild), mode_(Mode::Browse) {
    setObjectName(QStringLiteral("frm收费方式设置"));
    setCaption(QStringLiteral("收款方式设置"));
    buildList();
    buildEditor();
    buildAccountTree();
    layOut();

    // The design state: no method, the fee off and its fields locked.
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    Check1_Click();

    mode_.captions(Command1,
                   {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    connectHandlers();
}

void frm收费方式设置::buildList() {
    Frame1 = platform::newFrame(this, QStringLiteral("Frame1"), QStringLiteral("收款方式列表"));

    MSFlexGrid2 = new platform::FlexGrid(Frame1);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(QStringLiteral("收款方式列表"));
    MSFlexGrid2->setFormatString(QStringLiteral(
        "^序 |<收款方式                |^手续费|>手续费费率|<手续费对应科目                 |<备注 "
        "                          |"));

    Label5 = new QLabel(kNote, Frame1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
}

void frm收费方式设置::buildEditor() {
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new QLineEdit(Frame1);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    Label1[0] = captionLabel(Frame1, QStringLiteral("收款方式"), 0);
    Label1[1] = captionLabel(Frame1, QStringLiteral("请输入"), 1);
    Label1[2] = captionLabel(Frame1, QStringLiteral("手续费费率"), 2);
    Label1[3] = captionLabel(Frame1, QStringLiteral("对应科目"), 3);
    Label1[4] = captionLabel(Frame1, QStringLiteral("备    注"), 4);
    platform::labelFor(Label1[0], Text1[0]);
    platform::labelFor(Label1[2], Text1[1]);
    platform::labelFor(Label1[3], Text1[2]);
    platform::labelFor(Label1[4], Text1[3]);
    Text1[3]->setAccessibleName(QStringLiteral("备注"));

    Check1 = new QCheckBox(QStringLiteral("手续费"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command4 = new QPushButton(QStringLiteral("…"), Frame1);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setAccessibleName(QStringLiteral("选择对应科目"));
    Command4->setAutoDefault(true);
    Command4->setFixedWidth(platform::twipsToPixels(375));

    Command1 = new QPushButton(QStringLiteral("新增"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("确定"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("删除"), Frame1);
    Command3->setObjectName(QStringLiteral("Command3"));
}

void frm收费方式设置::buildAccountTree() {
    TreeView1 = new platform::TreeView(Frame1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("对应科目"));
    TreeView1->setImageList(accounts::accountImageList());
    accountDrop_ = new platform::DropDown(TreeView1);
}

void frm收费方式设置::layOut() {
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label1[0]);
    nameRow->addWidget(Text1[0], 1);
    auto* feeRow = new QHBoxLayout;
    feeRow->addWidget(Check1);
    feeRow->addStretch(1);
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(4);
    rateRow->addWidget(Label1[1]);
    rateRow->addWidget(Label1[2]);
    rateRow->addWidget(Text1[1], 1);
    rateRow->addSpacing(12);
    rateRow->addWidget(Label1[3]);
    auto* account = new QHBoxLayout;
    account->setSpacing(0);
    account->addWidget(Text1[2], 1);
    account->addWidget(Command4);
    rateRow->addLayout(account, 3);
    auto* remarkRow = new QHBoxLayout;
    remarkRow->addWidget(Label1[4]);
    remarkRow->addWidget(Text1[3], 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }

    auto* inFrame = new QVBoxLayout(Frame1);
    inFrame->addWidget(MSFlexGrid2, 1);
    inFrame->addWidget(Label5);
    inFrame->addLayout(nameRow);
    inFrame->addLayout(feeRow);
    inFrame->addLayout(rateRow);
    inFrame->addLayout(remarkRow);
    inFrame->addLayout(buttons);

    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"),
                                        {QStringLiteral("部门"), QString(), QStringLiteral("岗位"),
                                         QString(), QString(), QString()},
                                        4);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->addWidget(Frame1, 1);
    outer->addWidget(StatusBar1);

    setTabOrder(MSFlexGrid2, Text1[0]);
    setTabOrder(Text1[0], Check1);
    setTabOrder(Check1, Text1[1]);
    setTabOrder(Text1[1], Text1[2]);
    setTabOrder(Text1[2], Command4);
    setTabOrder(Command4, Text1[3]);
    setTabOrder(Text1[3], Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
}

void frm收费方式设置::connectHandlers() {
    connect(MSFlexGrid2, &platform::FlexGrid::Click, this,
            [this] { Trap(windowBox(), [this] { MSFlexGrid2_Click(); }); });
    connect(MSFlexGrid2, &platform::FlexGrid::keyPressed, this, [this](int key) {
        // Enter on the list selects the current row, as a click does.
        if (key == '\r') {
            Trap(windowBox(), [this] { MSFlexGrid2_Click(); });
        }
    });
    TrapClicks(Command1, windowBox(), [this] { Command1_Click(); });
    TrapClicks(Command2, windowBox(), [this] { SavePayMethod(); });
    TrapClicks(Command3, ErrorBox::ErrMsg(QStringLiteral("SFFS_Del")), [this] { SFFS_Del(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    accountDrop_->setNext(Text1[3]);
    connect(accountDrop_, &platform::DropDown::picked, this, [this] { TreeView1_Pick(); });
}

void frm收费方式设置::Form_Load() {
    resize(platform::twipsToPixels(9600), platform::twipsToPixels(8400));
    FixBorder();
    CenterForm(*this);
    platform::statusPanel(StatusBar1, 2)->setText(QLatin1Char(' ') + gDeptName);
    platform::statusPanel(StatusBar1, 4)->setText(QLatin1Char(' ') + gPostName);
    platform::showClock(StatusBar1, 5, platform::ClockPanel::Date);
    platform::showClock(StatusBar1, 6, platform::ClockPanel::Time);
    MSFlexGrid2->centreHeadings();
    MSFlexGrid2->setColWidth(kIdColumn, 0);
    MSFlexGrid2->setRows(1);
    // Without its tree the list still shows the methods, with empty account cells.
    Trap(windowBox(), [this] { 会计科目刷新(); });
    Trap(windowBox(), [this] { LoadPayMethods(); });
}

void frm收费方式设置::会计科目刷新() {
    TreeView1->Clear();
    accounts::LoadAccountTree(*TreeView1, {accounts::Scope::All, accounts::Build::Flat, false, 1});
}

void frm收费方式设置::LoadPayMethods() {
    const db::Rows rows = gConn.query(
        QStringLiteral("Select ID, 收款方式, 手续费, 费率, 对应科目, 备注 From 收款方式列表 "
                       "Order By ID"));
    MSFlexGrid2->hide();
    MSFlexGrid2->setRows(1);
    for (const db::Row& r : rows) {
        MSFlexGrid2->setRows(MSFlexGrid2->Rows() + 1);
        const int row = MSFlexGrid2->Rows() - 1;
        MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
        MSFlexGrid2->setTextMatrix(row, 1, r.text(QStringLiteral("收款方式")));
        MSFlexGrid2->setTextMatrix(
            row, kFeeColumn,
            r.value(QStringLiteral("手续费")).toLongLong() == 1 ? QStringLiteral("有") : QString());
        MSFlexGrid2->setTextMatrix(row, 3, r.text(QStringLiteral("费率")));
        // The account's node by its key; an account not in the chart shows nothing.
        const platform::TreeNode* node =
            r.isNull(QStringLiteral("对应科目"))
                ? nullptr
                : TreeView1->Node(QLatin1Char('$') + r.text(QStringLiteral("对应科目")));
        MSFlexGrid2->setTextMatrix(row, kAccountColumn, node != nullptr ? node->Text() : QString());
        MSFlexGrid2->setTextMatrix(row, 5, r.text(QStringLiteral("备注")));
        MSFlexGrid2->setTextMatrix(row, kIdColumn, r.text(QStringLiteral("ID")));
    }
    // No method is marked until one is shown.
    MSFlexGrid2->markNoRow();
    MSFlexGrid2->show();
}

void frm收费方式设置::MSFlexGrid2_Click() {
    mode_.set(Mode::Browse);
    const int row = MSFlexGrid2->Row();
    if (MSFlexGrid2->Rows() <= 1 || row < 1) {
        return;
    }
    selectedId_ = MSFlexGrid2->TextMatrix(row, kIdColumn).toLongLong();
    selectedName_ = MSFlexGrid2->TextMatrix(row, 1);
    Text1[0]->setText(selectedName_);
    // A saved method keeps its name.
    Text1[0]->setReadOnly(true);
    Check1->setChecked(!MSFlexGrid2->TextMatrix(row, kFeeColumn).isEmpty());
    Text1[1]->setText(MSFlexGrid2->TextMatrix(row, 3));
    Text1[2]->setText(MSFlexGrid2->TextMatrix(row, kAccountColumn));
    Text1[3]->setText(MSFlexGrid2->TextMatrix(row, 5));
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    MSFlexGrid2->setCol(0);
    MSFlexGrid2->setColSel(MSFlexGrid2->Cols() - 1);
}

void frm收费方式设置::Command1_Click() {
    if (mode_.is(Mode::Browse)) {
        mode_.set(Mode::Add);
        selectedId_.reset();
        Text1[0]->setReadOnly(false);
        for (QLineEdit* box : Text1) {
            box->clear();
        }
        Command3->setEnabled(false);
        Command2->setEnabled(true);
        Check1->setChecked(false);
        MSFlexGrid2->markNoRow();
        Text1[0]->setFocus();
        return;
    }
    mode_.set(Mode::Browse);
    Command3->setEnabled(false);
    Command2->setEnabled(false);
}

void frm收费方式设置::Check1_Click() {
    const bool fee = Check1->isChecked();
    for (int i = 1; i <= 3; ++i) {
        Label1[i]->setEnabled(fee);
    }
    Text1[1]->setReadOnly(!fee);
    Text1[2]->setReadOnly(!fee);
    Command4->setEnabled(fee);
}

// The tree over the list, directly above the account box.
void frm收费方式设置::Command4_Click() {
    const QRect box = Text1[2]->geometry();
    const int top = MSFlexGrid2->geometry().top();
    accountDrop_->open(QRect(box.left(), top, box.width(), std::max(box.top() - 2 - top, 0)),
                       Frame1, Text1[2], {.key = accounts::AccountKey(Text1[2]->text())});
}

void frm收费方式设置::TreeView1_Pick() {
    if (const platform::TreeNode* node = TreeView1->SelectedItem()) {
        Text1[2]->setText(node->Text());
    }
}

bool frm收费方式设置::nameTaken(const QString& name) {
    return !gConn.query(QStringLiteral("Select ID From 收款方式列表 Where 收款方式 = ?"), {name})
                .empty();
}

void frm收费方式设置::SavePayMethod() {
    const bool adding = mode_.is(Mode::Add);
    if (!adding && !selectedId_) {
        return;
    }
    if (platform::Trim(Text1[0]->text()).isEmpty()) {
        saveMessage(QStringLiteral("请输入收款方式"));
        return;
    }
    const QString name = Text1[0]->text();
    const QString taken = QStringLiteral("“") + name + QStringLiteral("”收款方式已经设置");
    if (adding && nameTaken(name)) {
        saveMessage(taken);
        return;
    }
    const bool fee = Check1->isChecked();
    if (fee && (Text1[1]->text().isEmpty() || Text1[2]->text().isEmpty())) {
        saveMessage(QStringLiteral("请输入费率和对应科目"));
        return;
    }
    std::optional<double> rate;
    if (fee) {
        rate = platform::NumberOf(Text1[1]->text());
        if (!rate) {
            saveMessage(QStringLiteral("请输入数字"));
            Text1[1]->setFocus();
            return;
        }
    }
    if (adding) {
        bool added = false;
        {
            // Another console may have added the name since the check above.
            db::Transaction t(gConn);
            if (!nameTaken(name)) {
                addMethod(rate);
                t.commit();
                added = true;
            }
        }
        if (!added) {
            saveMessage(taken);
            return;
        }
        LoadPayMethods();
        ui::MsgBox(QStringLiteral("新增成功"), ui::Buttons::Ok, ui::Icon::Information, kTitle);
    } else {
        if (!editMethod(rate)) {
            rowGone();
            return;
        }
        LoadPayMethods();
        ui::MsgBox(QStringLiteral("修改成功"), ui::Buttons::Ok, ui::Icon::Information, kTitle);
    }
    for (int row = 1; row < MSFlexGrid2->Rows(); ++row) {
        if (MSFlexGrid2->TextMatrix(row, 1) == name) {
            MSFlexGrid2->setRow(row);
            MSFlexGrid2_Click();
            return;
        }
    }
}

void frm收费方式设置::addMethod(const std::optional<double>& rate) {
    const QString remark = Text1[3]->text();
    gConn.insert(QStringLiteral("Insert Into 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) "
                                "Values (?, ?, ?, ?, ?)"),
                 {Text1[0]->text(), rate ? 1 : 0, valueOrNull(rate),
                  rate ? QVariant(platform::FirstWord(Text1[2]->text())) : textOrNull(QString()),
                  textOrNull(remark)});
}

bool frm收费方式设置::editMethod(const std::optional<double>& rate) {
    return gConn.execOne(
        QStringLiteral("Update 收款方式列表 Set 手续费 = ?, 费率 = ?, 对应科目 = ?, 备注 = ? "
                       "Where ID = ?"),
        {rate ? 1 : 0, valueOrNull(rate),
         rate ? QVariant(platform::FirstWord(Text1[2]->text())) : textOrNull(QString()),
         Text1[3]->text(), *selectedId_});
}

void frm收费方式设置::forgetSelection(bool emptyBoxes) {
    mode_.set(Mode::Browse);
    selectedId_.reset();
    selectedName_.clear();
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    Text1[0]->setReadOnly(false);
    if (emptyBoxes) {
        for (QLineEdit* box : Text1) {
            box->clear();
        }
        Check1->setChecked(false);
    }
}

void frm收费方式设置::rowGone() {
    ui::MsgBox(QStringLiteral("该收款方式已不存在，列表将重新读取"));
    forgetSelection(false);
    LoadPayMethods();
}

void frm收费方式设置::SFFS_Del() {
    if (!selectedId_) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("确定要删除") + selectedName_, ui::Buttons::YesNo, ui::Icon::None,
                   platform::exeName()) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid2);
    // The method as listed: one renamed, or removed, by another console meanwhile stays.
    const session::ShownRecord shown =
        session::RecordWithId(QStringLiteral("收款方式列表"), {QStringLiteral("ID"), *selectedId_},
                              {QStringLiteral("收款方式"), selectedName_});
    if (!session::DeleteWithRows(shown, {}, [this] { rowGone(); })) {
        return;
    }
    forgetSelection(true);
    LoadPayMethods();
    platform::awaitPick(MSFlexGrid2, {Command2, Command3});
    ui::MsgBox(QStringLiteral("删除成功!"), ui::Buttons::Ok, ui::Icon::Information, kTitle);
}
