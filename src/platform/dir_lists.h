#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>

// The design's drive and directory lists. On Linux a "drive" is the root of a mounted volume,
// and paths are written with "/".
namespace platform {

// The mounted volumes' roots, one an item.
class DriveListBox : public QComboBox {
    Q_OBJECT

public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The root of the chosen volume.
    QString Drive() const;
    // Chooses the volume that holds the path (a path on no listed volume adds its volume).
    void setDrive(const QString& path);
    // Reads the mounted volumes again.
    void Refresh();

signals:
    // The chosen volume changed, by the user or by setDrive.
    void Change();
};

// A directory's path, one entry a level from the root down, followed by its subdirectories.
// Entries are numbered as the design's list numbers them: the subdirectories 0 to
// ListCount() - 1, the directory itself -1, its parent -2, and so on up to the root.
class DirListBox : public QListWidget {
    Q_OBJECT

public:
    // The height of an entry and the indent of a level, in twips.
    static constexpr int kEntryHeight = 285;
    static constexpr int kLevelIndent = 60;

    explicit DirListBox(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // Shows the directory; throws std::invalid_argument ("Path not found") when it is none.
    void setPath(const QString& path);
    // Reads the subdirectories again.
    void Refresh();
    int ListCount() const { return static_cast<int>(children_.size()); }
    // The selected entry; ListCount() when none is.
    int ListIndex() const;
    void setListIndex(int index);
    // The entry's whole path; an empty text for an entry the list does not have.
    QString List(int index) const;
    // The level of an entry below the root (the root 0).
    int Level(int index) const;

signals:
    // The path changed, by a double click, Enter or setPath.
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowOf(int index) const;
    void open(int row);

    QString path_;
    // The directory and its ancestors, the root first.
    QStringList lineage_;
    QStringList children_;
};

}  // namespace platform
