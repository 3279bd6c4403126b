#include "documents/document_seal.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

// What a seal's list item carries for its preview: the decoded picture and the size in
// centimetres. A seal without a readable picture or a usable size carries none.
struct SealPreview {
    QImage picture;
    double height = 0;
    double width = 0;
};

}  // namespace

Q_DECLARE_METATYPE(SealPreview)

namespace {

const QString kNoSeal = QStringLiteral("无");
const QString kFont = QStringLiteral("微软雅黑");
constexpr double kMillimetresPerInch = 25.4;

ErrorBox errorBox() {
    return ErrorBox::Numbered(QStringLiteral("系统提示"));
}

// A size in centimetres as the register keeps it; false when it is no number or not positive.
bool centimetres(const QVariant& value, double& out) {
    const std::optional<double> size =
        value.isNull() ? std::nullopt : platform::NumberOf(value.toString());
    out = size.value_or(0);
    return out > 0;
}

// Millimetres as pixels of the widget's screen, at its logical resolution.
int millimetresToPixels(double millimetres, int dotsPerInch) {
    return static_cast<int>(std::lround(millimetres * dotsPerInch / kMillimetresPerInch));
}

}  // namespace

frm用印设置::frm用印设置()
    : DocumentDialog(QStringLiteral("frm用印设置"), QStringLiteral("用印设置"), 5895, 5205) {
    setFont(QFont(kFont, 9));

    Label1[0] = platform::newLabel(this, QStringLiteral("印章名称"), 210, 270, 720, 255,
                                   QStringLiteral("Label1(0)"));
    Text1 = platform::newTextBox(this, QStringLiteral("Text1"), 990, 210, 3165, 375);
    Text1->setReadOnly(true);
    platform::labelFor(Label1[0], Text1);

    List1 = new platform::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("印章"));
    platform::place(List1, 210, 630, 3975, 1845);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAccessibleName(QStringLiteral("印章图片"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setFrameShadow(QFrame::Sunken);
    platform::place(Picture1, 210, 2520, 3975, 2565);
    previewArea_ = new QWidget(Picture1);
    previewArea_->setGeometry(Picture1->contentsRect());
    Image1 = new QLabel(previewArea_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->hide();

    Label1[1] = platform::newLabel(
        this, QStringLiteral("【注】如果印章名称为空，表示无需用印。一个文件只能设置一种印章"),
        4260, 60, 1560, 1365, QStringLiteral("Label1(1)"));
    Label1[1]->setWordWrap(true);
    Label1[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette blue = Label1[1]->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1[1]->setPalette(blue);

    Check1 = platform::newCheckBox(this, QStringLiteral("Check1"), QStringLiteral("回复意见确认"),
                                   4260, 1560, 1575, 315);
    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), 4560,
                                   2760, 1095, 375);
    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("取消"), 4560,
                                   3480, 1095, 375);

    setTabOrder(Text1, List1);
    setTabOrder(List1, Check1);
    setTabOrder(Check1, Command1);
    setTabOrder(Command1, Command2);

    connect(List1, &platform::ListBox::Click, this, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Unload(); });
}

void frm用印设置::Open(const QString& numberAsShown, qint64 documentId) {
    auto& dialog = platform::forms::instance<frm用印设置>();
    dialog.Load();
    dialog.setDocument(numberAsShown, documentId);
    dialog.ShowModal();
}

void frm用印设置::setDocument(const QString& numberAsShown, qint64 documentId) {
    Tag = numberAsShown;
    documentId_ = documentId;
}

void frm用印设置::Form_Load() {
    DocumentDialog::Form_Load();
    Trap(errorBox(), [this] { listSeals(); });
}

// The seals in use after "无", each with its picture decoded from the stored bytes.
void frm用印设置::listSeals() {
    const db::Rows rows =
        gConn.query(QStringLiteral("Select 编号, 名称, 文件, 高度, 宽度 From XZ印章设置"
                                   " Where 作废日期 Is Null Order By 名称"));
    platform::Clear(List1);
    platform::AddItem(List1, kNoSeal);
    for (const db::Row& row : rows) {
        platform::AddItem(List1, row.text(QStringLiteral("名称")));
        SealPreview preview;
        preview.picture = QImage::fromData(row.bytes(QStringLiteral("文件")));
        if (!preview.picture.isNull() &&
            centimetres(row.value(QStringLiteral("高度")), preview.height) &&
            centimetres(row.value(QStringLiteral("宽度")), preview.width)) {
            platform::setItemValue(List1, platform::NewIndex(List1), preview);
        }
    }
}

void frm用印设置::Form_Activate() {
    Trap(errorBox(), [this] { readStoredSeal(); });
}

void frm用印设置::readStoredSeal() {
    const db::Rows rows =
        gConn.query(QStringLiteral("Select 印章名称 From XZ文件名称 Where ID = ? And 文件编号 = ?"),
                    {documentId_, Tag});
    if (!rows.empty()) {
        Text1->setText(rows.front().text(0));
        storedName_ = Text1->text();
    }
    int listed = -1;
    for (int i = 1; i < platform::ListCount(List1) && !Text1->text().isEmpty(); ++i) {
        if (platform::ListText(List1, i) == Text1->text()) {
            listed = i;
            break;
        }
    }
    // The stored seal is the list's current item, in view; with none, nothing is current and
    // the top is shown.
    List1->setCurrentRow(listed);
    if (listed < 0) {
        List1->scrollToTop();
    } else {
        List1->scrollToItem(List1->item(listed));
    }
    if (Text1->text().isEmpty() || listed > 0) {
        return;
    }
    ui::MsgBox(
        QStringLiteral("原设置的印章在印章列表中没有找到，可能该印章已经停止使用，"
                       "请选择新的印章"));
}

void frm用印设置::List1_Click() {
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    // The preview shows the seal the box names, and none for "无".
    Text1->setText(index == 0 ? QString() : platform::ListText(List1, index));
    const auto preview = platform::ItemValue<QVariant>(List1, index);
    if (index == 0 || !preview.canConvert<SealPreview>()) {
        Image1->hide();
        return;
    }
    const auto seal = preview.value<SealPreview>();
    const int dpiX = previewArea_->logicalDpiX();
    const int dpiY = previewArea_->logicalDpiY();
    const int width = millimetresToPixels(10 * seal.width, dpiX);
    const int height = millimetresToPixels(10 * seal.height, dpiY);
    // Centred; a seal larger than the box starts before its edge and is clipped.
    Image1->setGeometry((previewArea_->width() - width) / 2, (previewArea_->height() - height) / 2,
                        width, height);
    Image1->setPixmap(QPixmap::fromImage(seal.picture));
    Image1->show();
}

void frm用印设置::Command1_Click() {
    const bool closing = Trap(errorBox(), [this] {
        if (Text1->text() == storedName_) {
            return;
        }
        const QVariant seal = textOrNull(Text1->text());
        if (!gConn.execOne(QStringLiteral("Update  XZ文件名称 Set 印章名称 = ? Where ID = ?"),
                           {seal, documentId_})) {
            ui::MsgBox(QStringLiteral("该文件已不存在，印章没有保存"));
        }
    });
    if (closing) {
        Unload();
    }
}
