#pragma once

#include <QString>
#include <QVariant>
#include <array>

#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;

namespace platform {
class DropDown;
class TreeNode;
class TreeView;
}  // namespace platform

// The window "会计科目设置": the chart of accounts as a tree, the record of the selected
// account, and the account's expense category with that category's tax account.
class frm会计科目设置 : public platform::Form {
public:
    frm会计科目设置();

    // The name of an account; an empty text when no account has the code.
    static QString GetAccountName(const QString& code);
    // The key filter of the code box.
    static int KeyNum(int& keyAscii, QWidget* control);

    QGroupBox* Frame1;
    platform::TreeView* TreeView1;
    QCheckBox* Check1;
    // Code, name, parent and remark boxes.
    std::array<QLineEdit*, 4> Text1;
    // The labels of the four boxes, of the expenditure choice, and the note.
    std::array<QLabel*, 6> Label1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QGroupBox* Frame3;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QCheckBox* Check6;
    QGroupBox* Frame2;
    // Category and tax-account boxes, and their labels.
    std::array<QLineEdit*, 2> Text3;
    std::array<QLabel*, 2> Label2;
    QToolButton* Command5;
    QToolButton* Command6;
    QListWidget* List1;
    platform::TreeView* TreeView2;
    QPushButton* Command3;
    QPushButton* Command7;
    QPushButton* Command4;
    QPushButton* comAdd;
    QPushButton* comDel;
    QPushButton* comSave;
    QPushButton* comClose;
    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;

private:
    QWidget* buildRecordArea();
    QWidget* buildCategoryArea();
    QWidget* buildButtons();

    void setMode(platform::Mode mode);
    void LoadAccounts();
    void LoadTaxAccounts();
    void LoadLiveCategories();
    void emptyRecord();
    void focusCodeBox();
    // Reads the chart again after a write found the account gone.
    void accountGone();
    // Whether the shown account has child accounts in the database.
    bool hasChildren() const;
    // Tells that the account has children another console added, and reads the chart again
    // with the account still selected, so that they show.
    void refuseWithChildren();

    void TreeView1_NodeClick();
    void showRecord();
    void Check1_Click(bool ticked);
    void comAdd_Click();
    // The node of the account the boxes show in edit mode, whichever node the tree marks; null
    // in another mode or once the account has left the tree.
    platform::TreeNode* shownNode() const;
    void comSave_Click();
    void saveEdit();
    void saveNew();
    void comDel_Click();

    void openDropDown(platform::DropDown* dropDown, QLineEdit* box, int left);
    void List1_Pick();
    // The tax box's text for the category's stored tax account; empty when it has none.
    static QString categoryTaxText(const QString& category);
    // The tax box's text for a stored tax account: a code that names no account still shows.
    static QString taxAccountText(const QVariant& tax);
    void TreeView2_Pick();
    void Command3_Click();
    void Command4_Click();
    void saveCategory();
    void Command7_Click();
    // Whether 科目类别 has a row of that name.
    static bool categoryExists(const QString& category);
    // Tells that the category has no row in 科目类别.
    static void categoryGone(const QString& category);
    // Writes the category into the account of the code box; false when there is none.
    bool writeAccountCategory(const QString& category);
    // Tells that the code box names no account the category panel may write.
    void categoryAccountGone();

    // Edit: the boxes show the selected account. Add: a new top-level account, or a child of
    // the parent box's account while Check1 is ticked. Browse: the boxes show no account.
    platform::WindowMode mode_;
    bool addingCategory_ = false;
    // List1 and TreeView2 drop over the window from the category and tax account boxes.
    platform::DropDown* categoryDrop_ = nullptr;
    platform::DropDown* taxDrop_ = nullptr;
    // The category of the shown account as last read from or written to the database.
    QString categoryTag_;
    // The account the editor shows, as read: another console may delete the code and add it
    // again as another account.
    session::ShownRecord shownAccount_;
    // The account a new child account is added under, captured when it is shown as the parent:
    // the child is filed under its code.
    session::ShownRecord parentAccount_;
};
