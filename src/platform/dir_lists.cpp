/*
 * Drive and directory list controls. DriveListBox fills a combo with the sorted roots of the ready
 * mounted volumes. DirListBox lists a directory's ancestors and then its subdirectories, and
 * stores each item's level in kLevelRole for LevelDelegate to indent and size. DirListBox keeps
 * lineage_ and children_ in step with its rows: rows below lineage_.size() are ancestors, and
 * later rows index children_. rowOf and ListIndex translate between rows and the design's
 * numbering. setPath rebuilds lineage_ and then calls Refresh; a double click or Enter goes
 * through open, which calls setPath again.
 */
#include "platform/dir_lists.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <algorithm>
#include <stdexcept>

#include "platform/images.h"
#include "platform/twips.h"

namespace platform {

namespace {

// Each item's level below the root is stored under this role.
constexpr int kLevelRole = Qt::UserRole;

// Each entry indented by its level, every entry of one height.
class LevelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        // Moves the left edge right by kLevelIndent per level; at level 3 the text starts three
        // indents in. The base delegate then paints into that narrower rectangle.
        shifted.rect.adjust(
            twipsToPixels(DirListBox::kLevelIndent) * index.data(kLevelRole).toInt(), 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width grows by the same indent so indented text is not counted short. The fixed
        // height, together with setUniformItemSizes, gives every entry one height.
        return {QStyledItemDelegate::sizeHint(option, index).width() +
                    twipsToPixels(DirListBox::kLevelIndent) * index.data(kLevelRole).toInt(),
                twipsToPixels(DirListBox::kEntryHeight)};
    }
};

}  // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    Refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
}

QString DriveListBox::Drive() const {
    return currentData().toString();
}

void DriveListBox::Refresh() {
    // Signals are blocked, so clearing and refilling emit no Change. The chosen root is read
    // before clear() and chosen again after; when it is gone, findData's -1 becomes 0 and the
    // first root is chosen.
    const QSignalBlocker quiet(this);
    const QString chosen = Drive();
    clear();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or not ready are left out, and a root path already listed is
        // added only once.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) {
            roots << volume.rootPath();
        }
    }
    roots.sort();
    for (const QString& root : roots) {
        addItem(root, root);
    }
    setCurrentIndex(std::max(0, findData(chosen)));
}

void DriveListBox::setDrive(const QString& path) {
    // An empty rootPath means no volume holds the path, and the choice stays as it is.
    const QString root = QStorageInfo(path).rootPath();
    if (root.isEmpty()) {
        return;
    }
    int at = findData(root);
    if (at < 0) {
        // The missing root is added silently. The setCurrentIndex below emits Change through
        // currentIndexChanged only when the index actually moves.
        const QSignalBlocker quiet(this);
        addItem(root, root);
        at = count() - 1;
    }
    setCurrentIndex(at);
}

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new LevelDelegate(this));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { open(row(item)); });
    // Starts at the home directory, or at the root when home is not a directory, because setPath
    // throws for a path that is no directory.
    setPath(QFileInfo(QDir::homePath()).isDir() ? QDir::homePath() : QDir::rootPath());
}

void DirListBox::setPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        throw std::invalid_argument("Path not found");
    }
    // The absolute, cleaned path is kept, so relative paths and ".." parts never reach lineage_.
    path_ = QDir::cleanPath(info.absoluteFilePath());
    lineage_.clear();
    // cdUp fails at the root, which ends the loop. Prepending makes lineage_ root first and the
    // directory itself last: "/home/u" gives "/", "/home", "/home/u".
    for (QDir dir(path_);;) {
        lineage_.prepend(dir.absolutePath());
        if (!dir.cdUp()) {
            break;
        }
    }
    Refresh();
    emit Change();
}

void DirListBox::Refresh() {
    clear();
    const QIcon folder = pictureIcon(Picture::Folder);
    for (int level = 0; level < lineage_.size(); ++level) {
        const QString& dir = lineage_[level];
        // The root shows its whole path; every other level shows only its last name.
        auto* item =
            new QListWidgetItem(folder, level == 0 ? dir : QFileInfo(dir).fileName(), this);
        item->setData(kLevelRole, level);
    }
    children_.clear();
    const QDir here(path_);
    // Lists subdirectories only, without "." and "..", sorted by name ignoring case. children_
    // gets one path per row, in the same order as the rows.
    for (const QString& name :
         here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        children_ << here.filePath(name);
        auto* item = new QListWidgetItem(folder, name, this);
        item->setData(kLevelRole, static_cast<int>(lineage_.size()));
    }
    // The directory itself, the last lineage_ entry, becomes current; in the design's numbering it
    // is index -1.
    setCurrentRow(static_cast<int>(lineage_.size()) - 1);
}

// With 3 lineage entries, index -1 maps to row 2 (the directory), 0 to row 3 (the first child),
// and -3 to row 0 (the root).
int DirListBox::rowOf(int index) const {
    return static_cast<int>(lineage_.size()) + index;
}

int DirListBox::ListIndex() const {
    const int r = currentRow();
    return r < 0 ? ListCount() : r - static_cast<int>(lineage_.size());
}

void DirListBox::setListIndex(int index) {
    const int r = rowOf(index);
    if (r < 0 || r >= count()) {
        throw std::out_of_range("Invalid property value");
    }
    setCurrentRow(r);
    scrollToItem(item(r));
}

QString DirListBox::List(int index) const {
    const int r = rowOf(index);
    if (r < 0 || r >= count()) {
        return {};
    }
    // The row is compared against lineage_ first, and only rows past it index children_.
    return r < lineage_.size() ? lineage_[r] : children_[r - lineage_.size()];
}

int DirListBox::Level(int index) const {
    const int r = rowOf(index);
    // Returns -1 for an index the list does not have.
    return r < 0 || r >= count() ? -1 : item(r)->data(kLevelRole).toInt();
}

void DirListBox::open(int row) {
    if (row < 0 || row >= count()) {
        return;
    }
    // Turns the row back into the design's index so List gives the entry's whole path.
    const QString target = List(row - static_cast<int>(lineage_.size()));
    // An entry that is no longer a directory is not entered; the list is read again instead.
    if (QFileInfo(target).isDir()) {
        setPath(target);
    } else {
        Refresh();
    }
}

void DirListBox::keyPressEvent(QKeyEvent* event) {
    // Enter opens the current row as a double click does, and the key goes no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace platform
