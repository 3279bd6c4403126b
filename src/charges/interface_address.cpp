#include "charges/interface_address.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/connection.h"
#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/twips.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

ErrorBox errorBox() {
    return ErrorBox::Text(QStringLiteral("系统提示"));
}

// Two rows of one key: the oldest is the window's.
std::optional<db::Row> storedRow(const QString& key) {
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT ID, 名称, 值 From 系统设置表 Where 名称 = ? Order By ID"), {key});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front();
}

// A write aimed at one row, and the key's row stored after it, read in the same transaction;
// whether the write found its row.
bool writeOne(const QString& sql, const QVariantList& values, const QString& key,
              std::optional<db::Row>& left) {
    db::Transaction transaction(gConn);
    const bool written = gConn.execOne(sql, values);
    left = storedRow(key);
    transaction.commit();
    return written;
}

const QString kGone = QStringLiteral("该接口URL设置已不存在");
const QString kAddedNext = QStringLiteral("，再按“设置”将作为新设置保存");
// Another row of the key would be the setting from now on: it is not left unseen.
const QString kAnotherShown = QStringLiteral("，还有另一条接口URL设置，现显示该设置");

}  // namespace

InterfaceAddressForm::InterfaceAddressForm(const QString& name, const QString& caption,
                                           const QString& key, const QString& question)
    : Form(Kind::MdiChild), key_(key), question_(question) {
    setObjectName(name);
    setCaption(caption);

    Label1 = new QLabel(QStringLiteral("接口URL"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = platform::newTextArea(this, QStringLiteral("Text1"));
    platform::labelFor(Label1, Text1);
    Command1 = new QPushButton(QStringLiteral("设置"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("关闭"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Label1);
    outer->addWidget(Text1, 1);
    outer->addLayout(buttons);

    TrapClicks(Command1, errorBox(), [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Unload(); });
}

void InterfaceAddressForm::Form_Load() {
    resize(platform::twipsToPixels(6600), platform::twipsToPixels(3600));
    FixBorder();
    Trap(errorBox(), [this] { readRow(); });
}

void InterfaceAddressForm::readRow() {
    showRow(storedRow(key_));
}

void InterfaceAddressForm::showRow(const std::optional<db::Row>& row) {
    if (!row) {
        Text1->clear();
        Text1Tag.clear();
        return;
    }
    Text1->setPlainText(row->text(QStringLiteral("值")));
    Text1Tag = row->text(QStringLiteral("ID"));
}

void InterfaceAddressForm::Command1_Click() {
    // An address is stored without the white space around it, and one of white space alone
    // (blanks, line breaks, tabs, U+3000) is none.
    const QString address = Text1->toPlainText().trimmed();
    const bool empty = address.isEmpty();
    if (Text1Tag.isEmpty()) {
        if (empty) {
            ui::MsgBox(QStringLiteral("请输入URL"));
            return;
        }
        addRow(address);
        return;
    }
    const qint64 id = Text1Tag.toLongLong();
    if (!empty) {
        changeRow(id, address);
        return;
    }
    if (ui::MsgBox(question_, ui::Buttons::YesNo) != ui::Answer::Yes) {
        readRow();
        return;
    }
    deleteRow(id);
}

void InterfaceAddressForm::addRow(const QString& address) {
    bool added = false;
    std::optional<db::Row> row;
    {
        // The check and the insert are one statement, so that of two consoles that both show no
        // row only the first adds one.
        db::Transaction transaction(gConn);
        added = gConn.exec(QStringLiteral("Insert Into 系统设置表 (名称, 值) Select ?, ? Where Not "
                                          "Exists (Select 1 From 系统设置表 Where 名称 = ?)"),
                           {key_, address, key_}) > 0;
        row = storedRow(key_);
        transaction.commit();
    }
    if (!row) {
        // Where a read holds no lock, the row that kept this one out can go before it is read.
        rowGone(std::nullopt, kGone + kAddedNext);
        return;
    }
    showRow(row);
    if (!added) {
        ui::MsgBox(QStringLiteral("另一用户已设置了接口URL，本次未保存，现显示该设置"));
    }
}

void InterfaceAddressForm::changeRow(qint64 id, const QString& address) {
    std::optional<db::Row> left;
    if (!writeOne(QStringLiteral("Update 系统设置表 Set 值 = ? Where ID = ?"), {address, id}, key_,
                  left)) {
        // With none left, the next 设置 adds the text the box keeps.
        rowGone(left, kGone + kAddedNext);
        return;
    }
    if (Text1->toPlainText() != address) {
        Text1->setPlainText(address);
    }
}

void InterfaceAddressForm::deleteRow(qint64 id) {
    std::optional<db::Row> left;
    const bool deleted =
        writeOne(QStringLiteral("Delete From 系统设置表 Where ID = ?"), {id}, key_, left);
    // Off 设置, which would answer each Enter held after the delete with "请输入URL", and off
    // the box, where each would type a line break: the label takes no key.
    platform::afterDelete(Label1);
    if (!deleted) {
        rowGone(left, kGone);
        return;
    }
    if (!left) {
        Text1Tag.clear();
        return;
    }
    showRow(left);
    ui::MsgBox(QStringLiteral("接口URL设置已删除") + kAnotherShown);
}

void InterfaceAddressForm::rowGone(const std::optional<db::Row>& left, const QString& text) {
    if (left) {
        showRow(left);
        ui::MsgBox(kGone + kAnotherShown);
        return;
    }
    ui::MsgBox(text);
    Text1Tag.clear();
}
