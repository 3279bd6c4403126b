/*
 * Edits the processing hours of the two document urgency levels, 紧急 and 一般, and for each level the
 * post that is exempt from its limit. Both are stored in 紧急程度时间段设置, keyed by level name. Form_Load
 * fills the hour boxes and the read-only post boxes from that table; a post appears as its code, a
 * space and its name. Then it loads the department tree. A binocular button opens a drop-down over
 * that tree and records its line in pickerLine_, so a picked post lands in that line's box. 确定
 * checks both hours, then writes both levels in one transaction.
 */
#include "seals/urgency_time_limits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <optional>
#include <utility>

#include "organization/department_tree.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::place;

// The window's size in twips; the picker's rectangle in showPicker is derived from these numbers.
constexpr int kWidth = 7020;
constexpr int kHeight = 2805;
// The picker spans from this x to the right edge: 7020 - 2550 = 4470 twips wide, the full 2805
// high.
constexpr int kPickerLeft = 2550;
// The tree image index that marks a post node; only nodes with this image can be picked.
constexpr int kPostImage = 2;
// Level names as stored in 名称; Form_Load matches rows against them after trimming trailing blanks.
const QString kUrgent = QStringLiteral("紧急");
const QString kOrdinary = QStringLiteral("一般");
// Identifies the first (紧急) line to showPicker and TreeView2_Pick; any other value means the 一般
// line.
const QString kFirstLine = QStringLiteral("0");
const QString kHoursRefused = QStringLiteral("时间长度不能为空，请输入整数！");

// A small picture drawn in code.
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    // A transparent 16×16 canvas, so the icon shows only what the lambda draws.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return QIcon(pixmap);
}

// Two lenses joined by a bridge: the button that opens the post picker.
QIcon binoculars() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(30, 30, 30), 1.2));
        p.setBrush(QColor(90, 110, 140));
        p.drawRoundedRect(QRectF(2, 3, 4, 6), 1, 1);
        p.drawRoundedRect(QRectF(10, 3, 4, 6), 1, 1);
        p.drawRect(QRectF(6, 5, 4, 2));
        p.setBrush(QColor(180, 210, 240));
        p.drawEllipse(QRectF(1, 8, 6, 6));
        p.drawEllipse(QRectF(9, 8, 6, 6));
    });
}

// A red cross: the button that clears the post.
QIcon cross() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(200, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    });
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
              int width) {
    // Shifted down 45 twips and 255 high so the caption lines up with a text box at the same top.
    return platform::newLabel(parent, caption, left, top + 45, width, 255, name);
}

QPushButton* pictureButton(QWidget* parent, const QString& name, const QIcon& icon,
                           const QString& role, int left, int top) {
    // An icon-only 330×345 twip button; the accessible name and tooltip carry its role, since it
    // has no caption.
    QPushButton* b = platform::newButton(parent, name, QString(), left, top, 330, 345);
    b->setIcon(icon);
    b->setAccessibleName(role);
    b->setToolTip(role);
    return b;
}

QLabel* legendPicture(QWidget* parent, const QString& name, platform::Picture picture, int left,
                      int top) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(platform::pictureIcon(picture).pixmap(16, 16));
    place(l, left, top, 240, 240);
    return l;
}

// Hours as the whole-number column takes them: digits with an optional sign, blanks around.
std::optional<int> wholeHours(const QString& text) {
    // The value must be an integer that fits in an int. For example, "24" gives 24, while
    // "2147483648" and "abc" give none.
    const std::optional<qint64> hours = platform::IntegerOf(text);
    if (!hours || !std::in_range<int>(*hours)) {
        return std::nullopt;
    }
    return static_cast<int>(*hours);
}

// One level's row: every row of that name is updated, and a missing one is added.
void saveLevel(const QString& name, const QString& hours, const QString& post) {
    // Command1_Click has already rejected hours that are not whole numbers, so the fallback 0 is
    // not reached from there.
    const QVariant hoursValue = wholeHours(hours).value_or(0);
    // The box shows code then name, so its first word is the post code that is stored in 岗位.
    const QVariant postValue = textOrNull(platform::FirstWord(post));
    // The update's affected-row count decides the case: 0 means no row has this name yet, so one
    // is inserted.
    if (gConn.exec(
            QStringLiteral("UPDATE 紧急程度时间段设置 SET 时间长度 = ?, 岗位 = ? WHERE 名称 = ?"),
            {hoursValue, postValue, name}) == 0) {
        gConn.exec(QStringLiteral(
                       "INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES (?, ?, ?)"),
                   {name, hoursValue, postValue});
    }
}

}  // namespace

// An MDI child with a fixed size converted from twips, so the twip layout below is never resized.
frm紧急程度时间段设置::frm紧急程度时间段设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm紧急程度时间段设置"));
    setCaption(QStringLiteral("紧急程度时间段设置"));
    setFixedSize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));

    // The two lines, one per level: hours, unit, exempt post and its two buttons.
    const QString exempt = QStringLiteral("不限制时间岗位");
    QLabel* urgent = label(this, QStringLiteral("Label1(1)"), QStringLiteral("紧急文件处理时间"),
                           120, 300, 1500);
    Text1 = platform::newTextBox(this, QStringLiteral("Text1"), 1650, 300, 780);
    Text1->setText(QStringLiteral("0"));
    platform::labelFor(urgent, Text1);
    label(this, QStringLiteral("Label3(0)"), QStringLiteral("小时"), 2550, 300, 400);
    QLabel* urgentPost = label(this, QStringLiteral("Label3(1)"), exempt, 2970, 300, 1290);
    Text3 = platform::newTextBox(this, QStringLiteral("Text3"), 4290, 300, 1950);
    Text3->setReadOnly(true);
    platform::labelFor(urgentPost, Text3);
    Command3 = pictureButton(this, QStringLiteral("Command3"), binoculars(),
                             QStringLiteral("选择紧急文件不限制时间岗位"), 6270, 292);
    Command5 = pictureButton(this, QStringLiteral("Command5"), cross(),
                             QStringLiteral("清除紧急文件不限制时间岗位"), 6630, 292);

    QLabel* ordinary = label(this, QStringLiteral("Label1(0)"), QStringLiteral("一般文件处理时间"),
                             120, 840, 1500);
    Text2 = platform::newTextBox(this, QStringLiteral("Text2"), 1650, 840, 780);
    Text2->setText(QStringLiteral("0"));
    platform::labelFor(ordinary, Text2);
    label(this, QStringLiteral("Label2"), QStringLiteral("小时"), 2550, 840, 400);
    QLabel* ordinaryPost = label(this, QStringLiteral("Label3(2)"), exempt, 2970, 840, 1290);
    Text4 = platform::newTextBox(this, QStringLiteral("Text4"), 4290, 840, 1950);
    Text4->setReadOnly(true);
    platform::labelFor(ordinaryPost, Text4);
    Command4 = pictureButton(this, QStringLiteral("Command4"), binoculars(),
                             QStringLiteral("选择一般文件不限制时间岗位"), 6270, 832);
    Command6 = pictureButton(this, QStringLiteral("Command6"), cross(),
                             QStringLiteral("清除一般文件不限制时间岗位"), 6630, 832);

    Label4 =
        label(this, QStringLiteral("Label4"), QStringLiteral("* 0代表不限时"), 120, 1335, 2300);
    QPalette blue = Label4->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(blue);

    legendPicture(this, QStringLiteral("Image1(1)"), platform::Picture::Department, 120, 2340);
    label(this, QStringLiteral("Label1(5)"), QStringLiteral("表示部门"), 420, 2295, 900);
    legendPicture(this, QStringLiteral("Image1(0)"), platform::Picture::Post, 1380, 2340);
    label(this, QStringLiteral("Label1(4)"), QStringLiteral("表示岗位"), 1680, 2295, 900);

    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), 4500,
                                   2220, 1155, 420);
    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("关闭"), 5790,
                                   2220, 1155, 420);

    TreeView2 = new platform::TreeView(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setAccessibleName(exempt);
    TreeView2->setImageList(platform::standardImageList());
    // The drop-down wraps TreeView2; its pickable test decides which nodes end a pick.
    postDrop_ = new platform::DropDown(TreeView2);
    // Only a post is taken; a department opens to show its posts.
    postDrop_->pickable = [this] {
        const platform::TreeNode* node = TreeView2->SelectedItem();
        return node != nullptr && node->Image() == kPostImage;
    };

    // Departments in sequence order, posts loaded on demand and labelled with code and name. The
    // labels matter because the first word of a picked text is later saved as the code.
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView2, DeptTree::Options{.order = DeptTree::Order::Sequence,
                                      .posts = DeptTree::Posts::OnDemand,
                                      .postText = DeptTree::PostText::CodeAndName,
                                      .postTableOnly = true});

    setNumberKeys(Text1);
    setNumberKeys(Text2);
    // Each line passes its own key, which becomes pickerLine_ and steers the picked post into
    // Text3 or Text4.
    connect(Command3, &QPushButton::clicked, this, [this] { showPicker(kFirstLine); });
    connect(Command4, &QPushButton::clicked, this, [this] { showPicker(QStringLiteral("1")); });
    // Clearing only empties the box; the stored post becomes none only when 确定 saves.
    connect(Command5, &QPushButton::clicked, Text3, &QLineEdit::clear);
    connect(Command6, &QPushButton::clicked, Text4, &QLineEdit::clear);
    connect(TreeView2, &platform::TreeView::NodeClick, this, [this](platform::TreeNode* node) {
        // A failure while expanding a department is shown by trap, and the window stays usable.
        trap([this, node] { deptTree_->nodeClicked(node); });
    });
    connect(postDrop_, &platform::DropDown::picked, this, [this] { TreeView2_Pick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Unload(); });
}

frm紧急程度时间段设置::~frm紧急程度时间段设置() = default;

bool frm紧急程度时间段设置::trap(const std::function<void()>& body) {
    // The error box is titled with the executable's name; the return is false when body failed.
    return Trap(ErrorBox::Text(platform::exeName()), body);
}

void frm紧急程度时间段设置::Form_Load() {
    FixBorder();
    CenterForm(*this);
    // One trap covers both steps, so if reading the levels fails, the department tree is not
    // refreshed either.
    trap([this] {
        gConn.forEach(
            QStringLiteral("SELECT 紧急程度时间段设置.*,岗位名称 FROM 紧急程度时间段设置 Left Join "
                           "岗位信息new On 紧急程度时间段设置.岗位=岗位信息new.岗位代号"),
            {}, [this](const db::CurrentRow& row) {
                // Only the two levels this window writes are shown.
                const QString name = platform::RTrim(row.text(QStringLiteral("名称")));
                // Rows for any other level name are skipped; a name such as "紧急  " still matches
                // after RTrim.
                QLineEdit* hours = name == kUrgent ? Text1 : name == kOrdinary ? Text2 : nullptr;
                if (hours == nullptr) {
                    return;
                }
                QLineEdit* post = hours == Text1 ? Text3 : Text4;
                hours->setText(row.text(QStringLiteral("时间长度")));
                const QVariant code = row.value(QStringLiteral("岗位"));
                // A NULL post code shows an empty box rather than a lone space and name.
                post->setText(code.isNull() ? QString()
                                            : code.toString() + QLatin1Char(' ') +
                                                  row.text(QStringLiteral("岗位名称")));
            });
        deptTree_->RefreshDeptTree();
    });
}

void frm紧急程度时间段设置::添加岗位信息(const QString& key) {
    // Forwards to the department tree, which owns the post nodes.
    deptTree_->添加岗位信息(key);
}

// The picker covers the right of the window, 确定 and 关闭 included.
void frm紧急程度时间段设置::showPicker(const QString& line) {
    // Remembered for TreeView2_Pick, which fires later and must know which box to fill.
    pickerLine_ = line;
    QLineEdit* box = line == kFirstLine ? Text3 : Text4;
    // After a pick, focus moves on: the first line goes to the 一般 hours, the second to 确定.
    postDrop_->setNext(line == kFirstLine ? static_cast<QWidget*>(Text2) : Command1);
    // The box's post is shown among its department's posts.
    const platform::TreeNode* post = nullptr;
    // If the lookup fails or finds nothing, post stays null and the picker opens with no node
    // preselected.
    trap([this, box, &post] { post = deptTree_->postNode(platform::FirstWord(box->text())); });
    postDrop_->open(
        QRect(platform::twipsToPixels(kPickerLeft), 0,
              platform::twipsToPixels(kWidth - kPickerLeft), platform::twipsToPixels(kHeight)),
        this, box, {.key = post != nullptr ? post->Key() : QString()});
}

// The picked node's text already holds code and name, in the same form Form_Load writes.
void frm紧急程度时间段设置::TreeView2_Pick() {
    (pickerLine_ == kFirstLine ? Text3 : Text4)->setText(TreeView2->SelectedItem()->Text());
}

void frm紧急程度时间段设置::Command1_Click() {
    // Text1 is checked before Text2; the first bad box is refused and focused, and nothing is
    // saved.
    for (QLineEdit* hours : {Text1, Text2}) {
        if (!wholeHours(hours->text())) {
            ui::Refuse(kHoursRefused, hours);
            return;
        }
    }
    trap([this] {
        // Both levels are written before the single commit, so the two rows are committed
        // together. The window stays open after saving.
        db::Transaction t(gConn);
        saveLevel(kUrgent, Text1->text(), Text3->text());
        saveLevel(kOrdinary, Text2->text(), Text4->text());
        t.commit();
    });
}
