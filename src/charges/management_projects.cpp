#include "charges/management_projects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <optional>

#include "db/connection.h"
#include "organization/department_tree.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/error_boxes.h"
#include "session/grid_export.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::Mode;
using platform::Trim;

constexpr int kIdColumn = 11;
constexpr int kCodeBox = 0;
constexpr int kDeptBox = 6;
constexpr int kNotesBox = 10;
constexpr int kBalanceBox = 13;
const QString kSheet = QStringLiteral("管理处信息列表");

// The columns a save writes besides the code, in the order of the editor's values.
const QStringList kWrittenColumns = {
    QStringLiteral("GYD_Name"),     QStringLiteral("GYD_Name_eng"),
    QStringLiteral("GYD_fzrName"),  QStringLiteral("GYD_tel"),
    QStringLiteral("GYD_wxtel"),    QStringLiteral("对应部门代号"),
    QStringLiteral("传真"),         QStringLiteral("联系电话1"),
    QStringLiteral("联系电话2"),    QStringLiteral("管理处基本情况"),
    QStringLiteral("开始日期"),     QStringLiteral("办公地址"),
    QStringLiteral("办公地址_eng"), QStringLiteral("结帐差额基数"),
    QStringLiteral("单位名称"),     QStringLiteral("开户银行"),
    QStringLiteral("银行账号"),     QStringLiteral("czydh"),
    QStringLiteral("Updatedate"),   QStringLiteral("商用物业")};

// The failures of showing a row, of the export and of what else the window traps itself:
// number, blank and description, titled with the program.
ErrorBox windowBox() {
    return ErrorBox::NumberText();
}

// The number in 结帐差额基数: blanks anywhere are ignored. An empty box gives NULL; any other
// text that is not a number gives nothing.
std::optional<QVariant> balanceBaseOf(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty()) {
        return valueOrNull(std::optional<double>());
    }
    const std::optional<QString> value = platform::DecimalOf(digits);
    if (!value) {
        return std::nullopt;
    }
    return QVariant(*value);
}

// The lock box: a click checks or clears it, never grays it; from gray it checks.
class LockBox : public QCheckBox {
public:
    LockBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

protected:
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

}  // namespace

frm管理处设置::frm管理处设置() : Form(Kind::MdiChild), mode_(Mode::Browse) {
    setObjectName(QStringLiteral("frm管理处设置"));
    setCaption(QStringLiteral("管理项目设置"));

    buildEditor();

    Grid6 = new platform::FlexGrid(this);
    Grid6->setObjectName(QStringLiteral("Grid6"));
    Grid6->setAccessibleName(QStringLiteral("管理项目"));
    Grid6->setFormatString(
        QStringLiteral("序|代号|名称|地址|对应部门|负责人|业务电话|维修电话|传真|联系电话一|"
                       "联系电话二|"));

    QHBoxLayout* bottom = buildBottomRow();

    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"),
                                        {QStringLiteral("部门"), QString(), QStringLiteral("岗位"),
                                         QString(), QString(), QString()},
                                        4);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->addWidget(Frame1);
    outer->addWidget(Grid6, 1);
    outer->addLayout(bottom);
    outer->addWidget(StatusBar1);

    TreeView1 = new platform::TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("对应部门"));
    TreeView1->setImageList(platform::standardImageList());
    deptDrop_ = new platform::DropDown(TreeView1);
    // The department taken, the focus goes on to the box after it.
    deptDrop_->setNext(Text9Box(12));
    deptTree_ =
        std::make_unique<DeptTree>(*TreeView1, DeptTree::Options{.order = DeptTree::Order::Code});

    mode_.captions(Command1,
                   {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    const std::array<QWidget*, 18> order = {
        Text9Box(0), Text9Box(1),  Combo1,      Text9Box(11), Text9Box(3),  Text9Box(2),
        Text9Box(6), Text9Box(12), Text9Box(7), Text9Box(10), Text9Box(4),  Text9Box(5),
        Text9Box(8), Text9Box(17), Text9Box(9), Text9Box(14), Text9Box(15), Text9Box(16)};
    for (size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    const std::array<QWidget*, 10> rest = {Text9Box(16), Command3D20, Command1, Command3D22,
                                           Command3D8,   Grid6,       Command5, Text9Box(13),
                                           Check1,       Check2};
    for (size_t i = 1; i < rest.size(); ++i) {
        setTabOrder(rest[i - 1], rest[i]);
    }
    connectHandlers();
}

frm管理处设置::~frm管理处设置() = default;

void frm管理处设置::buildEditor() {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    for (int i = 0; i < static_cast<int>(Text9_.size()); ++i) {
        const QString name = QStringLiteral("Text9(%1)").arg(i);
        QWidget* box = nullptr;
        if (i == kNotesBox) {
            Text9_10 = platform::newTextArea(Frame1, name);
            Text9_10->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box = Text9_10;
        } else {
            box = new QLineEdit(Frame1);
            box->setObjectName(name);
        }
        Text9_[static_cast<size_t>(i)] = box;
    }
    line(kDeptBox)->setReadOnly(true);
    line(kBalanceBox)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(
        {QStringLiteral("居住物业"), QStringLiteral("商用物业"), QStringLiteral("公租物业")});
    Combo1->setCurrentIndex(-1);

    Command5 = new QPushButton(QStringLiteral("…"), Frame1);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setAccessibleName(QStringLiteral("选择对应部门"));
    Command5->setToolTip(Command5->accessibleName());
    Command5->setAutoDefault(true);
    Command5->setFixedWidth(platform::twipsToPixels(375));

    Check2 = new QCheckBox(QStringLiteral("允许接口调用"), Frame1);
    Check2->setObjectName(QStringLiteral("Check2"));

    auto* g = new QGridLayout(Frame1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto* codeAndName = new QHBoxLayout;
    Text9Box(0)->setFixedWidth(platform::twipsToPixels(1200));
    codeAndName->addWidget(Text9Box(0));
    codeAndName->addWidget(platform::labelled(Frame1, QStringLiteral("名称"), Text9Box(1)));
    codeAndName->addWidget(Text9Box(1), 1);
    g->addWidget(platform::labelled(Frame1, QStringLiteral("项目代号"), Text9Box(0)), 0, 0);
    g->addLayout(codeAndName, 0, 1);
    platform::putLabelled(g, Frame1, 0, 2, QStringLiteral("项目类型"), Combo1);

    platform::putLabelled(g, Frame1, 1, 0, QStringLiteral("英文名称"), Text9Box(11));
    platform::putLabelled(g, Frame1, 1, 2, QStringLiteral("负 责 人"), Text9Box(3));

    platform::putLabelled(g, Frame1, 2, 0, QStringLiteral("中心地址"), Text9Box(2));
    auto* dept = new QHBoxLayout;
    dept->setSpacing(0);
    dept->addWidget(Text9Box(kDeptBox), 1);
    dept->addWidget(Command5);
    g->addWidget(platform::labelled(Frame1, QStringLiteral("对应部门"), Text9Box(kDeptBox)), 2, 2);
    g->addLayout(dept, 2, 3);

    platform::putLabelled(g, Frame1, 3, 0, QStringLiteral("英文地址"), Text9Box(12));
    platform::putLabelled(g, Frame1, 3, 2, QStringLiteral("传    真"), Text9Box(7));

    QLabel* notes = platform::labelled(Frame1, QStringLiteral("基本情况"), Text9_10);
    g->addWidget(notes, 4, 0, Qt::AlignTop);
    g->addWidget(Text9_10, 4, 1, 3, 1);
    Text9_10->setFixedHeight(3 * Text9Box(0)->sizeHint().height() + 2 * g->verticalSpacing());
    platform::putLabelled(g, Frame1, 4, 2, QStringLiteral("业务电话"), Text9Box(4));
    platform::putLabelled(g, Frame1, 5, 2, QStringLiteral("维修电话"), Text9Box(5));
    platform::putLabelled(g, Frame1, 6, 2, QStringLiteral("联系电话(一)"), Text9Box(8));

    platform::putLabelled(g, Frame1, 7, 0, QStringLiteral("开发商"), Text9Box(17));
    platform::putLabelled(g, Frame1, 7, 2, QStringLiteral("联系电话(二)"), Text9Box(9));
    platform::putLabelled(g, Frame1, 8, 0, QStringLiteral("银行户名"), Text9Box(14));
    platform::putLabelled(g, Frame1, 8, 2, QStringLiteral("开户银行"), Text9Box(15));
    platform::putLabelled(g, Frame1, 9, 0, QStringLiteral("银行账号"), Text9Box(16));
    g->addWidget(Check2, 9, 3);
}

QHBoxLayout* frm管理处设置::buildBottomRow() {
    auto* row = new QHBoxLayout;
    row->addWidget(platform::labelled(this, QStringLiteral("结帐差额基数"), Text9Box(kBalanceBox)));
    Text9Box(kBalanceBox)->setParent(this);
    Text9Box(kBalanceBox)->setFixedWidth(platform::twipsToPixels(1500));
    row->addWidget(Text9Box(kBalanceBox));
    Check1 = new LockBox(QStringLiteral("产业信息锁定"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    row->addWidget(Check1);
    row->addStretch(1);
    Command1 = new QPushButton(QStringLiteral("新增"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3D20 = new QPushButton(QStringLiteral("确定"), this);
    Command3D20->setObjectName(QStringLiteral("Command3D20"));
    Command3D22 = new QPushButton(QStringLiteral("删除"), this);
    Command3D22->setObjectName(QStringLiteral("Command3D22"));
    Command3D8 = new QPushButton(QStringLiteral("输出至Excel"), this);
    Command3D8->setObjectName(QStringLiteral("Command3D8"));
    for (QPushButton* b : {Command1, Command3D20, Command3D22, Command3D8}) {
        b->setAutoDefault(true);
        row->addWidget(b);
    }
    return row;
}

void frm管理处设置::connectHandlers() {
    connect(Grid6, &platform::FlexGrid::Click, this,
            [this] { Trap(windowBox(), [this] { Grid6_Click(); }); });
    TrapClicks(Command1, windowBox(), [this] { Command1_Click(); });
    TrapClicks(Command3D20, ErrorBox::ErrMsg(QStringLiteral("Command3d20_Click")),
               [this] { Command3D20_Click(); });
    TrapClicks(Command3D22, ErrorBox::ErrMsg(QStringLiteral("Command3d22_Click")),
               [this] { Command3D22_Click(); });
    TrapClicks(Command3D8, windowBox(), [this] { Command3D8_Click(); });
    TrapClicks(Command5, windowBox(), [this] { Command5_Click(); });
    connect(deptDrop_, &platform::DropDown::picked, this, [this] { TreeView1_Pick(); });
    // Only the user's clicks write; showing a project sets the boxes without a click.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
}

QLineEdit* frm管理处设置::line(int index) const {
    return static_cast<QLineEdit*>(Text9_.at(static_cast<size_t>(index)));
}

QString frm管理处设置::Text9(int index) const {
    return index == kNotesBox ? Text9_10->toPlainText() : line(index)->text();
}

void frm管理处设置::setText9(int index, const QString& text) {
    if (index == kNotesBox) {
        Text9_10->setPlainText(text);
    } else {
        line(index)->setText(text);
    }
}

void frm管理处设置::Form_Load() {
    resize(platform::twipsToPixels(11400), platform::twipsToPixels(8400));
    FixBorder();
    CenterForm(*this);
    platform::statusPanel(StatusBar1, 2)->setText(QLatin1Char(' ') + gDeptName);
    platform::statusPanel(StatusBar1, 4)->setText(QLatin1Char(' ') + gPostName);
    platform::showClock(StatusBar1, 5, platform::ClockPanel::Date);
    platform::showClock(StatusBar1, 6, platform::ClockPanel::Time);
    showNoProject();
    BMSZCL();
    Trap(windowBox(), [this] {
        TreeView1->Clear();
        deptTree_->LoadDeptTree();
    });
    Grid6->setColWidth(kIdColumn, 0);
    for (int c = 0; c < Grid6->Cols(); ++c) {
        Grid6->setFixedAlignment(c, platform::FlexGrid::flexAlignCenterCenter);
    }
}

void frm管理处设置::BMSZCL() {
    db::Rows rows;
    Trap(windowBox(), [&] {
        rows = gConn.query(
            QStringLiteral("Select * From 设置管理处  Where 终止日期 is null order by GYD_DH"));
    });
    ClearGrid(*Grid6);
    Grid6->setRows(1);
    if (rows.empty()) {
        ClearFields();
        return;
    }
    // Every department's name in one read; the list names each project's department.
    QHash<QString, QString> names;
    Trap(ErrorBox::Numbered(QStringLiteral("提示")), [&] {
        gConn.forEach(QStringLiteral("Select 职能部门编号, 职能部门名称 From 职能部门new"), {},
                      [&](const db::CurrentRow& r) {
                          const QString key = platform::TextKey(r.text(0));
                          if (!names.contains(key)) {
                              names.insert(key, r.text(1));
                          }
                      });
    });
    for (const db::Row& r : rows) {
        const int row = Grid6->Rows();
        Grid6->setRows(row + 1);
        Grid6->setTextMatrix(row, 0, QString::number(row));
        const QString deptName =
            r.isNull(QStringLiteral("对应部门代号"))
                ? QString()
                : names.value(platform::TextKey(Trim(r.text(QStringLiteral("对应部门代号")))));
        writeGridRow(row, r, deptName);
    }
    widenColumns(1, Grid6->Rows() - 1);
}

QString frm管理处设置::GetDeptName(const QString& code) {
    QString name;
    Trap(ErrorBox::Numbered(QStringLiteral("提示")), [&] {
        const db::Rows rows =
            gConn.query(QStringLiteral("Select * From 职能部门new Where 职能部门编号=?"), {code});
        if (!rows.empty()) {
            name = rows.front().text(QStringLiteral("职能部门名称"));
        }
    });
    return name;
}

int frm管理处设置::锁定设置(const QString& code, qint64& id) {
    const db::Rows rows = gConn.query(
        QStringLiteral(
            "SELECT ID, 管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate From 房产信息编辑设定 "
            "Where 管理处 = ?"),
        {code});
    if (rows.empty()) {
        id = 0;
        return 2;
    }
    id = rows.front().toInt(QStringLiteral("ID"));
    return rows.front().toInt(QStringLiteral("锁定")) != 0 ? 1 : 0;
}

void frm管理处设置::writeGridRow(int row, const db::Row& project, const QString& deptName) {
    const QStringList columns = {QStringLiteral("GYD_DH"),      QStringLiteral("GYD_Name"),
                                 QStringLiteral("办公地址"),    QString(),
                                 QStringLiteral("GYD_fzrName"), QStringLiteral("GYD_TEL"),
                                 QStringLiteral("GYD_WXTEL"),   QStringLiteral("传真"),
                                 QStringLiteral("联系电话1"),   QStringLiteral("联系电话2"),
                                 QStringLiteral("GYD_ID")};
    for (int c = 1; c <= kIdColumn; ++c) {
        const QString& column = columns.at(c - 1);
        Grid6->setTextMatrix(row, c, column.isEmpty() ? deptName : project.text(column));
    }
}

void frm管理处设置::widenColumns(int first, int last) {
    WidenColumnsToRows(*Grid6, first, last, 0, kIdColumn - 1, *this);
}

void frm管理处设置::highlightRow(int row) {
    if (row < Grid6->FixedRows() || row >= Grid6->Rows()) {
        return;
    }
    Grid6->setRow(row);
    Grid6->setCol(0);
    Grid6->setRowSel(row);
    Grid6->setColSel(Grid6->Cols() - 1);
}

qint64 frm管理处设置::gridId(int row) const {
    return Grid6->TextMatrix(row, kIdColumn).toLongLong();
}

int frm管理处设置::gridRowOf(qint64 id) const {
    for (int r = Grid6->FixedRows(); r < Grid6->Rows(); ++r) {
        if (gridId(r) == id) {
            return r;
        }
    }
    return 0;
}

void frm管理处设置::ClearFields() {
    for (int i = 0; i < static_cast<int>(Text9_.size()); ++i) {
        setText9(i, QString());
    }
}

void frm管理处设置::forgetShownProject() {
    shown_ = {};
    Check1->setEnabled(false);
    Check2->setEnabled(false);
}

void frm管理处设置::showNoProject() {
    ClearFields();
    Combo1->setCurrentIndex(-1);
    Check1->setCheckState(Qt::PartiallyChecked);
    Check2->setChecked(false);
    forgetShownProject();
    mode_.set(Mode::Browse);
    line(kCodeBox)->setReadOnly(true);
    Command3D20->setEnabled(false);
    Command3D22->setEnabled(false);
}

void frm管理处设置::enableSettings() {
    Check1->setEnabled(true);
    Check2->setEnabled(true);
}

void frm管理处设置::projectGone() {
    ui::MsgBox(QStringLiteral("该项目已不存在，列表将重新读取。"), ui::Buttons::Ok,
               ui::Icon::Information, platform::exeName());
    showNoProject();
    BMSZCL();
    platform::awaitPick(Grid6, {Command3D20, Command3D22});
}

void frm管理处设置::Grid6_Click() {
    const int row = Grid6->Row();
    highlightRow(row);
    if (Grid6->Rows() <= Grid6->FixedRows() || Grid6->TextMatrix(row, 1).isEmpty()) {
        ui::MsgBox(QStringLiteral("没有可以显示的信息,请重新选择或新增项目!"), ui::Buttons::Ok,
                   ui::Icon::Information);
        return;
    }
    showProject(row);
}

bool frm管理处设置::showProject(int row) {
    // Until the project is read whole, the editor shows nothing and acts on nothing.
    showNoProject();
    const qint64 id = gridId(row);
    const db::Rows rows =
        gConn.query(QStringLiteral("Select * From 设置管理处 Where GYD_ID=?"), {id});
    if (rows.empty()) {
        projectGone();
        return false;
    }
    const db::Row& r = rows.front();
    const auto text = [&r](const char* column) { return r.text(QString::fromUtf8(column)); };
    setText9(0, text("GYD_DH"));
    setText9(1, text("GYD_Name"));
    setText9(2, text("办公地址"));
    setText9(3, text("GYD_fzrName"));
    setText9(4, text("GYD_tel"));
    setText9(5, text("GYD_wxtel"));
    const QString deptColumn = QStringLiteral("对应部门代号");
    setText9(kDeptBox, r.isNull(deptColumn) ? QString()
                                            : r.text(deptColumn) + QLatin1Char(' ') +
                                                  GetDeptName(Trim(r.text(deptColumn))));
    setText9(7, text("传真"));
    setText9(8, text("联系电话1"));
    setText9(9, text("联系电话2"));
    setText9(kNotesBox, text("管理处基本情况"));
    setText9(11, text("GYD_Name_eng"));
    setText9(12, text("办公地址_eng"));
    setText9(14, text("单位名称"));
    setText9(15, text("开户银行"));
    setText9(16, text("银行账号"));
    const QVariant type = r.value(QStringLiteral("商用物业"));
    const qint64 index = type.isNull() ? -1 : type.toLongLong();
    Combo1->setCurrentIndex(index >= 0 && index < Combo1->count() ? static_cast<int>(index) : -1);
    setText9(kBalanceBox, text("结帐差额基数"));
    Check2->setChecked(r.toInt(QStringLiteral("接口调用")) != 0);

    highlightRow(row);
    Command3D20->setEnabled(true);
    Command3D22->setEnabled(true);
    line(kCodeBox)->setReadOnly(true);
    mode_.set(Mode::Browse);
    const QString code = text("GYD_DH");
    const session::ShownRecord project =
        session::RecordWithId(QStringLiteral("设置管理处"), {QStringLiteral("GYD_ID"), id},
                              {QStringLiteral("GYD_DH"), code});
    qint64 lockRow = 0;
    int lock = 2;
    // The lock row filed under the code, read only while the project is still as shown. A
    // failed read shows no project, as a project gone does.
    if (!session::ReadUnderRecord(
            project, [&] { lock = 锁定设置(code, lockRow); },
            [this] {
                showNoProject();
                platform::awaitPick(Grid6, {Command3D20, Command3D22});
            })) {
        projectGone();
        return false;
    }
    Check1->setCheckState(lock == 1   ? Qt::Checked
                          : lock == 0 ? Qt::Unchecked
                                      : Qt::PartiallyChecked);
    LockRowID = lockRow;
    shown_ = project;
    enableSettings();
    return true;
}

void frm管理处设置::Command1_Click() {
    if (mode_.is(Mode::Browse)) {
        mode_.set(Mode::Add);
        forgetShownProject();
        ClearFields();
        Combo1->setCurrentIndex(-1);
        // "删除" stays to say that a new project cannot be deleted.
        Command3D20->setEnabled(true);
        Command3D22->setEnabled(true);
        line(kCodeBox)->setReadOnly(false);
        line(kCodeBox)->setFocus();
        return;
    }
    mode_.set(Mode::Browse);
    line(kCodeBox)->setReadOnly(true);
    // The project of the marked row comes back into the editor; none while none is marked.
    const int row = Grid6->Row();
    if (Grid6->marksRow() && row >= Grid6->FixedRows() && row < Grid6->Rows() && gridId(row) != 0) {
        showProject(row);
    } else {
        showNoProject();
    }
}

bool frm管理处设置::checkEditor(QVariant& balanceBase) {
    struct Required {
        int box;
        const char* message;
    };
    static constexpr std::array<Required, 4> required = {{{0, "项目代号不能为空!"},
                                                          {1, "项目名称不能为空!。"},
                                                          {2, "项目地址不能为空!。"},
                                                          {3, "项目负责人不能为空!。"}}};
    for (const Required& r : required) {
        if (Trim(Text9(r.box)).isEmpty()) {
            ui::MsgBox(QString::fromUtf8(r.message));
            Text9Box(kCodeBox)->setFocus();
            return false;
        }
    }
    if (Text9(kDeptBox).isEmpty()) {
        ui::MsgBox(QStringLiteral("对应部门不能为空！"), ui::Buttons::Ok, ui::Icon::None,
                   platform::exeName());
        return false;
    }
    if (Combo1->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("请选择项目类别"));
        return false;
    }
    const std::optional<QVariant> base = balanceBaseOf(Text9(kBalanceBox));
    if (!base) {
        ui::MsgBox(QStringLiteral("请输入数字"));
        Text9Box(kBalanceBox)->setFocus();
        return false;
    }
    balanceBase = *base;
    return true;
}

QVariantList frm管理处设置::editorValues(const QVariant& balanceBase) const {
    // An empty box stores NULL; one holding blanks only an empty text.
    const auto optional = [this](int box) {
        return Text9(box).isEmpty() ? textOrNull(QString()) : QVariant(Trim(Text9(box)));
    };
    const QString dept = Text9(kDeptBox);
    const qsizetype blank = dept.indexOf(QLatin1Char(' '));
    return {
        Trim(Text9(1)),      optional(11),          Trim(Text9(3)),
        optional(4),         optional(5),           blank < 0 ? QString() : Trim(dept.left(blank)),
        optional(7),         optional(8),           optional(9),
        optional(kNotesBox), platform::today(),     Trim(Text9(2)),
        optional(12),        balanceBase,           optional(14),
        optional(15),        optional(16),          gUserID,
        platform::now(),     Combo1->currentIndex()};
}

void frm管理处设置::Command3D20_Click() {
    QVariant balanceBase;
    if (!checkEditor(balanceBase)) {
        return;
    }
    if (mode_.is(Mode::Add)) {
        addProject(balanceBase);
    } else {
        updateProject(balanceBase);
    }
}

void frm管理处设置::addProject(const QVariant& balanceBase) {
    const QString code = Trim(Text9(kCodeBox));
    qint64 id = 0;
    {
        db::Transaction t(gConn);
        if (gConn.query(QStringLiteral("Select GYD_ID From 设置管理处 Where GYD_DH=?"), {code})
                .empty()) {
            QStringList marks(kWrittenColumns.size() + 1, QStringLiteral("?"));
            id = gConn.insert(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, ") +
                                  kWrittenColumns.join(QStringLiteral(", ")) +
                                  QStringLiteral(", 终止日期) VALUES (") +
                                  marks.join(QStringLiteral(", ")) + QStringLiteral(", NULL)"),
                              QVariantList{code} + editorValues(balanceBase));
            t.commit();
        }
    }
    if (id == 0) {
        ui::MsgBox(QStringLiteral("项目代号重复,请重新填写！"), ui::Buttons::Ok, ui::Icon::None,
                   platform::exeName());
        return;
    }
    // The new project goes to the end of the list, or into the one empty row.
    int row = Grid6->Row();
    if (!(Grid6->Rows() == Grid6->FixedRows() + 1 && Grid6->TextMatrix(row, 1).isEmpty())) {
        row = Grid6->Rows();
        Grid6->setRows(row + 1);
    }
    Grid6->setRow(row);
    Grid6->setTextMatrix(row, 0, QString::number(row));
    const db::Rows stored =
        gConn.query(QStringLiteral("Select * From 设置管理处 Where GYD_ID=?"), {id});
    if (!stored.empty()) {
        const db::Row& r = stored.front();
        writeGridRow(row, r, GetDeptName(Trim(r.text(QStringLiteral("对应部门代号")))));
    }
    widenColumns(row, row);
    ClearFields();
    highlightRow(row);
}

void frm管理处设置::updateProject(const QVariant& balanceBase) {
    if (shownId() == 0) {
        ui::MsgBox(QStringLiteral("没有可以修改的信息,请重新选择!"), ui::Buttons::Ok,
                   ui::Icon::Information);
        return;
    }
    // The code stays the one stored: the code box only shows it.
    QStringList sets;
    for (const QString& column : kWrittenColumns) {
        sets << column + QStringLiteral("=?");
    }
    if (!gConn.execOne(QStringLiteral("UPDATE 设置管理处 SET ") + sets.join(QStringLiteral(", ")) +
                           QStringLiteral(", 终止日期=NULL WHERE GYD_ID=?"),
                       editorValues(balanceBase) << shownId())) {
        projectGone();
        return;
    }
    const int row = gridRowOf(shownId());
    const db::Rows stored =
        gConn.query(QStringLiteral("Select * From 设置管理处 Where GYD_ID=?"), {shownId()});
    if (row > 0 && !stored.empty()) {
        const db::Row& r = stored.front();
        writeGridRow(row, r, GetDeptName(Trim(r.text(QStringLiteral("对应部门代号")))));
        widenColumns(row, row);
        highlightRow(row);
    }
    mode_.set(Mode::Browse);
}

void frm管理处设置::Command3D22_Click() {
    if (mode_.is(Mode::Add)) {
        ui::MsgBox(QStringLiteral("新增状态时不能删除!。"));
        return;
    }
    if (shownId() == 0) {
        return;
    }
    const int row = gridRowOf(shownId());
    const QString code = row > 0 ? Grid6->TextMatrix(row, 1) : shownCode();
    if (ui::MsgBox(QStringLiteral("确信要删除") + code + QStringLiteral("管理处?"),
                   ui::Buttons::YesNo, ui::Icon::None, platform::exeName()) != ui::Answer::Yes) {
        return;
    }
    // Only the project as shown. Its lock row stays: a later project with the same code finds
    // it again.
    if (!session::DeleteWithRows(shown_, {}, [this] { projectGone(); })) {
        return;
    }
    if (row > 0) {
        if (Grid6->Rows() - Grid6->FixedRows() > 1) {
            Grid6->RemoveItem(row);
            for (int r = Grid6->FixedRows(); r < Grid6->Rows(); ++r) {
                Grid6->setTextMatrix(r, 0, QString::number(r));
            }
        } else {
            ClearGrid(*Grid6);
            Grid6->setRow(1);
            Grid6->setCol(1);
        }
    }
    showNoProject();
    platform::awaitPick(Grid6, {Command3D20, Command3D22});
}

void frm管理处设置::Command3D8_Click() {
    auto& dialog = platform::forms::instance<frmToExcel>();
    dialog.Config(*Grid6, kSheet, kSheet);
    dialog.Show();
}

void frm管理处设置::Command5_Click() {
    deptDrop_->open(Frame1->geometry(), this, Text9Box(kDeptBox),
                    {.key = DeptTree::departmentKey(platform::FirstWord(Text9(kDeptBox)))});
}

void frm管理处设置::TreeView1_Pick() {
    if (const platform::TreeNode* node = TreeView1->SelectedItem()) {
        setText9(kDeptBox, node->Text());
    }
}

void frm管理处设置::Check1_Click() {
    // A click from gray checks the box; from a state of a lock row it turns that state over.
    const Qt::CheckState before =
        LockRowID == 0 ? Qt::PartiallyChecked
                       : (Check1->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    const int locked = Check1->checkState() == Qt::Checked ? 1 : 0;
    // The lock row is filed under the project's code: written only while the project the window
    // shows still holds it.
    session::WriteUnder outcome = session::WriteUnder::Refused;
    qint64 lockRow = 0;
    const bool ran = Trap(windowBox(), [&] {
        outcome = session::WriteUnderRecord(shown_, [&] {
            const QString stamp = AuditTimeText();
            if (锁定设置(shownCode(), lockRow) == 2) {
                lockRow = gConn.insert(
                    QStringLiteral("Insert Into 房产信息编辑设定(管理处, 锁定, 日期, 设置人, "
                                   "CzyDH, UpdateDate) Values(?, ?, ?, ?, ?, ?)"),
                    {shownCode(), locked, stamp, gUserName, gUserID, stamp});
            } else {
                gConn.exec(QStringLiteral(" Update 房产信息编辑设定 Set 锁定 = ?, CzyDH = ?, "
                                          "UpdateDate = ? Where ID = ?"),
                           {locked, gUserID, stamp, lockRow});
            }
            return session::Wrote::Yes;
        });
    });
    if (outcome == session::WriteUnder::RecordGone) {
        projectGone();
    } else if (outcome == session::WriteUnder::Written) {
        LockRowID = lockRow;
    } else if (!ran) {
        Check1->setCheckState(before);
    }
}

void frm管理处设置::Check2_Click() {
    const bool allowed = Check2->isChecked();
    session::WriteUnder outcome = session::WriteUnder::Refused;
    try {
        // Every row of the code takes the flag, but only while the shown project itself is
        // there: a code deleted and added again by another console is another project.
        outcome = session::WriteUnderRecord(shown_, [&] {
            gConn.exec(QStringLiteral("Update 设置管理处 Set 接口调用 = ? Where GYD_DH = ?"),
                       {allowed ? 1 : 0, shownCode()});
            return session::Wrote::Yes;
        });
    } catch (const std::exception& e) {
        Check2->setChecked(!allowed);
        const Failure f = FailureOf(e);
        ui::MsgBox(QString::number(f.number) + QLatin1Char(' ') + f.description);
        return;
    }
    if (outcome == session::WriteUnder::RecordGone) {
        Check2->setChecked(!allowed);
        projectGone();
    }
}
