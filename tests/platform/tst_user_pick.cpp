#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/flex_grid.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/user_pick.h"
#include "suite.h"

using platform::FlexGrid;
using platform::ListBox;

// Whether a list marks the user's own pick: a delete that asks nothing acts on nothing else.
namespace {

// Rows keyed by their text in column 1, each made current as it is listed, as windows list.
void list(FlexGrid& grid, const QStringList& keys) {
    grid.setRows(1);
    for (const QString& key : keys) {
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, 1, key);
        grid.setRow(row);
    }
}

int rowOf(const FlexGrid& grid, const QString& key) {
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, 1) == key) {
            return r;
        }
    }
    return 0;
}

void press(QWidget* viewport, QPoint at) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
}

void pressRow(FlexGrid& grid, const QString& key) {
    press(grid.viewport(), grid.cellRect(rowOf(grid, key), 1).center());
}

}  // namespace

class UserPickTest : public QObject {
    Q_OBJECT

    QWidget window_;
    FlexGrid* grid_ = nullptr;
    FlexGrid* other_ = nullptr;

private slots:
    void init() {
        delete window_.layout();
        qDeleteAll(window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        auto* layout = new QVBoxLayout(&window_);
        grid_ = new FlexGrid(&window_);
        other_ = new FlexGrid(&window_);
        for (FlexGrid* grid : {grid_, other_}) {
            grid->setCols(2);
            grid->setKeyCol(1);
            layout->addWidget(grid);
        }
        window_.resize(400, 600);
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
        list(*grid_, {"a", "b", "c"});
    }

    // A row the window's code marks is nobody's pick; a press on it, or a key onto it, is.
    void onlyTheUserPicks() {
        QCOMPARE(platform::pickedRow(*grid_), 0);
        QVERIFY(grid_->marksRow());
        pressRow(*grid_, "b");
        QCOMPARE(platform::pickedRow(*grid_), 2);
        grid_->setRow(3);
        QCOMPARE(platform::pickedRow(*grid_), 0);
        QTest::keyClick(grid_, Qt::Key_Up);
        QCOMPARE(platform::pickedRow(*grid_), 2);
        // Enter on a row the code marked takes it.
        grid_->setRow(1);
        QTest::keyClick(grid_, Qt::Key_Return);
        QCOMPARE(platform::pickedRow(*grid_), 1);
        // The record the window shows by the user's doing counts as the pick.
        grid_->markShown(3);
        QCOMPARE(platform::pickedRow(*grid_), 3);
        QCOMPARE(platform::pickedRow(*grid_, 0), 0);
        grid_->setTextMatrix(3, 1, QStringLiteral("7"));
        grid_->markShown(3);
        QCOMPARE(platform::pickedRow(*grid_, 7), 3);
        QCOMPARE(platform::pickedRow(*grid_, 8), 0);
    }

    // Read again, the list keeps the pick where its row is marked again, wherever it stands
    // now; another row marked there is no pick.
    void aPickFollowsItsKey() {
        pressRow(*grid_, "b");
        list(*grid_, {"c", "b", "a"});
        QCOMPARE(platform::pickedRow(*grid_), 0);
        grid_->setRow(rowOf(*grid_, "b"));
        QCOMPARE(platform::pickedRow(*grid_), 2);
        list(*grid_, {"a", "c"});
        grid_->setRow(1);
        QCOMPARE(platform::pickedRow(*grid_), 0);
    }

    // Waiting for the pick, the grid marks nothing the code marks, read again too; a press on
    // its heading or below its rows picks nothing and raises no Click; a key picks.
    void aGridWaitingMarksNothingUntilThePick() {
        QSignalSpy clicks(grid_, &FlexGrid::Click);
        grid_->awaitUserPick();
        list(*grid_, {"a", "b", "c", "d"});
        grid_->setRow(2);
        QVERIFY(!grid_->marksRow());
        press(grid_->viewport(), grid_->cellRect(0, 1).center());
        press(grid_->viewport(), QPoint(10, grid_->viewport()->height() - 3));
        QVERIFY(!grid_->marksRow());
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(platform::pickedRow(*grid_), 0);
        QTest::keyClick(grid_, Qt::Key_Down);
        QCOMPARE(platform::pickedRow(*grid_), 1);
        QCOMPARE(clicks.count(), 1);
    }

    // A press on the heading clicks only where the grid marks the user's pick, which it leaves
    // marked; never a row the code marked.
    void aHeadingClicksOnlyOnThePick() {
        QSignalSpy clicks(grid_, &FlexGrid::Click);
        const QPoint heading = grid_->cellRect(0, 1).center();
        press(grid_->viewport(), heading);
        QCOMPARE(clicks.count(), 0);
        pressRow(*grid_, "b");
        press(grid_->viewport(), heading);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(grid_->Row(), 2);
        // An empty grid clicks for any press.
        grid_->setRows(1);
        press(grid_->viewport(), heading);
        QCOMPARE(clicks.count(), 3);
    }

    // A list filled for another record the user picks in another list starts anew: the code
    // marks its rows again. Filled in any other handler, it goes on waiting.
    void aListFilledForAnotherPickStartsAnew() {
        list(*other_, {"x", "y"});
        bool fill = false;
        connect(other_, &FlexGrid::Click, grid_, [&] {
            if (fill) {
                list(*grid_, {"a", "b"});
            }
        });
        grid_->awaitUserPick();
        list(*grid_, {"a", "b"});
        QVERIFY(!grid_->marksRow());
        pressRow(*other_, "y");
        QVERIFY(!grid_->marksRow());
        fill = true;
        pressRow(*other_, "x");
        QVERIFY(grid_->marksRow());
        QCOMPARE(platform::pickedRow(*grid_), 0);
    }

    // A list box waiting for the pick keeps no item the code makes current; the user's pick,
    // or an item the user's search brings forward, is the pick.
    void aListBoxWaitsForThePick() {
        ListBox box(&window_);
        for (const char* text : {"a", "b", "c"}) {
            platform::AddItem(&box, QString::fromUtf8(text));
        }
        window_.layout()->addWidget(&box);
        box.show();
        box.setCurrentRow(1);
        QCOMPARE(platform::pickedIndex(box), -1);
        box.awaitUserPick();
        box.setCurrentRow(2);
        QCOMPARE(box.currentRow(), -1);
        press(box.viewport(), box.visualItemRect(box.item(0)).center());
        QCOMPARE(platform::pickedIndex(box), 0);
        box.awaitUserPick();
        box.markShown(2);
        QCOMPARE(platform::pickedIndex(box), 2);
    }
};

QELMORA_TEST_SUITE(UserPickTest)
#include "tst_user_pick.moc"
