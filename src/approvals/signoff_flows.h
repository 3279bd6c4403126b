#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class DeptTree;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace platform {
class FlexGrid;
class StoredDatePicker;
class TreeView;
class TreeNode;
}  // namespace platform

// The window "签报流程设置": the sign-off report flows of each report type, each for a
// department category, with the ordered nodes (a department and a post) of the flow shown.
class frm签报流程设置 : public platform::Form {
public:
    frm签报流程设置();
    ~frm签报流程设置() override;

    // What a post of the post list and a node of the node list carry on their items.
    struct FlowNodeEntry {
        QString deptCode;
        QString deptName;
        QString postCode;
        QString postName;
        QString holder;  // "" when the post has no holder
        // A node's 顺序 as the list holds it, which "OK" checks; none for a post, or a NULL.
        std::optional<qint64> number = {};
    };

    // Fills the category choice with the live department categories.
    void 部门类别类别();
    // Fills the post list with the live posts of the department whose node key ("$" + code)
    // it is given.
    void 添加岗位信息(QString& key);
    // Fills the node list with the nodes of the flow shown; false, and nothing listed, when
    // that flow is gone.
    bool LoadFlowNodes();

    QGroupBox* Frame1;
    platform::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame3;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QComboBox* Combo2;
    QDateEdit* DTPicker1;
    QPushButton* Command7;
    QPushButton* Command6;
    QPushButton* Command9;
    QPushButton* Command8;
    QDateEdit* DTPicker2;

    QGroupBox* Frame2;
    QLabel* Label3;  // "Label3(0)"
    platform::TreeView* TreeView1;
    QListWidget* List1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command10;
    QPushButton* Command4;
    QLabel* Label1;
    platform::ListBox* List2;

    QLabel* Label2;
    QComboBox* Combo1;
    QPushButton* Command5;
    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;

private:
    void buildHeaderArea();
    void buildNodeArea();
    bool trap(const std::function<void()>& body);

    void Combo1_Click();
    void MSFlexGrid1_Click();
    void selectFlow(int row);
    void Command7_Click();
    void Command6_Click();
    void Command8_Click();
    void Command9_Click();

    // The grid row of the flow shown in the header boxes, -1 when none is.
    int shownRow() const;
    qint64 flowIdOf(int row) const;
    // A flow's header as the table holds it.
    struct StoredFlow {
        qint64 id = 0;
        QString code;
        QString name;
        QVariant setDate;
    };
    static StoredFlow readStoredFlow(qint64 id);
    void showStoredFlow(int row, const StoredFlow& flow);
    // A flow as the window shows it: its identity and its stored code, which keys its nodes.
    static session::ShownRecord flowRecord(qint64 id, const QString& code);
    void setFlowButtons(bool save, bool stopAndDelete);
    void enterAddMode(bool keepCategory);
    void enterListed();
    // After a stop or delete: no flow shown, and nothing to save, stop or delete until the
    // user picks one.
    void showNoFlow();
    void clearNodeLists();
    // The flow shown is no longer in the table: say so and list the flows again.
    void flowGone();

    void TreeView1_NodeClick(platform::TreeNode* node);
    void Command1_Click();
    void Command2_Click();
    void MoveNode(int step);
    void Command10_Click();
    // Lists the nodes again; a failure is shown and leaves the node area disabled, and a flow
    // gone is said and the flows are listed again.
    bool reloadNodes();
    // The node list no longer matches the table: say so and list the nodes again.
    void nodesChanged();

    std::unique_ptr<DeptTree> deptTree_;
    // Browse: the listing, or a stored flow shown; Add: a new flow is being entered.
    platform::WindowMode mode_;
    // The flow in the header boxes, captured when it is shown: its identity (none while no flow
    // is shown) and its stored code, which keys its nodes. Stop, delete, save and the nodes act
    // on this flow, wherever the grid's cursor has moved since; nodes are written only while
    // it is still there.
    session::ShownRecord shownFlow_;
    // The picker over the shown flow's stored 设置日期.
    platform::StoredDatePicker* setDate_ = nullptr;
    // The 设置日期 of each listed flow as stored, by identity.
    QHash<qint64, QVariant> storedSetDates_;
};
