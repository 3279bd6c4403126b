// The three panels of the invoicing-items window that no control opens: the project's
// interface-file directories with their folder chooser, and the numbering of its export files.
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>

#include "charges/invoicing_items.h"
#include "db/connection.h"
#include "platform/controls.h"
#include "platform/dir_lists.h"
#include "platform/folders.h"
#include "platform/interaction.h"
#include "platform/key_rules.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::place;

constexpr int kMargin = 120;
constexpr int kRowLabels[] = {4, 5, 6, 13};
// The start number stays within the range of a whole number.
constexpr int kStartDigits = 18;

const QString kNewFolder = QStringLiteral("新建文件夹");

// The panels' messages: OK only, no icon, untitled.
void tell(const QString& text) {
    ui::MsgBox(text);
}

void boldTitle(QLabel* label) {
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
}

// The entry of the directory list whose path is the folder; selected when there is one.
void selectEntry(platform::DirListBox* list, const QString& folder) {
    const QString wanted = QDir::cleanPath(folder);
    for (int i = 0; i < list->ListCount(); ++i) {
        if (list->List(i) == wanted) {
            list->setListIndex(i);
            return;
        }
    }
}

}  // namespace

void frm开票项目设置::buildInterfacePanels() {
    // The directory panel.
    constexpr int kDirWidth = 6600;
    Picture2 = newPanel(this, QStringLiteral("Picture2"), kMargin, 860, kDirWidth, 2900);
    Label1[3] = platform::newLabel(Picture2, QStringLiteral("接口文件目录设置"), kMargin, 90, 3000,
                                   285, QStringLiteral("Label1(3)"));
    boldTitle(Label1[3]);
    Image2 = newCloseImage(Picture2, QStringLiteral("Image2"));
    const QStringList rows = {QStringLiteral("导出文件目录"), QStringLiteral("回写文件目录"),
                              QStringLiteral("备份文件目录"), QStringLiteral("手动导出目录")};
    for (int i = 0; i < 4; ++i) {
        const int top = 480 + i * 450;
        QLabel*& label = Label1[static_cast<size_t>(kRowLabels[i])];
        label = platform::newLabel(Picture2, rows[i], kMargin, top + 30, 1260, 285,
                                   QStringLiteral("Label1(%1)").arg(kRowLabels[i]));
        Text2[i] =
            platform::newTextBox(Picture2, QStringLiteral("Text2(%1)").arg(i), 1440, top, 4440);
        platform::labelFor(label, Text2[i]);
        Command6[i] = platform::newButton(Picture2, QStringLiteral("Command6(%1)").arg(i),
                                          QStringLiteral("…"), 5940, top, 375, 330);
        Command6[i]->setToolTip(rows[i]);
        Command6[i]->setAccessibleName(QStringLiteral("选择") + rows[i]);
    }
    Command5 = newPanelButton(Picture2, QStringLiteral("Command5"), QStringLiteral("保存"),
                              kDirWidth - kButtonWidth - kMargin, 2360);

    // The folder chooser, beside the directory panel, whose boxes and 保存 stay in sight: the
    // name box of a new folder lands on the folder's entry.
    constexpr int kChooserWidth = 4500;
    Picture3 = newPanel(this, QStringLiteral("Picture3"), 2 * kMargin + kDirWidth, 860,
                        kChooserWidth, 3960);
    Label1[7] =
        platform::newLabel(Picture3, rows[0], kMargin, 90, 3000, 285, QStringLiteral("Label1(7)"));
    boldTitle(Label1[7]);
    Image3 = newCloseImage(Picture3, QStringLiteral("Image3"));
    Drive1 = new platform::DriveListBox(Picture3);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(QStringLiteral("驱动器"));
    place(Drive1, 270, 420, 3885, 330);
    Dir1 = new platform::DirListBox(Picture3);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(QStringLiteral("目录"));
    place(Dir1, 270, 840, 3885, 7 * platform::DirListBox::kEntryHeight + 30);
    Drive1->setDrive(Dir1->Path());
    Text3 = platform::newTextBox(Picture3, QStringLiteral("Text3"), 270, 2985, 3885);
    Text3->setAccessibleName(QStringLiteral("路径"));
    Text3->setText(Dir1->Path());
    Text4 = platform::newTextBox(Picture3, QStringLiteral("Text4"), 570, 870, 3465, 285);
    Text4->setAccessibleName(QStringLiteral("文件夹名称"));
    Text4->hide();
    Text4->installEventFilter(this);
    Command9 = newPanelButton(Picture3, QStringLiteral("Command9"), kNewFolder, 270, 3420, 1335);
    Command7 =
        newPanelButton(Picture3, QStringLiteral("Command7"), QStringLiteral("确定"), 1845, 3420);
    Command8 =
        newPanelButton(Picture3, QStringLiteral("Command8"), QStringLiteral("取消"), 3060, 3420);

    // The numbering panel.
    constexpr int kNumberWidth = 5700;
    Picture4 = newPanel(this, QStringLiteral("Picture4"), kMargin + 1200, 1460, kNumberWidth, 2500);
    Label1[8] = platform::newLabel(Picture4, QStringLiteral("接口文件编号设置"), kMargin, 90, 3000,
                                   285, QStringLiteral("Label1(8)"));
    boldTitle(Label1[8]);
    Image4 = newCloseImage(Picture4, QStringLiteral("Image4"));
    Label1[9] = platform::newLabel(Picture4, QStringLiteral("编号字"), 240, 540, 900, 285,
                                   QStringLiteral("Label1(9)"));
    Text5[0] = platform::newTextBox(Picture4, QStringLiteral("Text5(0)"), 1200, 500, 900);
    Text5[0]->setMaxLength(3);
    Label1[12] = platform::newLabel(Picture4, QStringLiteral("（数字，最多3位，第一位不能为0）"),
                                    2220, 540, 3060, 285, QStringLiteral("Label1(12)"));
    Label1[10] = platform::newLabel(Picture4, QStringLiteral("起始编号"), 240, 990, 900, 285,
                                    QStringLiteral("Label1(10)"));
    Text5[1] = platform::newTextBox(Picture4, QStringLiteral("Text5(1)"), 1200, 950, 2100);
    Text5[1]->setMaxLength(kStartDigits);
    platform::labelFor(Label1[9], Text5[0]);
    platform::labelFor(Label1[10], Text5[1]);
    Label1[11] =
        platform::newLabel(Picture4, QStringLiteral("【说明】导出文件的编号将从000000001开始"), 240,
                           1440, 5000, 285, QStringLiteral("Label1(11)"));
    Command10 = newPanelButton(Picture4, QStringLiteral("Command10"), QStringLiteral("确定"),
                               kNumberWidth - kButtonWidth - kMargin, 1950);
}

void frm开票项目设置::connectInterfacePanels() {
    for (int i = 0; i < 4; ++i) {
        connect(Command6[i], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    }
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Drive1, &platform::DriveListBox::Change, this, [this] { Drive1_Change(); });
    connect(Dir1, &platform::DirListBox::Change, this, [this] { Dir1_Change(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, Picture3, &QWidget::hide);
    for (QLineEdit* box : Text5) {
        platform::setKeyRule(box, [](QChar typed, const QString&, int caret) {
            return typed >= QLatin1Char('0') && typed <= QLatin1Char('9') &&
                   !(typed == QLatin1Char('0') && caret == 0);
        });
        connect(box, &QLineEdit::textChanged, this, [this] { explainNumbering(); });
    }
    TrapClicks(Command10, ErrorBox::Numbered(QStringLiteral("系统提示")),
               [this] { Command10_Click(); });
}

void frm开票项目设置::hideInterfacePanels() {
    Picture2->hide();
    Picture3->hide();
    Picture4->hide();
}

QString frm开票项目设置::directoryFile() const {
    // The name alone must name a file: blanks alone would make a file called ".Cfg".
    const QString name = projectName();
    if (!platform::isSafeFileName(name)) {
        return {};
    }
    return platform::fileInFolder(platform::dataFolder(), name + QStringLiteral(".Cfg"));
}

void frm开票项目设置::Command6_Click(int index) {
    Label1[7]->setText(Label1[static_cast<size_t>(kRowLabels[index])]->text());
    if (Picture3->isHidden()) {
        Picture3->show();
        Picture3->raise();
    } else {
        Picture3->hide();
    }
    const QString path = Text2[index]->text();
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        Drive1->setDrive(path);
        Dir1->setPath(path);
    }
    Picture3Tag = index;
}

void frm开票项目设置::Command5_Click() {
    const QString file = directoryFile();
    if (file.isEmpty()) {
        tell(QStringLiteral("项目名称不能用作文件名，请修改项目名称"));
        return;
    }
    QByteArray lines;
    for (const QLineEdit* box : Text2) {
        lines += box->text().toLocal8Bit() + "\r\n";
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(lines) != lines.size() || !out.commit()) {
        tell(QStringLiteral("无法写入文件“") + file + QStringLiteral("”：") + out.errorString());
        return;
    }
    for (const QLineEdit* box : Text2) {
        const QString folder = box->text();
        if (folder.isEmpty() || QFileInfo(folder).isDir()) {
            continue;
        }
        if (!QDir().mkdir(folder)) {
            tell(QStringLiteral("无法创建文件夹“") + folder + QStringLiteral("”"));
            return;
        }
    }
    Picture2->hide();
}

void frm开票项目设置::Drive1_Change() {
    try {
        Dir1->setPath(Drive1->Drive());
    } catch (const std::invalid_argument&) {
        tell(QStringLiteral("无法打开“") + Drive1->Drive() + QStringLiteral("”"));
    }
    Text3->setText(Dir1->Path());
}

void frm开票项目设置::Dir1_Change() {
    Text3->setText(Dir1->Path());
    Text4->hide();
}

frm开票项目设置::NameBoxPlace frm开票项目设置::nameBoxPlace(int d, int c) {
    return {570 + 60 * d, 870 + platform::DirListBox::kEntryHeight * std::min(6, d + c),
            3465 - 60 * d};
}

void frm开票项目设置::Command9_Click() {
    const QString here = Text3->text();
    if (!QDir::isAbsolutePath(here) || !QFileInfo(here).isDir()) {
        tell(QStringLiteral("无法在“") + here + QStringLiteral("”中新建文件夹"));
        return;
    }
    const QString base = QDir(here).filePath(kNewFolder);
    QString folder = base;
    for (int n = 1; QFileInfo::exists(folder); ++n) {
        folder = base + QString::number(n);
    }
    if (!QDir().mkdir(folder)) {
        tell(QStringLiteral("无法新建文件夹“") + folder + QStringLiteral("”"));
        return;
    }
    newFolder_ = QDir::cleanPath(folder);
    Dir1->hide();
    const QString parent = QFileInfo(newFolder_).absolutePath();
    if (parent != Dir1->Path()) {
        Dir1->setPath(parent);
    } else {
        Dir1->Refresh();
    }
    Dir1->show();
    selectEntry(Dir1, newFolder_);
    const NameBoxPlace at =
        nameBoxPlace(static_cast<int>(here.count(QLatin1Char('/'))), Dir1->ListCount());
    place(Text4, at.left, at.top, at.width, platform::DirListBox::kEntryHeight);
    Text4->setText(QFileInfo(newFolder_).fileName());
    Text4->show();
    Text4->raise();
    Text4->setFocus();
    Text4->selectAll();
}

void frm开票项目设置::Text4_Enter() {
    const QString name = Text4->text();
    if (!platform::isSafeFileName(name)) {
        tell(QStringLiteral("文件夹名称不能为空，也不能含有“/”“\\”“:”或“..”"));
        return;
    }
    const QString target = QDir::cleanPath(QDir(Dir1->Path()).filePath(name));
    if (target != newFolder_) {
        // A rename onto an empty folder would replace it: a name in use is refused first.
        if (QFileInfo::exists(target) || !QDir().rename(newFolder_, target)) {
            tell(QStringLiteral("无法将文件夹命名为“") + name + QStringLiteral("”"));
            return;
        }
    }
    Dir1->Refresh();
    selectEntry(Dir1, target);
    newFolder_.clear();
    Text4->hide();
}

void frm开票项目设置::Command7_Click() {
    const int row = Picture3Tag;
    const QString path = Text3->text();
    if (row <= 2) {
        for (int other = 0; other <= 2; ++other) {
            if (other != row && Text2[other]->text() == path) {
                tell(QStringLiteral("不能与其他两个目录中任何目录相同，请重新选择"));
                return;
            }
        }
    }
    Text2[row]->setText(path);
    Picture3->hide();
}

void frm开票项目设置::获取编号() {
    const db::Rows rows = gConn.query(
        QStringLiteral("Select 编号字, 起始编号 From 设置管理处 Where GYD_ID = ?"), {projectId()});
    const bool found = !rows.empty();
    Text5[0]->setText(found && !rows.front().isNull(0) ? rows.front().text(0)
                                                       : QStringLiteral("888"));
    Text5[1]->setText(found && !rows.front().isNull(1) ? rows.front().text(1)
                                                       : QStringLiteral("1"));
}

QString frm开票项目设置::numberingNote(const QString& prefix, const QString& start) {
    return QStringLiteral("【说明】导出文件的编号将从") + prefix +
           (start.isEmpty() ? QString() : start.rightJustified(8, QLatin1Char('0'))) +
           QStringLiteral("开始");
}

void frm开票项目设置::explainNumbering() {
    Label1[11]->setText(numberingNote(Text5[0]->text(), Text5[1]->text()));
}

void frm开票项目设置::Command10_Click() {
    const QString prefixText = Text5[0]->text();
    const QString startText = Text5[1]->text();
    if (prefixText.isEmpty() || startText.isEmpty()) {
        tell(QStringLiteral("编号字和起始编号不能为空"));
        return;
    }
    const qint64 prefix = platform::IntegerOf(prefixText).value_or(0);
    const qint64 start = platform::IntegerOf(startText).value_or(0);
    const qint64 project = projectId();
    QString refusal;
    const auto write = [&] {
        if (!gConn
                 .query(QStringLiteral("Select 编号字, 起始编号 From 设置管理处 Where GYD_ID <> ? "
                                       "And 编号字 = ?"),
                        {project, prefix})
                 .empty()) {
            refusal = QStringLiteral("[") + prefixText +
                      QStringLiteral("]已经被其他项目使用，请设置另外的编号字");
            return session::Wrote::Refused;
        }
        const db::Rows own = gConn.query(
            QStringLiteral("Select 编号字, 起始编号 From 设置管理处 Where GYD_ID = ?"), {project});
        // Whole numbers of up to 18 digits: compared as such, never as doubles, which tell
        // 100000000000000000 from 100000000000000001 no more.
        if (!own.empty() && !own.front().isNull(0) &&
            platform::IntegerOf(own.front().text(0)) == prefix) {
            const QString stored =
                own.front().isNull(1) ? QStringLiteral("1") : own.front().text(1);
            if (start < platform::IntegerOf(stored).value_or(1)) {
                refusal = QStringLiteral("起始编号必须大于等于") + stored;
                return session::Wrote::Refused;
            }
        }
        // The project's own row, there while the project is.
        gConn.exec(
            QStringLiteral("Update 设置管理处 Set 编号字 = ?, 起始编号 = ? Where GYD_ID = ?"),
            {prefix, start, project});
        return session::Wrote::Yes;
    };
    if (session::WriteUnderRecord(
            project_, write,
            {.recordGone = [this] { projectGone(); }, .refused = [&] { tell(refusal); }})) {
        Picture4->hide();
    }
}
