/*
 * Builds and runs the seal settings window: a filter strip over a grid of seals, a lower panel
 * with the seal picture on the left and the edit frame on the right, and two hidden pop-ups for
 * choosing a department and for giving a reason to stop using a seal. Positions and sizes are
 * given in twips and converted by the platform placement helpers, and Form_Resize with
 * Picture1_Resize and Picture3_Resize keeps the layout following the window. A WindowMode drives
 * the captions and enabled states that depend on browsing or adding, and nearly every handler runs
 * inside trap, which shows a thrown error in a box titled kErrorTitle.
 */
#include "seals/seal_register.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <stdexcept>

#include "organization/department_tree.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/trap.h"

namespace {

using platform::heightOf;
using platform::leftOf;
using platform::Mode;
using platform::place;
using platform::setHeight;
using platform::setLeft;
using platform::setTop;
using platform::setWidth;
using platform::topOf;
using platform::widthOf;

// Given to mode_ with kAddCaption, so Command5's caption follows the mode instead of being tested
// by the window.
const QString kBrowseCaption = QStringLiteral("新增");
const QString kAddCaption = QStringLiteral("取消新增");
const QString kErrorTitle = QStringLiteral("系统提示");
// The filter offered by the file dialog in Label2_Click.
const QString kPictureFilter = QStringLiteral("图片文件 (*.jpg *.bmp)");
// Height of Picture1 in twips; the frames inside it are 60 shorter and the picture viewport 480
// shorter.
constexpr int kPanelHeight = 4125;
constexpr int kStatusBarHeight = 375;
constexpr int kEditFrameWidth = 7665;
// Also the grid's margin: Picture1_Resize takes 1.6 times this left edge off the window width for
// the grid's width.
constexpr int kGridLeft = 60;
constexpr int kGridTop = 660;
// The design's back colour &H00C7F5FE of the stop panel.
const QColor kStopPanelColour(0xFE, 0xF5, 0xC7);

// A labelled text box: the label names the box for the keyboard and for assistive tools.
QLineEdit* labelledBox(const QString& caption, const QString& name, QWidget* parent, int labelLeft,
                       int labelWidth, int left, int top, int width) {
    // The label sits 45 twips lower than the box so its text lines up with the box's text.
    QLabel* l = platform::newLabel(parent, caption, labelLeft, top + 45, labelWidth, 255);
    QLineEdit* e = platform::newTextBox(parent, name, left, top, width);
    // labelFor ties the label to the box it names.
    platform::labelFor(l, e);
    return e;
}

// A pop-up panel: a raised box over the window, hidden until asked for.
QFrame* popUp(const QString& name, QWidget* parent, int width, int height) {
    // Created at 0, 0 and hidden; centre moves it into the middle of the window when it is shown.
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setLineWidth(2);
    p->setAutoFillBackground(true);
    place(p, 0, 0, width, height);
    p->hide();
    return p;
}

}  // namespace

// The build steps run in this order because the edit frame lives inside Picture1 from the picture
// panel, and deptTree_ needs TreeView1 from the chooser; handlers are connected only once every
// widget exists.
frm印章设置::frm印章设置()
    : Form(Kind::MdiChild), random_([] { return QRandomGenerator::global()->generateDouble(); }) {
    setObjectName(QStringLiteral("frm印章设置"));
    setCaption(QStringLiteral("印章设置"));
    resize(platform::twipsToPixels(15360), platform::twipsToPixels(9000));
    buildFilterStrip();
    buildPicturePanel();
    buildEditFrame();
    buildDepartmentChooser();
    buildStopPanel();

    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"), {}, 0);

    // DeptTree works on TreeView1 by reference, ordering departments by display position.
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{.order = DeptTree::Order::DisplayPosition});
    connectHandlers();
    // Lays everything out once, after StatusBar1 exists, since Form_Resize places it.
    Form_Resize();
}

frm印章设置::~frm印章设置() = default;

// Replaces the random source the constructor installed.
void frm印章设置::setRandomSource(std::function<double()> source) {
    random_ = std::move(source);
}

void frm印章设置::buildFilterStrip() {
    // The strip fits the main window's first size, 717 pixels wide.
    Label1 = platform::newLabel(this, QStringLiteral("查询条件设置"), 60, 225, 1170, 255);
    Label1->setObjectName(QStringLiteral("Label1"));
    Check1 = platform::newCheckBox(this, QStringLiteral("Check1"), QStringLiteral("按管理部门"),
                                   1290, 195, 1320);
    Text10 = platform::newTextBox(this, QStringLiteral("Text10"), 2625, 180, 1700);
    // The box has no label of its own, so it borrows the check box's text as its accessible name.
    Text10->setAccessibleName(Check1->text());
    Command9 = platform::newButton(this, QStringLiteral("Command9"), QStringLiteral("…"), 4340, 180,
                                   330, 330);
    Command9->setAccessibleName(QStringLiteral("选择管理部门"));
    Check2 = platform::newCheckBox(this, QStringLiteral("Check2"), QStringLiteral("按管理人"), 4790,
                                   195, 1110);
    Text1 = platform::newTextBox(this, QStringLiteral("Text1"), 5915, 180, 1000);
    Text1->setAccessibleName(Check2->text());
    Command12 = platform::newButton(this, QStringLiteral("Command12"), QStringLiteral("查询"), 7035,
                                    135, 780, 420);
    Check3 = platform::newCheckBox(this, QStringLiteral("Check3"),
                                   QStringLiteral("显示已终止使用的印章设置"), 7935, 195, 2760);

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("印章列表"));
    // The grid's columns come from this format string, so Cols() on the next line counts them.
    MSFlexGrid1->setFormatString(
        QStringLiteral("序|<印章名称                          |>高度(cm)     |>宽度(cm)    "
                       "|<印章管理部门                  |<印章管理岗位                    "
                       "|<印章管理人|"));
    MSFlexGrid1->centreHeadings();
    // The last column declared is given width 0.
    MSFlexGrid1->setColWidth(MSFlexGrid1->Cols() - 1, 0);
    place(MSFlexGrid1, kGridLeft, kGridTop, 15240, 3800);
}

void frm印章设置::buildPicturePanel() {
    // Picture1 holds both frames; Form_Resize keeps it directly above the status bar.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    place(Picture1, 0, 4500, 15360, kPanelHeight);

    Frame1 = platform::newFrame(Picture1, QStringLiteral("Frame1"), QStringLiteral("印章"));
    place(Frame1, 60, 0, 7500, kPanelHeight - 60);
    Picture2 = new QWidget(Frame1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    QPalette white = Picture2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture2->setPalette(white);
    place(Picture2, 120, 300, 7260, kPanelHeight - 480);

    // Picture3 is the label that shows the seal image inside the white viewport Picture2; centring
    // and the scroll bars move it around.
    Picture3 = new QLabel(Picture2);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    // A 10 × 10 placeholder until setPicture sizes it.
    place(Picture3, 0, 0, 10, 10);
    Label2 = new QLabel(QStringLiteral("鼠标单击该处选择印章图片"), Picture2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCursor(Qt::PointingHandCursor);
    // Reachable from the keyboard too: Enter or Space chooses the picture.
    Label2->setFocusPolicy(Qt::TabFocus);
    QPalette link = Label2->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(link);
    place(Label2, 60, 60, 3300, 255);
    // The form's eventFilter turns clicks and keys on Label2 into Label2_Click.
    Label2->installEventFilter(this);

    // The style's scroll bar thickness comes in pixels and is converted because place takes twips.
    const int thickness = platform::pixelsToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    HScroll1 = new QScrollBar(Qt::Horizontal, Picture2);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // Placeholder geometry; Picture3_Resize places and shows the bars only when the picture
    // overflows.
    place(HScroll1, 0, 0, 1000, thickness);
    HScroll1->hide();
    VScroll1 = new QScrollBar(Qt::Vertical, Picture2);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    place(VScroll1, 0, 0, thickness, 1000);
    VScroll1->hide();
}

void frm印章设置::buildEditFrame() {
    Frame2 = platform::newFrame(Picture1, QStringLiteral("Frame2"), QStringLiteral("印章设置"));
    // Starts at the design position; Picture1_Resize moves it against the right edge of Picture1.
    place(Frame2, 7680, 0, kEditFrameWidth, kPanelHeight - 60);

    // Label column and box column shared by most rows of the edit frame.
    constexpr int labelLeft = 150;
    constexpr int labelWidth = 1500;
    constexpr int boxLeft = 1710;
    Text2 = labelledBox(QStringLiteral("印章名称"), QStringLiteral("Text2"), Frame2, labelLeft,
                        labelWidth, boxLeft, 300, 5760);
    Text3 = labelledBox(QStringLiteral("印章高度(厘米)"), QStringLiteral("Text3"), Frame2,
                        labelLeft, labelWidth, boxLeft, 720, 2010);
    Text4 = labelledBox(QStringLiteral("印章宽度(厘米)"), QStringLiteral("Text4"), Frame2, 3900,
                        labelWidth, 5460, 720, 2010);
    Text5 = labelledBox(QStringLiteral("印章管理部门"), QStringLiteral("Text5"), Frame2, labelLeft,
                        labelWidth, boxLeft, 1140, 5340);
    // Read-only: the department, the post and the name are filled by the chooser and the drop-down
    // rather than typed.
    Text5->setReadOnly(true);
    Command1 = platform::newButton(Frame2, QStringLiteral("Command1"), QStringLiteral("…"), 7095,
                                   1140, 375, 330);
    Command1->setAccessibleName(QStringLiteral("选择印章管理部门"));
    Text6 = labelledBox(QStringLiteral("印章管理人 岗位"), QStringLiteral("Text6"), Frame2,
                        labelLeft, labelWidth, boxLeft, 1560, 3120);
    Text6->setReadOnly(true);
    Command2 = platform::newButton(Frame2, QStringLiteral("Command2"), QStringLiteral("…"), 4875,
                                   1560, 375, 330);
    Command2->setAccessibleName(QStringLiteral("选择印章管理人岗位"));
    Text7 = labelledBox(QStringLiteral("姓名"), QStringLiteral("Text7"), Frame2, 5370, 540, 5940,
                        1560, 1530);
    Text7->setReadOnly(true);

    // Disabled in both the browse and add states set below.
    Frame3 = platform::newFrame(Frame2, QStringLiteral("Frame3"), QStringLiteral("印章销毁记录"));
    place(Frame3, labelLeft, 2040, 4140, 1830);
    Text8 = labelledBox(QStringLiteral("销毁日期"), QStringLiteral("Text8"), Frame3, 120, 990, 1140,
                        330, 2370);
    Text8->setReadOnly(true);
    Command3 = platform::newButton(Frame3, QStringLiteral("Command3"), QStringLiteral("…"), 3540,
                                   330, 375, 330);
    Command3->setAccessibleName(QStringLiteral("选择销毁日期"));
    Text9 = labelledBox(QStringLiteral("销毁处理人"), QStringLiteral("Text9"), Frame3, 120, 990,
                        1140, 750, 2775);
    Command4 = platform::newButton(Frame3, QStringLiteral("Command4"), QStringLiteral("确定"), 1140,
                                   1230, 975, 420);

    // Starts with the browse caption; mode_.captions sets it again at once from the current mode.
    Command5 = platform::newButton(Frame2, QStringLiteral("Command5"), kBrowseCaption, 4410, 2160,
                                   1005, 420);
    Command6 = platform::newButton(Frame2, QStringLiteral("Command6"), QStringLiteral("确定"), 5438,
                                   2160, 1005, 420);
    Command7 = platform::newButton(Frame2, QStringLiteral("Command7"), QStringLiteral("终止使用"),
                                   6465, 2160, 1005, 420);
    Command8 = platform::newButton(Frame2, QStringLiteral("Command8"), QStringLiteral("退出"), 6465,
                                   2700, 1005, 420);

    // The posts offered by Command2; an empty list stops Command2_Click with a message.
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("印章管理人岗位"));
    postDrop_ = new platform::DropDown(List1);
}

void frm印章设置::buildDepartmentChooser() {
    // Hidden until showChooser centres it; both the seal and the filter buttons open it.
    Picture4 = popUp(QStringLiteral("Picture4"), this, 7215, 7755);
    platform::newLabel(Picture4, QStringLiteral("部门选择"), 120, 120, 2000, 255);
    TreeView1 = new platform::TreeView(Picture4);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("部门选择"));
    TreeView1->setImageList(platform::standardImageList());
    place(TreeView1, 120, 420, 6915, 6660);
    Command10 = platform::newButton(Picture4, QStringLiteral("Command10"), QStringLiteral("确定"),
                                    4500, 7170, 1155, 420);
    Command11 = platform::newButton(Picture4, QStringLiteral("Command11"), QStringLiteral("取消"),
                                    5880, 7170, 1155, 420);
    new platform::PanelKeys(Picture4, Command11);
}

void frm印章设置::buildStopPanel() {
    Picture5 = popUp(QStringLiteral("Picture5"), this, 4185, 2745);
    QPalette back = Picture5->palette();
    back.setColor(QPalette::Window, kStopPanelColour);
    Picture5->setPalette(back);
    QLabel* prompt =
        platform::newLabel(Picture5, QStringLiteral("请输入作废原因"), 240, 300, 3600, 255);
    Text11 = platform::newTextBox(Picture5, QStringLiteral("Text11"), 240, 720, 3705);
    // The buddy lets the label's shortcut move focus to the reason box.
    prompt->setBuddy(Text11);
    Text11->setAccessibleName(prompt->text());
    Command13 = platform::newButton(Picture5, QStringLiteral("Command13"), QStringLiteral("确定"),
                                    1500, 1860, 1095, 420);
    Command14 = platform::newButton(Picture5, QStringLiteral("Command14"), QStringLiteral("取消"),
                                    2775, 1860, 1095, 420);
    new platform::PanelKeys(Picture5, Command14);
}

// Most handlers go through trap so an exception ends in a message box; hiding a pop-up, opening
// the chooser, Command2 and the drop-down pick are connected directly.
void frm印章设置::connectHandlers() {
    // Command6, Command1 and Command2 work only while adding or editing, and Command5 swaps
    // between its two captions.
    mode_.captions(Command5, {{Mode::Browse, kBrowseCaption}, {Mode::Add, kAddCaption}})
        .enabledIn(Command6, {Mode::Add, Mode::Edit})
        .enabledIn(Command1, {Mode::Add, Mode::Edit})
        .enabledIn(Command2, {Mode::Add, Mode::Edit});
    connect(Command12, &QPushButton::clicked, this, [this] { trap([this] { 印章列表(); }); });
    connect(MSFlexGrid1, &platform::FlexGrid::Click, this,
            [this] { trap([this] { MSFlexGrid1_Click(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { trap([this] { Command5_Click(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { trap([this] { Command6_Click(); }); });
    connect(Command7, &QPushButton::clicked, this, [this] { trap([this] { Command7_Click(); }); });
    connect(Command13, &QPushButton::clicked, this,
            [this] { trap([this] { Command13_Click(); }); });
    connect(Command14, &QPushButton::clicked, this, [this] { Picture5->hide(); });
    // chooserTarget_ records whether the chooser was opened for the seal's department or for the
    // filter's.
    connect(Command1, &QPushButton::clicked, this, [this] { showChooser(DeptTarget::Seal); });
    connect(Command9, &QPushButton::clicked, this, [this] { showChooser(DeptTarget::Filter); });
    connect(Command10, &QPushButton::clicked, this,
            [this] { trap([this] { Command10_Click(); }); });
    connect(Command11, &QPushButton::clicked, this, [this] { Picture4->hide(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(postDrop_, &platform::DropDown::picked, this, [this] { List1_Click(); });
    // A scroll value moves the picture left by that many twips; at 0 it rests at the left edge,
    // which is where Picture3_Resize puts an overflowing picture.
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { setLeft(Picture3, -value); });
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { setTop(Picture3, -value); });
    connect(Command8, &QPushButton::clicked, this, [this] { Unload(); });
}

bool frm印章设置::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release or Return, Enter or Space on Label2 runs Label2_Click and consumes the
    // event; everything else goes on to Form.
    if (watched == Label2) {
        const bool clicked = event->type() == QEvent::MouseButtonRelease &&
                             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        bool pressed = false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            pressed = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        if (clicked || pressed) {
            trap([this] { Label2_Click(); });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// Maximised at every activation, without a close box: 退出 is the way out.
void frm印章设置::showAsDesigned() {
    // The sizing is set first; the activation hook below needs a sub-window inside an MDI area and
    // is skipped without one.
    setSizing(Sizing::Maximised);
    QMdiSubWindow* frame = subWindow();
    QMdiArea* host = platform::mdiHost();
    if (frame == nullptr || host == nullptr) {
        return;
    }
    // Each time this sub-window becomes active and is not maximised, it is maximised again; the
    // lambda holds only the frame pointer.
    connect(host, &QMdiArea::subWindowActivated, this, [frame](QMdiSubWindow* active) {
        if (active == frame && !frame->isMaximized()) {
            frame->setWindowState(Qt::WindowMaximized);
        }
    });
}

void frm印章设置::Form_Load() {
    showAsDesigned();
    // The tree and the list are trapped separately, so a failure loading departments still lets
    // the seal list load.
    trap([this] { deptTree_->LoadDeptTree(); });
    trap([this] { 印章列表(); });
}

void frm印章设置::trap(const std::function<void()>& body) {
    Trap(ErrorBox::Text(kErrorTitle), body);
}

// ---- Modes ----

void frm印章设置::clearEditArea() {
    // Also resets shownId_ to 0 and forgets the chosen picture path, so no earlier record or
    // picture carries over.
    for (QLineEdit* box : {Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9}) {
        box->clear();
    }
    shownId_ = 0;
    picturePath_.clear();
}

// Clears the edit area, makes the name editable, enters Add, keeps stopping and the destruction
// record disabled, and brings Label2 over the viewport as the prompt to pick a picture.
void frm印章设置::新增状态() {
    clearEditArea();
    Text2->setReadOnly(false);
    mode_.set(Mode::Add);
    Command7->setEnabled(false);
    Frame3->setEnabled(false);
    Label2->show();
    Label2->raise();
    // An empty picture shrinks Picture3 to a 30-twip square, which Picture3_Resize then centres.
    setPicture({}, 30);
}

// Like 新增状态, but the name stays read-only, the mode is Browse and the picture prompt is hidden.
void frm印章设置::初始状态() {
    clearEditArea();
    Text2->setReadOnly(true);
    mode_.set(Mode::Browse);
    Command7->setEnabled(false);
    Frame3->setEnabled(false);
    Label2->hide();
    setPicture({}, 30);
}

// ---- Department chooser, posts and picture choice ----

void frm印章设置::centre(QWidget* panel) {
    // Centred in the form's inner area, clamped at 0 so a panel larger than the window sticks to
    // its top-left; with ScaleWidth 15360 the 7215-wide chooser lands at left 4072.
    place(panel, std::max(0, (ScaleWidth() - widthOf(panel)) / 2),
          std::max(0, (ScaleHeight() - heightOf(panel)) / 2), widthOf(panel), heightOf(panel));
    panel->show();
    panel->raise();
}

void frm印章设置::showChooser(DeptTarget target) {
    chooserTarget_ = target;
    centre(Picture4);
    TreeView1->setFocus();
}

void frm印章设置::Command2_Click() {
    // An empty post list gets a message asking for a department rather than an empty drop-down.
    if (List1->count() == 0) {
        ui::MsgBox(QStringLiteral("请选择印章管理部门"));
        return;
    }
    // Over the edit frame's boxes, from its top, on the box's post.
    postDrop_->open(QRect(platform::twipsToPixels(150), platform::twipsToPixels(240),
                          platform::twipsToPixels(4845), platform::twipsToPixels(3600)),
                    Frame2, Text6, {.key = platform::FirstWord(Text6->text())});
}

void frm印章设置::Label2_Click() {
    const QString path = ui::GetOpenFileName(QString(), kPictureFilter);
    // An empty path means the dialog was cancelled, and nothing changes.
    if (path.isEmpty()) {
        return;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    // The path is stored only after the image has loaded, so a failed read throws with the
    // reader's message and keeps the earlier picture and path.
    if (image.isNull()) {
        throw std::runtime_error(reader.errorString().toStdString());
    }
    setPicture(image);
    picturePath_ = path;
}

// ---- Picture viewport and layout ----

void frm印章设置::setPicture(const QImage& image, int emptySide) {
    // A null image clears the label and makes it an emptySide square at its current position; a
    // real image sets the label to the image's pixel size, and both cases are then centred again.
    if (image.isNull()) {
        Picture3->clear();
        place(Picture3, leftOf(Picture3), topOf(Picture3), emptySide, emptySide);
    } else {
        Picture3->setPixmap(QPixmap::fromImage(image));
        Picture3->resize(image.size());
    }
    Picture3_Resize();
}

// Centres the picture in the viewport; a side it overflows gets its scroll bar.
void frm印章设置::Picture3_Resize() {
    const int w = widthOf(Picture2);
    const int h = heightOf(Picture2);
    const int pw = widthOf(Picture3);
    const int ph = heightOf(Picture3);
    // Centred with a floor of 0: in a viewport 7260 wide, a picture 3000 wide gets left 2130, and
    // one wider than the viewport gets left 0 with a scroll bar.
    setLeft(Picture3, std::max(0, (w - pw) / 2));
    setTop(Picture3, std::max(0, (h - ph) / 2));
    // Both bars are hidden first, so only a side that still overflows shows its bar.
    HScroll1->hide();
    VScroll1->hide();
    // Qt's scroll bars count in 32 bits: a picture of any width scrolls to its edge.
    if (pw > w) {
        // The bar runs along the viewport's bottom edge, 45 wider than the viewport; range 0 … pw
        // - w with page step w lets the last position show the picture's right edge, and one step
        // is 10 pixels in twips.
        place(HScroll1, 0, h - heightOf(HScroll1), w + 45, heightOf(HScroll1));
        HScroll1->setRange(0, pw - w);
        HScroll1->setPageStep(w);
        HScroll1->setSingleStep(platform::pixelsToTwips(10));
        HScroll1->setValue(0);
        HScroll1->show();
        HScroll1->raise();
    }
    if (ph > h) {
        // Same as the horizontal bar, along the right edge.
        place(VScroll1, w - widthOf(VScroll1), 0, widthOf(VScroll1), h + 45);
        VScroll1->setRange(0, ph - h);
        VScroll1->setPageStep(h);
        VScroll1->setSingleStep(platform::pixelsToTwips(10));
        VScroll1->setValue(0);
        VScroll1->show();
        VScroll1->raise();
    }
}

void frm印章设置::Form_Resize() {
    // The status bar is pinned to the bottom and Picture1 sits just above it, at full width.
    const int inner = ScaleHeight();
    const int width = ScaleWidth();
    place(StatusBar1, 0, inner - kStatusBarHeight, width, kStatusBarHeight);
    place(Picture1, 0, inner - kStatusBarHeight - kPanelHeight, width, kPanelHeight);
    // Picture1_Resize runs first because it changes Picture2's width, which Picture3_Resize
    // centres against.
    Picture1_Resize();
    Picture3_Resize();
    // An open pop-up stays in view.
    for (QWidget* panel : {static_cast<QWidget*>(Picture4), static_cast<QWidget*>(Picture5)}) {
        if (panel->isVisible()) {
            centre(panel);
        }
    }
}

void frm印章设置::Picture1_Resize() {
    // Each step depends on the one before. At ScaleWidth 15360, Frame2's left becomes 15360 - 7665
    // - 60 = 7635, Frame1's width 7635 - 60 - 45 = 7530, the grid's width 15360 - 96 = 15264 and
    // Picture2's width 7530 - 240 = 7290.
    platform::runResizeSteps({
        [&] { setLeft(Frame2, widthOf(Picture1) - widthOf(Frame2) - 60); },
        [&] { setWidth(Frame1, leftOf(Frame2) - leftOf(Frame1) - 45); },
        [&] { setHeight(MSFlexGrid1, topOf(Picture1) - topOf(MSFlexGrid1) - 45); },
        [&] { setWidth(MSFlexGrid1, ScaleWidth() - 16 * leftOf(MSFlexGrid1) / 10); },
        [&] { setWidth(Picture2, widthOf(Frame1) - 2 * leftOf(Picture2)); },
    });
}
