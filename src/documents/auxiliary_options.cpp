#include "documents/auxiliary_options.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/placement.h"
#include "session/error_boxes.h"
#include "session/shared_connection.h"

namespace {

using platform::Mode;

constexpr int kClientWidth = 5130;
constexpr int kClientHeight = 4575;

QLabel* label(QWidget* parent, int index, const QString& caption, int left, int top) {
    QLabel* l = platform::newLabel(parent, caption, left, top, 720, 255,
                                   QStringLiteral("Label1(%1)").arg(index));
    l->adjustSize();
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left) {
    return platform::newButton(parent, name, caption, left, 3720, 1065, 345);
}

}  // namespace

frmXZ文件辅助选项设置::frmXZ文件辅助选项设置()
    : DocumentDialog(QStringLiteral("frmXZ文件辅助选项设置"), QStringLiteral("文件辅助选项设置"),
                     kClientWidth, kClientHeight) {
    Label1[0] = label(this, 0, QStringLiteral("文件编号"), 90, 150);
    Text1[0] = platform::newTextBox(this, QStringLiteral("Text1(0)"), 840, 90, 1305, 315);
    platform::labelFor(Label1[0], Text1[0]);
    Label1[1] = label(this, 1, QStringLiteral("文件名称"), 2220, 150);
    Text1[1] = platform::newTextBox(this, QStringLiteral("Text1(1)"), 3000, 90, 2055, 315);
    platform::labelFor(Label1[1], Text1[1]);

    Label1[2] = label(this, 2, QStringLiteral("选项列表"), 90, 480);
    List1 = new platform::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    platform::place(List1, 90, 690, 4965, 2400);
    platform::labelFor(Label1[2], List1);

    Label1[3] = label(this, 3, QStringLiteral("选项"), 90, 3247);
    Text2 = platform::newTextBox(this, QStringLiteral("Text2"), 510, 3180, 4515, 315);
    platform::labelFor(Label1[3], Text2);

    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("新增"), 540);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("确定"), 1620);
    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("删除"), 2700);
    Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("退出"), 3900);

    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"), {}, 0);
    StatusBar1->setGeometry(0, height() - StatusBar1->sizeHint().height(), width(),
                            StatusBar1->sizeHint().height());

    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], List1);
    setTabOrder(List1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);

    mode_.captions(Command1,
                   {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    connect(List1, &platform::ListBox::Click, this, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { trapped([this] { Command2_Click(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmXZ文件辅助选项设置::trapped(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        const Failure f = FailureOf(e);
        ui::MsgBox(QStringLiteral("错误号") + QString::number(f.number) + QLatin1Char('\n') +
                       f.description,
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("提示"));
    }
}

void frmXZ文件辅助选项设置::Form_Activate() {
    trapped([this] {
        if (!document_) {
            document_ = session::CaptureByCode(QStringLiteral("XZ文件名称"), QStringLiteral("ID"),
                                               QStringLiteral("文件编号"), Text1[0]->text());
        }
        listOptions();
    });
}

// The options of the document, in the database's order; the list is emptied first, so that
// another activation does not list them twice.
void frmXZ文件辅助选项设置::listOptions() {
    platform::Clear(List1);
    // The options filed under the number now are another document's.
    if (documentGone_) {
        return;
    }
    db::Rows rows;
    if (!session::ReadUnderRecord(*document_, [&] {
            rows = gConn.query(QStringLiteral("SELECT * FROM XZ文件辅助选项 WHERE 文件编号 = ?"),
                               {document_->key.value});
        })) {
        documentGone();
        return;
    }
    for (const db::Row& row : rows) {
        platform::AddItem(List1, row.text(QStringLiteral("选项")), row.toInt(QStringLiteral("ID")));
    }
    if (platform::ListCount(List1) > 0) {
        platform::setListIndex(List1, 0);
        List1_Click();
    } else {
        mode_.set(Mode::Add);
        Command3->setEnabled(false);
    }
}

void frmXZ文件辅助选项设置::List1_Click() {
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    Text2->setText(platform::ListText(List1, index));
    mode_.set(Mode::Browse);
    Command3->setEnabled(true);
}

void frmXZ文件辅助选项设置::Command1_Click() {
    if (mode_.is(Mode::Browse)) {
        mode_.set(Mode::Add);
        Text2->clear();
        Text2->setFocus();
        Command3->setEnabled(false);
        return;
    }
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    Text2->setText(platform::ListText(List1, index));
    mode_.set(Mode::Browse);
    Command3->setEnabled(true);
    Text2->setFocus();
}

void frmXZ文件辅助选项设置::Command2_Click() {
    // A first showing that failed to read the document leaves nothing to write under.
    if (!document_) {
        return;
    }
    if (Text2->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入选项内容"));
        Text2->setFocus();
        return;
    }
    if (mode_.is(Mode::Add)) {
        addOption();
    } else {
        changeOption();
    }
}

void frmXZ文件辅助选项设置::changeOption() {
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    const QString option = Text2->text();
    const auto optionGone = [this] {
        ui::MsgBox(QStringLiteral("该选项已不存在，列表将重新读取"));
        listOptions();
    };
    const bool written = session::WriteUnderRecord(
        *document_,
        [&] {
            return gConn.execOne(QStringLiteral("UPDATE XZ文件辅助选项 SET 选项 = ? WHERE ID = ?"),
                                 {option, platform::ItemData(List1, index)});
        },
        {.recordGone = [this] { documentGone(); }, .rowGone = optionGone});
    if (written) {
        platform::setListText(List1, index, option);
    }
}

// The option is filed under the number of the document listed, whatever the box says now.
void frmXZ文件辅助选项设置::addOption() {
    const QVariant number = document_->key.value;
    const QString option = Text2->text();
    qint64 id = 0;
    const bool written = session::WriteUnderRecord(
        *document_,
        [&] {
            if (!gConn
                     .query(QStringLiteral(
                                "SELECT * FROM XZ文件辅助选项 WHERE 文件编号 = ? AND 选项=?"),
                            {number, option})
                     .empty()) {
                return session::Wrote::Refused;
            }
            id = gConn.insert(
                QStringLiteral("INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES (?, ?)"),
                {number, option});
            return session::Wrote::Yes;
        },
        {.recordGone = [this] { documentGone(); },
         .refused = [&] { ui::MsgBox(option + QStringLiteral(" 已经存在")); }});
    if (!written) {
        return;
    }
    platform::AddItem(List1, option, id);
    platform::setListIndex(List1, platform::NewIndex(List1));
    List1_Click();
}

void frmXZ文件辅助选项设置::documentGone() {
    ui::MsgBox(QStringLiteral("该文件已不存在，列表将重新读取"));
    documentGone_ = true;
    listOptions();
    Text2->clear();
    const QList<QWidget*> writing{Text2, Command1, Command2, Command3};
    for (QWidget* control : writing) {
        control->setEnabled(false);
    }
    StatusBar1->showMessage(QStringLiteral("该文件已不存在"));
}
