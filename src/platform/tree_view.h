#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringView>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "platform/pressed_item.h"
#include "platform/text_hash.h"
#include "platform/user_moves.h"
#include "platform/user_pick.h"

namespace platform {

class TreeView;

// A node of a TreeView, owned by its tree: a pointer stays valid until the node, or one of
// its ancestors, is removed or the tree is cleared.
class TreeNode : public QTreeWidgetItem {
public:
    const QString& Key() const { return key_; }
    QString Text() const { return text(0); }
    void setText(const QString& text);
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // Pictures of the tree's image list, counted from 1; 0 shows none. The selected image,
    // when set, replaces the image while the node is selected.
    int Image() const { return image_; }
    void setImage(int image);
    int SelectedImage() const { return selectedImage_; }
    void setSelectedImage(int image);
    // Set by code, the mark raises no NodeCheck.
    bool Checked() const { return checked_; }
    void setChecked(bool checked);
    bool Expanded() const { return isExpanded(); }
    bool Selected() const;
    void setSelected(bool selected);
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    bool Bold() const { return font(0).bold(); }
    void setBold(bool bold);
    // The picture is drawn from the tree's image list when asked for, never stored. The text
    // stays with the node until it first changes; from then on the item holds it.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

    TreeNode* Parent() const;
    // The first child.
    TreeNode* Child() const;
    TreeNode* Next() const;
    TreeNode* Previous() const;
    TreeNode* FirstSibling() const;
    TreeNode* LastSibling() const;
    // The top-level ancestor.
    TreeNode* Root() const;
    int Children() const { return childCount(); }
    // Position in the order the nodes were added, from 1; renumbered after removals.
    int Index() const;
    // The texts from the root down, separated by a backslash.
    QString FullPath() const;
    // Expands the ancestors and scrolls the node into view.
    void EnsureVisible();

private:
    friend class TreeView;
    TreeNode(TreeView* tree, QString key);
    QIcon iconFor(bool selected) const;
    // Tells the views that the node looks different.
    void changed();
    QTreeWidgetItem* sibling(int row) const;
    TreeNode* siblingNode(int row) const;
    int row() const;

    TreeView* tree_;
    QString key_;
    // The text while the item holds none. An item tells the views of its changes only once it
    // holds a value of its own, so the text goes to it before the first notice.
    QString text_;
    QString tag_;
    int image_ = 0;
    int selectedImage_ = 0;
    int index_ = 0;
    // Where the node last was among its siblings; checked before use.
    mutable int rowHint_ = -1;
    bool itemHoldsText_ = false;
    bool checked_ = false;
};

// A tree with the behaviour of the design's TreeView: nodes keyed by text, placed relative to
// each other, with pictures, check marks and label editing. Positions are viewport pixels. A
// press on a tree built again before the press is handled lands on the node of the key pressed
// (its check box, its expand button), and on none when that node is gone.
class TreeView : public QTreeWidget, public KeepsPressedItem {
    Q_OBJECT

public:
    enum Relationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    // Without a relative the node is a root, placed last, or first with tvwFirst. A key in
    // use throws std::invalid_argument ("Key is not unique in collection"), an unknown
    // relative ("Element not found"). An empty key is allowed and never found by Node().
    TreeNode* Add(const QString& relativeKey, int relationship, const QString& key,
                  const QString& text, int image = 0, int selectedImage = 0);
    TreeNode* Add(TreeNode* relative, int relationship, const QString& key, const QString& text,
                  int image = 0, int selectedImage = 0);

    // Adds many nodes at once, each as the last child of its parent or, without a parent, as
    // the last root. New roots and what is added below them are put together outside the view
    // and enter it in one step when the batch is flushed or ends, also when a failure ends it;
    // below a node already in the view a node is placed at once. Nodes waiting outside the
    // view are counted and found by key and take tags and marks. While a batch is open the
    // tree is changed only through it.
    class Batch {
    public:
        // Room is made for this many nodes.
        Batch(TreeView& tree, qsizetype expected);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Throws as TreeView::Add does. Texts handed over are not copied.
        TreeNode* Add(TreeNode* parent, QString key, QString text, int image = 0);
        // With the key's textHash worked out beforehand, while the key was at hand.
        TreeNode* Add(TreeNode* parent, QString key, size_t keyHash, QString text, int image);
        // Puts the nodes built so far into the view while they are still at hand in memory;
        // nodes added below them later are placed one by one.
        void Flush();

    private:
        TreeView& tree_;
        QList<QTreeWidgetItem*> roots_;
    };

    int Count() const { return static_cast<int>(order_.size()); }
    TreeNode* Node(const QString& key) const { return nodes_.value(HashedText(key)); }
    // From 1 in the order of adding; out of range throws std::out_of_range.
    TreeNode* NodeAt(int index) const;
    QList<TreeNode*> Roots() const;
    // Removes the node and its descendants; an unknown key throws std::invalid_argument.
    void Remove(const QString& key);
    void Remove(TreeNode* node);
    void Clear();

    TreeNode* SelectedItem() const;
    // Waiting for the user's pick (awaitUserPick), the tree marks no node made current by code.
    void setSelectedItem(TreeNode* node);
    // The tree marks no node and waits for the user's pick (UserPick).
    void awaitUserPick();
    // The node's place in the view's model; none for no node.
    QModelIndex indexOf(const TreeNode* node) const;
    TreeNode* HitTest(QPoint pos) const;

    void setCheckboxes(bool on);
    bool Checkboxes() const { return checkboxes_; }
    // Automatic: a click on the selected node or F2 edits its text. Manual (the default):
    // only StartLabelEdit does.
    void setLabelEdit(bool automatic);
    void StartLabelEdit();
    void setImageList(const QList<QIcon>& images);
    QIcon image(int index) const;
    void setSorted(bool sorted);
    // 0 tvwTreeLines: roots without expand buttons; 1 tvwRootLines (the default): with them.
    void setLineStyle(int style);

    // Asked before an edit starts; false cancels it.
    std::function<bool()> beforeLabelEdit;
    // Asked with the typed text; false keeps the old text.
    std::function<bool(platform::TreeNode*, const QString&)> afterLabelEdit;
    // Asked for a key no node holds when a press needs its node (a tree built again before the
    // press is handled, its branch read on demand and not read yet): may add the node.
    std::function<void(const QString& key)> loadNode;

signals:
    // A node clicked, or made current by any other move of the user's: a drag with the button
    // held, the keys, a typed letter, input-method text. A node made current by code raises none.
    void NodeClick(platform::TreeNode* node);
    // The user changed a node's check mark.
    void NodeCheck(platform::TreeNode* node);
    void DblClick();
    void MouseUp(int button, QPoint pos);
    void Expand(platform::TreeNode* node);
    void Collapse(platform::TreeNode* node);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void notePress(const QMouseEvent& press) override;
    void pressDelivered() override;

private:
    friend class TreeNode;
    friend class LabelDelegate;
    static TreeNode* nodeOf(QTreeWidgetItem* item) { return static_cast<TreeNode*>(item); }
    // A node with its key registered and its place in the adding order, not yet placed.
    TreeNode* newNode(QString key, size_t keyHash, QString text, int image, int selectedImage);
    void place(TreeNode* node, TreeNode* relative, int relationship);
    void numberNodes() const;
    void markChanged(QTreeWidgetItem* item);
    void selectionMoved();
    // Clicks the node the user has made current.
    void clickCurrent();
    // Hands the user's pick of the node to the window.
    void nodeClicked(TreeNode* node);
    bool onCheckBox(QTreeWidgetItem* item, QPoint pos) const;
    void pressAt(QMouseEvent& event);
    QString keyAt(const QModelIndex& index) const;
    // The node of the key, added through loadNode when the tree does not hold it.
    QModelIndex indexOfKey(const QString& key);
    // Nodes by key; each key is a view of its node's.
    QHash<HashedText, TreeNode*> nodes_;
    // Every node in the order it was added.
    std::vector<TreeNode*> order_;
    mutable bool numbered_ = true;
    QList<QIcon> images_;
    bool checkboxes_ = false;
    // The node showing its selected image.
    TreeNode* shownSelected_ = nullptr;
    // The item whose check box the mouse went down on; compared, never followed.
    QTreeWidgetItem* pressedBox_ = nullptr;
    UserMoves moves_;
    PressedItem pressed_;
    UserPick pick_;
};

}  // namespace platform
