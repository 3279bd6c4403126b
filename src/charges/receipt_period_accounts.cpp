#include "charges/receipt_period_accounts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

#include "charges/charge_items.h"
#include "db/connection.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;
using session::Wrote;

constexpr int kItemCodeColumn = 5;
constexpr int kIdColumn = 6;
const QStringList kClasses{QStringLiteral("日常收费"), QStringLiteral("停车收费"),
                           QStringLiteral("装修收费"), QStringLiteral("进户收费"),
                           QStringLiteral("代收费"),   QStringLiteral("其它"),
                           QStringLiteral("分等收费"), QStringLiteral("押金")};
const QStringList kNatures{QStringLiteral("收历年"), QStringLiteral("收当年"),
                           QStringLiteral("预收当年"), QStringLiteral("预收明年")};
const QString kDuplicate = QStringLiteral("已经设置相应数据，不需新增！");

ErrorBox errorBox() {
    return ErrorBox::NumberText();
}

// The setting pair (item, nature) taken by a row other than `exceptId`; an empty nature
// matches the rows stored without one (bound as an empty text, not as NULL).
bool pairTaken(const QString& code, const QString& nature, qint64 exceptId) {
    return !gConn
                .query(
                    QStringLiteral("Select ID From 收款年月性质对应科目设置 Where 收费项目代号=? "
                                   "AND COALESCE(性质, '')=? AND ID<>?"),
                    {code, nature.isEmpty() ? QStringLiteral("") : nature, exceptId})
                .empty();
}

}  // namespace

frm收款年月性质对应科目设置::frm收款年月性质对应科目设置()
    : Form(Kind::MdiChild), mode_(Mode::Add) {
    setObjectName(QStringLiteral("frm收款年月性质对应科目设置"));
    setCaption(QStringLiteral("收款年月性质对应科目设置"));

    auto* classLabel = new QLabel(QStringLiteral("费用类别"), this);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems(kClasses);
    Combo2->setCurrentIndex(-1);
    platform::labelFor(classLabel, Combo2);
    auto* top = new QHBoxLayout;
    top->addWidget(classLabel);
    top->addWidget(Combo2);
    top->addStretch(1);

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("收费年月性质对应科目"));
    MSFlexGrid1->setFormatString(QStringLiteral(
        "序  |<日常收费项目                |<年月性质  |<对应科目代号             |<对应科目名称   "
        "                           ||"));
    MSFlexGrid1->setFixedCols(1);
    MSFlexGrid1->setSelectionMode(platform::FlexGrid::flexSelectionByRow);

    auto* itemLabel = new QLabel(QStringLiteral("日常收费项目"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(16);
    platform::labelFor(itemLabel, Combo1);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* natures = new QHBoxLayout(Frame1);
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(kNatures[i], Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        natures->addWidget(Option1[i]);
    }

    auto* middle = new QHBoxLayout;
    middle->addWidget(itemLabel);
    middle->addWidget(Combo1, 1);
    middle->addWidget(Frame1, 1);

    auto* accounts = new QGridLayout;
    const QStringList captions{QStringLiteral("对应科目代号"), QStringLiteral("对应科目名称")};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(captions[i], this);
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        platform::labelFor(label, Text1[i]);
        accounts->addWidget(label, 0, 2 * i);
        accounts->addWidget(Text1[i], 0, 2 * i + 1);
    }
    Command5 = new QPushButton(QStringLiteral("检索财务科目"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    accounts->addWidget(Command5, 1, 1, Qt::AlignLeft);
    accounts->setColumnStretch(1, 1);
    accounts->setColumnStretch(3, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const QStringList names{QStringLiteral("Command1"), QStringLiteral("Command2"),
                            QStringLiteral("Command3"), QStringLiteral("Command4")};
    const QStringList texts{QStringLiteral("取消"), QStringLiteral("确定"), QStringLiteral("删除"),
                            QStringLiteral("退出")};
    std::array<QPushButton*, 4> row{};
    for (int i = 0; i < 4; ++i) {
        row[i] = new QPushButton(texts[i], this);
        row[i]->setObjectName(names[i]);
        row[i]->setAutoDefault(true);
        buttons->addWidget(row[i]);
    }
    Command1 = row[0];
    Command2 = row[1];
    Command3 = row[2];
    Command4 = row[3];
    Command5->setAutoDefault(true);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(MSFlexGrid1, 1);
    outer->addLayout(middle);
    outer->addLayout(accounts);
    outer->addLayout(buttons);

    mode_
        .captions(Command1,
                  {{Mode::Add, QStringLiteral("取消")}, {Mode::Edit, QStringLiteral("新增")}})
        .enabledIn(Command3, {Mode::Edit});

    connect(Combo2, &QComboBox::activated, this,
            [this] { Trap(errorBox(), [this] { Combo2_Click(); }); });
    connect(MSFlexGrid1, &platform::FlexGrid::Click, this,
            [this] { Trap(errorBox(), [this] { MSFlexGrid1_Click(); }); });
    TrapClicks(Command1, errorBox(), [this] { Command1_Click(); });
    TrapClicks(Command2, errorBox(), [this] { Command2_Click(); });
    TrapClicks(Command5, errorBox(), [this] { Command5_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
}

void frm收款年月性质对应科目设置::Form_Load() {
    resize(platform::twipsToPixels(8865), platform::twipsToPixels(5790));
    FixBorder();
    CenterForm(*this);
    MSFlexGrid1->setColWidth(kIdColumn, 0);
    MSFlexGrid1->setColWidth(kItemCodeColumn, 0);
    MSFlexGrid1->centreHeadings();
    MSFlexGrid1->setRows(2);
    // Opens in add mode with 删除 enabled; it has no action.
    setMode(Mode::Add);
    Command3->setEnabled(true);
}

void frm收款年月性质对应科目设置::Combo2_Click() {
    // A class choice ends edit mode: the last listed row is no setting the user chose.
    setMode(Mode::Add);
    loadClass(Combo2->currentText());
}

void frm收款年月性质对应科目设置::setMode(Mode mode) {
    mode_.set(mode);
    MSFlexGrid1->setHighLight(mode == Mode::Edit ? platform::FlexGrid::flexHighlightAlways
                                                 : platform::FlexGrid::flexHighlightNever);
}

void frm收款年月性质对应科目设置::loadClass(const QString& chargeClass) {
    platform::Clear(Combo1);
    // Each item keeps its code and its name as read (a NULL a null value): a setting is filed
    // under the item while it still holds both.
    gConn.forEach(QStringLiteral("Select DH, XM From SetupSFXM Where 收费类别=? Order By "
                                 "len(DH),DH"),
                  {chargeClass}, [this](const db::CurrentRow& r) {
                      platform::AddItem(Combo1, r.text(0) + QLatin1Char(' ') + r.text(1));
                      platform::setItemValue(Combo1, platform::NewIndex(Combo1),
                                             QVariantList{r.text(0), r.value(1)});
                  });
    Combo1->setCurrentIndex(-1);

    // An account missing from the chart still lists its setting, with an empty name.
    const db::Rows rows = gConn.query(
        QStringLiteral("Select 收款年月性质对应科目设置.ID, 收费项目代号, 性质, 对应科目代号, XM, "
                       "科目名称 From 收款年月性质对应科目设置 Inner Join SetupSFXM ON "
                       "收款年月性质对应科目设置.收费项目代号=SetupSFXM.DH Left Join 财务科目 On "
                       "收款年月性质对应科目设置.对应科目代号=财务科目.科目代号 Where "
                       "SetupSFXM.收费类别=? Order By 收费项目代号"),
        {chargeClass});
    MSFlexGrid1->hide();
    MSFlexGrid1->setRows(1);
    for (const db::Row& r : rows) {
        MSFlexGrid1->setRows(MSFlexGrid1->Rows() + 1);
        const int row = MSFlexGrid1->Rows() - 1;
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
        writeRow(row, r.text(QStringLiteral("XM")), r.value(QStringLiteral("性质")),
                 r.text(QStringLiteral("对应科目代号")), r.text(QStringLiteral("科目名称")),
                 r.text(QStringLiteral("收费项目代号")));
        MSFlexGrid1->setTextMatrix(row, kIdColumn, r.text(QStringLiteral("ID")));
    }
    MSFlexGrid1->show();
}

void frm收款年月性质对应科目设置::writeRow(int row, const QString& itemName, const QVariant& nature,
                                           const QString& account, const QString& accountName,
                                           const QString& itemCode) {
    MSFlexGrid1->setTextMatrix(row, 1, itemName);
    MSFlexGrid1->setTextMatrix(row, 2, nature.toString());
    MSFlexGrid1->setTextMatrix(row, 3, account);
    MSFlexGrid1->setTextMatrix(row, 4, accountName);
    MSFlexGrid1->setTextMatrix(row, kItemCodeColumn, itemCode);
    WidenColumnsToRow(*MSFlexGrid1, row, 0, 4, *this);
}

void frm收款年月性质对应科目设置::MSFlexGrid1_Click() {
    const int row = MSFlexGrid1->Row();
    if (MSFlexGrid1->Rows() <= 1 || row < 1) {
        return;
    }
    setMode(Mode::Edit);
    // The item by its code: two items of the class may share a name.
    const QString code = MSFlexGrid1->TextMatrix(row, kItemCodeColumn);
    for (int i = 0; i < platform::ListCount(Combo1); ++i) {
        if (listedItem(i).key.value.toString() == code) {
            Combo1->setCurrentIndex(i);
            break;
        }
    }
    const QString nature = MSFlexGrid1->TextMatrix(row, 2);
    for (QRadioButton* option : Option1) {
        if (option->text() == nature) {
            option->setChecked(true);
            break;
        }
    }
    Text1[0]->setText(MSFlexGrid1->TextMatrix(row, 3));
    Text1[1]->setText(MSFlexGrid1->TextMatrix(row, 4));
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
}

void frm收款年月性质对应科目设置::Command1_Click() {
    if (mode_.is(Mode::Edit)) {
        setMode(Mode::Add);
        Text1[0]->clear();
        Text1[1]->clear();
        Option1[0]->setFocus();
        return;
    }
    MSFlexGrid1_Click();
}

QString frm收款年月性质对应科目设置::chosenNature() const {
    for (const QRadioButton* option : Option1) {
        if (option->isChecked()) {
            return option->text();
        }
    }
    return {};
}

void frm收款年月性质对应科目设置::Command2_Click() {
    if (Text1[0]->text().isEmpty() || Text1[1]->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("请确定对应财务科目"));
        return;
    }
    const int index = Combo1->currentIndex();
    if (index < 0) {
        ui::MsgBox(QStringLiteral("请确定日常收费项目"));
        return;
    }
    const session::ShownRecord itemRecord = listedItem(index);
    // The name as the item holds it, which the setting keeps beside the code; an item without
    // one gives an empty name.
    QString name = ChargeItemName(itemRecord).toString();
    if (name.isNull()) {
        name = QStringLiteral("");
    }
    const session::Answer itemGone = [&] {
        SayChargeItemChanged(itemRecord);
        readAgain();
    };
    const session::Answer duplicate = [] { ui::MsgBox(kDuplicate); };
    if (mode_.is(Mode::Add)) {
        addSetting(itemRecord, name, chosenNature(), Text1[0]->text(), itemGone, duplicate);
    } else {
        editSetting(itemRecord, name, chosenNature(), Text1[0]->text(),
                    {.recordGone = itemGone,
                     .rowGone =
                         [this] {
                             ui::MsgBox(QStringLiteral("该设置已不存在，列表将重新读取"));
                             readAgain();
                         },
                     .refused = duplicate});
    }
}

session::ShownRecord frm收款年月性质对应科目设置::listedItem(int index) const {
    const QVariantList item = platform::ItemValue<QVariantList>(Combo1, index);
    return ChargeItemRecord(item.value(0).toString(), item.value(1));
}

void frm收款年月性质对应科目设置::readAgain() {
    loadClass(Combo2->currentText());
    setMode(Mode::Add);
}

void frm收款年月性质对应科目设置::addSetting(const session::ShownRecord& item, const QString& name,
                                             const QString& nature, const QString& account,
                                             const session::Answer& itemGone,
                                             const session::Answer& duplicate) {
    const QString code = item.key.value.toString();
    qint64 id = 0;
    const auto insert = [&] {
        if (pairTaken(code, nature, 0)) {
            return Wrote::Refused;
        }
        id = gConn.insert(QStringLiteral("Insert Into 收款年月性质对应科目设置 (收费项目代号, "
                                         "收费项目名称, 性质, 对应科目代号) Values (?, ?, ?, ?)"),
                          {code, name, textOrNull(nature), account});
        return Wrote::Yes;
    };
    if (!session::WriteUnderRecord(item, insert, {.recordGone = itemGone, .refused = duplicate})) {
        return;
    }
    if (MSFlexGrid1->Rows() == 2 && MSFlexGrid1->TextMatrix(1, kIdColumn).isEmpty()) {
        // The empty row shown before any class was chosen.
        MSFlexGrid1->setRows(1);
    }
    MSFlexGrid1->setRows(MSFlexGrid1->Rows() + 1);
    const int row = MSFlexGrid1->Rows() - 1;
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
    MSFlexGrid1->setTextMatrix(row, kIdColumn, QString::number(id));
    writeRow(row, name, textOrNull(nature), account, Text1[1]->text(), code);
}

void frm收款年月性质对应科目设置::editSetting(const session::ShownRecord& item, const QString& name,
                                              const QString& nature, const QString& account,
                                              const session::NotWritten& answers) {
    const int row = MSFlexGrid1->Row();
    const std::optional<qint64> id = platform::IntegerOf(MSFlexGrid1->TextMatrix(row, kIdColumn));
    if (!id) {
        return;
    }
    const QString code = item.key.value.toString();
    const auto update = [&] {
        if (pairTaken(code, nature, *id)) {
            return Wrote::Refused;
        }
        return session::WroteRow(gConn.execOne(
            QStringLiteral("Update 收款年月性质对应科目设置 Set 收费项目代号=?, 性质=?, "
                           "对应科目代号=?, 收费项目名称=?, 收历年=0, 收当年=0, 预收当年=0, "
                           "预收明年=0 Where ID=?"),
            {code, textOrNull(nature), account, name, *id}));
    };
    if (session::WriteUnderRecord(item, update, answers)) {
        writeRow(row, name, textOrNull(nature), account, Text1[1]->text(), code);
    }
}

void frm收款年月性质对应科目设置::Command5_Click() {
    frm会计科目浏览::Open(accounts::kReceiptNatureWord, this, true);
}

void frm收款年月性质对应科目设置::receiveAccount(const QString& word, const QString& code,
                                                 const QString& name) {
    if (word != accounts::kReceiptNatureWord) {
        return;
    }
    Text1[0]->setText(code);
    Text1[1]->setText(name);
}
