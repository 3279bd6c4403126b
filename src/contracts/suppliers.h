#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class DeptTree;
class ErrorBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Rows;
}  // namespace db

namespace platform {
class FlexGrid;
class StoredDatePicker;
class TreeNode;
class TreeView;
}  // namespace platform

// The window "供应商设置": the supplier register on its first tab, and for the supplier it
// shows, the company profile, the services and the served departments on the other three.
// The register's editor acts on the supplier it shows (kept by identity from the selection or
// the add), never on whichever list row happens to be current; so does the service editor.
class frm供应商设置 : public platform::Form {
public:
    frm供应商设置();
    ~frm供应商设置() override;

    // Reads the live suppliers, or the stopped ones while "显示终止" is checked, into the list.
    void ReadSuppliers();
    // Rebuilds the list from supplier rows read with the list's statement.
    void FillSupplierGrid(const db::Rows& rows);
    // Refills the category box.
    void 获取供方类别();
    // Empties every box, unmarks the tree and puts the date picker on today.
    void ClearFields();
    // Shows the supplier shown on tabs 1 to 3: its profile, services and served departments,
    // read only while it is still as picked. False when it is gone: the user is told and the
    // list is read again. A read that fails leaves no supplier shown and goes on to the caller.
    bool LoadSupplierTabs(const QString& name);
    void FillServiceGrid(const db::Rows& rows);
    // Gives every descendant of the node the node's mark.
    void CheckDescendants(platform::TreeNode* node);

    // The identity of the supplier the register's editor shows, if any.
    std::optional<qint64> shownSupplier() const;

    QTabWidget* SSTab1;

    // Tab 0: the register.
    platform::FlexGrid* MSFlexGrid1;
    QCheckBox* Check1;
    QGroupBox* Frame1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QComboBox* Combo1;
    QPushButton* Command14;
    QPlainTextEdit* Text5;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command6;

    // Tab 1: the profile.
    QLineEdit* Text6;
    QLineEdit* Text7;
    QGroupBox* Frame2;
    QLineEdit* Text8;
    QLineEdit* Text9;
    QLineEdit* Text10;
    QLineEdit* Text11;
    QDateEdit* DTPicker1;
    QLineEdit* Text12;
    QComboBox* Combo2;
    QLineEdit* Text13;
    QLineEdit* Text14;
    QLineEdit* Text15;
    QLineEdit* Text16;
    QLineEdit* Text17;
    QLineEdit* Text18;
    QLineEdit* Text19;
    QLineEdit* Text20;
    QPlainTextEdit* Text21;
    QPushButton* Command5;
    QPushButton* Command39;
    QPushButton* Command2;

    // Tab 2: the services.
    QLineEdit* Text22;
    QLineEdit* Text23;
    platform::FlexGrid* MSFlexGrid2;
    QGroupBox* Frame3;
    QLineEdit* Text24;
    QLineEdit* Text25;
    QLineEdit* Text26;
    QPlainTextEdit* Text27;
    QPushButton* Command10;
    QPushButton* Command9;
    QPushButton* Command8;
    QPushButton* Command11;
    QPushButton* Command7;

    // Tab 3: the served departments.
    QLineEdit* Text28;
    QLineEdit* Text29;
    platform::TreeView* TreeView1;
    QPushButton* Command12;
    QPushButton* Command13;

protected:
    void Form_Load() override;

private:
    // The box of the window's failures: the description, titled with the program's name.
    static ErrorBox windowBox();
    // A start and an end date as stored, "YYYY-MM-DD"; the end empty when there is none.
    struct Period {
        QString start;
        QString end;
    };
    // The dates typed in a start box (required) and an end box (may stay empty), blanks
    // around dropped; nothing, the user told at the box, when one is missing or no date.
    static std::optional<Period> readPeriod(QLineEdit* startBox, QLineEdit* endBox);

    QWidget* buildRegisterTab();
    QWidget* buildProfileTab();
    QWidget* buildServicesTab();
    QWidget* buildDepartmentsTab();
    void connectTabs();

    // Tab 0.
    void Check1_Click();
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command14_Click();
    qint64 insertSupplier(const QString& code, const QString& name, const QString& start,
                          const QString& end, const QString& remark);
    void appendSupplierRow(qint64 id, const QString& code, const QString& name,
                           const QString& start, const QString& end, const QString& remark);
    void updateSupplier(const QString& name, const QString& start, const QString& end,
                        const QString& remark);
    // The list row of a supplier; -1 when the list does not show it.
    int rowOfSupplier(qint64 id) const;
    // Puts a saved supplier's values into its list row and widens the columns.
    void showInRow(int row, const QString& name, const QString& start, const QString& end,
                   const QString& remark);
    // The category chosen in the box: its code, or nothing.
    std::optional<QString> chosenCategory() const;
    void selectCategory(const std::optional<QString>& code);
    // The supplier shown was deleted meanwhile: say so and read the list again; nothing is
    // shown or marked until the user picks a supplier.
    void supplierGone();
    // The supplier the tabs show and write under, or none.
    void setShown(std::optional<session::ShownRecord> supplier);
    // No supplier shown: every box emptied, nothing written under any.
    void forgetSupplier();
    // The register's 确定 saves a new supplier or the one shown, 终止 stops the one shown; the
    // other tabs write only under a supplier shown.
    void enableSupplierButtons();
    // The supplier shown is still stored and not stopped; otherwise the user is told.
    bool shownSupplierOpen();
    void showCodeAndName(const QString& code, const QString& name);

    // Tabs 1 to 3.
    void Command5_Click();
    // The profile row of the supplier: the first one found is updated, or one is added.
    void writeProfile(const QString& code, QVariantList values);
    void Command10_Click();
    void Command9_Click();
    void Command8_Click();
    void MSFlexGrid2_Click();
    void Command12_Click();
    void loadProfile(const QString& code);
    void readServices(const QString& code);
    void markDepartments(const QString& code);
    // The 注册资金 box as the column takes it: a number, NULL, or nothing for no number.
    std::optional<QVariant> capitalValue() const;
    // The list row of a service; -1 when the list does not show it.
    int rowOfService(qint64 id) const;
    // The service the editor shows was deleted meanwhile: say so and read the list again.
    void serviceGone();
    // The editor shows no service until the user picks one from the list.
    void awaitServicePick();
    // The supplier shown has no services listed (none shown, or a new one).
    void showNoServices();
    // 确定 saves a new service, or the one the editor shows; 终止 stops the one shown; neither
    // without a supplier shown.
    void enableServiceButtons();

    platform::WindowMode mode_;
    platform::WindowMode serviceMode_;
    // The supplier shown, captured when it is selected or added: the tabs' rows are filed under
    // its code.
    std::optional<session::ShownRecord> shown_;
    // The service the editor shows, kept from the pick or the add.
    std::optional<qint64> shownService_;
    // The picker over the stored 注册日期.
    platform::StoredDatePicker* registered_ = nullptr;
    std::unique_ptr<DeptTree> deptTree_;
};
