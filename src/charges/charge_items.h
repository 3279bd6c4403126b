#pragma once

#include <QString>
#include <QVariant>
#include <array>

#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class QGroupBox;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace db {
class Row;
}  // namespace db

namespace platform {
class DropDown;
class FlexGrid;
class TreeView;
}  // namespace platform

// A charge item as a window read it, for the writes of rows filed under its code. SetupSFXM
// keeps no identity: the name read with the code stands for it (as read, a NULL a null
// value), so one removed, or another added under its code, gains nothing.
session::ShownRecord ChargeItemRecord(const QString& code, const QVariant& name);

// The name the charge item was read with.
QVariant ChargeItemName(const session::ShownRecord& item);

// Tells the user that the charge item a write was filed under is no longer as the window read
// it: another console changed or removed it. The window then reads its list again.
void SayChargeItemChanged(const session::ShownRecord& item);

// The window "收费项目设置": the charge items of SetupSFXM in a grid whose last row stands for
// a new item, an edit area below it, and one account tree for the revenue and tax accounts.
class frm收费项目设置 : public platform::Form {
public:
    frm收费项目设置();

    // "code name" of the account's node; "" for an empty code or an account without a node.
    QString 显示科目(const QString& code) const;

    // The boxes of the Text1 array: 0 code, 1 name, 2 remark (several lines), 3 rate.
    QString Text1(int index) const;
    void setText1(int index, const QString& text);
    QWidget* Text1Box(int index) const { return Text1_.at(static_cast<size_t>(index)); }

    // The grid row that stands for a new item.
    int NewRow() const { return newRow_; }
    platform::Mode mode() const { return mode_; }

    platform::FlexGrid* Grid1;
    QLineEdit* Text3;
    QLineEdit* Text2;
    QLineEdit* Text4;
    QPushButton* Command5;
    QPushButton* Command4;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    std::array<QRadioButton*, 8> Option1{};
    std::array<QRadioButton*, 2> Option2{};
    std::array<QRadioButton*, 5> Option3{};
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    platform::TreeView* TreeView1;
    QStatusBar* StatusBar1;
    // The box the tree serves: "5" the revenue account, "4" the tax account.
    QString TreeView1Tag;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditArea();
    void connectHandlers();

    void Grid1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Option3_Click(int index);
    void TreeView1_Pick();
    void Form_Activate();

    // Lists the items in the order of a sort as grid rows 1…n, the new-item row below them.
    void listItems(int sort);
    // The sort option that is checked.
    int checkedSort() const;
    void writeItemRow(int row, const db::Row& item);
    // A rate as the grid lists it.
    static QString rateCell(double rate);
    void LoadAccountTree();
    // The row selection: "→", the mode, the edit area from the row's cells.
    void selectRow();
    void setMode(platform::Mode mode);
    // The new-item row current and in view, selected in add mode.
    void toNewItemRow();
    void scrollIntoView(int row);
    // Every column as wide as the widest text of its rows needs.
    void widenColumns();

    // The checks of a save in their order; false after the first that fails.
    bool checkEditArea();
    // The grid row whose code the database takes for this code; 0 when none.
    int rowOfCode(const QString& code) const;
    // The edit area into the cells of the row; the row's code stays as it is unless given.
    void writeEditArea(int row, const QString& code);
    // The item was gone when the window wrote to it: say so and list the items again.
    void itemGone(const QString& code);

    // Drops the tree down over the list for the box, the focus going on to `next` after a pick.
    void openTree(const QString& tag, QLineEdit* box, QWidget* next);

    QString chosen(const QRadioButton* const* options, size_t count) const;

    std::array<QWidget*, 4> Text1_{};
    QPlainTextEdit* remarks_ = nullptr;
    // TreeView1 drops down over the list from the account boxes.
    platform::DropDown* accountDrop_ = nullptr;
    platform::Mode mode_ = platform::Mode::Add;
    int newRow_ = 1;
    // The item that the last row selection showed, as its row was read; a delete acts on it.
    session::ShownRecord shown_;
    // The grid row of the shown item; 0 when it is listed no more.
    int shownRow() const;
    // The sub-window that was active last: a return to this window is an activation.
    QMdiSubWindow* lastActive_ = nullptr;
};
