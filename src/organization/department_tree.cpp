#include "organization/department_tree.h"

#include <QHash>
#include <stdexcept>

#include "platform/tree_view.h"
#include "session/shared_connection.h"

namespace {

using platform::TreeNode;
using platform::TreeView;

constexpr int kPostImage = 2;
const QString kLoaded = QStringLiteral("OK");

QString orderFragment(DeptTree::Order order) {
    switch (order) {
        case DeptTree::Order::CodeLengthThenCode:
            return QStringLiteral(
                " order by len(职能部门new.职能部门编号),职能部门new.职能部门编号");
        case DeptTree::Order::Sequence:
            return QStringLiteral(" order by 职能部门new.序号");
        case DeptTree::Order::DisplayPosition:
            return QStringLiteral(" order by 显示协调位置");
        case DeptTree::Order::Code:
            return QStringLiteral(" order by 职能部门new.职能部门编号");
    }
    return {};
}

// The live posts of live departments; one department's when oneDepartment is set (bound as
// the only parameter). Windows that show the post name alone read no holder.
QString postStatement(DeptTree::PostText text, bool oneDepartment) {
    const bool holder = text != DeptTree::PostText::Name;
    QString sql = QStringLiteral(
        "select 职能部门类别.部门类别名称,职能部门new.职能部门名称 as "
        "部门名称,岗位类别.岗位类别名称,岗位信息new.岗位名称,"
        " 岗位信息new.主要职责 as 岗位职责,岗位信息new.起始日期 as 设置日期,岗位信息new.备注,");
    if (holder) {
        sql += QStringLiteral("员工档案.姓名,");
    }
    sql += QStringLiteral(
        " 职能部门类别.部门类别代号 , 职能部门new.职能部门编号, 岗位类别.岗位类别编号, "
        "岗位信息new.岗位代号"
        " from 职能部门new inner join 岗位信息new on 职能部门new.职能部门编号 = "
        "岗位信息new.职能部门代号"
        " inner join 职能部门类别 on 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
        " inner join 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号");
    if (holder) {
        sql += QStringLiteral(" left join 员工档案 on 员工档案.工号 = 岗位信息new.工号");
    }
    sql += QStringLiteral(" where 职能部门new.终止日期 is null and 岗位信息new.终止日期 is null");
    if (oneDepartment) {
        sql += QStringLiteral(" and 职能部门new.职能部门编号 = ?");
    }
    sql += QStringLiteral(" order by 岗位信息new.岗位代号");
    return sql;
}

QString postText(const db::Row& row, DeptTree::PostText text) {
    switch (text) {
        case DeptTree::PostText::NameAndHolder:
            return row.text(QStringLiteral("岗位名称")) + QLatin1Char(' ') +
                   row.text(QStringLiteral("姓名"));
        case DeptTree::PostText::Name:
            return row.text(QStringLiteral("岗位名称"));
        case DeptTree::PostText::CodeAndName:
            return row.text(QStringLiteral("岗位代号")) + QLatin1Char(' ') +
                   row.text(QStringLiteral("岗位名称"));
    }
    return {};
}

// A post listed twice keeps its first node.
void addPost(TreeView& tree, TreeNode* department, const db::Row& row, DeptTree::PostText text) {
    const QString key = QLatin1Char('G') + row.text(QStringLiteral("岗位代号"));
    if (tree.Node(key) == nullptr) {
        tree.Add(department, TreeView::tvwChild, key, postText(row, text), kPostImage);
    }
}

}  // namespace

QString DeptTree::loadStatement(Order order) {
    return QStringLiteral(
               " select 职能部门new.职能部门编号,职能部门new.职能部门名称,table2.上级部门编号 "
               "from 职能部门new left join"
               " (select 上级部门new.职能部门编号,上级部门new.上级部门编号 from 上级部门new,"
               " (select 职能部门编号,max(起始日期) as 设置日期 from 上级部门new group by "
               "职能部门编号) as table1"
               " where 上级部门new.职能部门编号 = table1.职能部门编号 and 上级部门new.起始日期 "
               "= table1.设置日期) as table2"
               " on 职能部门new.职能部门编号 = table2.职能部门编号 where 职能部门new.终止日期 is "
               "null") +
           orderFragment(order);
}

DeptTree::DeptTree(platform::TreeView& tree, Options options) : tree_(tree), options_(options) {
    if (options_.checkboxes) {
        tree_.setCheckboxes(true);
    }
}

void DeptTree::LoadDeptTree() {
    const db::Rows rows = gConn.query(loadStatement(options_.order));

    // Two superior rows on one latest date bring a department twice: it keeps its first place
    // and the smallest superior code, so that the choice does not depend on the row order.
    deptList_.clear();
    deptList_.reserve(static_cast<size_t>(rows.size()));
    QHash<QString, size_t> position;
    position.reserve(rows.size());
    for (const db::Row& row : rows) {
        if (row.isNull(0) || row.isNull(1)) {
            continue;
        }
        QString code = row.text(0);
        QString superior = row.text(2);
        const auto seen = position.constFind(code);
        if (seen != position.cend()) {
            Dept& first = deptList_[*seen];
            if (superior < first.superior) {
                first.superior = std::move(superior);
            }
            continue;
        }
        position.insert(code, deptList_.size());
        deptList_.push_back({std::move(code), row.text(1), std::move(superior)});
    }

    // Children of each department in list order; departments whose superior is no listed
    // department (or which lie on a cycle) are never reached from a root.
    const size_t count = deptList_.size();
    std::vector<std::vector<size_t>> children(count);
    std::vector<size_t> roots;
    for (size_t i = 0; i < count; ++i) {
        const QString& superior = deptList_[i].superior;
        if (superior.isEmpty()) {
            roots.push_back(i);
            continue;
        }
        const auto parent = position.constFind(superior);
        if (parent != position.cend()) {
            children[*parent].push_back(i);
        }
    }

    // Depth first without recursion: a chain of superiors can be as long as the list.
    struct Pending {
        size_t dept;
        TreeNode* parent;
    };
    std::vector<Pending> stack;
    stack.reserve(count);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        stack.push_back({*it, nullptr});
    }
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        const Dept& dept = deptList_[next.dept];
        TreeNode* node =
            tree_.Add(next.parent, next.parent != nullptr ? TreeView::tvwChild : TreeView::tvwLast,
                      QLatin1Char('$') + dept.code, dept.code + QLatin1Char(' ') + dept.name,
                      options_.departmentImage);
        const std::vector<size_t>& below = children[next.dept];
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            stack.push_back({*it, node});
        }
    }

    if (options_.posts == Posts::AllAtLoad) {
        addAllPosts();
    }
}

void DeptTree::addAllPosts() {
    const db::Rows posts = gConn.query(postStatement(options_.postText, false));
    for (const db::Row& row : posts) {
        TreeNode* department =
            tree_.Node(QLatin1Char('$') + row.text(QStringLiteral("职能部门编号")));
        if (department != nullptr) {
            addPost(tree_, department, row, options_.postText);
        }
    }
    for (const Dept& dept : deptList_) {
        if (TreeNode* node = tree_.Node(QLatin1Char('$') + dept.code)) {
            node->setTag(kLoaded);
        }
    }
}

void DeptTree::RefreshDeptTree() {
    tree_.Clear();
    LoadDeptTree();
    if (tree_.topLevelItemCount() > 0) {
        tree_.setSelectedItem(tree_.Roots().front());
    }
}

void DeptTree::添加岗位信息(const QString& key) {
    TreeNode* department = tree_.Node(key);
    if (department == nullptr) {
        throw std::invalid_argument("Element not found");
    }
    if (department->Tag() == kLoaded) {
        return;
    }
    const db::Rows posts = gConn.query(postStatement(options_.postText, true), {key.mid(1)});
    for (const db::Row& row : posts) {
        addPost(tree_, department, row, options_.postText);
    }
    department->setTag(kLoaded);
}

void DeptTree::nodeClicked(platform::TreeNode* node) {
    if (options_.posts == Posts::OnDemand && node != nullptr &&
        node->Key().startsWith(QLatin1Char('$')) && node->Tag().isEmpty()) {
        添加岗位信息(node->Key());
    }
}
