#include "accounts/account_conversion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/twips.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::Mode;
using platform::place;

constexpr int kWidth = 7110;
constexpr int kHeight = 5625;
constexpr int kStatusBarHeight = 375;
constexpr int kLabelLeft = 3060;
constexpr int kBoxLeft = 4260;
constexpr int kBoxWidth = 2700;
constexpr int kPickerWidth = 285;

ErrorBox errorBox() {
    return ErrorBox::Numbered(QStringLiteral("提示"));
}

void tell(const QString& text) {
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Information);
}

QLabel* boxLabel(QWidget* parent, const QString& caption, QWidget* box) {
    QLabel* l = platform::newLabel(parent, caption, kLabelLeft, platform::topOf(box) + 45,
                                   kBoxLeft - kLabelLeft - 60, 255);
    platform::labelFor(l, box);
    return l;
}

}  // namespace

frm会计科目转换::frm会计科目转换() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm会计科目转换"));
    setCaption(QStringLiteral("会计科目转换"));

    Label1 = platform::newLabel(this, QStringLiteral("发票科目明细"), 120, 120, 2700, 255,
                                QStringLiteral("Label1"));
    List1 = new platform::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    place(List1, 120, 420, 2760, 4260);
    platform::labelFor(Label1, List1);

    Text1 = platform::newTextBox(this, QStringLiteral("Text1"), kBoxLeft, 420, kBoxWidth);
    boxLabel(this, QStringLiteral("发票科目代号"), Text1);
    Text2 = platform::newTextBox(this, QStringLiteral("Text2"), kBoxLeft, 900, kBoxWidth);
    boxLabel(this, QStringLiteral("发票科目名称"), Text2);
    Text3 = platform::newTextBox(this, QStringLiteral("Text3"), kBoxLeft, 1380,
                                 kBoxWidth - kPickerWidth);
    Text3->setReadOnly(true);
    boxLabel(this, QStringLiteral("会计科目"), Text3);
    Command5 = new QToolButton(this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setText(QStringLiteral("…"));
    Command5->setAccessibleName(QStringLiteral("选择会计科目"));
    Command5->setToolTip(Command5->accessibleName());
    place(Command5, kBoxLeft + kBoxWidth - kPickerWidth, 1380, kPickerWidth,
          platform::kTextBoxHeight);
    Text4 = platform::newTextArea(this, QStringLiteral("Text4"));
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(Text4, kBoxLeft, 1860, kBoxWidth, 2820);
    boxLabel(this, QStringLiteral("备    注"), Text4);

    const QString captions[] = {QStringLiteral("新增"), QStringLiteral("确定"),
                                QStringLiteral("删除"), QStringLiteral("退出")};
    QPushButton** buttons[] = {&Command1, &Command2, &Command3, &Command4};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = platform::newButton(this, QStringLiteral("Command%1").arg(i + 1), captions[i],
                                          1020 + 1500 * i, 4800, 1200, 375);
    }

    StatusBar1 =
        platform::newStatusBar(this, QStringLiteral("StatusBar1"), QStringList(4, QString()), 0);
    place(StatusBar1, 0, kHeight - kStatusBarHeight, kWidth, kStatusBarHeight);

    mode_.captions(Command1,
                   {{Mode::Edit, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    connect(List1, &platform::ListBox::Click, this, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Command5, &QToolButton::clicked, this,
            [this] { frm会计科目浏览::Open(accounts::kConversionWord, this, false); });
}

void frm会计科目转换::Form_Load() {
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));
    FixBorder();
    CenterForm(*this);
    platform::statusPanel(StatusBar1, 2)->setText(QLatin1Char(' ') + gDeptName);
    platform::statusPanel(StatusBar1, 4)->setText(QLatin1Char(' ') + gPostName);
    listEntries(true);
}

void frm会计科目转换::listEntries(bool selectFirst) {
    Trap(errorBox(), [this, selectFirst] {
        const db::Rows rows = gConn.query(
            QStringLiteral("select * from 票据科目转换 order by len(发票科目代号),发票科目代号"));
        platform::Clear(List1);
        entries_.clear();
        for (const db::Row& r : rows) {
            entries_ << session::ShownRecord{
                .table = QStringLiteral("票据科目转换"),
                .alsoHolds = {{QStringLiteral("发票科目名称"),
                               r.value(QStringLiteral("发票科目名称"))}},
                .key = {QStringLiteral("发票科目代号"), r.value(QStringLiteral("发票科目代号"))}};
            const QString code = r.text(QStringLiteral("发票科目代号"));
            platform::AddItem(List1,
                              code + QLatin1Char(' ') + r.text(QStringLiteral("发票科目名称")));
            platform::setItemValue(List1, platform::NewIndex(List1), code);
        }
        if (selectFirst && List1->count() > 0) {
            platform::setListIndex(List1, 0);
            List1_Click();
        }
    });
}

QString frm会计科目转换::selectedCode() const {
    const int index = platform::ListIndex(List1);
    return index < 0 ? QString() : platform::ItemValue<QString>(List1, index);
}

void frm会计科目转换::List1_Click() {
    if (platform::ListIndex(List1) < 0) {
        return;
    }
    Trap(errorBox(), [this] {
        const db::Rows rows = gConn.query(
            QStringLiteral("select * from 票据科目转换 where 发票科目代号 = ?"), {selectedCode()});
        if (!rows.empty()) {
            const db::Row& r = rows.front();
            Text1->setText(r.text(QStringLiteral("发票科目代号")));
            Text2->setText(r.text(QStringLiteral("发票科目名称")));
            Text3->setText(r.text(QStringLiteral("会计科目代号")) + QLatin1Char(' ') +
                           r.text(QStringLiteral("会计科目名称")));
            Text4->setPlainText(r.text(QStringLiteral("备注")));
        }
        Text1->setReadOnly(true);
        mode_.set(Mode::Edit);
    });
}

void frm会计科目转换::Command1_Click() {
    if (mode_.is(Mode::Add)) {
        mode_.set(Mode::Edit);
        return;
    }
    enterAddMode();
    Text1->setFocus();
}

void frm会计科目转换::enterAddMode() {
    mode_.set(Mode::Add);
    emptyBoxes();
    platform::setListIndex(List1, -1);
    Text1->setReadOnly(false);
}

void frm会计科目转换::emptyBoxes() {
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
}

bool frm会计科目转换::checkCode(const QString& code, const QString& replacing) {
    if (code.isEmpty()) {
        tell(QStringLiteral("发票科目代号不能为空!"));
        return false;
    }
    // The list shows "code name" and a code is read back up to its first blank.
    if (code.contains(QLatin1Char(' '))) {
        tell(QStringLiteral("发票科目代号不能含有空格!"));
        return false;
    }
    QString sql = QStringLiteral("select count(*) from 票据科目转换 where 发票科目代号 = ?");
    QVariantList params{code};
    if (!replacing.isNull()) {
        sql += QStringLiteral(" and 发票科目代号 <> ?");
        params << replacing;
    }
    if (gConn.scalar(sql, params).toLongLong() > 0) {
        tell(QStringLiteral("发票科目代号") + code + QStringLiteral("已经存在!"));
        return false;
    }
    return true;
}

// The columns in the order the statements bind them: code, name, account code, account
// name, remark, operator, time.
QVariantList frm会计科目转换::boxValues(const QString& code) const {
    const QString account = Text3->text();
    const qsizetype blank = account.indexOf(QLatin1Char(' '));
    const AuditStamp stamp = CurrentAuditStamp();
    return {code,
            platform::Trim(Text2->text()),
            blank < 0 ? account : account.left(blank),
            blank < 0 ? QString(QLatin1String("")) : account.mid(blank + 1),
            platform::Trim(Text4->toPlainText()),
            stamp.operatorId,
            stamp.time};
}

void frm会计科目转换::Command2_Click() {
    if (Text1->text().isEmpty()) {
        tell(QStringLiteral("发票科目代号不能为空!"));
        return;
    }
    if (Text2->text().isEmpty()) {
        tell(QStringLiteral("发票科目名称不能为空!"));
        return;
    }
    if (Text3->text().isEmpty()) {
        tell(QStringLiteral("会计科目不能为空!"));
        return;
    }
    const QString code = platform::Trim(Text1->text());
    if (mode_.is(Mode::Add)) {
        Trap(errorBox(), [&] {
            if (!checkCode(code, QString())) {
                return;
            }
            gConn.exec(QStringLiteral("insert into 票据科目转换 (发票科目代号, 发票科目名称, "
                                      "会计科目代号, 会计科目名称, 备注, CzyDH, updatedate) "
                                      "values (?, ?, ?, ?, ?, ?, ?)"),
                       boxValues(code));
            listEntries(false);
            enterAddMode();
        });
        return;
    }
    const QString selected = selectedCode();
    if (selected.isNull()) {
        tell(QStringLiteral("没有可以修改的科目!"));
        return;
    }
    Trap(errorBox(), [&] {
        if (!checkCode(code, selected)) {
            return;
        }
        QVariantList values = boxValues(code);
        values << selected;
        if (!gConn.execOne(QStringLiteral("update 票据科目转换 set 发票科目代号 = ?, "
                                          "发票科目名称 = ?, 会计科目代号 = ?, 会计科目名称 = ?, "
                                          "备注 = ?, CzyDH = ?, updatedate = ? "
                                          "where 发票科目代号 = ?"),
                           values)) {
            entryGone();
            return;
        }
        listEntries(true);
        mode_.set(Mode::Edit);
    });
}

void frm会计科目转换::Command3_Click() {
    if (List1->count() == 0) {
        tell(QStringLiteral("没有可以删除的信息!"));
        return;
    }
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("是否要删除  发票科目为= ") + platform::ListText(List1, index) +
                       QStringLiteral("的信息？"),
                   ui::Buttons::YesNo, ui::Icon::Information) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(List1);
    Trap(errorBox(), [&] {
        if (!session::DeleteWithRows(entries_[index], {}, [this] { entryGone(); })) {
            return;
        }
        listEntries(true);
        mode_.set(Mode::Edit);
        emptyBoxes();
        platform::setListIndex(List1, -1);
        tell(QStringLiteral("删除成功!"));
    });
}

void frm会计科目转换::entryGone() {
    tell(QStringLiteral("该发票科目已不存在，列表将重新读取"));
    listEntries(true);
    mode_.set(Mode::Edit);
}

void frm会计科目转换::receiveAccountText(const QString& word, const QString& text) {
    if (word == accounts::kConversionWord) {
        Text3->setText(text);
    }
}
