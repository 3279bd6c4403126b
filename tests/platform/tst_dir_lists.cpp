/*
 * Checks the directory list box and the drive list box against a real temporary folder tree. The
 * directory test builds a folder with subdirectories and a plain file, then sets the path. It
 * reads entries through List, using non-negative indexes for subdirectories and negative ones for
 * the path and its ancestors. A spy counts Change signals as the test opens, selects and refuses
 * paths. The drive test sets the root and the temp folder and checks which volume root is chosen.
 */
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "suite.h"

#include "platform/dir_lists.h"

using platform::DirListBox;
using platform::DriveListBox;

class TestDirLists : public QObject {
    Q_OBJECT

private slots:
    // The path from the root down, then the subdirectories, numbered as the design numbers them.
    void entriesOfAPath() {
        QTemporaryDir here;
        // The folders are made in the order b, A, c, but the list reads A, b, c, so entries come
        // sorted by name, not by creation.
        for (const char* name : {"b", "A", "c"}) {
            QDir(here.path()).mkdir(QString::fromLatin1(name));
        }
        // A plain file sits beside the folders: it must not count as an entry, and setPath must
        // refuse it below.
        QFile(here.path() + QStringLiteral("/file")).open(QIODevice::WriteOnly);
        DirListBox list;
        QSignalSpy changes(&list, &DirListBox::Change);
        // The trailing b/.. resolves back to the folder itself, so Path() holds the cleaned form
        // and one Change is emitted.
        list.setPath(here.path() + QStringLiteral("/b/.."));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(list.Path(), here.path());
        QCOMPARE(list.ListCount(), 3);
        QCOMPARE(list.List(0), here.path() + QStringLiteral("/A"));
        QCOMPARE(list.List(2), here.path() + QStringLiteral("/c"));
        QCOMPARE(list.List(-1), here.path());
        // For a temp path such as /tmp/x, with two slashes, depth is 2: List(-1) is the path,
        // List(-3) is the root "/", List(-4) lies beyond the root and is empty, and the
        // subdirectories stand at level 3.
        const int depth = static_cast<int>(here.path().count(QLatin1Char('/')));
        QCOMPARE(list.List(-1 - depth), QStringLiteral("/"));
        QCOMPARE(list.List(-2 - depth), QString());
        QCOMPARE(list.Level(0), depth + 1);
        QCOMPARE(list.Level(-1), depth);
        // After setPath the selection is the path itself, at index -1, not any subdirectory.
        QCOMPARE(list.ListIndex(), -1);
        list.setListIndex(1);
        QCOMPARE(list.List(list.ListIndex()), here.path() + QStringLiteral("/b"));
        // The three entries take indexes 0 to 2, so 3 is out of range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.setListIndex(3));

        // Enter opens the selected entry; a missing path is refused and changes nothing.
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.Path(), here.path() + QStringLiteral("/b"));
        // b has no subdirectories of its own, so the list is empty.
        QCOMPARE(list.ListCount(), 0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 list.setPath(here.path() + QStringLiteral("/none")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, list.setPath(here.path() + "/file"));
        QCOMPARE(list.Path(), here.path() + QStringLiteral("/b"));
        // Only setPath and the Enter key changed the path, so the two refusals emitted nothing.
        QCOMPARE(changes.count(), 2);
    }

    void drivesAreTheVolumesRoots() {
        DriveListBox drives;
        QVERIFY(drives.count() > 0);
        QSignalSpy changes(&drives, &DriveListBox::Change);
        drives.setDrive(QDir::rootPath());
        QCOMPARE(drives.Drive(), QStringLiteral("/"));
        drives.setDrive(QDir::tempPath());
        // Setting a path inside a volume selects that volume's root, which is a prefix of the path
        // and the data of one of the box's items.
        QVERIFY(QDir::tempPath().startsWith(drives.Drive()));
        QVERIFY(drives.findData(drives.Drive()) >= 0);
    }
};

QELMORA_TEST_SUITE(TestDirLists)
#include "tst_dir_lists.moc"
