/*
 * Edits document types on the left and, on the right, the documents (XZ文件名称) filed under the shown
 * type's code, with an attachments area below. Clicking a type row runs showType, which captures
 * shownType_ as a record of its ID and code and lists its documents through ShouDataToMsflexgrid2.
 * Clicking a document row runs showDocument, which captures shownDocument_ the same way and lists
 * its attachments. Updates and deletes run through the session helpers against these captured
 * records, and when one is found gone, typeGone or documentGone reads the lists again. The Mode
 * objects set button captions and availability, and the route and using-departments windows call
 * readNamesAgain back.
 */
#include "documents/document_catalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "documents/body_template.h"
#include "documents/catalogue_grids.h"
#include "documents/default_route.h"
#include "documents/document_seal.h"
#include "documents/using_departments.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/twips.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;
using platform::Trim;

// Code of the SystemSetup row that stores Check5; its Value is kYes or kNo.
const QString kCustomDocuments = QStringLiteral("自定义文件");
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");
// Stored in 流程类型 and read back from grid column 4; only kMultiLevel selects Option1(0), and any
// other text selects the single-level button.
const QString kMultiLevel = QStringLiteral("多级");
const QString kSingleLevel = QStringLiteral("单级");
// Twips: the constructor converts them for resize, and Form_Load adds the frame and title bar
// before Move.
constexpr int kWidth = 15000;
constexpr int kHeight = 9300;

// The columns of a document as the names grid shows it.
const QString kNameColumns = QStringLiteral(
    "SELECT ID, 文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用 "
    "FROM XZ文件名称");

// A flag counts as set when it is non-zero; NULL counts as not set.
bool isSet(const QVariant& v) {
    // For example, 0 and NULL are not set and 1 is set; a value toLongLong cannot convert also
    // gives 0 and counts as not set.
    return !v.isNull() && v.toLongLong() != 0;
}

// The XZ文件类型 row by its ID, keyed by its code; the session write and delete helpers act only while
// the row still matches this capture.
session::ShownRecord typeRecord(qint64 id, const QString& code) {
    return session::RecordWithId(QStringLiteral("XZ文件类型"), {QStringLiteral("ID"), id},
                                 {QStringLiteral("类型编号"), code});
}

// Same as typeRecord for XZ文件名称: the identity is the ID and the key is 文件编号, the number documents
// are filed under.
session::ShownRecord documentRecord(qint64 id, const QString& number) {
    return session::RecordWithId(QStringLiteral("XZ文件名称"), {QStringLiteral("ID"), id},
                                 {QStringLiteral("文件编号"), number});
}

// A caption label tied to its control through platform::labelFor, so each box in the layouts gets
// its caption.
QLabel* labelFor(QWidget* parent, const QString& caption, QWidget* control) {
    QLabel* l = platform::newLabel(parent, caption, 0, 0, 0, 0);
    platform::labelFor(l, control);
    return l;
}

}  // namespace

// Builds the three frames and the status bar, lays them out, binds the modes, sets the designed
// start and only then connects the handlers.
FrmXZ文件类型及名称设置::FrmXZ文件类型及名称设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("FrmXZ文件类型及名称设置"));
    setCaption(QStringLiteral("文件类型及名称设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));

    buildTypes();
    buildNames();
    buildAttachments();

    // Panel 1 receives "插入" and panel 2 the date clock in Form_Load.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 1; i <= 2; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("Panels(%1)").arg(i));
        StatusBar1->addPermanentWidget(panel);
    }

    // The type frame keeps its fixed width on the left, and the right column shares its height 3:2
    // between the names and the attachments.
    auto* right = new QVBoxLayout;
    right->addWidget(Frame1[1], 3);
    right->addWidget(Frame4, 2);
    auto* body = new QHBoxLayout;
    body->addWidget(Frame1[0], 0);
    body->addLayout(right, 1);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(4, 4, 4, 0);
    window->addLayout(body, 1);
    window->addWidget(StatusBar1);

    // Command1 reads "新增" in Browse and "取消" in Add; the type delete is available only in Browse.
    typeMode_
        .captions(Command1,
                  {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}})
        .enabledIn(Command3, {Mode::Browse});
    // Only the caption follows nameMode_; Command4, Command5 and the other document buttons are
    // enabled by hand wherever a document is shown or dropped.
    nameMode_.captions(
        Command6, {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});
    // The attachment save is available while adding or editing; Command9 and Command14 only while
    // an attachment is being edited.
    attachMode_
        .captions(Command11,
                  {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消新增")}})
        .enabledIn(Command10, {Mode::Add, Mode::Edit})
        .enabledIn(Command9, {Mode::Edit})
        .enabledIn(Command14, {Mode::Edit});

    // The designed start of the names: unavailable until a type is shown.
    Frame1[1]->setEnabled(false);
    // Designed start: kind "均不是", multi-level, shared. These run before connectHandlers, so no
    // handler reacts to them and nothing is written.
    Option2[2]->setChecked(true);
    Option1[0]->setChecked(true);
    Check6->setChecked(true);
    Text8->setText(QStringLiteral("000000"));
    // Nothing of the names can act before a type and a document are shown.
    for (QPushButton* b :
         {Command4, Command5, Command6, Command7, Command15, Command12, Command13}) {
        b->setEnabled(false);
    }
    setAttachmentsActive(false);
    // Connected last for the reason given above: the designed checks would otherwise run
    // Option1_Click and Check6_Click.
    connectHandlers();
}

FrmXZ文件类型及名称设置::~FrmXZ文件类型及名称设置() = default;

void FrmXZ文件类型及名称设置::buildTypes() {
    Frame1[0] =
        platform::newFrame(this, QStringLiteral("Frame1(0)"), QStringLiteral("文件类型设置"));
    // Fixed width, added with stretch 0 to the body, so the right column takes every extra pixel.
    Frame1[0]->setFixedWidth(platform::twipsToPixels(4800));
    MSFlexGrid1 = new platform::FlexGrid(Frame1[0]);
    prepareGrid(*MSFlexGrid1, QStringLiteral("MSFlexGrid1"),
                QStringLiteral("^序  |<类型编号       |<文件类型                 |"));
    MSFlexGrid1->setAccessibleName(Frame1[0]->title());
    Text1 = platform::newTextBox(Frame1[0], QStringLiteral("Text1"), 0, 0, 0);
    Text2 = platform::newTextBox(Frame1[0], QStringLiteral("Text2"), 0, 0, 0);
    Check5 = platform::newCheckBox(Frame1[0], QStringLiteral("Check5"),
                                   QStringLiteral("允许有自定义文件"), 0, 0, 0);
    Command1 = platform::newButton(Frame1[0], QStringLiteral("Command1"), QStringLiteral("新增"), 0,
                                   0, 0, 0);
    Command2 = platform::newButton(Frame1[0], QStringLiteral("Command2"), QStringLiteral("确定"), 0,
                                   0, 0, 0);
    Command3 = platform::newButton(Frame1[0], QStringLiteral("Command3"), QStringLiteral("删除"), 0,
                                   0, 0, 0);

    auto* boxes = new QGridLayout;
    boxes->addWidget(labelFor(Frame1[0], QStringLiteral("文件类型编号"), Text1), 0, 0);
    boxes->addWidget(Text1, 0, 1);
    boxes->addWidget(labelFor(Frame1[0], QStringLiteral("文件类型"), Text2), 1, 0);
    boxes->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto* frame = new QVBoxLayout(Frame1[0]);
    frame->addWidget(MSFlexGrid1, 1);
    frame->addLayout(boxes);
    frame->addWidget(Check5);
    frame->addLayout(buttons);
}

void FrmXZ文件类型及名称设置::buildNames() {
    QGroupBox* f = Frame1[1] =
        platform::newFrame(this, QStringLiteral("Frame1(1)"), QStringLiteral("文件名称"));
    MSFlexGrid2 = new platform::FlexGrid(f);
    prepareGrid(*MSFlexGrid2, QStringLiteral("MSFlexGrid2"),
                QStringLiteral("<序   |<文件编号                |<文件名称                      "
                               "                        |<通知/公告|<流程类型|<审批文件|"));
    MSFlexGrid2->setAccessibleName(f->title());
    Text3 = platform::newTextBox(f, QStringLiteral("Text3"), 0, 0, 0);
    Text4 = platform::newTextBox(f, QStringLiteral("Text4"), 0, 0, 0);
    Check1 =
        platform::newCheckBox(f, QStringLiteral("Check1"), QStringLiteral("审批文件"), 0, 0, 0);

    Frame3 = platform::newFrame(f, QStringLiteral("Frame3"), QStringLiteral("文件属性"));
    auto* kinds = new QVBoxLayout(Frame3);
    const QString kindCaptions[] = {QStringLiteral("公告"), QStringLiteral("通知"),
                                    QStringLiteral("均不是")};
    // Index 0 writes 是否公告 and index 1 writes 是否通知 in Command5_Click; showDocument maps grid column
    // 3 back to these indices, with index 2 for neither.
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(kindCaptions[i], Frame3);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        kinds->addWidget(Option2[i]);
    }

    Frame2 = platform::newFrame(f, QStringLiteral("Frame2"), QStringLiteral("流程类型/适用范围"));
    const QString levelCaptions[] = {QStringLiteral("多级流程"), QStringLiteral("单级流程")};
    // Option1(0) is multi-level and Option1(1) is single-level; Command5_Click stores the level
    // from Option1(0) alone.
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(levelCaptions[i], Frame2);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    }
    Check6 = platform::newCheckBox(Frame2, QStringLiteral("Check6"), QStringLiteral("公用文件"), 0,
                                   0, 0);
    Command7 = platform::newButton(Frame2, QStringLiteral("Command7"), QStringLiteral("流程设置"),
                                   0, 0, 0, 0);
    Command15 = platform::newButton(Frame2, QStringLiteral("Command15"), QStringLiteral("使用部门"),
                                    0, 0, 0, 0);
    auto* level = new QGridLayout(Frame2);
    level->addWidget(Option1[0], 0, 0);
    level->addWidget(Option1[1], 0, 1);
    level->addWidget(Check6, 1, 0);
    level->addWidget(Command7, 2, 0);
    level->addWidget(Command15, 2, 1);

    Text7 = platform::newTextBox(f, QStringLiteral("Text7"), 0, 0, 0);
    Check4 =
        platform::newCheckBox(f, QStringLiteral("Check4"), QStringLiteral("部门简称"), 0, 0, 0);
    Check2 = platform::newCheckBox(f, QStringLiteral("Check2"), QStringLiteral("年"), 0, 0, 0);
    Check3 = platform::newCheckBox(f, QStringLiteral("Check3"), QStringLiteral("月"), 0, 0, 0);
    Text8 = platform::newTextBox(f, QStringLiteral("Text8"), 0, 0, 0);
    Command12 =
        platform::newButton(f, QStringLiteral("Command12"), QStringLiteral("用印设置"), 0, 0, 0, 0);
    Command13 =
        platform::newButton(f, QStringLiteral("Command13"), QStringLiteral("文档模板"), 0, 0, 0, 0);
    Command6 =
        platform::newButton(f, QStringLiteral("Command6"), QStringLiteral("新增"), 0, 0, 0, 0);
    Command5 =
        platform::newButton(f, QStringLiteral("Command5"), QStringLiteral("确定"), 0, 0, 0, 0);
    Command4 =
        platform::newButton(f, QStringLiteral("Command4"), QStringLiteral("删除"), 0, 0, 0, 0);
    Command8 =
        platform::newButton(f, QStringLiteral("Command8"), QStringLiteral("退出"), 0, 0, 0, 0);

    auto* boxes = new QGridLayout;
    boxes->addWidget(labelFor(f, QStringLiteral("文件编号"), Text3), 0, 0);
    boxes->addWidget(Text3, 0, 1);
    boxes->addWidget(labelFor(f, QStringLiteral("文件名称"), Text4), 1, 0);
    boxes->addWidget(Text4, 1, 1);
    boxes->addWidget(Check1, 2, 1);
    auto* editor = new QHBoxLayout;
    editor->addLayout(boxes, 1);
    editor->addWidget(Frame3);
    editor->addWidget(Frame2);

    auto* rule = new QHBoxLayout;
    rule->addWidget(labelFor(f, QStringLiteral("文号组成：文头"), Text7));
    rule->addWidget(Text7, 1);
    rule->addWidget(Check4);
    rule->addWidget(Check2);
    rule->addWidget(Check3);
    rule->addWidget(labelFor(f, QStringLiteral("流水号位数"), Text8));
    Text8->setFixedWidth(platform::twipsToPixels(1100));
    rule->addWidget(Text8);
    rule->addWidget(Command12);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command13, Command6, Command5, Command4, Command8}) {
        buttons->addWidget(b);
    }

    auto* frame = new QVBoxLayout(f);
    frame->addWidget(MSFlexGrid2, 1);
    frame->addLayout(editor);
    frame->addLayout(rule);
    frame->addLayout(buttons);
}

void FrmXZ文件类型及名称设置::connectHandlers() {
    connect(MSFlexGrid1, &platform::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // toggled also fires on programmatic changes, which is why Check5 and Check6 are changed
    // through their "Quietly" setters whenever no write is wanted.
    connect(Check5, &QCheckBox::toggled, this, [this] { Check5_Click(); });

    connect(MSFlexGrid2, &platform::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Check6, &QCheckBox::toggled, this, [this] { Check6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
    for (int i = 0; i < 2; ++i) {
        // toggled fires for the button losing the check as well as for the one gaining it; only
        // the gaining one runs Option1_Click. An unchanged level emits nothing.
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked) {
                Option1_Click(i);
            }
        });
    }

    connect(MSFlexGrid3, &platform::FlexGrid::Click, this, [this] { MSFlexGrid3_Click(); });
    connect(cmdBrowser, &QPushButton::clicked, this, [this] { cmdBrowser_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
}

// Runs the body under the error box titled with the program name. Check5_Click and Check6_Click
// take a false result as a failed write and put their box back.
bool FrmXZ文件类型及名称设置::trap(const std::function<void()>& body) {
    return Trap(ErrorBox::Text(platform::exeName()), body);
}

void FrmXZ文件类型及名称设置::Form_Load() {
    // The size is that of the inside of the window; the frame and title bar come on top.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    // Move works in twips, so the frame width on both sides and the title bar height are converted
    // from pixels and added to the inner size.
    Move(0, 0, kWidth + platform::pixelsToTwips(2 * border),
         kHeight +
             platform::pixelsToTwips(style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border));
    CenterForm(*this);
    platform::statusPanel(StatusBar1, 1)->setText(QStringLiteral("插入"));
    platform::showClock(StatusBar1, 2, platform::ClockPanel::Date);
    // LoadTypes leaves its last row current; markNoRow and Add mode then open the window on a
    // blank new type.
    LoadTypes();
    // The fill leaves the last type current, but nobody picked it: giving up the new type the
    // window opens with shows none.
    MSFlexGrid1->markNoRow();
    typeMode_.set(Mode::Add);
    bool found = false;
    QString value;
    // A failed read leaves found false as well, so the box is then checked and written exactly as
    // for a missing row.
    trap([&] {
        const db::Rows rows =
            gConn.query(QStringLiteral("SELECT ID, Code, Value FROM SystemSetup WHERE Code = ?"),
                        {kCustomDocuments});
        found = !rows.empty();
        if (found) {
            value = rows.front().text(2);
        }
    });
    // Check5 starts unchecked, so this emits toggled, and Check5_Click inserts the row with kYes.
    if (!found) {
        // Checking the box stores the setting, as a click does.
        Check5->setChecked(true);
    } else {
        // Any stored Value other than kYes, NULL included, shows unchecked.
        setCheck5Quietly(value == kYes);
    }
}

// ---- Types ----

void FrmXZ文件类型及名称设置::LoadTypes() {
    trap([this] {
        const db::Rows rows = gConn.query(
            QStringLiteral("SELECT ID, 类型编号, 类型名称 FROM XZ文件类型 ORDER BY 类型编号"));
        // Down to the header row first, so no row from the earlier listing survives. Then, for
        // example, 3 types give Rows 4 and data rows 1 to 3.
        MSFlexGrid1->setRows(1);
        // The rows made at once and the last one made current once: thousands of types are
        // otherwise appended and re-selected a row at a time.
        MSFlexGrid1->setRows(rows.size() + 1);
        for (int row = 1; row <= rows.size(); ++row) {
            const db::Row& r = rows[row - 1];
            MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
            MSFlexGrid1->setTextMatrix(row, 1, r.text(1));
            MSFlexGrid1->setTextMatrix(row, 2, r.text(2));
            // The ID kept as text in kTypeIdCol; showType reads it back with toLongLong to build
            // shownType_.
            MSFlexGrid1->setTextMatrix(row, kTypeIdCol, QString::number(r.toInt(0)));
        }
        // With no types, no row is made current and Rows stays 1, which showType treats as an
        // empty table.
        if (!rows.empty()) {
            MSFlexGrid1->setRow(rows.size());
        }
    });
}

void FrmXZ文件类型及名称设置::MSFlexGrid1_Click() {
    showType();
}

// Drops the shown document and everything that acts on it, but keeps shownType_; its callers
// decide what type is shown next.
void FrmXZ文件类型及名称设置::resetNames() {
    setDocumentButtons(false);
    Command5->setEnabled(false);
    Command6->setEnabled(false);
    // The flags and the number rule stay: a new document starts with those of the one shown.
    Text3->clear();
    Text4->clear();
    shownDocument_ = {};
    clearAttachments();
    setAttachmentsActive(false);
    Frame2->setEnabled(false);
}

// Shows the type of the current row and lists its documents. The save button stays available in
// both branches, since an empty table enters a new type.
void FrmXZ文件类型及名称设置::showType() {
    resetNames();
    Command2->setEnabled(true);
    if (MSFlexGrid1->Rows() <= 1) {
        // No type left: as an empty table opens, a new type is entered and there are no names.
        shownType_ = {};
        typeMode_.set(Mode::Add);
        Text1->clear();
        Text2->clear();
        MSFlexGrid2->setRows(1);
        Frame1[1]->setEnabled(false);
        return;
    }
    const int row = MSFlexGrid1->Row();
    shownType_ = typeRecord(MSFlexGrid1->TextMatrix(row, kTypeIdCol).toLongLong(),
                            MSFlexGrid1->TextMatrix(row, 1));
    Text1->setText(MSFlexGrid1->TextMatrix(row, 1));
    Text2->setText(MSFlexGrid1->TextMatrix(row, 2));
    highlightRow(*MSFlexGrid1, row);
    typeMode_.set(Mode::Browse);
    Text1->setFocus();
    Frame1[1]->setEnabled(true);
    // typeGone reloads the types and calls showNoType. With no types left, that lands in the empty
    // branch above, which returns before listing, so the two cannot loop.
    if (!ShouDataToMsflexgrid2()) {
        typeGone();
        return;
    }
    // The document save and add buttons open only after a listing that found the type, so they
    // never act for a type found gone.
    Command5->setEnabled(true);
    Command6->setEnabled(true);
}

// In Add mode the button reads "取消" and cancels; otherwise it starts a new type with empty boxes.
void FrmXZ文件类型及名称设置::Command1_Click() {
    if (typeMode_.is(Mode::Add)) {
        // The type of the marked row comes back; none while none is marked.
        if (MSFlexGrid1->marksRow()) {
            showType();
        } else {
            showNoType();
        }
        return;
    }
    typeMode_.set(Mode::Add);
    Command2->setEnabled(true);
    Text1->clear();
    Text2->clear();
    // A new type has no document for the level and sharing frame to act on.
    Frame2->setEnabled(false);
}

// Drops the shown type and its names while the types remain listed, and waits for the next click.
void FrmXZ文件类型及名称设置::showNoType() {
    if (MSFlexGrid1->Rows() <= 1) {
        // No type left: as an empty table opens.
        showType();
        return;
    }
    resetNames();
    shownType_ = {};
    clearDocumentBoxes();
    MSFlexGrid2->setRows(1);
    Frame1[1]->setEnabled(false);
    Text1->clear();
    Text2->clear();
    typeMode_.set(Mode::Browse);
    // The next type waits for the user's pick: a held Enter or a second click on "删除" finds
    // nothing to act on.
    platform::awaitPick(MSFlexGrid1, {Command2, Command3});
}

void FrmXZ文件类型及名称设置::Command2_Click() {
    if (Trim(Text1->text()).isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入类型编号"));
        Text1->setFocus();
        return;
    }
    if (Trim(Text2->text()).isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入类型名称"));
        Text2->setFocus();
        return;
    }
    // The checks above trim, but what is written is the boxes' text as typed.
    const bool adding = typeMode_.is(Mode::Add);
    const QString code = Text1->text();
    const QString name = Text2->text();
    // Editing without a captured type has nothing to write to.
    if (!adding && !shownType_.identity) {
        return;
    }
    qint64 id = adding ? 0 : shownType_.id();
    bool written = false;
    trap([&] {
        if (adding) {
            // A new type gets its ID from the insert; the grid row below is built from it.
            id = gConn.insert(
                QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (?, ?)"),
                {code, name});
            written = true;
            return;
        }
        // The documents are filed under the type's code: they follow a new one only while the
        // type shown still holds the old one.
        written = session::WriteUnderRecord(
            shownType_,
            [&] {
                const QVariant old = shownType_.key.value;
                gConn.exec(
                    QStringLiteral("UPDATE XZ文件类型 SET 类型编号 = ?, 类型名称 = ? WHERE ID = ?"),
                    {code, name, id});
                // Unless another type keeps the old code: they are then that type's documents
                // too and stay.
                if (old.toString() != code) {
                    // Example: type ID 5 renamed from "01" to "02" moves every document filed
                    // under "01" to "02", unless a type with another ID still holds "01".
                    gConn.exec(
                        QStringLiteral("UPDATE XZ文件名称 SET 文件类型 = ? WHERE 文件类型 = ? "
                                       "AND NOT EXISTS (SELECT 1 FROM XZ文件类型 WHERE "
                                       "类型编号 = ? AND ID <> ?)"),
                        {code, old, old, id});
                }
            },
            session::Answer([this] { typeGone(); }));
    });
    if (!written) {
        return;
    }
    // An added type gets a new last row and an edited one keeps the current row; showType then
    // recaptures shownType_ with the new code and lists its documents.
    const int row = adding ? appendRow(*MSFlexGrid1) : MSFlexGrid1->Row();
    MSFlexGrid1->setTextMatrix(row, 1, code);
    MSFlexGrid1->setTextMatrix(row, 2, name);
    MSFlexGrid1->setTextMatrix(row, kTypeIdCol, QString::number(id));
    MSFlexGrid1->setRow(row);
    showType();
}

void FrmXZ文件类型及名称设置::Command3_Click() {
    // The delete asks nothing: it acts on the type shown only as the user's pick.
    const int row = platform::pickedRow(*MSFlexGrid1, shownType_.id());
    if (row == 0) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    // Only while the type is as shown; its documents stay.
    bool deleted = false;
    trap([&] { deleted = session::DeleteWithRows(shownType_, {}, [this] { typeGone(); }); });
    if (!deleted) {
        return;
    }
    // After the last type goes, showNoType falls through to the empty-table state in Add mode.
    removeRow(*MSFlexGrid1, row);
    showNoType();
}

// Another console removed or recoded the type: the types are read again and none is shown.
void FrmXZ文件类型及名称设置::typeGone() {
    ui::MsgBox(QStringLiteral("该文件类型已不存在，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information);
    LoadTypes();
    showNoType();
}

void FrmXZ文件类型及名称设置::Check5_Click() {
    const QString value = Check5->isChecked() ? kYes : kNo;
    // UPDATE then INSERT in one transaction: UPDATE returns the rows it changed, so 0 means no
    // setting row exists yet.
    const bool done = trap([&] {
        db::Transaction t(gConn);
        if (gConn.exec(QStringLiteral("UPDATE SystemSetup SET Value = ? WHERE Code = ?"),
                       {value, kCustomDocuments}) == 0) {
            gConn.exec(QStringLiteral("INSERT INTO SystemSetup (Code, Value) VALUES (?, ?)"),
                       {kCustomDocuments, value});
        }
        t.commit();
    });
    if (!done) {
        // The box shows what is stored.
        setCheck5Quietly(!Check5->isChecked());
    }
}

void FrmXZ文件类型及名称设置::setCheck5Quietly(bool checked) {
    // Blocks toggled so that restoring or loading the box does not write it again.
    const QSignalBlocker blocker(Check5);
    Check5->setChecked(checked);
}

// ---- Names ----

bool FrmXZ文件类型及名称设置::ShouDataToMsflexgrid2() {
    // Counts every listing; showDocument compares the count to see whether the level handler
    // listed the type again under it.
    ++nameListings_;
    MSFlexGrid2->hide();
    bool found = true;
    trap([&] {
        MSFlexGrid2->setRows(1);
        // Width 0 keeps the ID column out of sight while rows still carry it.
        MSFlexGrid2->setColWidth(kNameIdCol, 0);
        // The documents filed under the code now are another type's once the type is gone.
        db::Rows rows;
        // False only when the type's row no longer holds its captured code; an exception leaves
        // found true and the list as far as it was filled.
        found = session::ReadUnderRecord(shownType_, [&] {
            rows =
                gConn.query(kNameColumns + QStringLiteral(" WHERE 文件类型 = ? ORDER BY 文件编号"),
                            {shownType_.key.value});
        });
        for (const db::Row& r : rows) {
            fillNameRow(appendRow(*MSFlexGrid2), r);
        }
    });
    // No documents puts the names in Add mode with an editable number; otherwise the number is
    // read-only because it is the key documents are filed under.
    if (MSFlexGrid2->Rows() <= 1) {
        nameMode_.set(Mode::Add);
        Text3->setReadOnly(false);
    } else {
        nameMode_.set(Mode::Browse);
        Text3->setReadOnly(true);
    }
    MSFlexGrid2->show();
    return found;
}

void FrmXZ文件类型及名称设置::fillNameRow(int row, const db::Row& r) {
    platform::FlexGrid& g = *MSFlexGrid2;
    g.setTextMatrix(row, 1, r.text(1));
    g.setTextMatrix(row, 2, r.text(2));
    // "公告" wins when both flags are set; with neither, the cell is empty, which showDocument maps
    // to "均不是".
    g.setTextMatrix(row, 3,
                    isSet(r.value(5))   ? QStringLiteral("公告")
                    : isSet(r.value(6)) ? QStringLiteral("通知")
                                        : QString());
    g.setTextMatrix(row, 4, r.text(4));
    g.setTextMatrix(row, 5, isSet(r.value(7)) ? kYes : kNo);
    // RowData holds 公用 as 1 or 0 so that showDocument can set Check6 without re-reading it.
    g.setRowData(row, isSet(r.value(8)) ? 1 : 0);
    g.setTextMatrix(row, kNameIdCol, QString::number(r.toInt(0)));
}

void FrmXZ文件类型及名称设置::MSFlexGrid2_Click() {
    showDocument();
}

// Shows the current row's document in the boxes and enables its buttons; with no row it falls back
// to entering a new document.
void FrmXZ文件类型及名称设置::showDocument() {
    const int row = MSFlexGrid2->Row();
    shownDocument_ = {};
    if (MSFlexGrid2->Rows() <= 1 || row < 1) {
        // No document left: as a type without documents lists, a new one is entered.
        nameMode_.set(Mode::Add);
        Text3->setReadOnly(false);
        setDocumentButtons(false);
        Command5->setEnabled(true);
        Frame2->setEnabled(false);
        clearAttachments();
        setAttachmentsActive(false);
        return;
    }
    // Out of add mode first: the level shown below is this document's, and its check may ask.
    nameMode_.set(Mode::Browse);
    // Captured before the level is shown: its check converts this document's route.
    shownDocument_ = documentRecord(MSFlexGrid2->TextMatrix(row, kNameIdCol).toLongLong(),
                                    MSFlexGrid2->TextMatrix(row, 1));
    Text3->setText(MSFlexGrid2->TextMatrix(row, 1));
    Text4->setText(MSFlexGrid2->TextMatrix(row, 2));
    Text3->setReadOnly(true);
    const QString kind = MSFlexGrid2->TextMatrix(row, 3);
    Option2[kind == QStringLiteral("公告")   ? 0
            : kind == QStringLiteral("通知") ? 1
                                             : 2]
        ->setChecked(true);
    // Option1 emits toggled only when the level changes, so the level handler runs, and may list
    // the type again, only for a document whose level differs from the one shown before.
    const int listings = nameListings_;
    Option1[MSFlexGrid2->TextMatrix(row, 4) == kMultiLevel ? 0 : 1]->setChecked(true);
    if (nameListings_ != listings) {
        // The level's check found the document gone and listed the type again.
        return;
    }
    // Column 5 holds kYes or kNo, written by fillNameRow.
    Check1->setChecked(MSFlexGrid2->TextMatrix(row, 5) == kYes);
    // The stored value: nothing to write.
    setCheck6Quietly(MSFlexGrid2->RowData(row) == 1);
    highlightRow(*MSFlexGrid2, row);
    Text4->setFocus();
    // Reached only when the listing did not change; the attachments listing also reports whether
    // the document still exists.
    if (!ListAttachments()) {
        documentGone();
        return;
    }
    文号();
    setDocumentButtons(true);
    Command5->setEnabled(true);
    Command6->setEnabled(true);
    Frame2->setEnabled(true);
    setAttachmentsActive(true);
}

// Drops the shown document while the list remains, and waits for a click.
void FrmXZ文件类型及名称设置::showNoDocument() {
    if (MSFlexGrid2->Rows() <= 1) {
        // No document left: as a type without documents lists, with nothing of the one that
        // went. The list keeps the focus, lest it pass on to "退出".
        Text3->clear();
        Text4->clear();
        showDocument();
        platform::afterDelete(MSFlexGrid2);
        return;
    }
    nameMode_.set(Mode::Browse);
    shownDocument_ = {};
    clearDocumentBoxes();
    Text3->setReadOnly(true);
    // The next document waits for the user's pick.
    platform::awaitPick(MSFlexGrid2, {Command4, Command5});
    setDocumentButtons(false);
    Frame2->setEnabled(false);
    clearAttachments();
    setAttachmentsActive(false);
}

void FrmXZ文件类型及名称设置::clearDocumentBoxes() {
    Text3->clear();
    Text4->clear();
    Text7->clear();
    Text8->clear();
    for (QCheckBox* box : {Check1, Check2, Check3, Check4}) {
        box->setChecked(false);
    }
    // The kind, level and sharing go back to the designed start, quietly: no level check, no
    // write and no "使用部门" for a document nobody shows. The next one shown sets them all.
    Option2[2]->setChecked(true);
    setLevelQuietly(0);
    setCheck6Quietly(true);
}

// Delete, route, seal and template act only on a shown document; the save and add buttons are
// handled separately.
void FrmXZ文件类型及名称设置::setDocumentButtons(bool enabled) {
    for (QPushButton* b : {Command4, Command7, Command12, Command13}) {
        b->setEnabled(enabled);
    }
}

void FrmXZ文件类型及名称设置::Command6_Click() {
    if (nameMode_.is(Mode::Add)) {
        // The document of the marked row comes back; none while none is marked.
        if (MSFlexGrid2->marksRow()) {
            showDocument();
        } else {
            showNoDocument();
        }
        return;
    }
    nameMode_.set(Mode::Add);
    // shownDocumentId() is 0 when nothing was shown, so the current row left by the listing must
    // not come back on cancel.
    if (shownDocumentId() == 0) {
        // The row the listing left current is nobody's pick: giving up the new document shows
        // none.
        MSFlexGrid2->markNoRow();
    }
    shownDocument_ = {};
    setDocumentButtons(false);
    Command5->setEnabled(true);
    Text3->clear();
    Text4->clear();
    // After a delete the rule is emptied: a new document then starts from the designed one.
    if (Text8->text().isEmpty()) {
        Text8->setText(QStringLiteral("000000"));
    }
    Text3->setReadOnly(false);
    // The level and kind frames are open for a new document; Check6 toggles here only switch
    // Command15, since Check6_Click stops at ID 0.
    Frame2->setEnabled(true);
    Frame3->setEnabled(true);
    clearAttachments();
    setAttachmentsActive(false);
    Text3->setFocus();
}

void FrmXZ文件类型及名称设置::Command5_Click() {
    if (Trim(Text3->text()).isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入文件编号"));
        Text3->setFocus();
        return;
    }
    if (Trim(Text4->text()).isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入文件名称"));
        Text4->setFocus();
        return;
    }
    const bool adding = nameMode_.is(Mode::Add);
    if (adding) {
        // Stored, checked and keyed trimmed, as the route window keys its steps.
        Text3->setText(Trim(Text3->text()));
    }
    const QString number = Text3->text();
    // Order matches both column lists: name, 是否公告, 是否通知, 流程类型, 设置日期, 审批文件, 公用. The update appends
    // the ID and the insert appends the type code and the number.
    const QVariantList flags{Text4->text(),
                             Option2[0]->isChecked() ? 1 : 0,
                             Option2[1]->isChecked() ? 1 : 0,
                             Option1[0]->isChecked() ? kMultiLevel : kSingleLevel,
                             platform::now(),
                             Check1->isChecked() ? 1 : 0,
                             Check6->isChecked() ? 1 : 0};
    qint64 id = shownDocumentId();
    bool written = false;
    trap([&] {
        if (!adding) {
            // The record check finds the row by its identity: it is there to update.
            written = session::WriteUnderRecord(
                shownDocument_,
                [&] {
                    gConn.exec(QStringLiteral("UPDATE XZ文件名称 SET 文件名称 = ?, 是否公告 = ?, "
                                              "是否通知 = ?, 流程类型 = ?, 设置日期 = ?, "
                                              "审批文件 = ?, 公用 = ? WHERE ID = ?"),
                               QVariantList(flags) << id);
                    保存文号();
                },
                session::Answer([this] { documentGone(); }));
            return;
        }
        // A new document is filed under its type's code: added only while the type shown still
        // holds it.
        written = session::WriteUnderRecord(
            shownType_,
            [&] {
                // The number must be unique across every type, not just the shown one. Refused
                // skips the insert, shows the message and leaves written false.
                if (gConn
                        .scalar(
                            QStringLiteral("SELECT COUNT(*) FROM XZ文件名称 WHERE 文件编号 = ?"),
                            {number})
                        .toLongLong() > 0) {
                    return session::Wrote::Refused;
                }
                id = gConn.insert(
                    QStringLiteral("INSERT INTO XZ文件名称 (文件名称, 是否公告, 是否通知, "
                                   "流程类型, 设置日期, 审批文件, 公用, 文件类型, 文件编号) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList(flags) << shownType_.key.value << number);
                // The number rule is saved inside the same guarded write as the row.
                保存文号();
                return session::Wrote::Yes;
            },
            {.recordGone = [this] { typeGone(); },
             .refused =
                 [&] { ui::MsgBox(number + QStringLiteral("编号已经存在，请输入新的文件编号")); }});
    });
    if (!written) {
        return;
    }
    // An edited document keeps its current row, and an added one gets a new last row.
    const int row = adding ? appendRow(*MSFlexGrid2) : MSFlexGrid2->Row();
    MSFlexGrid2->setTextMatrix(row, kNameIdCol, QString::number(id));
    trap([&] {
        // The row is filled from what was stored, not from the boxes; if the read finds nothing,
        // the row keeps only its ID.
        const db::Rows rows = gConn.query(kNameColumns + QStringLiteral(" WHERE ID = ?"), {id});
        if (!rows.empty()) {
            fillNameRow(row, rows.front());
        }
    });
    MSFlexGrid2->setRow(row);
    showDocument();
}

void FrmXZ文件类型及名称设置::Command4_Click() {
    // The delete asks nothing: it acts on the document shown only as the user's pick.
    const int row = platform::pickedRow(*MSFlexGrid2, shownDocumentId());
    if (row == 0) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid2, MSFlexGrid1);
    // Only while the document is as shown; what is filed under its number stays.
    bool deleted = false;
    trap(
        [&] { deleted = session::DeleteWithRows(shownDocument_, {}, [this] { documentGone(); }); });
    if (!deleted) {
        return;
    }
    removeRow(*MSFlexGrid2, row);
    showNoDocument();
}

// The document went elsewhere: its type is listed again, and if that type is gone too, showType
// passes on to typeGone.
void FrmXZ文件类型及名称设置::documentGone() {
    ui::MsgBox(QStringLiteral("该文件已不存在，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information);
    showType();
    // The gone document's boxes go with it.
    clearDocumentBoxes();
}

// Called back by the route and using-departments windows after they change or lose the document;
// it keeps the user's state as far as the new listing allows.
void FrmXZ文件类型及名称设置::readNamesAgain() {
    if (shownType_.table.isEmpty()) {
        // No type shown: no names listed.
        return;
    }
    // Read behind the window that found the document gone: that one keeps the focus, and stays
    // in front.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const auto keepFocus = [&focus] {
        if (focus != nullptr) {
            focus->setFocus();
        }
    };
    // Captured before the listing, because ShouDataToMsflexgrid2 resets the mode from the row
    // count.
    const bool adding = nameMode_.is(Mode::Add);
    const qint64 shown = shownDocumentId();
    if (!ShouDataToMsflexgrid2()) {
        typeGone();
        keepFocus();
        return;
    }
    // A document being entered stays in entry; no row is current, so cancelling shows none.
    if (adding) {
        nameMode_.set(Mode::Add);
        Text3->setReadOnly(false);
        MSFlexGrid2->markNoRow();
        return;
    }
    // When the shown document is still listed, only its row is marked again and the boxes keep
    // what the user sees.
    for (int row = 1; row < MSFlexGrid2->Rows(); ++row) {
        if (MSFlexGrid2->TextMatrix(row, kNameIdCol).toLongLong() == shown) {
            highlightRow(*MSFlexGrid2, row);
            return;
        }
    }
    showNoDocument();
    keepFocus();
}

void FrmXZ文件类型及名称设置::Check6_Click() {
    Command15->setEnabled(!Check6->isChecked());
    // Without a saved document there is nothing to write; the box then only tells Command5 what to
    // store.
    if (shownDocumentId() == 0) {
        return;
    }
    const int value = Check6->isChecked() ? 1 : 0;
    bool gone = false;
    const bool done = trap([&] {
        // execOne is false when no row changed, which means the document is gone; that case is
        // handled before the failure check.
        gone = !gConn.execOne(QStringLiteral("UPDATE XZ文件名称 SET 公用 = ? WHERE ID = ?"),
                              {value, shownDocumentId()});
    });
    if (gone) {
        documentGone();
        return;
    }
    if (!done) {
        setCheck6Quietly(value == 0);
        return;
    }
    // Keeps RowData in step with the store, so showing this row again shows the new value.
    MSFlexGrid2->setRowData(MSFlexGrid2->Row(), value);
}

void FrmXZ文件类型及名称设置::setCheck6Quietly(bool checked) {
    const QSignalBlocker blocker(Check6);
    Check6->setChecked(checked);
    // Command15 is available exactly when the document is not shared, as in Check6_Click.
    Command15->setEnabled(!checked);
}

void FrmXZ文件类型及名称设置::Command7_Click() {
    if (shownDocumentId() == 0) {
        return;
    }
    // The route window stays open beside this one, which may be closed first. Its steps are
    // filed under the number as stored, blanks and all.
    frmXZ文件默认流转路径设置::Open(Text4->text(), Option1[0]->isChecked(), shownDocument_,
                                    [catalogue = QPointer<FrmXZ文件类型及名称设置>(this)] {
                                        if (catalogue != nullptr) {
                                            catalogue->readNamesAgain();
                                        }
                                    });
}

void FrmXZ文件类型及名称设置::Command12_Click() {
    // A document being entered has no stored number or ID to attach seals to.
    if (nameMode_.is(Mode::Add)) {
        return;
    }
    frm用印设置::Open(shownDocumentNumber(), shownDocumentId());
}

void FrmXZ文件类型及名称设置::Command13_Click() {
    // Opens with the shown ID, 0 when none is shown, and the name as the box holds it.
    frmXZ文件模板设置::Open(shownDocumentId(), Text4->text());
}

void FrmXZ文件类型及名称设置::Command15_Click() {
    // A document not saved yet has nothing its using departments could be filed under.
    if (shownDocumentId() == 0) {
        ui::MsgBox(QStringLiteral("请先保存文件，再设置使用部门"));
        return;
    }
    frm文件类型的使用部门::Open(Text4->text(), shownDocumentNumber(), shownDocumentId(),
                                [this] { readNamesAgain(); });
}
