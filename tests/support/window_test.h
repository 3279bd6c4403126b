#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantList>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "fixture_db.h"
#include "open_windows.h"
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/write_under.h"
#include "shell/main_window.h"
#include "shell/maintenance_account.h"

// What the window tests share.
namespace testsupport {

// The data of a test over a table of cases: one row per case, named for it, holding its place
// in the table as "index".
template <typename Case>
void addCaseRows(const QList<Case>& cases) {
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i) {
        QTest::addRow("%s", qPrintable(cases[i].name)) << i;
    }
}

// Signs in as 张三, general manager of the head office.
inline void signIn() {
    SetSession({"1001", "张三", "01", "总公司", "P01", "总经理", "01", "管理部门", "A", "管理岗"});
}

// Stops the clock at 07:05:01 of the day.
inline void fixClock(const QDate& today = QDate(2026, 3, 9)) {
    platform::setClock([today] { return QDateTime(today, QTime(7, 5, 1)); });
}

// The usual start of a window test on the fixture: its connection, the user and the clock.
inline void startWindowTest(FixtureDb& db, const QDate& today = QDate(2026, 3, 9)) {
    gConnString = db.connectionString();
    signIn();
    fixClock(today);
}

// The usual end of a window test: every window closed, the fixture gone, session and clock reset.
inline void endWindowTest(std::unique_ptr<FixtureDb>& db) {
    closeAllWindows();
    db.reset();
    ClearSession();
    platform::setClock({});
}

// Shows the main window at the size and makes it the active one, as the user has it.
inline void showMainWindow(QSize size = {1280, 960}) {
    MDIForm1& main = MDIForm1::instance();
    main.show();
    main.resize(size);
    QApplication::setActiveWindow(&main);
}

// Opens a window through its menu item, as the user does.
template <class W>
W* openFromMenu(const QString& item, QSize mainSize = {1280, 960}) {
    showMainWindow(mainSize);
    MDIForm1::instance().menuItem(item)->trigger();
    return platform::forms::existing<W>();
}

// Every row of a statement, its values joined by "|", NULL written as "NULL".
inline QStringList table(db::Connection& conn, const QString& sql,
                         const QVariantList& params = {}) {
    QStringList out;
    for (const db::Row& row : conn.query(sql, params)) {
        QStringList values;
        for (int i = 0; i < row.columnCount(); ++i) {
            values << (row.isNull(i) ? QStringLiteral("NULL") : row.text(i));
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// The document of that number as the catalogue captures it when it shows it.
inline session::ShownRecord shownDocument(const QString& number) {
    return session::CaptureByCode(QStringLiteral("XZ文件名称"), QStringLiteral("ID"),
                                  QStringLiteral("文件编号"), number);
}

inline QStringList table(const QString& sql, const QVariantList& params = {}) {
    return table(gConn, sql, params);
}

inline QStringList table(FixtureDb& db, const QString& sql, const QVariantList& params = {}) {
    return table(db.conn(), sql, params);
}

// "first:second" of every row of a statement, joined by blanks: the "ID:number" of steps. A step
// stored without a number reads "ID:NULL", never as one numbered 0.
inline QString numberPairs(db::Connection& conn, const QString& sql,
                           const QVariantList& params = {}) {
    QStringList out;
    for (const db::Row& r : conn.query(sql, params)) {
        out << QStringLiteral("%1:%2")
                   .arg(r.value(0).toLongLong())
                   .arg(r.isNull(1) ? QStringLiteral("NULL")
                                    : QString::number(r.value(1).toLongLong()));
    }
    return out.join(QLatin1Char(' '));
}

// The grid's data rows, cells from..to joined by "|".
inline QStringList gridRows(const platform::FlexGrid* grid, int from, int to) {
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = from; c <= to; ++c) {
            cells << grid->TextMatrix(r, c);
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The grid's data rows, every column joined by "|".
inline QStringList gridRows(const platform::FlexGrid* grid) {
    return gridRows(grid, 0, grid->Cols() - 1);
}

// The texts of a column in the grid's data rows.
inline QStringList column(const platform::FlexGrid* grid, int col) {
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) {
        out << grid->TextMatrix(r, col);
    }
    return out;
}

// The texts of a column in the grid's data rows, joined by blanks.
inline QString columnText(const platform::FlexGrid* grid, int col) {
    return column(grid, col).join(QLatin1Char(' '));
}

// The row of the grid whose column holds the text; -1 when none does.
inline int rowOf(const platform::FlexGrid* grid, int col, const QString& text) {
    for (int r = 1; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, col) == text) {
            return r;
        }
    }
    return -1;
}

// A user's click on the button.
inline void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// A click, or a double click, as the platform delivers it: to the window on top at that point
// of the screen. An open drop-down takes it there, or closes when it falls outside it.
inline void clickOnScreen(QWidget* w, QPoint at = {}, bool twice = false) {
    QWindow* handle = w->window()->windowHandle();
    const QPoint local =
        handle->mapFromGlobal(w->mapToGlobal(at.isNull() ? w->rect().center() : at));
    if (twice) {
        QTest::mouseDClick(handle, Qt::LeftButton, {}, local);
    } else {
        QTest::mouseClick(handle, Qt::LeftButton, {}, local);
    }
}

// Opens a drop-down by a click on its button; the event loop then turns, as it does between two
// acts of the user (the platform's notice that the drop-down is shown comes through it).
inline void openDropDown(QAbstractButton* b) {
    click(b);
    QCoreApplication::processEvents();
}

// Where an open drop-down's left edge stands on the screen: on the box's left edge, unless the
// screen's right edge moves it in.
inline int dropDownLeft(const QWidget* dropDown, const QWidget* box) {
    const QRect screen = box->screen()->availableGeometry();
    return std::min(box->mapToGlobal(QPoint()).x(), screen.right() + 1 - dropDown->width());
}

// Clicks a cell of the grid as the user does: its row scrolled into view, then the cell.
inline void clickCell(platform::FlexGrid* grid, int row, int col) {
    grid->setTopRow(row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
}

// The centre of the grid's heading over its first column shown, where a press picks no row.
inline QPoint headingOf(const platform::FlexGrid& grid) {
    int col = grid.FixedCols();
    while (col + 1 < grid.Cols() && grid.columnWidth(col) == 0) {
        ++col;
    }
    return grid.cellRect(0, col).center();
}

// Clicks a data row of the grid as the user does, on its first column.
inline void clickRow(platform::FlexGrid* grid, int row) {
    clickCell(grid, row, 1);
}

// Clicks an item of the list as the user does.
inline void clickListItem(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// The maintenance account 维护 with the password "S3cret pass", its file in `dir`, for the test
// that calls this; the test forgets it when it ends.
inline void useMaintenanceAccount(const QTemporaryDir& dir) {
    const QString file = dir.filePath(QStringLiteral("maintenance.conf"));
    QString error;
    QVERIFY2(
        maintenance::writeFile(file, QStringLiteral("维护"), QStringLiteral("S3cret pass"), &error),
        qPrintable(error));
    maintenance::setFileForTests(file);
}

// Another window of the console becomes the active one, in a corner of the main window's area
// clear of the window's controls; the window keeps its place.
inline platform::Form* turnToAnother(QWidget* w) {
    auto* other = new platform::Form();
    other->setObjectName(QStringLiteral("other"));
    other->Show();
    if (QMdiSubWindow* frame = dynamic_cast<platform::Form*>(w)->subWindow()) {
        const QSize room = frame->mdiArea()->viewport()->size();
        other->subWindow()->setGeometry(room.width() - 160, room.height() - 120, 160, 120);
    } else {
        // A window of its own beside the main window: the main window is the active one.
        QApplication::setActiveWindow(&MDIForm1::instance());
    }
    return other;
}

// The user turns to another window, then clicks the part of the window's title bar that it
// leaves in sight: the window is the active one again.
inline void leaveAndComeBack(QWidget* w) {
    turnToAnother(w);
    QMdiSubWindow* frame = dynamic_cast<platform::Form*>(w)->subWindow();
    QVERIFY(frame->mdiArea()->activeSubWindow() != frame);
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    const QRegion inSight = frame->visibleRegion() & QRect(0, 0, frame->width(), title);
    QVERIFY(!inSight.isEmpty());
    clickOnScreen(frame, inSight.begin()->center());
    QCOMPARE(frame->mdiArea()->activeSubWindow(), frame);
}

// Whether a grid, list or tree marks an item: one highlighted, or one current, which Enter
// or Space would act on.
inline bool marksAnItem(const QWidget* list) {
    const auto* view = qobject_cast<const QAbstractItemView*>(list);
    return view != nullptr &&
           (view->currentIndex().isValid() || !view->selectionModel()->selectedIndexes().isEmpty());
}

}  // namespace testsupport
