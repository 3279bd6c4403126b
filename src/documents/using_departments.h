#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "documents/document_dialog.h"
#include "session/write_under.h"

class DeptTree;
class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
class TreeView;
}  // namespace platform

// The departments that may use one item (a document name, a contract type): one row per
// department in the item's usage table. Departments are picked from a tree that drops down
// over the dialog into the current row; "保存" writes every row, "删除" deletes one at once.
// The owner's name is Label1's caption and its key Label1Tag.
class UsingDeptDialog : public DocumentDialog {
public:
    // Which table the dialog keeps: fixed for each kind of owner.
    struct Usage {
        QString name;
        QString caption;
        QString table;
        QString keyColumn;
        // What the dialog says of an owner that is gone.
        QString ownerGone;
    };

    explicit UsingDeptDialog(const Usage& usage);
    ~UsingDeptDialog() override;

    QLabel* Label1;
    QString Label1Tag;
    QLabel* Label2;
    platform::FlexGrid* MSFlexGrid1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    platform::TreeView* TreeView1;
    std::array<QLabel*, 2> Label3;

protected:
    // Shows the dialog of class T, modal, for the owner its opener shows, as the opener
    // captured it: the rows are filed under its code. Should the dialog find the owner gone,
    // `openerReadsAgain` lets the opener read its own list again.
    template <class T>
    static void openFor(const QString& ownerName, const session::ShownRecord& owner,
                        std::function<void()> openerReadsAgain) {
        auto& dialog = platform::forms::instance<T>();
        dialog.Load();
        dialog.Label1->setText(ownerName);
        dialog.Label1Tag = owner.key.value.toString();
        dialog.owner_ = owner;
        dialog.openerReadsAgain_ = std::move(openerReadsAgain);
        dialog.ShowModal();
    }

    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listRows();
    void appendRow(const QString& text, qint64 id);
    void Command1_Click();
    void Command5_Click();
    void placeDropDown();
    void markRowDepartment();
    void takeNode();
    void closeTree();
    void MSFlexGrid1_Click();
    void Command2_Click();
    void Command3_Click();
    void ownerGone();
    void rowGone();

    Usage usage_;
    // The owner the rows are filed under: they are written only while it is still there.
    session::ShownRecord owner_;
    // The owner was found gone: the dialog lists and writes nothing more under its code.
    bool ownerGone_ = false;
    std::function<void()> openerReadsAgain_;
    std::unique_ptr<DeptTree> deptTree_;
    // The drop-down button shows from the first "添加" on.
    bool dropDownOn_ = false;
};

// The departments that may use a document name.
class frm文件类型的使用部门 : public UsingDeptDialog {
public:
    frm文件类型的使用部门();
    static void Open(const QString& ownerName, const QString& ownerKey, qint64 documentId,
                     std::function<void()> openerReadsAgain = {});
};

// The departments that may use a contract type.
class frm合同类型使用部门 : public UsingDeptDialog {
public:
    frm合同类型使用部门();
    static void Open(const QString& ownerName, const session::ShownRecord& type,
                     std::function<void()> openerReadsAgain = {});
};
