/*
 * Edits the table XZ紧急程度 of document urgency levels, each with a name, a time limit in hours and
 * the posts exempt from that limit, listed in the order of the column 序. A line editor, Text1, is
 * laid over the grid's current cell and writes into the cell as it is typed, and saving reads the
 * cell texts back from the grid. Every listed row carries a session::ListedStep with its ID and
 * number as read; adding, saving, deleting and moving go through session helpers that check those
 * numbers, and relist through levelGone when they report a change. A chooser panel with a
 * department tree picks the exempt posts and saves the row at once.
 */
#include "seals/urgency_levels.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <stdexcept>

#include "organization/department_tree.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/key_press.h"
#include "platform/key_rules.h"
#include "platform/number.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;
using platform::place;

// The window size and the top of the button row, in twips; twipsToPixels converts them for resize.
constexpr int kWidth = 11640;
constexpr int kHeight = 7050;
constexpr int kButtonTop = 6510;
// Grid columns: 0 the row number, 1 the name, 2 the limit, 3 the exempt post names and 4 their
// codes, both joined by '|', and 5 the level's ID; columns 4 and 5 get width 0.
constexpr int kNameCol = 1;
constexpr int kLimitCol = 2;
constexpr int kPostsCol = 3;
constexpr int kCodesCol = 4;
constexpr int kIdCol = 5;
// Command1_Click reads tree nodes drawn with this image as posts.
constexpr int kPostImage = 2;
// Command7's size in twips; positionEditor caps its height at the cell's height.
constexpr int kChooserButtonWidth = 255;
constexpr int kChooserButtonHeight = 285;
const QString kBrowseCaption = QStringLiteral("添加");
const QString kAddCaption = QStringLiteral("取消添加");
const QString kNoDuplicates = QStringLiteral("注意：紧急程度不能名称重复");
const QChar kBar = QLatin1Char('|');

// The levels as the grid numbers them: the whole table is one ordered list.
session::StepList levels() {
    return {QStringLiteral("XZ紧急程度"), QStringLiteral("ID"), QStringLiteral("序"), QString(),
            QVariant()};
}

// A solid triangle pointing the way of the arrow, for the buttons and the row marker.
QPixmap triangle(Qt::ArrowType direction, int side) {
    // The points lie between 20% and 80% of the side: for side 16, lo is 3.2, hi is 12.8 and mid
    // is 8, so the up arrow is (8, 3.2), (12.8, 12.8), (3.2, 12.8). Any direction other than up or
    // down draws a right arrow.
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const double lo = side * 0.2;
    const double hi = side * 0.8;
    const double mid = side * 0.5;
    QPolygonF shape;
    switch (direction) {
        case Qt::UpArrow:
            shape << QPointF(mid, lo) << QPointF(hi, hi) << QPointF(lo, hi);
            break;
        case Qt::DownArrow:
            shape << QPointF(lo, lo) << QPointF(hi, lo) << QPointF(mid, hi);
            break;
        default:
            shape << QPointF(lo, lo) << QPointF(hi, mid) << QPointF(lo, hi);
            break;
    }
    p.drawPolygon(shape);
    return pixmap;
}

// A stored time limit in plain decimal notation; NULL shows as an empty cell.
QString limitText(const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    // A value already held as text is shown as stored. A number is printed at the shortest
    // precision that reads back the same, so a stored 2.50 shows as "2.5" and 24 as "24"; a value
    // NumberOf cannot read is shown as its raw text.
    if (value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    const std::optional<double> hours = platform::NumberOf(value.toString());
    return hours ? QString::number(*hours, 'f', QLocale::FloatingPointShortest) : value.toString();
}

// The time limit as the table takes it. Text that is no number is refused here: bound as a
// value, it would no longer be refused by the database.
double limitOf(const QString& text) {
    const std::optional<double> hours = platform::NumberOf(text);
    // The exception leaves saveRow before any write, and trap shows its message in the error box.
    if (!hours) {
        throw std::runtime_error(
            QStringLiteral("处理时限“%1”不是数字，请输入小时数").arg(text).toStdString());
    }
    return *hours;
}

// An empty text that binds as an empty value, never as NULL.
QString notNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

QLabel* picture(QWidget* parent, const QString& name, const QPixmap& pixmap, int left, int top) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(pixmap);
    place(l, left, top, 240, 240);
    return l;
}

}  // namespace

frm文件紧急程度及处理时限设置::frm文件紧急程度及处理时限设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm文件紧急程度及处理时限设置"));
    setCaption(QStringLiteral("文件紧急程度及处理时限设置"));
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // A click edits the cell: the arrows only move.
    MSFlexGrid1->setClickOnRowKeys(false);
    MSFlexGrid1->setCols(6);
    MSFlexGrid1->setRows(1);
    const QStringList headers{QStringLiteral("序"),
                              QStringLiteral("紧急程度"),
                              QStringLiteral("处理时限(小时)"),
                              QStringLiteral("不限制处理时限的岗位"),
                              QString(),
                              QString()};
    // The code and ID columns get width 0, so they hold data without being seen.
    const int widths[] = {600, 2400, 1700, 6750, 0, 0};
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, headers[c]);
        MSFlexGrid1->setFixedAlignment(c, platform::FlexGrid::flexAlignCenterCenter);
        MSFlexGrid1->setColAlignment(c, c == 0 ? platform::FlexGrid::flexAlignCenterCenter
                                               : platform::FlexGrid::flexAlignLeftCenter);
        MSFlexGrid1->setColWidth(c, widths[c]);
    }
    MSFlexGrid1->setAccessibleName(caption());
    place(MSFlexGrid1, 60, 60, kWidth - 120, 6345);

    Label1 = platform::newLabel(this, QStringLiteral("处理时限设置为0表示没有处理时间限制"), 120,
                                6450, 3840, 255, QStringLiteral("Label1"));
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    Label2 =
        platform::newLabel(this, kNoDuplicates, 120, 6735, 3840, 255, QStringLiteral("Label2"));
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);

    const QString moves[] = {QStringLiteral("上移"), QStringLiteral("下移")};
    const Qt::ArrowType arrows[] = {Qt::UpArrow, Qt::DownArrow};
    // Index 0 moves a level up and index 1 moves it down; the lambda keeps i so that
    // Command8_Click knows the direction.
    for (int i = 0; i < 2; ++i) {
        Command8[i] = platform::newButton(this, QStringLiteral("Command8(%1)").arg(i), QString(),
                                          4080 + i * 555, kButtonTop, 495, 420);
        Command8[i]->setIcon(QIcon(triangle(arrows[i], 16)));
        Command8[i]->setAccessibleName(moves[i]);
        Command8[i]->setToolTip(moves[i]);
        connect(Command8[i], &QPushButton::clicked, this,
                [this, i] { trap([this, i] { Command8_Click(i); }); });
    }
    Command3 = platform::newButton(this, QStringLiteral("Command3"), kBrowseCaption, 5790,
                                   kButtonTop, 1215, 420);
    Command4 = platform::newButton(this, QStringLiteral("Command4"), QStringLiteral("保存"), 7140,
                                   kButtonTop, 1215, 420);
    Command5 = platform::newButton(this, QStringLiteral("Command5"), QStringLiteral("删除"), 8490,
                                   kButtonTop, 1215, 420);
    Command6 = platform::newButton(this, QStringLiteral("Command6"), QStringLiteral("退出"), 9840,
                                   kButtonTop, 1215, 420);

    // Text1 is the cell editor: it has no frame so that it sits flush in the cell, the event
    // filter catches Enter, and the key rule limits what may be typed in the limit column.
    Text1 = platform::newTextBox(this, QStringLiteral("Text1"), 0, 0, 1000);
    Text1->setFrame(false);
    Text1->installEventFilter(this);
    platform::setKeyRule(
        Text1, [this](QChar typed, const QString& text, int) { return editorTakes(typed, text); });
    Text1->hide();
    // Picture2 marks the edited row in column 0.
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(triangle(Qt::RightArrow, 14));
    Picture2->setAlignment(Qt::AlignCenter);
    Picture2->setAutoFillBackground(true);
    Picture2->hide();
    // Command7 opens the post chooser; MSFlexGrid1_Click shows it only in the posts column.
    Command7 = platform::newButton(this, QStringLiteral("Command7"), QString(), 0, 0,
                                   kChooserButtonWidth, kChooserButtonHeight);
    Command7->setIcon(QIcon(triangle(Qt::DownArrow, 12)));
    Command7->setAccessibleName(QStringLiteral("不受时限限制的岗位"));
    Command7->setToolTip(Command7->accessibleName());
    Command7->hide();

    buildChooser();

    // The tree lists the departments with their posts, all loaded at once, shown as "code name"
    // and with checkboxes; Command1_Click splits that text into code and name.
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{.order = DeptTree::Order::DisplayPosition,
                                      .posts = DeptTree::Posts::AllAtLoad,
                                      .postText = DeptTree::PostText::CodeAndName,
                                      .checkboxes = true,
                                      .postTableOnly = true});

    // Command3's caption follows the mode: 添加 while browsing and 取消添加 while adding.
    mode_.captions(Command3, {{Mode::Browse, kBrowseCaption}, {Mode::Add, kAddCaption}});
    connect(MSFlexGrid1, &platform::FlexGrid::Click, this,
            [this] { trap([this] { MSFlexGrid1_Click(); }); });
    // While the editor is open, it follows its cell as the grid scrolls.
    connect(MSFlexGrid1, &platform::FlexGrid::Scroll, this, [this] {
        if (!Text1->isHidden()) {
            positionEditor();
        }
    });
    // The editor writes into the current cell as it is typed: moving to another cell puts it
    // away.
    connect(MSFlexGrid1, &platform::FlexGrid::RowColChange, this, [this] {
        Text1->hide();
        Picture2->hide();
        Command7->hide();
    });
    // Each keystroke lands in the grid at once, so saveRow and the chooser read the typed text
    // from the grid; with only the header row there is no cell to write.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Text1->isHidden() && MSFlexGrid1->Rows() > 1) {
            MSFlexGrid1->setTextMatrix(MSFlexGrid1->Row(), MSFlexGrid1->Col(), text);
        }
    });
    connect(Command3, &QPushButton::clicked, this, [this] { trap([this] { Command3_Click(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { trap([this] { Command4_Click(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { trap([this] { Command5_Click(); }); });
    // Exit and the chooser's cancel run without trap; cancel only closes the panel, so its ticks
    // are not kept.
    connect(Command6, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Command7, &QPushButton::clicked, this, [this] { trap([this] { Command7_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { trap([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, Picture1, &QWidget::hide);
    // The window starts in browse mode, with saving and the level buttons off.
    browse();
}

frm文件紧急程度及处理时限设置::~frm文件紧急程度及处理时限设置() = default;

void frm文件紧急程度及处理时限设置::buildChooser() {
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setLineWidth(2);
    Picture1->setAutoFillBackground(true);
    // The chooser panel lies over the right part of the grid and stays hidden until Command7 is
    // clicked.
    place(Picture1, 5550, 30, 5955, 6915);
    QLabel* title =
        platform::newLabel(Picture1, QStringLiteral("不受时限限制的岗位"), 120, 120, 3000, 255);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    Image1[1] =
        picture(Picture1, QStringLiteral("Image1(1)"),
                platform::pictureIcon(platform::Picture::Department).pixmap(16, 16), 120, 450);
    platform::newLabel(Picture1, QStringLiteral("表示部门"), 420, 450, 1000, 240);
    Image1[0] = picture(Picture1, QStringLiteral("Image1(0)"),
                        platform::pictureIcon(platform::Picture::Post).pixmap(16, 16), 1500, 450);
    platform::newLabel(Picture1, QStringLiteral("表示岗位"), 1800, 450, 1000, 240);
    TreeView1 = new platform::TreeView(Picture1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(title->text());
    TreeView1->setImageList(platform::standardImageList());
    place(TreeView1, 120, 780, 5715, 5460);
    Command1 = platform::newButton(Picture1, QStringLiteral("Command1"), QStringLiteral("确定"),
                                   3240, 6360, 1215, 420);
    Command2 = platform::newButton(Picture1, QStringLiteral("Command2"), QStringLiteral("取消"),
                                   4560, 6360, 1215, 420);
    new platform::PanelKeys(Picture1, Command2);
    Picture1->hide();
}

bool frm文件紧急程度及处理时限设置::trap(const std::function<void()>& body) {
    // A failure is shown as text in the error box without an icon, and the result of Trap is
    // passed on.
    return Trap(ErrorBox::Text({}, ui::Icon::None), body);
}

void frm文件紧急程度及处理时限设置::Form_Load() {
    // The size is that of the inside of the window; the frame and title bar come on top.
    if (QMdiSubWindow* frame = subWindow()) {
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        frame->resize(platform::twipsToPixels(kWidth) + 2 * border,
                      platform::twipsToPixels(kHeight) +
                          style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    }
    // Each load step has its own trap, so a failing level read does not stop the tree from
    // loading.
    trap([this] { 读取紧急程度设置(); });
    trap([this] { deptTree_->LoadDeptTree(); });
}

void frm文件紧急程度及处理时限设置::读取紧急程度设置() {
    ReopenConnection();
    const db::Rows rows = gConn.query(
        QStringLiteral("Select ID,紧急程度,时限,岗位,岗位编号, 序 From XZ紧急程度 Order By 序"));
    platform::FlexGrid& grid = *MSFlexGrid1;
    grid.setUpdatesEnabled(false);
    // setRows(1) drops the old rows, with their row values, before the grid grows to the new
    // count.
    grid.setRows(1);
    grid.setRows(1 + rows.size());
    int r = 0;
    for (const db::Row& row : rows) {
        ++r;
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, kNameCol, row.text(1));
        grid.setTextMatrix(r, kLimitCol, limitText(row.value(2)));
        grid.setTextMatrix(r, kPostsCol, row.text(3));
        grid.setTextMatrix(r, kCodesCol, row.text(4));
        grid.setTextMatrix(r, kIdCol, row.text(0));
        // The level as read, which every write of its number checks.
        setListedLevel(r, {row.toInt(0), session::ListedNumber(row.value(5))});
    }
    grid.setUpdatesEnabled(true);
    browse();
}

void frm文件紧急程度及处理时限设置::browse() {
    // With proposal_ reset, no later save of the last row can insert a level.
    mode_.set(Mode::Browse);
    proposal_.reset();
    Command4->setEnabled(false);
    setLevelButtons(false);
    Picture1->hide();
    Command7->hide();
    Text1->hide();
    Picture2->hide();
}

void frm文件紧急程度及处理时限设置::setLevelButtons(bool enabled) {
    Command5->setEnabled(enabled);
    Command8[0]->setEnabled(enabled);
    Command8[1]->setEnabled(enabled);
}

// ---- The editor over the grid ----

void frm文件紧急程度及处理时限设置::MSFlexGrid1_Click() {
    // Everything shown for the previous cell is put away first, and below it is shown again only
    // for the new cell.
    Command7->hide();
    Picture2->hide();
    Text1->hide();
    setLevelButtons(false);
    platform::FlexGrid& grid = *MSFlexGrid1;
    if (grid.Rows() <= 1) {
        return;
    }
    const bool adding = mode_.is(Mode::Add);
    // In add mode the edited row is always the new last row, whichever row was clicked.
    if (adding) {
        grid.setRow(grid.Rows() - 1);
    }
    const int row = grid.Row();
    const int col = grid.Col();
    // Delete and move apply only to listed levels, and the new row carries no ListedStep.
    if (isListed(row)) {
        setLevelButtons(true);
    }
    Command4->setEnabled(true);
    static_cast<QAbstractItemView&>(grid).scrollTo(grid.model()->index(row, col));

    Text1->setText(grid.TextMatrix(row, col));
    // A listed level's name is read-only because saveRow's update never writes 紧急程度, and the posts
    // column is filled only through the chooser. Example: while adding, column 1 is editable; in a
    // listed row it is not.
    Text1->setReadOnly((!adding && col == kNameCol) || col == kPostsCol);
    positionEditor();
    Picture2->show();
    Picture2->raise();
    Text1->show();
    Text1->raise();
    if (col == kPostsCol) {
        Command7->show();
        Command7->raise();
    }
    Text1->setCursorPosition(static_cast<int>(Text1->text().size()));
    Text1->setFocus();
}

void frm文件紧急程度及处理时限设置::positionEditor() {
    const platform::FlexGrid& grid = *MSFlexGrid1;
    // The cell's rectangle is in viewport coordinates and is mapped to the form's, where the
    // editor is a child. The marker is at most 16 pixels wide, and Command7 sits at the cell's
    // right edge.
    const QRect cell = grid.cellRect(grid.Row(), grid.Col());
    const QPoint at = grid.viewport()->mapTo(this, cell.topLeft());
    Text1->setGeometry(QRect(at, cell.size()));
    const QRect marker = grid.cellRect(grid.Row(), 0);
    Picture2->setGeometry(QRect(grid.viewport()->mapTo(this, marker.topLeft()),
                                QSize(std::min(marker.width(), 16), marker.height())));
    const int w = platform::twipsToPixels(kChooserButtonWidth);
    // No taller than the cell, so that the row below stays in view.
    Command7->setGeometry(at.x() + cell.width() - w, at.y(), w,
                          std::min(cell.height(), platform::twipsToPixels(kChooserButtonHeight)));
}

bool frm文件紧急程度及处理时限设置::eventFilter(QObject* watched, QEvent* event) {
    // Enter, key code 13, is consumed by returning true, so Text1 itself never receives it.
    if (watched == Text1 && event->type() == QEvent::KeyPress &&
        platform::keyAscii(*static_cast<QKeyEvent*>(event)) == 13) {
        trap([this] { Text1_Enter(); });
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frm文件紧急程度及处理时限设置::Text1_Enter() {
    platform::FlexGrid& grid = *MSFlexGrid1;
    // Enter moves the editor one column to the right, up to the posts column, where it does
    // nothing. Example: from the name in column 1 it opens the limit in column 2.
    if (grid.Col() < kPostsCol) {
        grid.setCol(grid.Col() + 1);
        MSFlexGrid1_Click();
    }
}

bool frm文件紧急程度及处理时限设置::editorTakes(QChar typed, const QString& text) const {
    // The limit column takes only digits and a single '.': with "1.5" typed, a second '.' is
    // refused. Every other column takes anything.
    if (MSFlexGrid1->Col() != kLimitCol) {
        return true;
    }
    return (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) ||
           (typed == QLatin1Char('.') && !text.contains(QLatin1Char('.')));
}

// ---- Adding, saving, deleting and moving levels ----

void frm文件紧急程度及处理时限设置::Command3_Click() {
    Command7->hide();
    platform::FlexGrid& grid = *MSFlexGrid1;
    // Cancelling an add drops the appended last row, which was never written.
    if (mode_.is(Mode::Add)) {
        mode_.set(Mode::Browse);
        proposal_.reset();
        grid.setRows(grid.Rows() - 1);
        Picture2->hide();
        Text1->hide();
        // Nothing is shown: the list marks no level until the user picks one.
        platform::awaitPick(MSFlexGrid1, {Command4, Command5});
        return;
    }
    // The new level is numbered after the levels as listed.
    proposal_ = session::ProposeStep(gConn, levels(), listedLevels());
    mode_.set(Mode::Add);
    Command4->setEnabled(true);
    setLevelButtons(false);
    const int row = grid.Rows();
    grid.setRows(row + 1);
    grid.setTextMatrix(row, 0, QString::number(row));
    // A new level starts with limit "0", which Label1 explains as no time limit, and the editor
    // opens on its name.
    grid.setTextMatrix(row, kLimitCol, QStringLiteral("0"));
    grid.setRow(row);
    grid.setCol(kNameCol);
    MSFlexGrid1_Click();
}

void frm文件紧急程度及处理时限设置::Command4_Click() {
    const platform::FlexGrid& grid = *MSFlexGrid1;
    if (grid.Rows() <= 1) {
        return;
    }
    // While adding, the new last row is saved, whatever row is current.
    saveRow(mode_.is(Mode::Add) ? grid.Rows() - 1 : grid.Row());
}

void frm文件紧急程度及处理时限设置::saveRow(int row) {
    platform::FlexGrid& grid = *MSFlexGrid1;
    // A limit that is no number throws here, before anything is written. Without posts, names and
    // codes both bind as textOrNull gives them; with posts, the codes bind as text, an empty one
    // as "".
    const double limit = limitOf(grid.TextMatrix(row, kLimitCol));
    const QString names = grid.TextMatrix(row, kPostsCol);
    const QVariant namesValue = textOrNull(names);
    const QVariant codesValue = names.isEmpty()
                                    ? textOrNull(QString())
                                    : QVariant(notNull(grid.TextMatrix(row, kCodesCol)));

    // Only the new last row with a proposal is inserted. Its name is compared exactly as typed,
    // with no trimming.
    if (proposal_ && row == grid.Rows() - 1) {
        const QString name = notNull(grid.TextMatrix(row, kNameCol));
        ReopenConnection();
        enum class Added { Yes, Duplicate, ListChanged } added = Added::Yes;
        {
            db::Transaction t(gConn);
            // The duplicate check and the insert share one transaction, which is committed only
            // after WriteProposed has run the insert.
            if (gConn
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM XZ紧急程度 WHERE 紧急程度 = ?"),
                            {name})
                    .toLongLong() > 0) {
                added = Added::Duplicate;
            } else if (session::WriteProposed(gConn, *proposal_, [&](qint64 number) {
                           gConn.exec(QStringLiteral("Insert Into XZ紧急程度(序, 紧急程度, 时限, "
                                                     "岗位, 岗位编号) Values(?, ?, ?, ?, ?)"),
                                      {number, name, limit, namesValue, codesValue});
                       })) {
                t.commit();
            } else {
                // The new level's number, that of its row, may be one a level added or moved
                // by another console holds now.
                added = Added::ListChanged;
            }
        }
        if (added == Added::Duplicate) {
            ui::MsgBox(kNoDuplicates);
            return;
        }
        if (added == Added::ListChanged) {
            levelGone();
            return;
        }
        // The whole list is read again, which gives the new row its ID and its ListedStep.
        读取紧急程度设置();
        return;
    }

    // A row without a ListedStep that is not the proposed new row has no stored level to update.
    if (!isListed(row)) {
        return;
    }
    // The level takes the number of its row only while it holds the number it was listed with.
    const session::ListedStep level = listedLevel(row);
    const session::ShownRecord shown = shownLevel(row);
    ReopenConnection();
    // Because of the &&, the update runs only after PlaceSteps has given the level its row's
    // number; a gone record or a gone row relists the levels.
    if (!session::WriteUnderRecord(
            shown,
            [&] {
                return session::PlaceSteps(gConn, levels(), {{level, row}}) &&
                       gConn.execOne(QStringLiteral("Update XZ紧急程度 Set 时限=?, 岗位=?, "
                                                    "岗位编号=? Where ID=?"),
                                     {limit, namesValue, codesValue, shown.id()});
            },
            session::RowNotWritten{.recordGone = [this] { levelGone(); },
                                   .rowGone = [this] { levelGone(); }})) {
        return;
    }
    Text1->hide();
    Command7->hide();
    Picture2->hide();
    // The limit cell is reprinted as stored, so a typed "2.50" shows as "2.5".
    grid.setTextMatrix(row, kLimitCol, limitText(limit));
    // The row's ListedStep now holds the number just written, which later writes check.
    setListedLevel(row, {level.id, row});
}

bool frm文件紧急程度及处理时限设置::isListed(int row) const {
    // A row counts as listed when its row value holds a ListedStep; the appended add row has none
    // until the list is read again.
    return MSFlexGrid1->RowValue(row).metaType() == QMetaType::fromType<session::ListedStep>();
}

session::ListedStep frm文件紧急程度及处理时限设置::listedLevel(int row) const {
    return MSFlexGrid1->RowValue(row).value<session::ListedStep>();
}

void frm文件紧急程度及处理时限设置::setListedLevel(int row, const session::ListedStep& level) {
    MSFlexGrid1->setRowValue(row, QVariant::fromValue(level));
}

QList<session::ListedStep> frm文件紧急程度及处理时限设置::listedLevels(int leaving) const {
    QList<session::ListedStep> listed;
    // The leaving row is skipped, so a delete passes the levels that remain, in grid order.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (r != leaving && isListed(r)) {
            listed << listedLevel(r);
        }
    }
    return listed;
}

session::ShownRecord frm文件紧急程度及处理时限设置::shownLevel(int row) const {
    // The level is identified by its listed ID together with the name shown in its row, which is
    // read-only for listed rows.
    return session::RecordWithId(
        QStringLiteral("XZ紧急程度"), {QStringLiteral("ID"), listedLevel(row).id},
        {QStringLiteral("紧急程度"), MSFlexGrid1->TextMatrix(row, kNameCol)});
}

void frm文件紧急程度及处理时限设置::levelGone() {
    ui::MsgBox(QStringLiteral("该紧急程度已不存在或已被修改，列表将重新读取"));
    读取紧急程度设置();
}

void frm文件紧急程度及处理时限设置::Command5_Click() {
    platform::FlexGrid& grid = *MSFlexGrid1;
    const int row = grid.Row();
    // An empty grid or the new unsaved row has nothing to delete.
    if (grid.Rows() <= 1 || !isListed(row)) {
        return;
    }
    if (ui::MsgBox(
            QStringLiteral("是否要删除") + grid.TextMatrix(row, kNameCol) + QStringLiteral("?"),
            ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    // The levels left keep the order of the grid, numbered 1..n; only while each holds the
    // number it was listed with.
    const QList<session::ListedStep> remaining = listedLevels(row);
    // The level as listed: one renamed by another console meanwhile is not deleted.
    const session::ShownRecord shown = shownLevel(row);
    ReopenConnection();
    // The delete and the renumbering of the remaining levels run inside the same WriteUnderRecord
    // call; if either reports a change, the list is read again.
    if (!session::WriteUnderRecord(
            shown,
            [&] {
                session::DeleteShownRow(shown);
                return session::RewriteStepOrder(gConn, levels(), remaining);
            },
            session::RowNotWritten{.recordGone = [this] { levelGone(); },
                                   .rowGone = [this] { levelGone(); }})) {
        return;
    }
    // The grid follows the table: removing data row 2 of 1..4 turns rows 3 and 4 into 2 and 3, and
    // their numbers and ListedSteps are rewritten to match the 1..n order just stored.
    if (grid.Rows() == 2) {
        grid.setRows(1);
    } else {
        grid.RemoveItem(row);
        for (int r = 1; r < grid.Rows(); ++r) {
            grid.setTextMatrix(r, 0, QString::number(r));
            setListedLevel(r, {listedLevel(r).id, r});
        }
    }
    Text1->hide();
    Command7->hide();
    Picture2->hide();
    setLevelButtons(false);
    platform::awaitPick(MSFlexGrid1, {Command4});
}

void frm文件紧急程度及处理时限设置::Command8_Click(int index) {
    platform::FlexGrid& grid = *MSFlexGrid1;
    const int row = grid.Row();
    // Index 0 swaps with the row above and index 1 with the row below.
    const int neighbour = index == 0 ? row - 1 : row + 1;
    // Nothing moves while adding, past the first or the last data row, or when either row is
    // unlisted.
    if (mode_.is(Mode::Add) || row < 1 || neighbour < 1 || neighbour >= grid.Rows()) {
        return;
    }
    if (!isListed(row) || !isListed(neighbour)) {
        return;
    }
    const session::ListedStep moved = listedLevel(row);
    const session::ListedStep other = listedLevel(neighbour);
    // Both levels take the numbers of the rows they move to, or neither does; neither does when
    // another console changed their numbers since they were listed.
    if (!session::PlaceSteps(gConn, levels(), {{other, row}, {moved, neighbour}})) {
        levelGone();
        return;
    }
    // Unsaved edits of either level go with it and stay unsaved.
    for (int c = 1; c < grid.Cols(); ++c) {
        // Column 0 keeps its row number, and every other column swaps, the hidden codes and ID
        // included. Example: when row 3 moves up, the level from row 2 is written as 3 and the
        // moved level as 2.
        const QString text = grid.TextMatrix(row, c);
        grid.setTextMatrix(row, c, grid.TextMatrix(neighbour, c));
        grid.setTextMatrix(neighbour, c, text);
    }
    // Each level now holds the number of its row.
    setListedLevel(row, {other.id, row});
    setListedLevel(neighbour, {moved.id, neighbour});
    // The selection follows the moved level, and the editor reopens on it.
    grid.setRow(neighbour);
    MSFlexGrid1_Click();
}

// ---- The post chooser ----

int frm文件紧急程度及处理时限设置::rowOfLevel(std::optional<qint64> id) const {
    const platform::FlexGrid& grid = *MSFlexGrid1;
    // No ID means the new row: the last row while adding, otherwise -1. A level with an ID is
    // looked up by it, because rows may have been relisted or reordered while the chooser was
    // open.
    if (!id) {
        return mode_.is(Mode::Add) && grid.Rows() > 1 ? grid.Rows() - 1 : -1;
    }
    for (int r = 1; r < grid.Rows(); ++r) {
        if (isListed(r) && listedLevel(r).id == *id) {
            return r;
        }
    }
    return -1;
}

void frm文件紧急程度及处理时限设置::Command7_Click() {
    const platform::FlexGrid& grid = *MSFlexGrid1;
    const int row = grid.Row();
    // The chooser remembers its level by ID, or by none for the new row, so Command1_Click finds
    // the right row even if the current row changes meanwhile.
    chooserLevel_ = mode_.is(Mode::Add) || !isListed(row)
                        ? std::nullopt
                        : std::optional<qint64>(listedLevel(row).id);
    Picture1->show();
    // The tree's nodes are numbered from 1. Every tick is cleared, then the row's stored codes are
    // ticked on the nodes keyed 'G' followed by each code.
    for (int i = 1; i <= TreeView1->Count(); ++i) {
        TreeView1->NodeAt(i)->setChecked(false);
    }
    // A post stopped since, or one whose department is not in the tree, ticks nothing. The
    // ticked posts are in view: their departments open, the first of them scrolled to.
    platform::TreeNode* first = nullptr;
    if (!grid.TextMatrix(row, kPostsCol).isEmpty()) {
        for (const QString& code : grid.TextMatrix(row, kCodesCol).split(kBar)) {
            if (platform::TreeNode* node = TreeView1->Node(QLatin1Char('G') + code)) {
                node->setChecked(true);
                node->EnsureVisible();
                first = first != nullptr ? first : node;
            }
        }
    }
    // Scrolling to the first ticked post again at the end leaves it in view after later
    // EnsureVisible calls scrolled elsewhere.
    if (first != nullptr) {
        first->EnsureVisible();
    }
    Picture1->raise();
    TreeView1->setFocus();
}

void frm文件紧急程度及处理时限设置::Command1_Click() {
    const int row = rowOfLevel(chooserLevel_);
    // The level left the grid while the chooser was open, so the panel closes and nothing is
    // written.
    if (row < 1) {
        Picture1->hide();
        return;
    }
    QStringList names;
    QStringList codes;
    for (int i = 1; i <= TreeView1->Count(); ++i) {
        const platform::TreeNode* node = TreeView1->NodeAt(i);
        // A ticked post's text "code name" splits at the first blank: "03 收发 室" gives code "03"
        // and name "收发 室".
        if (node->Image() == kPostImage && node->Checked()) {
            // "code name": the name is stored whole, blanks and all.
            const QString text = node->Text();
            codes << platform::FirstWord(text);
            names << text.section(QLatin1Char(' '), 1);
        }
    }
    platform::FlexGrid& grid = *MSFlexGrid1;
    // Names and codes keep the same order, both joined by '|', so the nth name belongs to the nth
    // code.
    grid.setTextMatrix(row, kPostsCol, names.join(kBar));
    grid.setTextMatrix(row, kCodesCol, codes.join(kBar));
    // setTextMatrix does not reach the editor, so an open editor on this cell is updated too.
    if (!Text1->isHidden() && grid.Row() == row && grid.Col() == kPostsCol) {
        Text1->setText(names.join(kBar));
    }
    // The choice is written at once; for the new row this inserts the whole level.
    saveRow(row);
    Picture1->hide();
}
