// The seal register's reads and writes: the listing, showing a seal, saving and stopping.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>

#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "seals/seal_register.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"

namespace {

using platform::Mode;

// Every code has this many characters, and each character takes two draws of random_, so one code
// takes 30 draws.
constexpr int kCodeLength = 15;
// The grid column that holds the seal's ID; 印章列表 sets its width to 0, so it is never seen, yet
// every lookup by ID reads it.
constexpr int kIdColumn = 7;
// Stopped seals are listed in this colour, from column 1 on.
const QColor kStoppedColour(255, 0, 0);
// The checks' refusals have no icon.
const ui::RefuseOptions kRefusal{.icon = ui::Icon::None};

// The listing's columns; the picture is read only for the seal that is shown.
const QString kColumns = QStringLiteral(
    "SELECT XZ印章设置.ID, 编号, 名称, 宽度, 高度, 部门, 岗位, XZ印章设置.作废日期, "
    "XZ印章设置.作废原因, 已销毁, 销毁日期, 销毁人, 职能部门名称, 岗位名称, 姓名");
// Inner joins leave out of the listing a seal whose department or post row is missing, while
// showSeal, reading with kOuterJoins, still shows it.
const QString kJoins = QStringLiteral(
    " From XZ印章设置 Inner Join 职能部门New On 部门=职能部门New.职能部门编号"
    " Inner Join 岗位信息New On XZ印章设置.岗位=岗位信息New.岗位代号"
    " Left Join 员工档案 On 岗位信息New.工号=员工档案.工号");
// A listed seal whose department or post row has gone since is still shown.
const QString kOuterJoins = QStringLiteral(
    " From XZ印章设置 Left Join 职能部门New On 部门=职能部门New.职能部门编号"
    " Left Join 岗位信息New On XZ印章设置.岗位=岗位信息New.岗位代号"
    " Left Join 员工档案 On 岗位信息New.工号=员工档案.工号");

// "code name", or the code alone when its row has gone.
QString codeAndName(const db::Row& row, const QString& code, const QString& name) {
    return row.isNull(name) ? row.text(code) : row.text(code) + QLatin1Char(' ') + row.text(name);
}

}  // namespace

QString frm印章设置::编号生成() {
    // Draws whole codes until one is not yet in XZ印章设置; there is no limit on the number of tries.
    for (;;) {
        QString code;
        code.reserve(kCodeLength);
        for (int i = 0; i < kCodeLength; ++i) {
            // A first draw picks the kind of character and a second its value. random_() * 3 + 1
            // truncates to 1, 2 or 3, and the clamp keeps a source that returns 1.0 from giving 4.
            // Example: 0.5 gives 2.5, so kind 2, a lower-case letter; then r = 0.99 gives 25.74,
            // truncated to 25, which is 'z'.
            const int kind = std::clamp(static_cast<int>(random_() * 3 + 1), 1, 3);
            const double r = random_();
            switch (kind) {
                case 1:
                    // r * 9 truncates to 0..8, so digits run from '0' to '8' and '9' never
                    // appears.
                    code += QChar(u'0' + std::clamp(static_cast<int>(r * 9), 0, 8));
                    break;
                case 2:
                    code += QChar(u'a' + std::clamp(static_cast<int>(r * 26), 0, 25));
                    break;
                default:
                    code += QChar(u'A' + std::clamp(static_cast<int>(r * 26), 0, 25));
                    break;
            }
        }
        // A code names the seal's picture file elsewhere: one already stored is drawn again.
        if (gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM XZ印章设置 WHERE 编号 = ?"), {code})
                .toLongLong() == 0) {
            return code;
        }
    }
}

void frm印章设置::印章列表() {
    // The listing shows no seal, so the picture box shrinks to its 10-pixel empty square and
    // Label2 is hidden.
    setPicture({}, 10);
    Label2->hide();

    // The clause is built so that its first condition opens with Where and the rest with AND.
    // Unless Check3 is ticked, only seals without a 作废日期 are listed; Check1 filters by the
    // department code, the first word of Text10, and Check2 by the keeper's exact name. Example:
    // Check3 and Check2 ticked and Check1 not gives " Where 员工档案.姓名 = ?" with keeper as its one
    // parameter.
    QString sql = kColumns + kJoins;
    QVariantList params;
    const QString dept = platform::FirstWord(Text10->text());
    const QString keeper = Text1->text();
    if (!Check3->isChecked()) {
        sql += QStringLiteral(" Where 作废日期 Is Null");
        if (Check1->isChecked()) {
            sql += QStringLiteral(" AND 部门 = ?");
            params << dept;
        }
        if (Check2->isChecked()) {
            sql += QStringLiteral(" AND 员工档案.姓名 = ?");
            params << keeper;
        }
    } else if (Check1->isChecked()) {
        sql += QStringLiteral(" Where 部门 = ?");
        params << dept;
        if (Check2->isChecked()) {
            sql += QStringLiteral(" AND 员工档案.姓名 = ?");
            params << keeper;
        }
    } else if (Check2->isChecked()) {
        sql += QStringLiteral(" Where 员工档案.姓名 = ?");
        params << keeper;
    }
    sql += QStringLiteral(" Order By 部门");
    const db::Rows rows = gConn.query(sql, params);

    platform::FlexGrid& grid = *MSFlexGrid1;
    // setRows(1) drops every old row before the grid grows to the new count, so no text or colour
    // of a former listing stays behind; drawing stays off until the grid is filled.
    grid.setUpdatesEnabled(false);
    grid.setRows(1);
    grid.setColWidth(kIdColumn, 0);
    grid.setRows(1 + rows.size());
    int r = 0;
    for (const db::Row& row : rows) {
        ++r;
        // Column 0 numbers the rows from 1; columns 2 and 3 take 高度 and 宽度, the fifth and fourth
        // selected columns, and columns 4 and 5 show each code with its name.
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, 1, row.text(2));
        grid.setTextMatrix(r, 2, row.text(4));
        grid.setTextMatrix(r, 3, row.text(3));
        grid.setTextMatrix(r, 4, row.text(5) + QLatin1Char(' ') + row.text(12));
        grid.setTextMatrix(r, 5, row.text(6) + QLatin1Char(' ') + row.text(13));
        grid.setTextMatrix(r, 6, row.text(14));
        grid.setTextMatrix(r, kIdColumn, row.text(0));
        // A seal with a 作废日期 is stopped and listed in red.
        if (!row.isNull(7)) {
            paintRow(r, true);
        }
    }
    // The last listed row becomes the current one. An empty listing opens add mode; otherwise the
    // edit area is emptied and no seal is shown until a row is clicked.
    if (r > 0) {
        grid.setRow(r);
    }
    grid.setUpdatesEnabled(true);
    if (r == 0) {
        新增状态();
    } else {
        初始状态();
    }
}

// Finds the data row whose hidden ID cell matches; -1 when the seal is not in the current listing,
// for instance when the filters leave it out.
int frm印章设置::gridRowOf(qint64 id) const {
    const QString key = QString::number(id);
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (MSFlexGrid1->TextMatrix(r, kIdColumn) == key) {
            return r;
        }
    }
    return -1;
}

void frm印章设置::paintRow(int row, bool stopped) {
    // Column 0, the row number, keeps its colour; with stopped false every other cell gets a
    // default-constructed QColor.
    for (int c = 1; c < MSFlexGrid1->Cols(); ++c) {
        MSFlexGrid1->setCellForeColor(row, c, stopped ? kStoppedColour : QColor());
    }
}

void frm印章设置::MSFlexGrid1_Click() {
    // Only the header row is there, so there is no seal to show.
    if (MSFlexGrid1->Rows() <= 1) {
        return;
    }
    showSeal(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), kIdColumn).toLongLong());
}

void frm印章设置::sealGone() {
    ui::MsgBox(QStringLiteral("该印章已不存在，列表将重新读取"));
    // The chooser and stop panels are put away before the listing is read again, since the seal
    // they worked on is gone.
    Picture4->hide();
    Picture5->hide();
    印章列表();
}

void frm印章设置::showSeal(qint64 id) {
    // The picture column 文件 is read only here, and the outer joins keep a seal whose department or
    // post row has gone; no row at all means the seal was removed after it was listed.
    const db::Rows rows = gConn.query(kColumns + QStringLiteral(", 文件") + kOuterJoins +
                                          QStringLiteral(" Where XZ印章设置.ID=?"),
                                      {id});
    if (rows.empty()) {
        sealGone();
        return;
    }
    const db::Row& seal = rows.front();
    const QString dept = seal.text(QStringLiteral("部门"));
    const QString post = seal.text(QStringLiteral("岗位"));
    Text2->setText(seal.text(QStringLiteral("名称")));
    // Text3 holds the height and Text4 the width, as the checks in checkSizesAndKeeper expect.
    Text3->setText(seal.text(QStringLiteral("高度")));
    Text4->setText(seal.text(QStringLiteral("宽度")));
    Text5->setText(codeAndName(seal, QStringLiteral("部门"), QStringLiteral("职能部门名称")));
    // Decoded from the stored bytes; bytes that are no picture leave the area empty.
    setPicture(QImage::fromData(seal.bytes(QStringLiteral("文件"))));
    Label2->hide();
    // The seal's own post and keeper, whether or not the post is among its department's.
    Text6->setText(codeAndName(seal, QStringLiteral("岗位"), QStringLiteral("岗位名称")));
    Text7->setText(seal.text(QStringLiteral("姓名")));
    // List1 is filled with the department's posts. The seal's post, matched by the code stored
    // first in each item's value, is then selected while List1's signals are blocked, so no
    // handler connected to them runs.
    fillPosts(dept);
    for (int i = 0; i < List1->count(); ++i) {
        if (platform::ItemValue<QStringList>(List1, i).value(0) == post) {
            const QSignalBlocker quiet(List1);
            List1->setCurrentRow(i);
            break;
        }
    }

    // In edit mode the name cannot change, as saveEditedSeal writes only sizes, department and
    // post. picturePath_ is cleared so that no picture chosen earlier is taken for this seal.
    shownId_ = id;
    picturePath_.clear();
    mode_.set(Mode::Edit);
    Text2->setReadOnly(true);
    Picture5->hide();
    Picture4->hide();
    // A stopped seal cannot be stopped again, and Frame3 is enabled only for stopped seals.
    const bool stopped = !seal.isNull(QStringLiteral("作废日期"));
    Command7->setEnabled(!stopped);
    Frame3->setEnabled(stopped);

    // When the seal is listed, its row is repainted from the state just read, which may differ
    // from the listing, and is selected across all columns.
    const int row = gridRowOf(id);
    if (row > 0) {
        paintRow(row, stopped);
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setCol(0);
        MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    }
}

void frm印章设置::fillPosts(const QString& deptCode) {
    platform::Clear(List1);
    // Posts without a holder still appear through the outer join, with an empty name.
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 岗位信息new.工号, "
                       "员工档案.姓名 FROM 岗位信息new LEFT OUTER JOIN  员工档案 ON "
                       "岗位信息new.工号 = 员工档案.工号 WHERE (岗位信息new.职能部门代号 = ?)"),
        {deptCode});
    for (const db::Row& row : rows) {
        const QString code = row.text(0);
        const QString post = code + QLatin1Char(' ') + row.text(1);
        const QString holder = row.text(3);
        // Each item shows "code name [holder]"; a post 01 named 文书 with no holder reads "01 文书
        // []".
        platform::AddItem(List1, post + QStringLiteral(" [") + holder + QLatin1Char(']'));
        // The code, the post box's text and the holder ride on the item.
        platform::setItemValue(List1, platform::NewIndex(List1), QStringList{code, post, holder});
        platform::setItemKey(List1, platform::NewIndex(List1), code);
    }
}

void frm印章设置::List1_Click() {
    // index < 0 means no item is selected. parts[1] is "code name" for the post box and parts[2]
    // is the holder for the keeper box; value() gives an empty text for a missing entry.
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    const QStringList parts = platform::ItemValue<QStringList>(List1, index);
    Text6->setText(parts.value(1));
    Text7->setText(parts.value(2));
}

void frm印章设置::Command10_Click() {
    // Confirms the department chooser; chooserTarget_, set when the chooser was opened, decides
    // which box the chosen department fills.
    const platform::TreeNode* node = TreeView1->SelectedItem();
    if (node == nullptr) {
        ui::MsgBox(QStringLiteral("请选择部门"));
        return;
    }
    if (chooserTarget_ == DeptTarget::Filter) {
        Text10->setText(node->Text());
    } else {
        // The post and keeper of the old department no longer apply to the seal, so both are
        // cleared and List1 is refilled from the node's key without its first character.
        Text5->setText(node->Text());
        Text6->clear();
        Text7->clear();
        fillPosts(node->Key().mid(1));
    }
    Picture4->hide();
}

void frm印章设置::Command5_Click() {
    // Command5 toggles add mode. Outside it, the button starts a new seal; inside it, the button
    // cancels by showing the current grid row's seal again, and with an empty grid the window
    // stays in add mode.
    if (!mode_.is(Mode::Add)) {
        新增状态();
        return;
    }
    MSFlexGrid1_Click();
}

void frm印章设置::Command6_Click() {
    // In browse mode no seal is shown, so there is nothing to save.
    if (mode_.is(Mode::Add)) {
        saveNewSeal();
    } else if (mode_.is(Mode::Edit)) {
        saveEditedSeal();
    }
}

// The size, department and keeper checks, shared by a new and an edited seal.
bool frm印章设置::checkSizesAndKeeper() {
    // The checks run in box order and stop at the first failure, which is refused on its own box.
    if (!platform::IsNumeric(Text3->text())) {
        ui::Refuse(QStringLiteral("请输入印章高度，单位厘米"), Text3, kRefusal);
        return false;
    }
    if (!platform::IsNumeric(Text4->text())) {
        ui::Refuse(QStringLiteral("请输入印章宽度，单位厘米"), Text4, kRefusal);
        return false;
    }
    if (Text5->text().isEmpty()) {
        ui::Refuse(QStringLiteral("请选择印章的管理部门"), Text5, kRefusal);
        return false;
    }
    if (Text6->text().isEmpty()) {
        ui::Refuse(QStringLiteral("请选择印章管理人"), Text6, kRefusal);
        return false;
    }
    return true;
}

void frm印章设置::saveNewSeal() {
    if (platform::Trim(Text2->text()).isEmpty()) {
        ui::Refuse(QStringLiteral("请输入印章名称"), Text2, kRefusal);
        return;
    }
    if (!checkSizesAndKeeper()) {
        return;
    }
    // Only add mode asks for a picture; an edited seal keeps its stored one.
    if (picturePath_.isEmpty()) {
        ui::MsgBox(QStringLiteral("请导入印章图片文件"));
        return;
    }
    // The picture is read before anything is written: a file that cannot be read stores no seal.
    QByteArray picture;
    if (!SaveFileToField(picture, picturePath_)) {
        return;
    }
    // Blanks around a name are no part of it: " 公章" is the seal 公章.
    const QString name = platform::Trim(Text2->text());
    const QString dept = platform::FirstWord(Text5->text());
    const QString post = platform::FirstWord(Text6->text());

    // The name check, the insert and the read-back run in one transaction; when the name is taken,
    // t is left uncommitted and added stays empty.
    std::optional<qint64> added;
    db::Rows stored;
    {
        db::Transaction t(gConn);
        // Stored names are compared trimmed too. A trimmed column loses its collation on the
        // embedded engine, so letter case is folded by UPPER, as the server's collation ignores
        // it.
        if (gConn
                .query(QStringLiteral("SELECT XZ印章设置.ID From XZ印章设置 "
                                      "Where UPPER(LTRIM(RTRIM(名称)))=UPPER(?)"),
                       {name})
                .empty()) {
            // The code is drawn inside the same transaction, so its uniqueness query runs on the
            // same connection. The sizes already passed the numeric checks; value_or(0) covers
            // NumberOf declining them anyway.
            added = gConn.insert(
                QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 文件, 高度, 宽度, 部门, 岗位) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {编号生成(), name, picture, platform::NumberOf(Text3->text()).value_or(0),
                 platform::NumberOf(Text4->text()).value_or(0), dept, post});
            // The grid shows the sizes as the table stored them, not as they were typed.
            stored = gConn.query(QStringLiteral("SELECT 高度, 宽度 FROM XZ印章设置 WHERE ID=?"),
                                 {*added});
            t.commit();
        }
    }
    // Told once the transaction is over: nothing stays locked while the user reads it.
    if (!added) {
        ui::MsgBox(name + QStringLiteral("已经被使用，请输入不同的印章名称"));
        return;
    }
    const qint64 id = *added;

    platform::FlexGrid& grid = *MSFlexGrid1;
    // The new seal is appended after the listed ones and numbered by the old row count: with 3
    // seals listed, Rows() is 4, so the new row is 4 and is numbered "4".
    const int row = grid.Rows();
    grid.setRows(row + 1);
    grid.setTextMatrix(row, 0, QString::number(row));
    grid.setTextMatrix(row, 1, name);
    grid.setTextMatrix(row, 2, stored.empty() ? QString() : stored.front().text(0));
    grid.setTextMatrix(row, 3, stored.empty() ? QString() : stored.front().text(1));
    // The department, post and keeper columns take the boxes' texts, which already read "code
    // name", as in the listing.
    grid.setTextMatrix(row, 4, Text5->text());
    grid.setTextMatrix(row, 5, Text6->text());
    grid.setTextMatrix(row, 6, Text7->text());
    grid.setTextMatrix(row, kIdColumn, QString::number(id));
    grid.setRow(row);
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);

    // The window now shows the saved seal in edit mode, so a further 确定 updates it instead of
    // adding it again.
    shownId_ = id;
    Text2->setText(name);
    Text2->setReadOnly(true);
    Label2->hide();
    mode_.set(Mode::Edit);
    Command7->setEnabled(true);
}

void frm印章设置::saveEditedSeal() {
    if (!checkSizesAndKeeper()) {
        return;
    }
    // A false result from execOne is taken to mean the seal has gone since it was shown.
    if (!gConn.execOne(
            QStringLiteral("UPDATE XZ印章设置 SET 高度=?, 宽度=?, 部门=?, 岗位=? WHERE ID=?"),
            {platform::NumberOf(Text3->text()).value_or(0),
             platform::NumberOf(Text4->text()).value_or(0), platform::FirstWord(Text5->text()),
             platform::FirstWord(Text6->text()), shownId_})) {
        sealGone();
        return;
    }
    const db::Rows stored =
        gConn.query(QStringLiteral("SELECT 高度, 宽度 FROM XZ印章设置 WHERE ID=?"), {shownId_});
    const int row = gridRowOf(shownId_);
    // A seal outside the current listing, or one whose row can no longer be read, leaves the grid
    // as it is.
    if (row < 0 || stored.empty()) {
        return;
    }
    MSFlexGrid1->setTextMatrix(row, 2, stored.front().text(0));
    MSFlexGrid1->setTextMatrix(row, 3, stored.front().text(1));
    MSFlexGrid1->setTextMatrix(row, 4, Text5->text());
    MSFlexGrid1->setTextMatrix(row, 5, Text6->text());
    MSFlexGrid1->setTextMatrix(row, 6, Text7->text());
}

void frm印章设置::Command7_Click() {
    // Only after a Yes does the stop panel open, with an empty reason box; the table is written
    // later, by Command13_Click.
    if (ui::MsgBox(QStringLiteral("是否要停止使用") + Text2->text() + QStringLiteral("这个印章？"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    Text11->clear();
    centre(Picture5);
    Text11->setFocus();
}

void frm印章设置::Command13_Click() {
    // A reason is required, and the stop date is today's.
    if (Text11->text().isEmpty()) {
        ui::Refuse(QStringLiteral("请输入终止使用原因"), Text11, kRefusal);
        return;
    }
    if (!gConn.execOne(QStringLiteral("Update XZ印章设置 set 作废日期=?,作废原因=? Where ID=?"),
                       {platform::today(), Text11->text(), shownId_})) {
        sealGone();
        return;
    }
    // The window then matches what showSeal sets for a stopped seal: a red row, Command7 off and
    // Frame3 on.
    const int row = gridRowOf(shownId_);
    if (row > 0) {
        paintRow(row, true);
    }
    Command7->setEnabled(false);
    Frame3->setEnabled(true);
    Picture5->hide();
}
