/*
 * Builds the format toolbar above the rich-text box Text3 and the pop-up colour palette, and keeps
 * both in step with the text's selection. Toolbar actions push formatting into the selection: the
 * check boxes through Check3_Click, the alignment buttons through Option1_Click, the font button
 * through a font dialog, and a palette swatch through Label19_Click. Text3_SelChange runs the
 * other way, reading the selection back into the boxes, buttons and colour swatch. The colour
 * swatch Label20 and the palette swatches are plain labels, so eventFilter turns their clicks and
 * keys into click handlers. buildPalette places the palette under Label20, so buildToolbar must
 * run first.
 */
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "documents/body_template.h"
#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/rich_text_box.h"
#include "platform/twips.h"

// The format toolbar and its palette: they act on the selection of the rich-text box.

namespace {

using platform::heightOf;
using platform::leftOf;
using platform::place;
using platform::RichTextBox;
using platform::topOf;

// Top and height shared by the toolbar's buttons; the check boxes sit 30 units lower.
constexpr int kToolTop = 45;
constexpr int kToolHeight = 360;
// A swatch is 15 units wider and taller than the step between neighbours, so neighbouring frames
// overlap by 15.
constexpr int kSwatchWidth = 285;
constexpr int kSwatchHeight = 255;
constexpr int kColumnStep = 270;
constexpr int kRowStep = 240;
constexpr int kPaletteRows = 6;
constexpr int kPaletteColumns = 5;

// The palette by row, then column.
constexpr std::array<std::array<QRgb, kPaletteColumns>, kPaletteRows> kPalette = {{
    {qRgb(224, 224, 224), qRgb(255, 192, 192), qRgb(255, 224, 192), qRgb(255, 255, 192),
     qRgb(192, 255, 192)},
    {qRgb(192, 192, 192), qRgb(255, 0, 0), qRgb(255, 192, 128), qRgb(255, 255, 128),
     qRgb(128, 255, 128)},
    {qRgb(128, 128, 128), qRgb(192, 0, 0), qRgb(255, 128, 0), qRgb(255, 255, 0), qRgb(0, 255, 0)},
    {qRgb(64, 64, 64), qRgb(128, 0, 0), qRgb(192, 64, 0), qRgb(255, 255, 0), qRgb(0, 192, 0)},
    {qRgb(192, 255, 255), qRgb(128, 255, 255), qRgb(0, 255, 255), qRgb(0, 192, 192),
     qRgb(192, 192, 255)},
    {qRgb(128, 128, 255), qRgb(0, 0, 255), qRgb(0, 0, 192), qRgb(255, 192, 255), qRgb(255, 0, 255)},
}};

// The pictures of the alignment buttons: lines set left, centred or right.
QIcon alignmentIcon(int alignment) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    const int widths[] = {14, 9, 12, 7};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        // Left starts every line at x 1; centre splits the leftover width, e.g. w 9 gives x 3,
        // spanning 3 to 11; right ends every line at x 14, e.g. w 7 gives x 8.
        int x = 1;
        if (alignment == RichTextBox::AlignCenter) {
            x = (16 - w) / 2;
        } else if (alignment == RichTextBox::AlignRight) {
            x = 15 - w;
        }
        p.drawLine(x, 2 + i * 4, x + w - 1, 2 + i * 4);
    }
    return QIcon(pixmap);
}

// The picture of the font button.
QIcon fontIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont f = p.font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    return QIcon(pixmap);
}

// The colour goes in the Window role, which shows only on labels that set autoFillBackground, as
// Label20 and every swatch do.
void paintSwatch(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colour);
    label->setPalette(pal);
}

}  // namespace

// Creates the toolbar controls on Picture1 and the editor Text3; buildPalette and the handlers
// rely on Label20, Check3, Option1 and Text3 made here.
void frmXZ文件模板设置::buildToolbar() {
    Label3[0] = platform::newLabel(Picture1, QStringLiteral("文件内容"), 60, 105, 900, 255,
                                   QStringLiteral("Label3(0)"));
    Label3[1] = platform::newLabel(Picture1, QStringLiteral("字体"), 1020, 105, 450, 255,
                                   QStringLiteral("Label3(1)"));
    Text8 = platform::newTextBox(Picture1, QStringLiteral("Text8"), 1470, 60, 1560);
    Text8->setText(QStringLiteral("宋体"));
    platform::labelFor(Label3[1], Text8);
    Text9 = platform::newTextBox(Picture1, QStringLiteral("Text9"), 3060, 60, 600);
    Text9->setText(QStringLiteral("10.5"));
    Text9->setAccessibleName(QStringLiteral("字号"));
    Command9 = platform::newButton(Picture1, QStringLiteral("Command9"), QString(), 3690, kToolTop,
                                   390, kToolHeight);
    Command9->setIcon(fontIcon());
    Command9->setAccessibleName(QStringLiteral("字体"));
    Command9->setToolTip(QStringLiteral("字体"));

    const QString captions[] = {QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("U"),
                                QStringLiteral("文字保护")};
    const int lefts[] = {4200, 4740, 5280, 5820};
    const int widths[] = {480, 480, 480, 1200};
    // Check3 is filled in the order bold, italic, underline, protection, the same order
    // Check3_Click and Text3_SelChange use; the caption arrays hold four entries.
    for (int i = 0; i < static_cast<int>(Check3.size()); ++i) {
        Check3[i] = platform::newCheckBox(Picture1, QStringLiteral("Check3(%1)").arg(i),
                                          captions[i], lefts[i], kToolTop + 30, widths[i]);
    }
    // Each style box shows its own style in its caption's font.
    QFont f = Check3[0]->font();
    f.setBold(true);
    Check3[0]->setFont(f);
    f = Check3[1]->font();
    f.setItalic(true);
    Check3[1]->setFont(f);
    f = Check3[2]->font();
    f.setUnderline(true);
    Check3[2]->setFont(f);

    Label3[2] = platform::newLabel(Picture1, QStringLiteral("颜色"), 7140, 105, 450, 255,
                                   QStringLiteral("Label3(2)"));
    Label20 = new QLabel(Picture1);
    Label20->setObjectName(QStringLiteral("Label20"));
    Label20->setAccessibleName(QStringLiteral("颜色"));
    Label20->setFrameShape(QFrame::Box);
    Label20->setAutoFillBackground(true);
    // Tab focus lets the keyboard reach the swatch, so eventFilter's Space and Enter handling
    // applies.
    Label20->setFocusPolicy(Qt::TabFocus);
    Label20->setCursor(Qt::PointingHandCursor);
    place(Label20, 7620, 75, 330, 300);
    paintSwatch(Label20, colour_);
    // A label has no clicked signal, so its clicks and keys are caught here through eventFilter.
    Label20->installEventFilter(this);

    Label3[3] = platform::newLabel(Picture1, QStringLiteral("对齐"), 8100, 105, 450, 255,
                                   QStringLiteral("Label3(3)"));
    // Left to right: left, centre, right.
    const int order[] = {RichTextBox::AlignLeft, RichTextBox::AlignCenter, RichTextBox::AlignRight};
    const QString names[] = {QStringLiteral("左对齐"), QStringLiteral("右对齐"),
                             QStringLiteral("居中")};
    // Option1 is indexed by alignment value while slot sets the left-to-right position, so the
    // on-screen order does not depend on the values.
    for (int slot = 0; slot < 3; ++slot) {
        const int i = order[slot];
        Option1[i] = new QRadioButton(Picture1);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[i]->setIcon(alignmentIcon(i));
        Option1[i]->setAccessibleName(names[i]);
        Option1[i]->setToolTip(names[i]);
        place(Option1[i], 8580 + slot * 660, kToolTop, 660, kToolHeight);
    }
    Option1[RichTextBox::AlignLeft]->setChecked(true);

    Text3 = new RichTextBox(Picture1);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setAccessibleName(Label3[0]->text());
    // QFont's constructor takes a whole point size, so 10.5 is set afterwards with setPointSizeF
    // on a copy.
    Text3->document()->setDefaultFont(QFont(QStringLiteral("微软雅黑"), 10));
    QFont editorFont = Text3->document()->defaultFont();
    editorFont.setPointSizeF(10.5);
    Text3->document()->setDefaultFont(editorFont);
    place(Text3, 60, 480, 6000, 4000);
}

void frmXZ文件模板设置::buildPalette() {
    Picture5 = new QFrame(Picture1);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setFrameShape(QFrame::Panel);
    Picture5->setFrameShadow(QFrame::Raised);
    Picture5->setAutoFillBackground(true);
    // The palette hangs 15 units below Label20, aligned with its left edge; with a 45-unit inset
    // per side it is 4*270+285+90 = 1455 wide and 5*240+255+90 = 1545 high.
    place(Picture5, leftOf(Label20), topOf(Label20) + heightOf(Label20) + 15,
          (kPaletteColumns - 1) * kColumnStep + kSwatchWidth + 90,
          (kPaletteRows - 1) * kRowStep + kSwatchHeight + 90);
    for (int column = 0; column < kPaletteColumns; ++column) {
        for (int row = 0; row < kPaletteRows; ++row) {
            // Indices run down each column first, e.g. column 1, row 2 gives 1*6+2 = 8, while
            // kPalette is read by row, then column.
            const int i = column * kPaletteRows + row;
            QLabel* swatch = new QLabel(Picture5);
            swatch->setObjectName(QStringLiteral("Label19(%1)").arg(i));
            const QColor colour = QColor::fromRgb(kPalette[row][column]);
            swatch->setAccessibleName(colour.name());
            swatch->setFrameShape(QFrame::Box);
            swatch->setAutoFillBackground(true);
            swatch->setCursor(Qt::PointingHandCursor);
            paintSwatch(swatch, colour);
            place(swatch, 45 + column * kColumnStep, 45 + row * kRowStep, kSwatchWidth,
                  kSwatchHeight);
            swatch->installEventFilter(this);
            Label19[i] = swatch;
        }
    }
}

bool frmXZ文件模板设置::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release counts as a click, and Space, Return or Enter as a press, so a focused
    // swatch also acts from the keyboard.
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool key = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (click || key) {
        if (watched == Label20) {
            Label20_Click();
            // Returning true consumes the event; other events and other widgets fall through to
            // Form.
            return true;
        }
        for (int i = 0; i < static_cast<int>(Label19.size()); ++i) {
            if (watched == Label19[i]) {
                Label19_Click(i);
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

void frmXZ文件模板设置::setSwatch(const QColor& colour) {
    // colour_ keeps the swatch's colour for Label19_Click to hand to the selection.
    colour_ = colour;
    paintSwatch(Label20, colour);
}

void frmXZ文件模板设置::Label20_Click() {
    // Toggles the palette; raise keeps it above the sibling widgets of Picture1 it overlaps.
    Picture5->setVisible(!Picture5->isVisible());
    Picture5->raise();
}

void frmXZ文件模板设置::Label19_Click(int index) {
    // The colour is read back from the swatch's own palette, the one paintSwatch set from
    // kPalette.
    setSwatch(Label19[index]->palette().color(QPalette::Window));
    Picture5->hide();
    Text3->setSelColor(colour_);
}

void frmXZ文件模板设置::Check3_Click(int index) {
    // Index 3, and any higher index, falls to protection.
    const bool on = Check3[index]->isChecked();
    switch (index) {
        case 0:
            Text3->setSelBold(on);
            break;
        case 1:
            Text3->setSelItalic(on);
            break;
        case 2:
            Text3->setSelUnderline(on);
            break;
        default:
            Text3->setSelProtected(on);
            break;
    }
}

void frmXZ文件模板设置::Option1_Click(int index) {
    Text3->setSelAlignment(index);
    // A refused change leaves the buttons showing the text as it is.
    Text3_SelChange();
}

void frmXZ文件模板设置::Command9_Click() {
    // The dialog starts from the boxes' font name and size; a size that is not a positive number
    // leaves the font's default size, and a selection without a single bold, italic or underline
    // value counts as off.
    QFont font(Text8->text());
    const std::optional<double> size = platform::NumberOf(Text9->text());
    if (size && *size > 0) {
        font.setPointSizeF(*size);
    }
    font.setBold(Text3->SelBold().value_or(false));
    font.setItalic(Text3->SelItalic().value_or(false));
    font.setUnderline(Text3->SelUnderline().value_or(false));
    // Cancelling the dialog changes neither the boxes nor the text.
    if (!ui::ChooseFont(font)) {
        return;
    }
    Text8->setText(font.family());
    // The size reaches the selection through Text9's text, so the box and the text carry the same
    // value.
    Text9->setText(QString::number(font.pointSizeF()));
    Text3->setSelFontName(Text8->text());
    Text3->setSelFontSize(Text9->text().toDouble());
    Check3[0]->setChecked(font.bold());
    Check3[1]->setChecked(font.italic());
    Check3[2]->setChecked(font.underline());
    Text3->setSelBold(font.bold());
    Text3->setSelItalic(font.italic());
    Text3->setSelUnderline(font.underline());
}

void frmXZ文件模板设置::Text3_SelChange() {
    // Colour and alignment change only when the selection has a single value for them, otherwise
    // the swatch and buttons keep their last state; the font boxes are blanked and the check boxes
    // cleared instead.
    if (const auto colour = Text3->SelColor()) {
        setSwatch(*colour);
    }
    if (const auto alignment = Text3->SelAlignment()) {
        Option1[*alignment]->setChecked(true);
    }
    const auto name = Text3->SelFontName();
    Text8->setText(name.value_or(QString()));
    const auto size = Text3->SelFontSize();
    Text9->setText(size ? QString::number(*size) : QString());
    Check3[0]->setChecked(Text3->SelBold().value_or(false));
    Check3[1]->setChecked(Text3->SelItalic().value_or(false));
    Check3[2]->setChecked(Text3->SelUnderline().value_or(false));
    Check3[3]->setChecked(Text3->SelProtected().value_or(false));
}
