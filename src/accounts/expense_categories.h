#pragma once

#include <QString>
#include <optional>

#include "accounts/account_picker.h"
#include "db/rows.h"
#include "platform/form.h"
#include "session/write_under.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;

namespace platform {
class FlexGrid;
}  // namespace platform

// The window "费用类别设置": the expense categories in an in-grid editor, with a pop-up panel
// for the accounts of one category. The last row of each grid is an empty row for a new entry.
class frm会计科目类别设置 : public platform::Form, public AccountReceiver {
public:
    frm会计科目类别设置();

    // Reads the categories again; unsaved names and tax accounts are dropped.
    void 科目类别列表();
    // Each acts on the current row of MSFlexGrid1.
    void 保存类别();
    void 终止类别();
    void 启用类别();
    // Adds the empty row of MSFlexGrid2 to the panel's category.
    void 保存对应();

    void receiveAccountText(const QString& word, const QString& text) override;
    void receiveAccount(const QString& word, const QString& code, const QString& name) override;

    QCheckBox* Check1;
    platform::FlexGrid* MSFlexGrid1;
    QLineEdit* Text1;
    QToolButton* Command2;
    QFrame* Picture1;
    QLabel* Label1;
    QToolButton* Image1;
    platform::FlexGrid* MSFlexGrid2;
    QToolButton* Command1;
    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPanel();

    void appendEmptyCategoryRow(bool numbered);
    void writeState(int row, bool stopped);
    void MSFlexGrid1_Click();
    void actOnCategoryCell();
    void floatNameEditor();
    void floatTaxButton();
    void openAccounts();
    // The category's name as the table holds it; an empty text, after telling the user and
    // reading the list again, when the row is gone.
    std::optional<QString> savedName(int row);
    void switchCategory(bool stop);
    void categoryGone();

    void LoadCategoryAccounts(const QString& name);
    static db::Rows categoryAccountRows(const QString& name);
    void showCategoryAccounts(const QString& name, const db::Rows& rows);
    void appendEmptyAccountRow(bool numbered);
    void MSFlexGrid2_Click();
    void floatAccountButton();
    void deleteAccount(int row);
    void closePanel();

    // The cell of MSFlexGrid1 that Text1 edits.
    int nameRow_ = -1;
    // The row of MSFlexGrid1 whose tax account the picker chooses.
    int taxRow_ = -1;
    // Text1 was floated while the window was hidden, before the grid had its final size.
    bool editorPending_ = false;
    // The category whose accounts the panel shows, captured when the panel opens: its accounts
    // are filed under its name, which another console may change or give to another category.
    session::ShownRecord panelCategory_;
};
