#include "documents/body_template.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

#include "db/connection.h"
#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/page_view.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/rich_text_box.h"
#include "platform/template_pages.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::heightOf;
using platform::leftOf;
using platform::place;
using platform::topOf;
using platform::widthOf;
namespace pages = platform::pages;

const QString kKindPage = QStringLiteral("HTML");
const QString kKindText = QStringLiteral("RTF");
const QString kErrorTitle = QStringLiteral("系统提示");
constexpr int kPanelLeft = 60;
constexpr int kPanelTop = 600;
constexpr int kButtonHeight = 375;
constexpr int kRestoredWidth = 13500;
constexpr int kRestoredHeight = 9000;

ErrorBox errorBox() {
    return ErrorBox::Text(kErrorTitle);
}

QFrame* panel(QWidget* parent, const QString& name) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::StyledPanel);
    p->setAutoFillBackground(true);
    return p;
}

// A file name from data that would leave its folder is refused with a message.
bool refuseName(const QString& name) {
    ui::MsgBox(QStringLiteral("文件名不合法：%1").arg(name), ui::Buttons::Ok, ui::Icon::Information,
               kErrorTitle);
    return false;
}

// Another console deleted the document: its template is neither stored nor deleted.
void sayDocumentGone() {
    ui::MsgBox(QStringLiteral("该文件已不存在，模板没有保存"), ui::Buttons::Ok,
               ui::Icon::Information, kErrorTitle);
}

}  // namespace

frmXZ文件模板设置::frmXZ文件模板设置() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frmXZ文件模板设置"));
    setCaption(QStringLiteral("文件模板设置"));
    setWindowFlags(Qt::Window);
    resize(platform::twipsToPixels(kRestoredWidth), platform::twipsToPixels(kRestoredHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }

    Label1 = platform::newLabel(this, QStringLiteral("文件名称"), 0, 120, 9000, 375,
                                QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont title = Label1->font();
    title.setPointSizeF(title.pointSizeF() * 1.4);
    title.setBold(true);
    Label1->setFont(title);

    Picture1 = panel(this, QStringLiteral("Picture1"));
    buildToolbar();
    buildPagePanel();
    buildButtons();
    buildSourcePanel();
    buildPalette();
    connectHandlers();

    Picture2->hide();
    Picture3->hide();
    Picture5->hide();
    Command5->hide();
    Picture1->raise();
    Picture5->raise();
    layoutPanels();
}

frmXZ文件模板设置::~frmXZ文件模板设置() = default;

void frmXZ文件模板设置::buildPagePanel() {
    Picture2 = panel(this, QStringLiteral("Picture2"));
    WebBrowser1 = new platform::PageView(Picture2);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("网页模板"));
    place(WebBrowser1, 60, 60, 6000, 4000);
}

void frmXZ文件模板设置::buildButtons() {
    Check1 = platform::newCheckBox(this, QStringLiteral("Check1"), QStringLiteral("采用HTML格式"),
                                   kPanelLeft, 0, 1800, 255);
    const int top = 0;
    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("保存模板"),
                                   2040, top, 1200, kButtonHeight);
    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("导入模板"),
                                   3360, top, 1200, kButtonHeight);
    Command4 = platform::newButton(this, QStringLiteral("Command4"), QStringLiteral("清空模板"),
                                   4680, top, 1200, kButtonHeight);
    Command5 = platform::newButton(this, QStringLiteral("Command5"), QStringLiteral("编辑模板文件"),
                                   6000, top, 1500, kButtonHeight);
    Command3 = platform::newButton(this, QStringLiteral("Command3"), QStringLiteral("退出"), 7620,
                                   top, 1200, kButtonHeight);
}

void frmXZ文件模板设置::buildSourcePanel() {
    Picture3 = panel(this, QStringLiteral("Picture3"));
    Text1 = platform::newTextArea(Picture3, QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("网页源代码"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Label3[4] = platform::newLabel(Picture3, QStringLiteral("图片文件名"), 120, 0, 1100, 255,
                                   QStringLiteral("Label3(4)"));
    Text2 = platform::newTextBox(Picture3, QStringLiteral("Text2"), 1260, 0, 2400);
    platform::labelFor(Label3[4], Text2);
    Command8 = platform::newButton(Picture3, QStringLiteral("Command8"), QStringLiteral("提取图片"),
                                   3780, 0, 1200, kButtonHeight);
    Command6 = platform::newButton(Picture3, QStringLiteral("Command6"), QStringLiteral("保存"), 0,
                                   0, 1200, kButtonHeight);
    Command7 = platform::newButton(Picture3, QStringLiteral("Command7"), QStringLiteral("关闭"), 0,
                                   0, 1200, kButtonHeight);
    new platform::PanelKeys(Picture3, Command7);
}

void frmXZ文件模板设置::Form_Resize() {
    layoutPanels();
}

void frmXZ文件模板设置::layoutPanels() {
    const int w = platform::pixelsToTwips(width());
    const int h = platform::pixelsToTwips(height());
    platform::runResizeSteps({
        [&] { place(Picture1, kPanelLeft, kPanelTop, w - kPanelLeft - 45, h - kPanelTop - 600); },
        [&] {
            place(Picture2, leftOf(Picture1), topOf(Picture1), widthOf(Picture1),
                  heightOf(Picture1));
        },
        [&] {
            place(Picture3, leftOf(Picture1), topOf(Picture1), widthOf(Picture1),
                  h - topOf(Picture1));
        },
        [&] {
            for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5}) {
                platform::setTop(b, h - 510);
            }
            platform::setTop(Check1, topOf(Command1) + (heightOf(Command1) - 180) / 2);
        },
        [&] { platform::setLeft(Label1, (w - widthOf(Label1)) / 2); },
        [&] {
            const int inner = platform::pixelsToTwips(Picture1->contentsRect().width());
            const int innerH = platform::pixelsToTwips(Picture1->contentsRect().height());
            place(Text3, leftOf(Text3), topOf(Text3), inner - leftOf(Text3) - 45,
                  innerH - topOf(Text3) - 45);
        },
        [&] {
            const int inner = platform::pixelsToTwips(Picture2->contentsRect().width());
            const int innerH = platform::pixelsToTwips(Picture2->contentsRect().height());
            place(WebBrowser1, leftOf(WebBrowser1), topOf(WebBrowser1),
                  inner - leftOf(WebBrowser1) - 45, innerH - topOf(WebBrowser1) - 45);
        },
        [&] {
            const int pw = widthOf(Picture3);
            const int ph = heightOf(Picture3);
            for (QPushButton* b : {Command6, Command7, Command8}) {
                platform::setTop(b, ph - 405);
            }
            platform::setLeft(Command7, pw - 1395);
            platform::setLeft(Command6, leftOf(Command7) - 1320);
            platform::setTop(Label3[4], topOf(Command8) + 82);
            platform::setTop(Text2, topOf(Command8) + 22);
            place(Text1, 0, 0, pw, ph - 465);
        },
    });
}

void frmXZ文件模板设置::connectHandlers() {
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Picture3->hide(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    for (int i = 0; i < static_cast<int>(Check3.size()); ++i) {
        connect(Check3[i], &QCheckBox::clicked, this, [this, i] { Check3_Click(i); });
    }
    for (int i = 0; i < static_cast<int>(Option1.size()); ++i) {
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    connect(Text3, &QTextEdit::cursorPositionChanged, this, [this] { Text3_SelChange(); });
    connect(Text3, &QTextEdit::selectionChanged, this, [this] { Text3_SelChange(); });
}

void frmXZ文件模板设置::Open(qint64 nameRowId, const QString& nameAsShown) {
    auto& dialog = platform::forms::instance<frmXZ文件模板设置>();
    dialog.Load();
    dialog.Tag = QString::number(nameRowId);
    dialog.Label1->setText(nameAsShown);
    dialog.Label1->setAccessibleName(nameAsShown);
    dialog.Form_Activate();
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.ShowModal();
}

void frmXZ文件模板设置::Form_Load() {
    platform::templateFolder();
}

void frmXZ文件模板设置::Form_Activate() {
    const qint64 id = std::max<qint64>(platform::IntegerOf(Tag).value_or(0), 0);
    // The template is filed under the document's identity, whatever its number becomes.
    document_ = {.table = QStringLiteral("XZ文件名称"), .key = {QStringLiteral("ID"), id}};
    if (id == 0) {
        // Without a document there is nothing to show or to store.
        Command1->setEnabled(false);
        return;
    }
    Command1->setEnabled(true);
    Trap(errorBox(), [this] {
        folder_ = platform::templateFolderFor(documentId());
        const std::optional<db::Row> row = templateRow();
        if (!row) {
            WebBrowser1->showBlank();
            Check1->setChecked(false);
            return;
        }
        showTemplate(*row, false);
    });
}

std::optional<db::Row> frmXZ文件模板设置::templateRow() const {
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT ID, 行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容, "
                       "czydh, updatedate FROM XZ文件模板 WHERE 行政文件ID = ? ORDER BY ID"),
        {documentId()});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front();
}

void frmXZ文件模板设置::showTemplate(const db::Row& row, bool again) {
    if (row.text(QStringLiteral("模板文件类型")) == kKindPage) {
        showPageRow(row, !again);
        return;
    }
    Check1->setChecked(false);
    Picture1->raise();
    Picture5->raise();
    if (!again) {
        WebBrowser1->showBlank();
    }
    const QString text = pages::fromStoredText(row.bytes(QStringLiteral("模板内容")));
    dropped_ = Text3->setTextRTF(text).dropped;
    Text3_SelChange();
}

void frmXZ文件模板设置::showPageRow(const db::Row& row, bool setPath) {
    Check1->setChecked(true);
    下载模板图片(row.toInt(QStringLiteral("ID")));
    const QString html = pages::fromStoredText(row.bytes(QStringLiteral("模板内容")));
    const QString title = row.text(QStringLiteral("模板标题"));
    if (!title.isEmpty()) {
        if (!platform::isSafeFileName(title)) {
            refuseName(title);
        } else {
            const QString path = folder_ + QLatin1Char('/') + title;
            QString error;
            if (pages::writePageFile(path, html, &error)) {
                WebBrowser1->showFile(path);
                if (setPath) {
                    pagePath_ = path;
                }
                return;
            }
            ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("下载文件出错!"));
        }
    }
    // No page file to write: the page shows from the stored text.
    WebBrowser1->showText(html, folder_);
}

void frmXZ文件模板设置::下载模板图片(qint64 templateId) {
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT ID, TemplatID, ImageName, Image FROM XZ文件模板图片 WHERE "
                       "TemplatID = ? ORDER BY ID"),
        {templateId});
    for (const db::Row& r : rows) {
        const QString name = r.text(QStringLiteral("ImageName"));
        const QString path = pages::resolveInFolder(folder_, name);
        if (path.isEmpty()) {
            refuseName(name);
            continue;
        }
        SaveFieldToFile(r.value(QStringLiteral("Image")), path);
    }
}

QString frmXZ文件模板设置::获取网页内容() const {
    return WebBrowser1->body();
}

void frmXZ文件模板设置::Check1_Click() {
    if (Check1->isChecked()) {
        Picture2->show();
        Picture2->raise();
        Command5->show();
    } else {
        Picture1->show();
        Picture1->raise();
        Picture5->raise();
        Command5->hide();
    }
    Picture3->raise();
}

void frmXZ文件模板设置::Command1_Click() {
    Trap(errorBox(), [this] { saveTemplate(); });
}

// "是否建立空白模板？": true to go on storing the blank template.
bool frmXZ文件模板设置::askBlankTemplate(const std::optional<db::Row>& row) {
    const bool page = Check1->isChecked();
    if (ui::MsgBox(QStringLiteral("是否建立空白模板？"), ui::Buttons::YesNo) == ui::Answer::No) {
        if (row) {
            showTemplate(*row, true);
        }
        return false;
    }
    if (row) {
        if (!session::WriteUnderRecord(
                document_,
                [&] {
                    gConn.exec(QStringLiteral("DELETE FROM XZ文件模板 WHERE ID = ?"),
                               {row->toInt(QStringLiteral("ID"))});
                },
                session::Answer(sayDocumentGone))) {
            return false;
        }
        Text3->clear();
        dropped_ = false;
        WebBrowser1->showBlank();
        return false;
    }
    // A blank page is stored; blank formatted text is not.
    return page;
}

void frmXZ文件模板设置::saveTemplate() {
    if (documentId() == 0) {
        return;
    }
    folder_ = platform::templateFolderFor(documentId());
    const std::optional<db::Row> row = templateRow();
    const bool page = Check1->isChecked();
    QString content;
    if (page) {
        content = 获取网页内容();
        if (content.isEmpty() && !askBlankTemplate(row)) {
            return;
        }
    } else {
        if (Text3->document()->isEmpty() && !askBlankTemplate(row)) {
            return;
        }
        if (dropped_ &&
            ui::MsgBox(QStringLiteral("模板中的图片、表格或列表不能在此编辑，保存后将丢失。"
                                      "是否继续保存？"),
                       ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::No) {
            return;
        }
        content = Text3->TextRTF();
    }

    // The pictures are read before anything is written, so that a missing one is reported
    // while no transaction waits on the user.
    QList<std::pair<QString, QVariant>> pictures;
    if (page) {
        for (const pages::PictureRef& ref : pages::scanPictures(content)) {
            QVariant image{QMetaType(QMetaType::QByteArray)};
            const QString path = pages::resolveInFolder(folder_, ref.name);
            if (path.isEmpty()) {
                refuseName(ref.name);
            } else {
                QByteArray bytes;
                if (SaveFileToField(bytes, path) && !bytes.isEmpty()) {
                    image = bytes;
                }
            }
            pictures.append({ref.name, image});
        }
    }

    QByteArray stored = pages::toStoredText(content);
    if (stored.isNull()) {
        stored = QByteArray("");
    }
    const QString kind = page ? kKindPage : kKindText;
    const QString pageName =
        pages::folderPart(pagePath_).isEmpty() ? QString() : pages::fileNamePart(pagePath_);
    const QVariant title = textOrNull(page ? pageName : QString());
    // The boxes wait for the transaction's end: nothing stays locked while the user reads them.
    const auto write = [&] {
        qint64 templateId = 0;
        if (!row) {
            templateId = gConn.insert(
                QStringLiteral("INSERT INTO XZ文件模板 (行政文件ID, 模板标题, 模板文件类型, "
                               "模板内容) VALUES (?, ?, ?, ?)"),
                {documentId(), title, kind, stored});
        } else {
            templateId = row->toInt(QStringLiteral("ID"));
            const bool retitle =
                page && !title.isNull() && row->text(QStringLiteral("模板文件类型")) != kKindPage;
            const bool written =
                retitle ? gConn.execOne(QStringLiteral("UPDATE XZ文件模板 SET 模板文件类型 = ?, "
                                                       "模板标题 = ?, 模板内容 = ? WHERE ID = ?"),
                                        {kind, title, stored, templateId})
                        : gConn.execOne(QStringLiteral("UPDATE XZ文件模板 SET 模板文件类型 = ?, "
                                                       "模板内容 = ? WHERE ID = ?"),
                                        {kind, stored, templateId});
            if (!written) {
                return false;
            }
        }
        if (page) {
            gConn.exec(QStringLiteral("DELETE FROM XZ文件模板图片 WHERE TemplatID = ?"),
                       {templateId});
            for (const auto& [name, image] : pictures) {
                保存网页图片(name, image, templateId);
            }
        }
        return true;
    };
    const auto templateGone = [] {
        ui::MsgBox(QStringLiteral("该模板已被删除，请重新保存。"), ui::Buttons::Ok,
                   ui::Icon::Information, kErrorTitle);
    };
    const bool written = session::WriteUnderRecord(
        document_, write, {.recordGone = sayDocumentGone, .rowGone = templateGone});
    if (written && !page) {
        dropped_ = false;
    }
}

void frmXZ文件模板设置::保存网页图片(const QString& imageName, const QVariant& image,
                                     qint64 templateId) {
    gConn.insert(QStringLiteral("INSERT INTO XZ文件模板图片 (TemplatID, ImageName, Image) VALUES "
                                "(?, ?, ?)"),
                 {templateId, imageName, image});
}

void frmXZ文件模板设置::Command2_Click() {
    const bool page = Check1->isChecked();
    const QString file = ui::GetOpenFileName(
        QString(), page ? QStringLiteral("网页格式文件 (*.Html *.Htm *.html *.htm *.HTML *.HTM)")
                        : QStringLiteral("Rtf格式文件 (*.rtf *.RTF *.Rtf)"));
    if (file.isEmpty()) {
        return;
    }
    if (page) {
        pagePath_ = file;
        WebBrowser1->showFile(file);
        return;
    }
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        dropped_ = Text3->LoadRtfBytes(f.readAll()).dropped;
        Text3_SelChange();
    }
}

void frmXZ文件模板设置::Command4_Click() {
    if (Check1->isChecked()) {
        WebBrowser1->showBlank();
    } else {
        Text3->clear();
        dropped_ = false;
    }
}

void frmXZ文件模板设置::Command5_Click() {
    Text1->setPlainText(获取网页内容());
    Picture3->show();
    Picture3->raise();
}

void frmXZ文件模板设置::Command6_Click() {
    const QString name = pages::fileNamePart(pagePath_);
    if (!platform::isSafeFileName(name) || pages::folderPart(pagePath_).isEmpty()) {
        refuseName(name);
        return;
    }
    Trap(errorBox(), [&] {
        folder_ = platform::templateFolderFor(documentId());
        const QString path = folder_ + QLatin1Char('/') + name;
        QString error;
        if (!pages::writePageFile(path, Text1->toPlainText(), &error)) {
            ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Critical, kErrorTitle);
            return;
        }
        WebBrowser1->showFile(path);
        pagePath_ = path;
    });
}

void frmXZ文件模板设置::Command8_Click() {
    const QString selected = Text1->textCursor().selectedText();
    if (selected.isEmpty()) {
        ui::MsgBox(QStringLiteral("请选择源代码中的图片路径及文件名"));
        return;
    }
    const QString pageFolder = pages::folderPart(pagePath_);
    const QString source = pageFolder.isEmpty() || selected.contains(QLatin1Char('"'))
                               ? QString()
                               : pages::resolveInFolder(pageFolder, selected);
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        ui::MsgBox(QStringLiteral("所选图片路径及文件名有误"));
        return;
    }
    Text2Tag = QFileInfo(source).suffix();
    if (Text2->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入图片的名称\r\n【提醒】请修改源代码中的文件名"));
        return;
    }
    const QString name =
        Text2Tag.isEmpty() ? Text2->text() : Text2->text() + QLatin1Char('.') + Text2Tag;
    if (!platform::isSafeFileName(name)) {
        refuseName(name);
        return;
    }
    folder_ = platform::templateFolderFor(documentId());
    const QString target = folder_ + QStringLiteral("/fileimg/") + name;
    if (QFileInfo::exists(target)) {
        ui::MsgBox(QStringLiteral("文件名重复，请输入新的文件名"));
        return;
    }
    QFile file(source);
    if (!file.copy(target)) {
        ui::MsgBox(file.errorString(), ui::Buttons::Ok, ui::Icon::Critical, kErrorTitle);
    }
}
