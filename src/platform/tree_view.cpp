#include "platform/tree_view.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace platform {

namespace {

[[noreturn]] void elementNotFound() {
    throw std::invalid_argument("Element not found");
}

// Deletes items that have left the view, with everything below them. An item deletes its
// children recursively, which a deep tree would not survive: every item first gives up its
// children, the deepest first, so that each is deleted alone.
void deleteDetached(const QList<QTreeWidgetItem*>& tops) {
    std::vector<QTreeWidgetItem*> items(tops.begin(), tops.end());
    for (size_t i = 0; i < items.size(); ++i) {
        for (int c = 0; c < items[i]->childCount(); ++c) {
            items.push_back(items[i]->child(c));
        }
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if ((*it)->childCount() > 0) {
            (*it)->takeChildren();
        }
    }
    for (QTreeWidgetItem* item : items) {
        delete item;
    }
}

}  // namespace

// Label editing goes through the tree's handlers, which may refuse to start or to keep it.
class LabelDelegate : public QStyledItemDelegate {
public:
    explicit LabelDelegate(TreeView* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (tree_->beforeLabelEdit && !tree_->beforeLabelEdit()) {
            return nullptr;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const auto* line = qobject_cast<QLineEdit*>(editor);
        if (line != nullptr && tree_->afterLabelEdit &&
            !tree_->afterLabelEdit(TreeView::nodeOf(tree_->itemFromIndex(index)), line->text())) {
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TreeView* tree_;
};

TreeNode::TreeNode(TreeView* tree, QString key)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), tree_(tree), key_(std::move(key)) {
    setFlags(flags() | Qt::ItemIsEditable);
}

void TreeNode::setText(const QString& text) {
    QTreeWidgetItem::setText(0, text);
}

void TreeNode::setImage(int image) {
    image_ = image;
    changed();
}

void TreeNode::setSelectedImage(int image) {
    selectedImage_ = image;
    changed();
}

QIcon TreeNode::iconFor(bool selected) const {
    return tree_->image(selected && selectedImage_ > 0 ? selectedImage_ : image_);
}

void TreeNode::changed() {
    if (itemHoldsText_) {
        emitDataChanged();
    } else {
        setData(0, Qt::DisplayRole, text_);
    }
}

QVariant TreeNode::data(int column, int role) const {
    if (column == 0) {
        if (role == Qt::DecorationRole) {
            return iconFor(isSelected());
        }
        if (!itemHoldsText_ && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            return text_;
        }
    }
    return QTreeWidgetItem::data(column, role);
}

void TreeNode::setData(int column, int role, const QVariant& value) {
    if (column == 0 && !itemHoldsText_ && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        itemHoldsText_ = true;
        text_ = QString();
    }
    QTreeWidgetItem::setData(column, role, value);
}

void TreeNode::setChecked(bool checked) {
    // Recorded first, so that the tree sees no change made by the user.
    checked_ = checked;
    if (tree_->checkboxes_) {
        setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

bool TreeNode::Selected() const {
    return isSelected();
}

void TreeNode::setSelected(bool selected) {
    if (selected) {
        tree_->setSelectedItem(this);
    } else {
        QTreeWidgetItem::setSelected(false);
    }
}

QColor TreeNode::BackColor() const {
    const QBrush brush = background(0);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

void TreeNode::setBackColor(const QColor& color) {
    setData(0, Qt::BackgroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
}

QColor TreeNode::ForeColor() const {
    const QBrush brush = foreground(0);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

void TreeNode::setForeColor(const QColor& color) {
    setData(0, Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
}

void TreeNode::setBold(bool bold) {
    const QVariant own = data(0, Qt::FontRole);
    QFont font = own.isValid() ? own.value<QFont>() : tree_->font();
    font.setBold(bold);
    setFont(0, font);
}

TreeNode* TreeNode::Parent() const {
    return TreeView::nodeOf(parent());
}

TreeNode* TreeNode::Child() const {
    return TreeView::nodeOf(child(0));
}

QTreeWidgetItem* TreeNode::sibling(int row) const {
    return parent() != nullptr ? parent()->child(row) : tree_->topLevelItem(row);
}

int TreeNode::row() const {
    // Qt finds an item's row by a linear search: walks along the siblings keep it known.
    if (sibling(rowHint_) != this) {
        rowHint_ = parent() != nullptr ? parent()->indexOfChild(const_cast<TreeNode*>(this))
                                       : tree_->indexOfTopLevelItem(const_cast<TreeNode*>(this));
    }
    return rowHint_;
}

TreeNode* TreeNode::siblingNode(int row) const {
    TreeNode* node = TreeView::nodeOf(sibling(row));
    if (node != nullptr) {
        node->rowHint_ = row;
    }
    return node;
}

TreeNode* TreeNode::Next() const {
    return siblingNode(row() + 1);
}

TreeNode* TreeNode::Previous() const {
    const int before = row() - 1;
    return before < 0 ? nullptr : siblingNode(before);
}

TreeNode* TreeNode::FirstSibling() const {
    return siblingNode(0);
}

TreeNode* TreeNode::LastSibling() const {
    return siblingNode(parent() != nullptr ? parent()->childCount() - 1
                                           : tree_->topLevelItemCount() - 1);
}

TreeNode* TreeNode::Root() const {
    const QTreeWidgetItem* item = this;
    while (item->parent() != nullptr) {
        item = item->parent();
    }
    return TreeView::nodeOf(const_cast<QTreeWidgetItem*>(item));
}

int TreeNode::Index() const {
    tree_->numberNodes();
    return index_;
}

QString TreeNode::FullPath() const {
    QStringList texts;
    for (const QTreeWidgetItem* item = this; item != nullptr; item = item->parent()) {
        texts.prepend(item->text(0));
    }
    return texts.join(QLatin1Char('\\'));
}

void TreeNode::EnsureVisible() {
    for (QTreeWidgetItem* item = parent(); item != nullptr; item = item->parent()) {
        item->setExpanded(true);
    }
    tree_->scrollToItem(this);
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setItemDelegate(new LabelDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, &TreeView::markChanged);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeView::selectionMoved);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { moves_.window([&] { emit Expand(nodeOf(item)); }); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { moves_.window([&] { emit Collapse(nodeOf(item)); }); });
}

TreeView::~TreeView() {
    // The items go before the handlers' state does: nothing may reach the handlers then.
    blockSignals(true);
    Clear();
}

TreeNode* TreeView::Add(const QString& relativeKey, int relationship, const QString& key,
                        const QString& text, int image, int selectedImage) {
    TreeNode* relative = nullptr;
    if (!relativeKey.isEmpty()) {
        relative = Node(relativeKey);
        if (relative == nullptr) {
            elementNotFound();
        }
    }
    return Add(relative, relationship, key, text, image, selectedImage);
}

TreeNode* TreeView::Add(TreeNode* relative, int relationship, const QString& key,
                        const QString& text, int image, int selectedImage) {
    if (relationship < tvwFirst || relationship > tvwChild) {
        throw std::invalid_argument("Invalid procedure call or argument");
    }
    if (relative != nullptr && relative->tree_ != this) {
        elementNotFound();
    }
    TreeNode* node = newNode(key, textHash(key), text, image, selectedImage);
    place(node, relative, relationship);
    return node;
}

TreeNode* TreeView::newNode(QString key, size_t keyHash, QString text, int image,
                            int selectedImage) {
    std::unique_ptr<TreeNode> node(new TreeNode(this, std::move(key)));
    node->text_ = std::move(text);
    node->image_ = image;
    node->selectedImage_ = selectedImage;
    if (checkboxes_) {
        node->setCheckState(0, Qt::Unchecked);
    }
    if (!node->key_.isEmpty()) {
        TreeNode*& keyed = nodes_[HashedText(node->key_, keyHash)];
        if (keyed != nullptr) {
            throw std::invalid_argument("Key is not unique in collection");
        }
        keyed = node.get();
    }
    order_.push_back(node.get());
    node->index_ = static_cast<int>(order_.size());
    return node.release();
}

TreeView::Batch::Batch(TreeView& tree, qsizetype expected) : tree_(tree) {
    tree_.nodes_.reserve(tree_.nodes_.size() + expected);
    tree_.order_.reserve(tree_.order_.size() + static_cast<size_t>(expected));
}

TreeView::Batch::~Batch() {
    Flush();
}

void TreeView::Batch::Flush() {
    if (!roots_.isEmpty()) {
        tree_.insertTopLevelItems(tree_.topLevelItemCount(), roots_);
        roots_.clear();
    }
}

TreeNode* TreeView::Batch::Add(TreeNode* parent, QString key, QString text, int image) {
    const size_t keyHash = textHash(key);
    return Add(parent, std::move(key), keyHash, std::move(text), image);
}

TreeNode* TreeView::Batch::Add(TreeNode* parent, QString key, size_t keyHash, QString text,
                               int image) {
    if (parent != nullptr && parent->tree_ != &tree_) {
        elementNotFound();
    }
    TreeNode* node = tree_.newNode(std::move(key), keyHash, std::move(text), image, 0);
    if (parent == nullptr) {
        node->rowHint_ = tree_.topLevelItemCount() + static_cast<int>(roots_.size());
        roots_.append(node);
    } else if (parent->treeWidget() == nullptr) {
        node->rowHint_ = parent->childCount();
        parent->addChild(node);
    } else {
        tree_.place(node, parent, tvwChild);
    }
    return node;
}

void TreeView::place(TreeNode* node, TreeNode* relative, int relationship) {
    if (relative == nullptr) {
        node->rowHint_ = relationship == tvwFirst ? 0 : topLevelItemCount();
        insertTopLevelItem(node->rowHint_, node);
        return;
    }
    if (relationship == tvwChild) {
        node->rowHint_ = relative->childCount();
        relative->addChild(node);
        return;
    }
    QTreeWidgetItem* parent = relative->parent();
    const int siblings = parent != nullptr ? parent->childCount() : topLevelItemCount();
    const int rows[] = {0, siblings, relative->row() + 1, relative->row()};
    const int row = rows[relationship];
    if (parent != nullptr) {
        parent->insertChild(row, node);
    } else {
        insertTopLevelItem(row, node);
    }
    node->rowHint_ = row;
}

void TreeView::numberNodes() const {
    if (numbered_) {
        return;
    }
    for (size_t i = 0; i < order_.size(); ++i) {
        order_[i]->index_ = static_cast<int>(i) + 1;
    }
    numbered_ = true;
}

TreeNode* TreeView::NodeAt(int index) const {
    if (index < 1 || index > Count()) {
        throw std::out_of_range("Index out of bounds");
    }
    return order_[index - 1];
}

QList<TreeNode*> TreeView::Roots() const {
    QList<TreeNode*> roots;
    roots.reserve(topLevelItemCount());
    for (int i = 0; i < topLevelItemCount(); ++i) {
        roots.append(nodeOf(topLevelItem(i)));
    }
    return roots;
}

void TreeView::Remove(const QString& key) {
    TreeNode* node = Node(key);
    if (node == nullptr) {
        elementNotFound();
    }
    Remove(node);
}

void TreeView::Remove(TreeNode* node) {
    if (node == nullptr || node->tree_ != this) {
        elementNotFound();
    }
    std::unordered_set<const QTreeWidgetItem*> gone;
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        gone.insert(item);
        const TreeNode* removed = nodeOf(item);
        if (!removed->key_.isEmpty()) {
            nodes_.remove(HashedText(removed->key_));
        }
        for (int i = 0; i < item->childCount(); ++i) {
            pending.push_back(item->child(i));
        }
    }
    if (gone.contains(shownSelected_)) {
        shownSelected_ = nullptr;
    }
    std::erase_if(order_, [&gone](const TreeNode* n) { return gone.contains(n); });
    numbered_ = false;
    if (QTreeWidgetItem* parent = node->parent()) {
        parent->takeChild(node->row());
    } else {
        takeTopLevelItem(node->row());
    }
    deleteDetached({node});
}

void TreeView::Clear() {
    pick_.emptied(this, true);
    nodes_.clear();
    order_.clear();
    numbered_ = true;
    shownSelected_ = nullptr;
    // The view lets go of every node in one step; then they are deleted out of its sight.
    deleteDetached(invisibleRootItem()->takeChildren());
}

void TreeView::awaitUserPick() {
    pick_.await();
    if (selectionModel() != nullptr) {
        selectionModel()->clear();
    }
}

TreeNode* TreeView::SelectedItem() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : nodeOf(items.first());
}

QModelIndex TreeView::indexOf(const TreeNode* node) const {
    return node != nullptr ? indexFromItem(node) : QModelIndex();
}

void TreeView::setSelectedItem(TreeNode* node) {
    if (pick_.waiting()) {
        return;
    }
    // Only a selection: the view's scroll to a new current item would expand a collapsed
    // branch around it, which EnsureVisible alone is to do.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentItem(node);
    setAutoScroll(scrolls);
}

TreeNode* TreeView::HitTest(QPoint pos) const {
    return nodeOf(itemAt(pos));
}

void TreeView::setCheckboxes(bool on) {
    if (on == checkboxes_) {
        return;
    }
    checkboxes_ = on;
    for (TreeNode* node : order_) {
        if (on) {
            node->setCheckState(0, node->checked_ ? Qt::Checked : Qt::Unchecked);
        } else {
            node->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void TreeView::setLabelEdit(bool automatic) {
    setEditTriggers(automatic
                        ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

void TreeView::StartLabelEdit() {
    if (TreeNode* node = SelectedItem()) {
        edit(indexFromItem(node), QAbstractItemView::AllEditTriggers, nullptr);
    }
}

void TreeView::setImageList(const QList<QIcon>& images) {
    images_ = images;
    // The nodes take their pictures from the list as they are drawn: laid out again, the view
    // measures and paints them anew.
    scheduleDelayedItemsLayout();
}

QIcon TreeView::image(int index) const {
    return images_.value(index - 1);
}

void TreeView::setSorted(bool sorted) {
    setSortingEnabled(sorted);
    if (sorted) {
        sortByColumn(0, Qt::AscendingOrder);
    }
}

void TreeView::setLineStyle(int style) {
    if (style < 0 || style > 1) {
        throw std::invalid_argument("Invalid property value");
    }
    setRootIsDecorated(style == 1);
}

void TreeView::markChanged(QTreeWidgetItem* item) {
    if (!checkboxes_) {
        return;
    }
    TreeNode* node = nodeOf(item);
    const bool checked = item->checkState(0) == Qt::Checked;
    if (checked != node->checked_) {
        node->checked_ = checked;
        moves_.window([&] { emit NodeCheck(node); });
    }
}

void TreeView::selectionMoved() {
    TreeNode* selected = SelectedItem();
    if (selected == shownSelected_) {
        return;
    }
    TreeNode* previous = shownSelected_;
    shownSelected_ = selected;
    if (previous != nullptr) {
        previous->changed();
    }
    if (selected != nullptr) {
        selected->changed();
    }
}

bool TreeView::event(QEvent* event) {
    return moves_.handle(
        *event, [&] { return QTreeWidget::event(event); }, [this] { clickCurrent(); });
}

bool TreeView::viewportEvent(QEvent* event) {
    return moves_.handle(
        *event, [&] { return QTreeWidget::viewportEvent(event); }, [this] { clickCurrent(); });
}

void TreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    if (pick_.waiting() && current.isValid() && !moves_.byUser()) {
        selectionModel()->clear();
        return;
    }
    moves_.currentChanged();
}

void TreeView::clickCurrent() {
    if (TreeNode* node = nodeOf(currentItem())) {
        nodeClicked(node);
    }
}

void TreeView::nodeClicked(TreeNode* node) {
    pick_.picked(node->Key());
    const UserPick::Delivery delivery(this);
    emit NodeClick(node);
}

bool TreeView::onCheckBox(QTreeWidgetItem* item, QPoint pos) const {
    if (!checkboxes_ || item == nullptr) {
        return false;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = item->checkState(0);
    return style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this)
        .contains(pos);
}

QString TreeView::keyAt(const QModelIndex& index) const {
    const QTreeWidgetItem* item = itemFromIndex(index);
    return item != nullptr ? static_cast<const TreeNode*>(item)->Key() : QString();
}

QModelIndex TreeView::indexOfKey(const QString& key) {
    if (Node(key) == nullptr && loadNode) {
        loadNode(key);
    }
    return indexOf(Node(key));
}

void TreeView::notePress(const QMouseEvent& press) {
    pressed_.note(*this, press, [this](const QModelIndex& index) { return keyAt(index); });
}

void TreeView::pressDelivered() {
    pressed_.delivered();
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    pressed_.press(
        *this, *event, [this](const QModelIndex& index) { return keyAt(index); },
        [this](const QString& key) { return indexOfKey(key); },
        [this](QMouseEvent& press) { pressAt(press); });
}

void TreeView::pressAt(QMouseEvent& event) {
    const QPoint pos = event.position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    // A right press leaves the selection where it is; so does a press on a check box, which
    // toggles on release.
    pressedBox_ = event.button() == Qt::LeftButton && onCheckBox(item, pos) ? item : nullptr;
    if (event.button() == Qt::RightButton || pressedBox_ != nullptr) {
        event.accept();
        return;
    }
    QTreeWidget::mousePressEvent(&event);
    if (event.button() == Qt::LeftButton && item != nullptr && item == currentItem() &&
        visualItemRect(item).contains(pos)) {
        moves_.answered();
        moves_.window([&] { nodeClicked(nodeOf(item)); });
    }
}

void TreeView::mouseMoveEvent(QMouseEvent* event) {
    pressed_.follow(*event, [this](QMouseEvent& move) { QTreeWidget::mouseMoveEvent(&move); });
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    pressed_.follow(*event, [this](QMouseEvent& release) {
        const QPoint pos = release.position().toPoint();
        if (pressedBox_ != nullptr) {
            QTreeWidgetItem* item = itemAt(pos);
            if (item == pressedBox_ && onCheckBox(item, pos)) {
                item->setCheckState(
                    0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            pressedBox_ = nullptr;
            release.accept();
        } else {
            QTreeWidget::mouseReleaseEvent(&release);
        }
        moves_.window([&] { emit MouseUp(release.button(), pos); });
    });
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed_.follow(*event, [this](QMouseEvent& click) {
        // The second press of a double click on a check box toggles it again.
        if (onCheckBox(itemAt(click.position().toPoint()), click.position().toPoint())) {
            pressAt(click);
            return;
        }
        QTreeWidget::mouseDoubleClickEvent(&click);
        if (click.button() == Qt::LeftButton) {
            moves_.window([this] { emit DblClick(); });
        }
    });
}

void TreeView::focusInEvent(QFocusEvent* event) {
    const bool hadCurrent = currentIndex().isValid();
    QTreeWidget::focusInEvent(event);
    // Qt makes the first node current on focus, framed though nobody chose it; the first
    // arrow key still reaches it.
    if (!hadCurrent && currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

}  // namespace platform
