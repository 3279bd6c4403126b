#include "organization/department_tree.h"

#include <QHash>
#include <QStringBuilder>
#include <QStringView>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/text_hash.h"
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
// the only parameter). Windows that show the post name alone read no holder; read from the post
// table alone, a post needs no category rows.
QString postStatement(const DeptTree::Options& options, bool oneDepartment) {
    if (options.postTableOnly) {
        return oneDepartment ? QStringLiteral(
                                   "select 岗位信息new.岗位名称,岗位信息new.岗位代号"
                                   " from 岗位信息new  where 职能部门代号 = ?"
                                   " and 岗位信息new.终止日期 is null"
                                   " order by 岗位信息new.岗位代号")
                             : QStringLiteral(
                                   "Select 岗位信息new.岗位名称, 岗位信息new.岗位代号, 职能部门代号"
                                   " from 岗位信息new  Where 岗位信息new.终止日期 is null"
                                   " Order by 岗位信息new.岗位代号");
    }
    const bool holder = options.postText != DeptTree::PostText::Name;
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

QString postText(const db::CurrentRow& row, DeptTree::PostText text) {
    switch (text) {
        case DeptTree::PostText::NameAndHolder:
            return row.text(QStringLiteral("岗位名称")) % QLatin1Char(' ') %
                   row.text(QStringLiteral("姓名"));
        case DeptTree::PostText::Name:
            return row.text(QStringLiteral("岗位名称"));
        case DeptTree::PostText::CodeAndName:
            return row.text(QStringLiteral("岗位代号")) % QLatin1Char(' ') %
                   row.text(QStringLiteral("岗位名称"));
        case DeptTree::PostText::CodeNameAndHolder:
            return row.text(QStringLiteral("岗位代号")) % QLatin1Char(' ') %
                   row.text(QStringLiteral("岗位名称")) % QLatin1Char(' ') %
                   row.text(QStringLiteral("姓名"));
    }
    return {};
}

// A post listed twice keeps its first node.
void addPost(TreeView& tree, TreeView::Batch& batch, TreeNode* department,
             const db::CurrentRow& row, DeptTree::PostText text) {
    const QString key = QLatin1Char('G') % row.text(QStringLiteral("岗位代号"));
    if (tree.Node(key) == nullptr) {
        batch.Add(department, key, postText(row, text), kPostImage);
    }
}

constexpr size_t kNone = std::numeric_limits<size_t>::max();
// Nodes of finished subtrees that may wait outside the view.
constexpr size_t kFlushEvery = 4096;

bool upper(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// A department code as the database compares codes: Latin letters without regard to case,
// trailing blanks left out. The code itself when it is so already, else the folded form, written
// to `scratch`.
QStringView folded(QStringView code, QString& scratch) {
    qsizetype size = code.size();
    while (size > 0 && code[size - 1] == QLatin1Char(' ')) {
        --size;
    }
    const QStringView significant = code.first(size);
    if (std::none_of(significant.begin(), significant.end(), upper)) {
        return significant;
    }
    scratch = significant.toString();
    for (QChar& c : scratch) {
        if (upper(c)) {
            c = QChar(c.unicode() - u'A' + u'a');
        }
    }
    return scratch;
}

// Whether the code is its own folded form.
bool isFolded(QStringView code, QStringView fold) {
    return fold.data() == code.data() && fold.size() == code.size();
}

// A department of a load, in the order of the rows: its node's key ("$" + code) with the key's
// hash, and its text ("code name"), put together while its row is at hand and handed on to the
// node.
struct Entry {
    QString key;
    size_t keyHash;
    QString text;

    QStringView code() const { return QStringView(key).sliced(1); }
};

// The current superior of a department: the code its row names ("" for a root) and the row's
// start date (none while no row was read).
struct Superior {
    QString code;
    QVariant since;
};

// Where a department stands in the list, and whether its code is its own folded form.
struct Listed {
    quint32 at;
    bool folded;
};

// The departments of the list by their folded codes, which lie side by side in one array: the
// lookups of a load stay within a small stretch of memory.
class CodeIndex {
public:
    // Indexes the list, leaving out a department whose code the database takes for an earlier
    // one's.
    explicit CodeIndex(std::vector<Entry>& list) {
        qsizetype total = 0;
        for (const Entry& entry : list) {
            total += entry.code().size();
        }
        codes_.resize(static_cast<size_t>(total));
        positions_.reserve(static_cast<qsizetype>(list.size()));
        char16_t* free = codes_.data();
        QString scratch;
        size_t kept = 0;
        for (Entry& entry : list) {
            const QStringView code = entry.code();
            const QStringView fold = folded(code, scratch);
            std::copy(fold.utf16(), fold.utf16() + fold.size(), free);
            const qsizetype known = positions_.size();
            Listed& listed = positions_[platform::HashedText(QStringView(free, fold.size()))];
            free += fold.size();
            if (positions_.size() != known) {
                listed = {static_cast<quint32>(kept), isFolded(code, fold)};
                if (&entry != &list[kept]) {
                    list[kept] = std::move(entry);
                }
                ++kept;
            }
        }
        list.resize(kept);
    }
    // The keys point into the index's own array: a copy's would point into the original's.
    CodeIndex(const CodeIndex&) = delete;
    CodeIndex& operator=(const CodeIndex&) = delete;

    // The department with this folded code, if any.
    std::optional<Listed> find(QStringView fold) const {
        const auto it = positions_.constFind(platform::HashedText(fold));
        if (it == positions_.cend()) {
            return std::nullopt;
        }
        return *it;
    }

private:
    std::vector<char16_t> codes_;
    QHash<platform::HashedText, Listed> positions_;
};

// Whether one start date lies after another, as the database orders them.
bool later(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        return *static_cast<const QString*>(a.constData()) >
               *static_cast<const QString*>(b.constData());
    }
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Unordered) {
        return a.toString() > b.toString();
    }
    return order == QPartialOrdering::Greater;
}

// The live departments in row order.
std::vector<Entry> readDepartments(DeptTree::Order order) {
    std::vector<Entry> list;
    gConn.forEach(DeptTree::departmentStatement(order), {}, [&list](const db::CurrentRow& row) {
        const QVariant code = row.value(0);
        const QVariant name = row.value(1);
        if (code.isNull() || name.isNull()) {
            return;
        }
        const QString text = code.toString();
        QString key = QLatin1Char('$') % text;
        const size_t keyHash = platform::textHash(key);
        list.push_back({std::move(key), keyHash, text % QLatin1Char(' ') % name.toString()});
    });
    return list;
}

// The current superior of each department of the list: the one named by the row with the latest
// start date, past or future. Of two rows on that date the smaller code wins (empty or NULL: a
// root), so that the choice does not hang on the order of the rows. A NULL date is never the
// latest.
std::vector<Superior> readSuperiors(size_t count, const CodeIndex& index) {
    std::vector<Superior> superiors(count);
    QString scratch;
    gConn.forEach(DeptTree::superiorStatement(), {},
                  [&superiors, &index, &scratch](const db::CurrentRow& row) {
                      const QVariant code = row.value(0);
                      QVariant date = row.value(2);
                      if (code.isNull() || date.isNull()) {
                          return;
                      }
                      const QString text = code.toString();
                      const std::optional<Listed> listed = index.find(folded(text, scratch));
                      if (!listed) {
                          return;
                      }
                      Superior& superior = superiors[listed->at];
                      if (!superior.since.isValid() || later(date, superior.since)) {
                          superior.since = std::move(date);
                          superior.code = row.text(1);
                      } else if (!later(superior.since, date)) {
                          QString other = row.text(1);
                          if (other < superior.code) {
                              superior.code = std::move(other);
                          }
                      }
                  });
    return superiors;
}

// A department as it is shown: its position in the list and the position of its superior's
// visit (kNone for a root).
struct Visit {
    size_t dept;
    size_t parent;
};

// The order in which the departments are shown: depth first, root by root, siblings in list
// order. A superior is the department whose code is exactly its text; departments whose
// superior is no listed department, or which lie on a cycle, are never reached from a root.
// Worked out on positions alone and without recursion: a chain of superiors can be as long as
// the list.
std::vector<Visit> visitOrder(const std::vector<Entry>& list,
                              const std::vector<Superior>& superiors, const CodeIndex& index) {
    constexpr size_t kRoot = kNone;
    constexpr size_t kUnplaced = kNone - 1;
    const size_t count = list.size();
    // The children of all departments in one array, counted and then placed.
    std::vector<size_t> parent(count, kRoot);
    std::vector<size_t> start(count + 1, 0);
    QString scratch;
    for (size_t i = 0; i < count; ++i) {
        const QString& superior = superiors[i].code;
        if (superior.isEmpty()) {
            continue;
        }
        const QStringView fold = folded(superior, scratch);
        const std::optional<Listed> listed = index.find(fold);
        // Codes that are their own folded forms are equal when their folded forms are.
        if (listed &&
            ((listed->folded && isFolded(superior, fold)) || list[listed->at].code() == superior)) {
            parent[i] = listed->at;
            ++start[listed->at + 1];
        } else {
            parent[i] = kUnplaced;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        start[i + 1] += start[i];
    }
    std::vector<size_t> children(start[count]);
    std::vector<Visit> stack;
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < count; ++i) {
            if (parent[i] == kRoot) {
                stack.push_back({i, kNone});
            } else if (parent[i] != kUnplaced) {
                children[next[parent[i]]++] = i;
            }
        }
    }
    std::reverse(stack.begin(), stack.end());

    std::vector<Visit> visits;
    visits.reserve(count);
    while (!stack.empty()) {
        const Visit next = stack.back();
        stack.pop_back();
        const size_t at = visits.size();
        visits.push_back(next);
        for (size_t c = start[next.dept + 1]; c > start[next.dept]; --c) {
            stack.push_back({children[c - 1], at});
        }
    }
    return visits;
}

}  // namespace

QString DeptTree::departmentStatement(Order order) {
    return QStringLiteral(
               "select 职能部门new.职能部门编号,职能部门new.职能部门名称 from 职能部门new "
               "where 职能部门new.终止日期 is null") +
           orderFragment(order);
}

QString DeptTree::departmentKey(const QString& code) {
    return code.isEmpty() ? QString() : QLatin1Char('$') + code;
}

QString DeptTree::superiorStatement() {
    return QStringLiteral(
        "select 上级部门new.职能部门编号,上级部门new.上级部门编号,上级部门new.起始日期 from "
        "上级部门new");
}

DeptTree::DeptTree(platform::TreeView& tree, Options options) : tree_(tree), options_(options) {
    if (options_.checkboxes) {
        tree_.setCheckboxes(true);
    }
    if (options_.posts == Posts::OnDemand) {
        tree_.loadNode = [this](const QString& key) {
            if (key.startsWith(QLatin1Char('G'))) {
                postNode(key.mid(1));
            }
        };
    }
}

DeptTree::~DeptTree() {
    if (options_.posts == Posts::OnDemand) {
        tree_.loadNode = nullptr;
    }
}

void DeptTree::LoadDeptTree() {
    std::vector<Entry> list = readDepartments(options_.order);
    std::vector<Visit> visits;
    {
        const CodeIndex index(list);
        visits = visitOrder(list, readSuperiors(list.size(), index), index);
    }
    deptCount_ = list.size();
    // The departments in the order they are shown: gathered in one short loop, so that adding
    // the nodes reads them one after the other.
    std::vector<Entry> shown;
    shown.reserve(visits.size());
    for (const Visit& visit : visits) {
        shown.push_back(std::move(list[visit.dept]));
    }
    list = {};

    // The nodes are put together outside the view and enter it root by root, also on a failure.
    platform::TreeView::Batch batch(tree_, static_cast<qsizetype>(visits.size()));
    const bool allPosts = options_.posts == Posts::AllAtLoad;
    std::vector<TreeNode*> nodes(visits.size());
    size_t unflushed = 0;
    for (size_t v = 0; v < visits.size(); ++v) {
        const Visit visit = visits[v];
        TreeNode* parent = visit.parent == kNone ? nullptr : nodes[visit.parent];
        // A finished root's subtree enters the view while it is still in the cache, unless posts
        // will be hung below it yet.
        if (parent == nullptr && unflushed >= kFlushEvery && !allPosts) {
            batch.Flush();
            unflushed = 0;
        }
        ++unflushed;
        Entry& dept = shown[v];
        nodes[v] = batch.Add(parent, std::move(dept.key), dept.keyHash, std::move(dept.text),
                             options_.departmentImage);
    }

    if (allPosts) {
        const QString departmentColumn = options_.postTableOnly ? QStringLiteral("职能部门代号")
                                                                : QStringLiteral("职能部门编号");
        gConn.forEach(postStatement(options_, false), {},
                      [this, &batch, &departmentColumn](const db::CurrentRow& row) {
                          TreeNode* department =
                              tree_.Node(QLatin1Char('$') + row.text(departmentColumn));
                          if (department != nullptr) {
                              addPost(tree_, batch, department, row, options_.postText);
                          }
                      });
        for (TreeNode* node : nodes) {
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
    platform::TreeView::Batch batch(tree_, 0);
    gConn.forEach(postStatement(options_, true), {key.mid(1)},
                  [this, &batch, department](const db::CurrentRow& row) {
                      addPost(tree_, batch, department, row, options_.postText);
                  });
    department->setTag(kLoaded);
}

TreeNode* DeptTree::postNode(const QString& code) {
    if (code.isEmpty()) {
        return nullptr;
    }
    if (options_.posts == Posts::OnDemand) {
        const QVariant dept = gConn.scalar(
            QStringLiteral("SELECT 职能部门代号 FROM 岗位信息new WHERE 岗位代号 = ?"), {code});
        const QString key = QLatin1Char('$') + dept.toString();
        if (!dept.isNull() && tree_.Node(key) != nullptr) {
            添加岗位信息(key);
        }
    }
    return tree_.Node(QLatin1Char('G') + code);
}

void DeptTree::nodeClicked(platform::TreeNode* node) {
    if (options_.posts == Posts::OnDemand && node != nullptr &&
        node->Key().startsWith(QLatin1Char('$')) && node->Tag().isEmpty()) {
        添加岗位信息(node->Key());
    }
}
