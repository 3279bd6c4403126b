// The frame "文件附件设置": sample files of the shown document.
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "documents/catalogue_grids.h"
#include "documents/document_catalogue.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/folders.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/twips.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;
using platform::Trim;

// The last column widened to fit what a row shows.
constexpr int kLastShownCol = 3;

}  // namespace

// Builds the attachments frame. The grid sits on top and takes all spare height. Below it are the
// name, type and path boxes, then the four buttons pushed to the right by a leading stretch.
void FrmXZ文件类型及名称设置::buildAttachments() {
    QGroupBox* f = Frame4 =
        platform::newFrame(this, QStringLiteral("Frame4"), QStringLiteral("文件附件设置"));
    MSFlexGrid3 = new platform::FlexGrid(f);
    prepareGrid(*MSFlexGrid3, QStringLiteral("MSFlexGrid3"),
                QStringLiteral("<序 |<文件编号          |<附件文件名称                         "
                               "          |<附件文件类型       |"));
    MSFlexGrid3->setAccessibleName(f->title());
    Text6 = platform::newTextBox(f, QStringLiteral("Text6"), 0, 0, 0);
    Combo1 = new QComboBox(f);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("txt"), QStringLiteral("doc"), QStringLiteral("xls"),
                      QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("gif")});
    // The type box is editable and starts with nothing picked, so a type outside the six listed
    // can be typed, and none is chosen until the user gives one.
    Combo1->setCurrentIndex(-1);
    Text5 = platform::newTextBox(f, QStringLiteral("Text5"), 0, 0, 0);
    cmdBrowser =
        platform::newButton(f, QStringLiteral("cmdBrowser"), QStringLiteral("…"), 0, 0, 0, 0);
    // The browse button is held to a fixed narrow width; the path box beside it takes the rest of
    // the row.
    cmdBrowser->setFixedWidth(platform::twipsToPixels(400));
    cmdBrowser->setAccessibleName(QStringLiteral("选择文件"));
    cmdBrowser->setToolTip(QStringLiteral("选择文件"));
    Command11 =
        platform::newButton(f, QStringLiteral("Command11"), QStringLiteral("新增"), 0, 0, 0, 0);
    Command10 =
        platform::newButton(f, QStringLiteral("Command10"), QStringLiteral("上传"), 0, 0, 0, 0);
    Command9 =
        platform::newButton(f, QStringLiteral("Command9"), QStringLiteral("删除"), 0, 0, 0, 0);
    Command14 =
        platform::newButton(f, QStringLiteral("Command14"), QStringLiteral("查看"), 0, 0, 0, 0);

    auto* boxes = new QGridLayout;
    auto* name = platform::newLabel(f, QStringLiteral("附件文件名称"), 0, 0, 0, 0);
    platform::labelFor(name, Text6);
    auto* type = platform::newLabel(f, QStringLiteral("附件文件类型"), 0, 0, 0, 0);
    platform::labelFor(type, Combo1);
    auto* path = platform::newLabel(f, QStringLiteral("附件范文文件路径"), 0, 0, 0, 0);
    platform::labelFor(path, Text5);
    boxes->addWidget(name, 0, 0);
    boxes->addWidget(Text6, 0, 1);
    boxes->addWidget(type, 0, 2);
    boxes->addWidget(Combo1, 0, 3);
    boxes->addWidget(path, 1, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(0);
    pathRow->addWidget(Text5, 1);
    pathRow->addWidget(cmdBrowser);
    // The path row spans columns 1 to 3, so the path box and its button reach as wide as the name
    // and type boxes together.
    boxes->addLayout(pathRow, 1, 1, 1, 3);
    // Spare width goes three parts to the name box and one to the type box.
    boxes->setColumnStretch(1, 3);
    boxes->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command11, Command10, Command9, Command14}) {
        buttons->addWidget(b);
    }
    auto* frame = new QVBoxLayout(f);
    frame->addWidget(MSFlexGrid3, 1);
    frame->addLayout(boxes);
    frame->addLayout(buttons);
}

// Runs `body` through Trap with an error box captioned by the program's name, so a thrown failure
// in an attachment handler ends the handler rather than escaping it.
bool FrmXZ文件类型及名称设置::attachmentTrap(const std::function<void()>& body) {
    return Trap(ErrorBox::Text(platform::exeName()), body);
}

// The combo is editable, so both calls are made: one drops the pick, the other drops any typed
// text.
void FrmXZ文件类型及名称设置::clearAttachmentBoxes() {
    Text5->clear();
    Text6->clear();
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
}

void FrmXZ文件类型及名称设置::clearAttachments() {
    clearAttachmentBoxes();
    MSFlexGrid3->setRows(1);
    // The hidden ID column holds each row's database ID, which upload, delete and view read back;
    // zero width keeps it out of sight.
    MSFlexGrid3->setColWidth(kAttachmentIdCol, 0);
}

// The mode is reset to Browse so a half-entered attachment is not carried to another document;
// only the add button follows `active`.
void FrmXZ文件类型及名称设置::setAttachmentsActive(bool active) {
    attachMode_.set(Mode::Browse);
    Command11->setEnabled(active);
}

// With no document shown this returns true and leaves the grid as it is. Otherwise the rows are
// read under the shown document and written to the grid after the read.
bool FrmXZ文件类型及名称设置::ListAttachments() {
    attachMode_.set(Mode::Browse);
    if (shownDocumentId() == 0) {
        return true;
    }
    bool found = true;
    attachmentTrap([&] {
        // The grid drops to its header first, so a failed or refused read leaves no rows of the
        // earlier listing.
        MSFlexGrid3->setRows(1);
        // The attachments filed under the number now are another document's once it is gone.
        db::Rows rows;
        found = session::ReadUnderRecord(shownDocument_, [&] {
            rows = gConn.query(QStringLiteral("SELECT ID, 模板标题, 模板文件类型 FROM "
                                              "XZ文件附件模板 WHERE 文件编号 = ?"),
                               {shownDocumentNumber()});
        });
        for (const db::Row& r : rows) {
            // Each row is numbered by its grid row and keeps its ID in the hidden column.
            writeAttachmentRow(appendRow(*MSFlexGrid3), r.toInt(0), r.text(1), r.text(2));
        }
    });
    return found;
}

// Column 1 shows the number of the document shown, not a value read from the row. Columns 0 to 3
// are then widened to fit; for example, the second row written shows "2" in column 0.
void FrmXZ文件类型及名称设置::writeAttachmentRow(int row, qint64 id, const QString& title,
                                                 const QString& type) {
    MSFlexGrid3->setTextMatrix(row, 0, QString::number(row));
    MSFlexGrid3->setTextMatrix(row, 1, shownDocumentNumber());
    MSFlexGrid3->setTextMatrix(row, 2, title);
    MSFlexGrid3->setTextMatrix(row, 3, type);
    MSFlexGrid3->setTextMatrix(row, kAttachmentIdCol, QString::number(id));
    WidenColumnsToRow(*MSFlexGrid3, row, 0, kLastShownCol, *this);
}

// A cancelled dialog gives an empty path, which leaves the path box as it was.
void FrmXZ文件类型及名称设置::cmdBrowser_Click() {
    const QString path = ui::GetOpenFileName(QString(), QString());
    if (!path.isEmpty()) {
        Text5->setText(path);
    }
}

// Toggles add mode. The first press empties the boxes and enters Add; a second press while in Add
// empties them and returns to Browse. Nothing happens while no document is shown.
void FrmXZ文件类型及名称设置::Command11_Click() {
    if (shownDocumentId() == 0) {
        return;
    }
    clearAttachmentBoxes();
    if (attachMode_.is(Mode::Add)) {
        attachMode_.set(Mode::Browse);
        return;
    }
    attachMode_.set(Mode::Add);
    Text6->setFocus();
}

// Loads the picked row's title and type into the boxes and enters Edit. The path stays empty, so
// replacing the content needs a file chosen again. The header row or an empty grid leaves Browse.
void FrmXZ文件类型及名称设置::MSFlexGrid3_Click() {
    clearAttachmentBoxes();
    attachMode_.set(Mode::Browse);
    const int row = MSFlexGrid3->Row();
    if (MSFlexGrid3->Rows() <= 1 || row < 1) {
        return;
    }
    Text6->setText(MSFlexGrid3->TextMatrix(row, 2));
    Combo1->setEditText(MSFlexGrid3->TextMatrix(row, 3));
    highlightRow(*MSFlexGrid3, row);
    attachMode_.set(Mode::Edit);
}

// The boxes are checked in order (title, type, path), and only the first empty one is reported.
// The file is then read, and the row is inserted in Add or updated in any other mode.
void FrmXZ文件类型及名称设置::Command10_Click() {
    if (shownDocumentId() == 0) {
        return;
    }
    const ui::Hourglass hourglass;
    const QString title = Trim(Text6->text());
    const QString type = Trim(Combo1->currentText());
    const QString path = Trim(Text5->text());
    if (title.isEmpty()) {
        ui::Refuse(QStringLiteral("请输入模板文件名称！"), Text6);
        return;
    }
    if (type.isEmpty()) {
        ui::Refuse(QStringLiteral("请输入模板文件类型！"));
        return;
    }
    if (path.isEmpty()) {
        ui::Refuse(QStringLiteral("请选择需要添加的文件附件！"));
        return;
    }
    QByteArray content;
    // A file that cannot be read is reported twice, by the reader and by the window; nothing
    // is stored.
    QString failure;
    if (!SaveFileToField(content, path, &failure)) {
        ui::Refuse(failure);
        return;
    }
    const bool adding = attachMode_.is(Mode::Add);
    // Outside Add, the ID comes from the hidden column of the grid's current row, which
    // MSFlexGrid3_Click set when it entered Edit.
    qint64 id =
        adding ? 0 : MSFlexGrid3->TextMatrix(MSFlexGrid3->Row(), kAttachmentIdCol).toLongLong();
    // These four values fill the first four placeholders of every statement below; each branch
    // appends its own tail in placeholder order. For example, an update with content binds title,
    // type, user, time, content and ID to its six marks.
    QVariantList values{title, type, gUserID, platform::now()};
    bool written = false;
    attachmentTrap([&] {
        // Attachments are filed under the document: written only while the document shown
        // still holds its number.
        written = session::WriteUnderRecord(
            shownDocument_,
            [&] {
                if (adding) {
                    // An empty file gives a row without content.
                    values << valueOrNull(content.isEmpty() ? std::nullopt : std::optional(content))
                           << shownDocument_.id() << shownDocument_.key.value;
                    // The ID the insert returns goes into the new grid row, so a later update,
                    // delete or view of that row finds it.
                    id = gConn.insert(
                        QStringLiteral("INSERT INTO XZ文件附件模板 (模板标题, 模板文件类型, "
                                       "CzyDH, updatedate, 模板内容, 行政文件ID, 文件编号) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        values);
                    return true;
                }
                if (content.isEmpty()) {
                    // An empty file keeps the stored content.
                    return gConn.execOne(
                        QStringLiteral("UPDATE XZ文件附件模板 SET 模板标题 = ?, 模板文件类型 = ?, "
                                       "CzyDH = ?, updatedate = ? WHERE ID = ?"),
                        values << id);
                }
                return gConn.execOne(
                    QStringLiteral("UPDATE XZ文件附件模板 SET 模板标题 = ?, 模板文件类型 = ?, "
                                   "CzyDH = ?, updatedate = ?, 模板内容 = ? WHERE ID = ?"),
                    values << content << id);
            },
            {.recordGone = [this] { documentGone(); }, .rowGone = [this] { attachmentGone(); }});
    });
    if (!written) {
        return;
    }
    // A new row is appended for an insert, or the picked row is rewritten in place. attachMode_ is
    // left as it was, so in Add a further upload inserts another row.
    const int row = adding ? appendRow(*MSFlexGrid3) : MSFlexGrid3->Row();
    writeAttachmentRow(row, id, title, type);
    highlightRow(*MSFlexGrid3, row);
}

void FrmXZ文件类型及名称设置::Command9_Click() {
    // The delete asks nothing: it acts on the user's pick alone.
    const int row = platform::pickedRow(*MSFlexGrid3);
    // A header row or a blank hidden cell gives no integer, and the handler then returns.
    const std::optional<qint64> id =
        platform::IntegerOf(MSFlexGrid3->TextMatrix(row, kAttachmentIdCol));
    if (row == 0 || !id) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid3);
    // Filed under the document's number: deleted only while the document is as shown.
    bool deleted = false;
    attachmentTrap([&] {
        deleted = session::WriteUnderRecord(
            shownDocument_,
            [&] {
                // Matching the number as well as the ID removes the row only while it is still
                // filed under the document shown.
                return gConn.execOne(
                    QStringLiteral("DELETE FROM XZ文件附件模板 WHERE ID = ? AND 文件编号 = ?"),
                    {*id, shownDocumentNumber()});
            },
            {.recordGone = [this] { documentGone(); }, .rowGone = [this] { attachmentGone(); }});
    });
    if (!deleted) {
        return;
    }
    // The delete asks nothing: the next attachment waits for the user's pick.
    showNoAttachment();
}

// Reports the vanished attachment, then relists so the grid drops it.
void FrmXZ文件类型及名称设置::attachmentGone() {
    ui::Refuse(QStringLiteral("该附件已不存在，列表将重新读取"));
    showNoAttachment();
}

// A false from ListAttachments means the document itself is gone, which documentGone handles
// instead. Otherwise the boxes are emptied and the delete and view buttons are handed to
// awaitPick.
void FrmXZ文件类型及名称设置::showNoAttachment() {
    if (!ListAttachments()) {
        documentGone();
        return;
    }
    clearAttachmentBoxes();
    platform::awaitPick(MSFlexGrid3, {Command9, Command14});
}

// Content and type are read again by ID rather than taken from the grid. Empty content opens
// nothing and reports nothing. A missing row is only flagged here and reported after the trap.
void FrmXZ文件类型及名称设置::Command14_Click() {
    const int row = MSFlexGrid3->Row();
    const std::optional<qint64> id =
        platform::IntegerOf(MSFlexGrid3->TextMatrix(row, kAttachmentIdCol));
    if (MSFlexGrid3->Rows() <= 1 || !id) {
        return;
    }
    bool gone = false;
    attachmentTrap([&] {
        const db::Rows rows = gConn.query(
            QStringLiteral("SELECT 模板文件类型, 模板内容 FROM XZ文件附件模板 WHERE ID = ?"),
            {*id});
        if (rows.empty()) {
            gone = true;
            return;
        }
        const QByteArray content = rows.front().bytes(QStringLiteral("模板内容"));
        if (content.isEmpty()) {
            return;
        }
        // Named by the row, so that two attachments of one type never share a copy; the type
        // is data and must name a document or picture in the cache, nothing else.
        const QString type = Trim(rows.front().text(0));
        // For example, ID 17 with type "doc" gives "17.doc".
        const QString name = QString::number(*id) + QLatin1Char('.') + type;
        if (!platform::isSafeFileName(name) || !ui::isOpenableType(name)) {
            throw std::runtime_error(
                QStringLiteral("不能查看类型为“%1”的附件").arg(type).toStdString());
        }
        // Truncate overwrites an earlier copy of the same attachment in the temp folder.
        const QString copy = platform::fileInFolder(platform::tempFolder(), name);
        QFile file(copy);
        // Comparing the bytes written with the content's size catches a short write as well as an
        // open failure.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(content) != content.size() || !file.flush()) {
            throw std::runtime_error(
                QStringLiteral("%1：%2").arg(copy, file.errorString()).toStdString());
        }
        file.close();
        if (!ui::OpenWithProgram(copy)) {
            throw std::runtime_error(
                QStringLiteral("没有能打开此文件的程序：%1").arg(copy).toStdString());
        }
    });
    // Reported outside the trap, so the relisting that attachmentGone starts runs under its own
    // trap.
    if (gone) {
        attachmentGone();
    }
}
