// The permission-group window's menu tree: its modules and menu items, and the rights the
// selected group is given on them.
#include <QTimer>
#include <vector>

#include "organization/permission_groups.h"
#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "session/audit_stamp.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::place;
using platform::TreeNode;
using platform::TreeView;

const QString kNodeGone = QStringLiteral("该菜单项已不存在，菜单将重新读取");
const QString kDuplicate = QStringLiteral(" 重复，请核对");
// The design's colour 8444157: red 253, green 216, blue 128.
const QColor kModuleColour(253, 216, 128);

QString moduleKey(qint64 uniqueId) {
    return QString::number(uniqueId) + QStringLiteral(" K");
}

qint64 moduleId(const TreeNode* node) {
    return platform::FirstWord(node->Key()).toLongLong();
}

// The checks below compare names in SQL, so that they match as the database matches them:
// letter case and trailing blanks do not count.

// Whether any node is named so.
bool usedAnywhere(const QString& name) {
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ApplicationModule WHERE Name=? OR "
                                      "ApplicationModuleID=?"),
                       {name, name})
               .toLongLong() > 0;
}

// Whether a node of the module, other than the node `except`, is named so. The nodes without a
// module are one module of their own, as on the tree.
bool usedInModule(const QString& name, const QString& memo, qint64 except = 0) {
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ApplicationModule WHERE UniqueID<>? "
                                      "AND (Memo=? OR (Memo IS NULL AND ?='')) AND (Name=? OR "
                                      "ApplicationModuleID=?)"),
                       {except, memo, memo, name, name})
               .toLongLong() > 0;
}

// Whether a module other than the node `except` is named so.
bool usedByModule(const QString& name, qint64 except) {
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ApplicationModule WHERE UniqueID<>? "
                                      "AND SuperiorModuleID IS NULL AND (Name=? OR "
                                      "ApplicationModuleID=?)"),
                       {except, name, name})
               .toLongLong() > 0;
}

// Whether a menu item of the module hangs under the node named so.
bool hasItemsBelow(const QString& name, const QString& memo) {
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ApplicationModule WHERE "
                                      "SuperiorModuleID=? AND (Memo=? OR (Memo IS NULL AND ?=''))"),
                       {name, memo, memo})
               .toLongLong() > 0;
}

}  // namespace

void frmRole::buildModuleArea() {
    Label6 = platform::newLabel(this, QStringLiteral("权限设置"), 3345, 0, 3000, 240,
                                QStringLiteral("Label6"));
    TreeView1 = new TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    platform::labelFor(Label6, TreeView1);
    TreeView1->setCheckboxes(true);
    TreeView1->setLabelEdit(true);
    place(TreeView1, 3345, 240, 3660, 8340);

    connect(TreeView1, &TreeView::NodeCheck, this,
            [this](TreeNode* node) { TreeView1_NodeCheck(node); });
    connect(TreeView1, &TreeView::MouseUp, this,
            [this](int button, QPoint) { TreeView1_MouseUp(button); });
    TreeView1->beforeLabelEdit = [] {
        return ui::MsgBox(QStringLiteral("是否要更改菜单名称？"), ui::Buttons::YesNo) ==
               ui::Answer::Yes;
    };
    TreeView1->afterLabelEdit = [this](TreeNode* node, const QString& name) {
        return renameModuleNode(node, name);
    };
}

// ---- Modules and menu items ----

frmRole::ModuleRecord frmRole::record(const TreeNode* node) {
    return platform::ItemValue<ModuleRecord>(node);
}

TreeNode* frmRole::addModuleNode(TreeNode* parent, qint64 id, const ModuleRecord& r) {
    TreeNode* node =
        parent == nullptr
            ? TreeView1->Add(QString(), TreeView::tvwLast, moduleKey(id), r.applicationModuleId)
            : TreeView1->Add(parent, TreeView::tvwChild, moduleKey(id), r.applicationModuleId);
    node->setTag(r.superiorModuleId);
    platform::setItemValue(node, r);
    return node;
}

void frmRole::LoadModuleTree() {
    Trap(textBox(), [this] {
        TreeView1->Clear();
        const db::Rows modules =
            gConn.query(QStringLiteral("SELECT Distinct * FROM ApplicationModule  WHERE  "
                                       "SuperiorModuleID IS NULL Order By ApplicationModuleID"));
        for (const db::Row& row : modules) {
            const QString id = row.text(QStringLiteral("ApplicationModuleID"));
            addModuleNode(nullptr, row.toInt(QStringLiteral("UniqueID")),
                          {row.text(QStringLiteral("Name")), id, row.text(QStringLiteral("Memo")),
                           QString(), true})
                ->setBackColor(kModuleColour);
        }
        const db::Rows items = gConn.query(QStringLiteral(
            "SELECT Distinct UniqueID, SuperiorModuleID,Name,ApplicationModuleID,Memo FROM "
            "ApplicationModule  WHERE  Not SuperiorModuleID IS NULL Order By Name"));
        for (const db::Row& row : items) {
            addModuleNode(
                nullptr, row.toInt(QStringLiteral("UniqueID")),
                {row.text(QStringLiteral("Name")), row.text(QStringLiteral("ApplicationModuleID")),
                 row.text(QStringLiteral("Memo")), row.text(QStringLiteral("SuperiorModuleID")),
                 false});
        }
        hangModuleNodes();
    });
}

// Hangs each menu item under the first node named by its superior whose top node is its
// module (by text, or by Tag while that node is not hung yet), from the last node back. The
// places are settled first and the nodes moved after, from the top down, so that no node is
// ever moved below itself.
void frmRole::hangModuleNodes() {
    const int count = TreeView1->Count();
    std::vector<ModuleRecord> records;
    records.reserve(count);
    for (int i = 1; i <= count; ++i) {
        records.push_back(record(TreeView1->NodeAt(i)));
    }
    // Counted from 0; -1 for a node at the top. Children in the order they were hung.
    std::vector<int> parent(count, -1);
    std::vector<std::vector<int>> children(count);
    const auto topOf = [&](int j) {
        while (parent[j] >= 0) {
            j = parent[j];
        }
        return j;
    };
    for (int i = count - 1; i >= 0; --i) {
        const ModuleRecord& item = records[i];
        if (item.superiorModuleId.isEmpty()) {
            continue;
        }
        for (int j = 0; j < count; ++j) {
            if (item.superiorModuleId != records[j].name) {
                continue;
            }
            const int top = topOf(j);
            if (records[top].applicationModuleId != item.memo &&
                records[top].superiorModuleId != item.memo) {
                continue;
            }
            if (top == i) {
                // The superiors run in a loop back to node i: the nodes of the loop stay at the
                // top, each with what else hangs under it.
                for (int n = j; n != i;) {
                    const int up = parent[n];
                    std::erase(children[up], n);
                    parent[n] = -1;
                    n = up;
                }
            } else {
                parent[i] = j;
                children[j].push_back(i);
            }
            break;
        }
    }
    std::vector<int> placed;
    for (int i = 0; i < count; ++i) {
        if (parent[i] < 0) {
            placed.push_back(i);
        }
    }
    while (!placed.empty()) {
        const int p = placed.back();
        placed.pop_back();
        TreeNode* above = TreeView1->NodeAt(p + 1);
        for (const int c : children[p]) {
            TreeNode* node = TreeView1->NodeAt(c + 1);
            TreeView1->takeTopLevelItem(TreeView1->indexOfTopLevelItem(node));
            above->addChild(node);
            placed.push_back(c);
        }
    }
}

void frmRole::uncheckAll(TreeView* tree) {
    for (int i = 1; i <= tree->Count(); ++i) {
        tree->NodeAt(i)->setChecked(false);
    }
}

void frmRole::权限() {
    const db::Rows rows = gConn.query(
        QStringLiteral("Select * From GroupPrivilege Where GroupID=? AND not Memo is null"),
        {shownGroup_.key.value});
    for (const db::Row& row : rows) {
        const QString formName = row.text(QStringLiteral("FormName"));
        const QString memo = row.text(QStringLiteral("Memo"));
        for (int i = 1; i <= TreeView1->Count(); ++i) {
            TreeNode* node = TreeView1->NodeAt(i);
            if (record(node).name != formName) {
                continue;
            }
            const TreeNode* parent = node->Parent();
            if (parent == nullptr || record(parent).memo == memo) {
                node->setChecked(row.toInt(QStringLiteral("Popedom")) != 0);
                break;
            }
        }
    }
}

void frmRole::TreeView1_NodeCheck(TreeNode* node) {
    // A mark with no saved group to write it to goes back.
    if (!savedGroupShown()) {
        node->setChecked(!node->Checked());
        return;
    }
    const ModuleRecord r = record(node);
    session::WriteUnder saved = session::WriteUnder::Written;
    qsizetype gone = -1;
    if (!Trap(textBox(), [&] {
            saved = SavePrivilege(r.name, r.memo, moduleId(node), node->Checked(), &gone);
        })) {
        node->setChecked(!node->Checked());
        return;
    }
    if (saved != session::WriteUnder::RecordGone) {
        return;
    }
    if (gone == 0) {
        groupGone();
    } else {
        ui::MsgBox(kNodeGone);
        // Not before the check has ended: the tree is rebuilt under the node being checked.
        QTimer::singleShot(0, this, [this] {
            LoadModuleTree();
            权限();
        });
    }
}

// A right is its group, module and menu item: the suite's table has no key column to name it
// by. It is filed under the group's code and the item's name, and written only while both are
// still there as the window shows them.
session::WriteUnder frmRole::SavePrivilege(const QString& formName, const QString& moduleName,
                                           qint64 nodeId, bool right, qsizetype* gone) {
    const QVariant group = shownGroup_.key.value;
    const AuditStamp stamp = CurrentAuditStamp();
    const int popedom = right ? 1 : 0;
    const session::ShownRecord item = session::RecordWithId(QStringLiteral("ApplicationModule"),
                                                            {QStringLiteral("UniqueID"), nodeId},
                                                            {QStringLiteral("Name"), formName});
    return session::WriteUnderRecords(
        {shownGroup_, item},
        [&] {
            if (gConn.exec(
                    QStringLiteral("UPDATE GroupPrivilege SET Popedom=?, czydh=?, updatedate=? "
                                   "WHERE GroupID = ? AND Memo=? AND FormName=?"),
                    {popedom, stamp.operatorId, stamp.time, group, moduleName, formName}) == 0) {
                gConn.exec(QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, "
                                          "Popedom, czydh, updatedate) VALUES (?, ?, ?, ?, ?, ?)"),
                           {group, formName, moduleName, popedom, stamp.operatorId, stamp.time});
            }
            return session::Wrote::Yes;
        },
        gone);
}

void frmRole::TreeView1_MouseUp(int button) {
    if (button != Qt::RightButton) {
        return;
    }
    Trap(textBox(), [this] {
        TreeNode* selected = TreeView1->SelectedItem();
        if (ui::MsgBox(QStringLiteral("是否要添加模块或菜单项？"), ui::Buttons::YesNo) !=
            ui::Answer::Yes) {
            deleteModuleNode(selected);
        } else if (ui::MsgBox(QStringLiteral("是否要添加模块？"), ui::Buttons::YesNo) ==
                   ui::Answer::Yes) {
            addModule();
        } else {
            addMenuItem(selected);
        }
    });
}

void frmRole::addModule() {
    const QString name = ui::InputBox(QStringLiteral("请输入模块名称"), QStringLiteral("模块编辑"));
    if (name.isEmpty()) {
        return;
    }
    if (usedAnywhere(name)) {
        ui::MsgBox(name + kDuplicate);
        return;
    }
    const qint64 id = gConn.insert(
        QStringLiteral(
            "INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo) VALUES (?, ?, ?)"),
        {name, name, name});
    addModuleNode(nullptr, id, {name, name, name, QString(), true});
}

void frmRole::addMenuItem(TreeNode* parent) {
    if (parent == nullptr) {
        return;
    }
    const QString name =
        ui::InputBox(QStringLiteral("请输入下级菜单项名称"), QStringLiteral("菜单名称编辑"));
    if (name.isEmpty()) {
        return;
    }
    const QString memo = record(parent).memo;
    if (usedInModule(name, memo)) {
        ui::MsgBox(name + kDuplicate);
        return;
    }
    const QString superior = parent->Text();
    // The item is filed under its superior's name: added only while the node read with the
    // tree is still there under it.
    qint64 id = 0;
    const auto superiorGone = [this] {
        ui::MsgBox(kNodeGone);
        LoadModuleTree();
        权限();
    };
    if (session::WriteUnderRecord(
            session::RecordWithId(QStringLiteral("ApplicationModule"),
                                  {QStringLiteral("UniqueID"), moduleId(parent)},
                                  {QStringLiteral("ApplicationModuleID"), superior}),
            [&] {
                id = gConn.insert(
                    QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, "
                                   "Memo, SuperiorModuleID) VALUES (?, ?, ?, ?)"),
                    {name, name, memo, superior});
            },
            session::Answer(superiorGone))) {
        addModuleNode(parent, id, {name, name, memo, superior, false});
    }
}

void frmRole::deleteModuleNode(TreeNode* node) {
    if (node == nullptr) {
        return;
    }
    const QString text = node->Text();
    if (ui::MsgBox(QStringLiteral("是否要删除“") + text + QStringLiteral("”项？"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(TreeView1);
    const ModuleRecord r = record(node);
    // The node as the tree shows it, and its items as the database holds them: an item another
    // console added below it meanwhile refuses the delete.
    const session::ShownRecord shown = session::RecordWithId(
        QStringLiteral("ApplicationModule"), {QStringLiteral("UniqueID"), moduleId(node)},
        {QStringLiteral("Name"), r.name});
    const bool deleted = session::WriteUnderRecord(
        shown,
        [&] {
            if (hasItemsBelow(r.name, r.memo)) {
                return session::Wrote::Refused;
            }
            session::DeleteShownRow(shown);
            // The rights given on the node go with it, so that a later node of the same name
            // starts without them; they stay while another node of the module holds the name.
            gConn.exec(QStringLiteral("Delete From GroupPrivilege Where FormName=? And Memo=? And "
                                      "Not Exists (Select 1 From ApplicationModule Where Name=? "
                                      "And Memo=?)"),
                       {r.name, r.memo, r.name, r.memo});
            return session::Wrote::Yes;
        },
        {.recordGone =
             [this] {
                 ui::MsgBox(kNodeGone);
                 LoadModuleTree();
             },
         .refused =
             [&] {
                 ui::MsgBox(QStringLiteral("“") + text + QStringLiteral("”有下级菜单项，不能删除"));
             }});
    if (deleted) {
        LoadModuleTree();
    }
}

bool frmRole::renameModuleNode(TreeNode* node, const QString& name) {
    // Blanks are no name, as an empty answer is none when a node is added.
    if (platform::Trim(name).isEmpty()) {
        return false;
    }
    // A name another node of the module holds, or a module's name another module holds, would
    // make their rights one.
    const ModuleRecord current = record(node);
    bool taken = true;
    if (!Trap(textBox(), [&] {
            taken = usedInModule(name, current.memo, moduleId(node)) ||
                    (current.module && usedByModule(name, moduleId(node)));
        })) {
        return false;
    }
    if (taken) {
        ui::MsgBox(name + kDuplicate);
        return false;
    }
    if (ui::MsgBox(QStringLiteral("是否把菜单名称改成") + name + QStringLiteral("名称？"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return false;
    }
    bool renamed = false;
    bool gone = false;
    Trap(textBox(), [&] {
        ModuleRecord r = current;
        const QString oldName = r.name;
        const QString oldMemo = r.memo;
        // What names the node follows it: the items below it, the rights given on it and, for
        // a module, everything that names it as its module.
        db::Transaction t(gConn);
        if (!gConn.execOne(QStringLiteral("Update ApplicationModule Set Name=?,"
                                          "ApplicationModuleID=? Where UniqueID=?"),
                           {name, name, moduleId(node)})) {
            gone = true;
            return;
        }
        gConn.exec(QStringLiteral("Update ApplicationModule Set SuperiorModuleID=? Where "
                                  "SuperiorModuleID=? And Memo=?"),
                   {name, oldName, oldMemo});
        gConn.exec(
            QStringLiteral("Update GroupPrivilege Set FormName=? Where FormName=? And Memo=?"),
            {name, oldName, oldMemo});
        if (r.module) {
            gConn.exec(QStringLiteral("Update ApplicationModule Set Memo=? Where Memo=?"),
                       {name, oldMemo});
            gConn.exec(QStringLiteral("Update GroupPrivilege Set Memo=? Where Memo=?"),
                       {name, oldMemo});
        }
        t.commit();
        r.name = name;
        r.applicationModuleId = name;
        platform::setItemValue(node, r);
        for (int i = 1; i <= TreeView1->Count(); ++i) {
            TreeNode* other = TreeView1->NodeAt(i);
            ModuleRecord o = record(other);
            if (o.superiorModuleId == oldName && o.memo == oldMemo) {
                o.superiorModuleId = name;
                other->setTag(name);
            }
            if (r.module && o.memo == oldMemo) {
                o.memo = name;
            }
            platform::setItemValue(other, o);
        }
        renamed = true;
    });
    if (gone) {
        ui::MsgBox(kNodeGone);
        // Not before the edit has ended: the tree is rebuilt under the node being edited.
        QTimer::singleShot(0, this, [this] { LoadModuleTree(); });
    }
    return renamed;
}
