#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

namespace platform {
class TreeView;
class TreeNode;
}  // namespace platform

// The department tree that many windows show: live departments under their current superior
// (the superior row with the greatest start date), optionally with the posts of each
// department. One object per tree control; the window chooses the options.
class DeptTree {
public:
    enum class Order { CodeLengthThenCode, Sequence, DisplayPosition, Code };
    enum class Posts { None, OnDemand, AllAtLoad };
    // CodeNameAndHolder: "code name holder", or "code name " for a post without a holder.
    enum class PostText { NameAndHolder, Name, CodeAndName, CodeNameAndHolder };

    struct Options {
        Order order = Order::CodeLengthThenCode;
        int departmentImage = 1;
        Posts posts = Posts::None;
        PostText postText = PostText::NameAndHolder;
        bool checkboxes = false;
        // Posts read from the post table alone, for the post texts without a holder: a live
        // post shows whatever its category or its department's category.
        bool postTableOnly = false;
    };

    // With posts on demand, a press on a post that the tree, built again before the press is
    // handled, does not hold yet reads its department's posts (TreeView::loadNode). The object
    // lives no longer than its tree.
    DeptTree(platform::TreeView& tree, Options options);
    ~DeptTree();
    DeptTree(const DeptTree&) = delete;
    DeptTree& operator=(const DeptTree&) = delete;

    // Reads the live departments and adds them to the (empty) tree, root by root, depth first.
    void LoadDeptTree();
    // Empties the tree, loads it and selects its first node (which loads no posts).
    void RefreshDeptTree();
    // Adds the live posts of the department node with this key ("$" + code) as its last
    // children and marks the node "OK". Runs once per node and load.
    void 添加岗位信息(const QString& key);
    // The node-click rule of windows with posts on demand: a department node whose posts have
    // not been read yet gets them.
    void nodeClicked(platform::TreeNode* node);
    // The node of the post with this code, its department's posts read first when the tree
    // reads them on demand; none for a post the tree does not show.
    platform::TreeNode* postNode(const QString& code);

    // The two statements LoadDeptTree reads (they bind no values): the live departments in
    // the window's order, and every superior row.
    static QString departmentStatement(Order order);
    static QString superiorStatement();
    // The key of a department's node ("$" + code); none for no code.
    static QString departmentKey(const QString& code);

    // How many departments the last load listed, shown or not.
    size_t DeptCount() const { return deptCount_; }
    platform::TreeView& tree() const { return tree_; }

private:
    platform::TreeView& tree_;
    Options options_;
    size_t deptCount_ = 0;
};
