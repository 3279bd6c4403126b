#include "charges/housing_natures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/connection.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/error_boxes.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;

const QString kWarning = QStringLiteral("警告");

// The list and show failures: number, blank and description, titled with the program.
ErrorBox listBox() {
    return ErrorBox::NumberText();
}

bool blank(const QLineEdit* box) {
    return box->text().trimmed().isEmpty();
}

}  // namespace

frm房屋性质设置::frm房屋性质设置() : Form(Kind::MdiChild), mode_(Mode::Browse) {
    setObjectName(QStringLiteral("frm房屋性质设置"));
    setCaption(QStringLiteral("房屋性质设置"));

    auto* boxes = new QHBoxLayout;
    const QStringList captions{QStringLiteral("代号"), QStringLiteral("性质")};
    const QStringList tags{QStringLiteral("FWXZ_dh"), QStringLiteral("FWXZ_xz")};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(captions[i], this);
        Text7[i] = new QLineEdit(this);
        Text7[i]->setObjectName(QStringLiteral("Text7(%1)").arg(i));
        Text7Tag[i] = tags[i];
        platform::labelFor(label, Text7[i]);
        boxes->addWidget(label);
        boxes->addWidget(Text7[i], i == 0 ? 1 : 2);
    }

    List9 = new platform::ListBox(this);
    List9->setObjectName(QStringLiteral("List9"));
    List9->setAccessibleName(QStringLiteral("房屋性质"));
    // One line of text an item: the list sizes one item, not thousands.
    List9->setUniformItemSizes(true);

    Command3D16 = new QPushButton(this);
    Command3D16->setObjectName(QStringLiteral("Command3D16"));
    SSCommand2 = new QPushButton(QStringLiteral("确定"), this);
    SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
    Command3D18 = new QPushButton(QStringLiteral("删除"), this);
    Command3D18->setObjectName(QStringLiteral("Command3D18"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command3D16, SSCommand2, Command3D18}) {
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }

    Label1[0] = new QLabel(QStringLiteral("*房屋性质必须设置，设置时"), this);
    Label1[1] = new QLabel(QStringLiteral("要注意代号与性质不能重复"), this);
    auto* note = new QHBoxLayout;
    note->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        QPalette blue = Label1[i]->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        Label1[i]->setPalette(blue);
        note->addWidget(Label1[i]);
    }
    note->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(boxes);
    outer->addWidget(List9, 1);
    outer->addLayout(buttons);
    outer->addLayout(note);

    mode_.captions(Command3D16,
                   {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    connect(List9, &platform::ListBox::Click, this,
            [this] { Trap(listBox(), [this] { List9_Click(); }); });
    TrapClicks(Command3D16, listBox(), [this] { Command3D16_Click(); });
    TrapClicks(SSCommand2, ErrorBox::ErrMsg(QStringLiteral("SSCommand2_Click")),
               [this] { SSCommand2_Click(); });
    TrapClicks(Command3D18, ErrorBox::ErrMsg(QStringLiteral("Command3d13_Click")),
               [this] { Command3D18_Click(); });
}

void frm房屋性质设置::Form_Load() {
    resize(platform::twipsToPixels(5400), platform::twipsToPixels(5200));
    FixBorder();
    CenterForm(*this);
    Trap(listBox(), [this] { FWXZCL(); });
}

QString frm房屋性质设置::entryText(const QString& code, const QString& nature) const {
    return code + QLatin1Char(' ') + nature;
}

void frm房屋性质设置::FWXZCL() {
    // The list takes its entries at once, not thousands of times one.
    QStringList entries;
    QStringList codes;
    QList<qint64> ids;
    gConn.forEach(QStringLiteral("SELECT FWXZ_DH, FWXZ_XZ, FWXZ_ID FROM FWXZK ORDER BY FWXZ_DH"),
                  {}, [&](const db::CurrentRow& r) {
                      entries << entryText(r.text(0), r.text(1));
                      codes << r.text(0);
                      ids << r.value(2).toLongLong();
                  });
    List9->clear();
    List9->addItems(entries);
    for (int i = 0; i < codes.size(); ++i) {
        // The code is kept apart: it may hold a blank. The identity names the record: another
        // console may delete the code and add it again as another record.
        platform::setItemValue(List9, i, codes[i]);
        platform::setItemData(List9, i, ids[i]);
    }
    if (platform::ListCount(List9) > 0) {
        platform::setListIndex(List9, 0);
        List9_Click();
    }
}

void frm房屋性质设置::List9_Click() {
    const int index = platform::ListIndex(List9);
    if (index < 0) {
        return;
    }
    showRecord(platform::ItemData(List9, index));
}

void frm房屋性质设置::showRecord(qint64 id) {
    const db::Rows rows = gConn.query(QStringLiteral("SELECT * FROM FWXZK where FWXZ_ID=?"), {id});
    if (rows.empty()) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const db::Row& r = rows.front();
        QString value;
        for (int c = 0; c < r.columnCount(); ++c) {
            if (r.columnName(c).compare(Text7Tag[i], Qt::CaseInsensitive) == 0) {
                value = r.text(c);
            }
        }
        Text7[i]->setText(value);
    }
    mode_.set(Mode::Browse);
}

QVariantList frm房屋性质设置::boxValues() const {
    return {Text7[0]->text(), Text7[1]->text()};
}

void frm房屋性质设置::Command3D16_Click() {
    if (mode_.is(Mode::Browse)) {
        Text7[0]->clear();
        Text7[1]->clear();
        Text7[0]->setFocus();
        mode_.set(Mode::Add);
    } else {
        mode_.set(Mode::Browse);
        List9_Click();
    }
}

void frm房屋性质设置::SSCommand2_Click() {
    if (blank(Text7[0]) || blank(Text7[1])) {
        ui::MsgBox(QStringLiteral("请输入代号及性质！"), ui::Buttons::Ok, ui::Icon::None, kWarning);
        return;
    }
    const QString code = Text7[0]->text();
    if (mode_.is(Mode::Browse)) {
        const int index = platform::ListIndex(List9);
        if (index < 0) {
            return;
        }
        const qint64 id = platform::ItemData(List9, index);
        bool taken = false;
        bool written = false;
        {
            // A record gone meanwhile is told as such, also when its code came back with
            // another record.
            db::Transaction t(gConn);
            const bool exists =
                !gConn.query(QStringLiteral("SELECT FWXZ_ID FROM FWXZK where FWXZ_ID=?"), {id})
                     .empty();
            taken = exists && !gConn
                                   .query(QStringLiteral("SELECT FWXZ_ID FROM FWXZK where "
                                                         "FWXZ_DH=? AND FWXZ_ID <> ?"),
                                          {code, id})
                                   .empty();
            if (exists && !taken) {
                written = gConn.execOne(
                    QStringLiteral("UPDATE FWXZK SET FWXZ_DH=?, FWXZ_XZ=? where FWXZ_ID = ?"),
                    boxValues() << id);
                t.commit();
            }
        }
        if (taken) {
            ui::MsgBox(QStringLiteral("代号重复，请重新输入！"), ui::Buttons::Ok, ui::Icon::None,
                       kWarning);
            return;
        }
        if (!written) {
            rowGone();
            return;
        }
        platform::setListText(List9, index, entryText(code, Text7[1]->text()));
        platform::setItemValue(List9, index, code);
        mode_.set(Mode::Browse);
        return;
    }
    qint64 added = 0;
    {
        db::Transaction t(gConn);
        if (gConn.query(QStringLiteral("SELECT FWXZ_ID FROM FWXZK where FWXZ_DH=?"), {code})
                .empty()) {
            added = gConn.insert(
                QStringLiteral("INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES (?, ?)"), boxValues());
            t.commit();
        }
    }
    if (added == 0) {
        ui::MsgBox(QStringLiteral("代号重复，请重新输入！"), ui::Buttons::Ok, ui::Icon::None,
                   kWarning);
        return;
    }
    platform::AddItem(List9, entryText(code, Text7[1]->text()), added);
    platform::setItemValue(List9, platform::NewIndex(List9), code);
    platform::setListIndex(List9, platform::NewIndex(List9));
    List9_Click();
    mode_.set(Mode::Browse);
}

void frm房屋性质设置::rowGone() {
    ui::MsgBox(QStringLiteral("该房屋性质已不存在，列表将重新读取"));
    FWXZCL();
}

void frm房屋性质设置::Command3D18_Click() {
    const int index = platform::ListIndex(List9);
    if (index < 0) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("确信要删除") + platform::ListText(List9, index),
                   ui::Buttons::YesNo, ui::Icon::Exclamation,
                   platform::exeName()) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(List9);
    // The entry as listed: one whose code another console changed, or one removed and added
    // again, stays.
    const session::ShownRecord shown = session::RecordWithId(
        QStringLiteral("FWXZK"), {QStringLiteral("FWXZ_ID"), platform::ItemData(List9, index)},
        {QStringLiteral("FWXZ_DH"), platform::ItemValue<QString>(List9, index)});
    if (!session::DeleteWithRows(shown, {}, [this] { rowGone(); })) {
        return;
    }
    platform::RemoveItem(List9, index);
    platform::setListIndex(List9, -1);
    Text7[0]->clear();
    Text7[1]->clear();
}
