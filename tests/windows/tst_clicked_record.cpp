#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "charges/charge_items.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "item_moves.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/tree_view.h"
#include "seals/seal_register.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::click;
using testsupport::FixtureDb;

// A window the user comes back to with a click on one of its rows: the click makes it the
// active window, and a window that reads its lists, or lays itself out, when it becomes active
// does so before the click is handled. The click still picks the record that was under the
// pointer, found by its key; one another console removed meanwhile is no pick at all, and the
// window says it is gone.
namespace {

// Where the user clicks: a control of the window and a point in it.
struct Spot {
    QWidget* control = nullptr;
    QPoint at;
};

struct ClickedRecord {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window and leaves it as the user left it before going to another window.
    std::function<QWidget*()> open;
    // Where the record the user clicks is shown while another window is active.
    std::function<Spot(QWidget*)> record;
    // Another console's change, made while another window is active.
    QStringList meanwhile = {};
    // What the window shows of the record picked, right after the click, and what it says of a
    // record gone.
    std::function<QString(QWidget*)> shown;
    QString picked;
    QString said = {};
    // What the user does next, and what the window then shows and the table holds.
    std::function<void(QWidget*)> then = {};
    QString shownAfter = {};
    QString steps = {};
    QString stepsAfter = {};
};

// The centre of a grid's cell, as the grid shows it now.
Spot cellOf(platform::FlexGrid* grid, int row, int col) {
    return {grid->viewport(), grid->cellRect(row, col).center()};
}

// The text of a column in the row the grid marks; none when it marks none.
QString markedIn(const platform::FlexGrid* grid, int col) {
    return grid->marksRow() && grid->Row() >= grid->FixedRows() ? grid->TextMatrix(grid->Row(), col)
                                                                : QString();
}

// ---- 文件默认流转路径设置: steps 1 to 4 of D1 (P01 to P04), read again when activated ----

using Route = frmXZ文件默认流转路径设置;

// The step the editor shows (its post's code, none when empty), the one the grid marks, and
// whether 删除 acts.
QString routeEditor(QWidget* w) {
    auto* route = as<Route>(w);
    return QStringLiteral("editor %1, marked %2, 删除 %3")
        .arg(route->Text1->text().section(QLatin1Char(' '), 0, 0), markedIn(route->MSFlexGrid2, 5),
             route->Command8->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
}

// The user clicks the row showing P02; another console has changed the route meanwhile. 删除
// then deletes the step the editor shows, or none.
ClickedRecord routeStep(const QString& name, const QString& meanwhile, const QString& picked,
                        const QString& stepsAfter, const QString& said = {}) {
    return {
        .name = QStringLiteral("文件默认流转路径设置 ") + name,
        .fixture = testsupport::documentRouteFixture,
        .open =
            [] {
                QWidget* w = testsupport::openDocumentRoute();
                testsupport::clickRow(as<Route>(w)->MSFlexGrid2, 4);
                return w;
            },
        .record = [](QWidget* w) { return cellOf(as<Route>(w)->MSFlexGrid2, 2, 2); },
        .meanwhile = {meanwhile},
        .shown = routeEditor,
        .picked = picked,
        .said = said,
        .then = [](QWidget* w) { click(as<Route>(w)->Command8); },
        .shownAfter = QStringLiteral("editor , marked , 删除 off"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID"),
        .stepsAfter = stepsAfter,
    };
}

// P01 picked, then 新增: the window is left and brought back by a click below its rows, where
// no step is. The add goes on; the list, read again, marks no step.
ClickedRecord routeAddUnderWay() {
    return {
        .name = QStringLiteral("文件默认流转路径设置 an add under way, a click below the rows"),
        .fixture = testsupport::documentRouteFixture,
        .open =
            [] {
                QWidget* w = testsupport::openDocumentRoute();
                testsupport::clickRow(as<Route>(w)->MSFlexGrid2, 1);
                click(as<Route>(w)->Command6);
                return w;
            },
        .record =
            [](QWidget* w) {
                QWidget* rows = as<Route>(w)->MSFlexGrid2->viewport();
                return Spot{rows, QPoint(rows->width() / 2, rows->height() - 3)};
            },
        .shown =
            [](QWidget* w) {
                return routeEditor(w) + QStringLiteral(", ") + as<Route>(w)->Command6->text();
            },
        .picked = QStringLiteral("editor , marked , 删除 off, 取消"),
    };
}

// 新增 under way: the step clicked is gone once the window is brought back. The click picks
// nothing, and ends the add as a click on a step does.
ClickedRecord routeAddEndedByAStepGone() {
    return {
        .name = QStringLiteral("文件默认流转路径设置 an add under way, the step clicked deleted"),
        .fixture = testsupport::documentRouteFixture,
        .open =
            [] {
                QWidget* w = testsupport::openDocumentRoute();
                click(as<Route>(w)->Command6);
                return w;
            },
        .record = [](QWidget* w) { return cellOf(as<Route>(w)->MSFlexGrid2, 2, 2); },
        .meanwhile = {QStringLiteral("DELETE FROM XZ文件默认流转路径设置 WHERE ID = 2")},
        .shown =
            [](QWidget* w) {
                return routeEditor(w) + QStringLiteral(", ") + as<Route>(w)->Command6->text();
            },
        .picked = QStringLiteral("editor , marked , 删除 off, 新增"),
        .said = QStringLiteral("该流转环节已不存在或已被修改"),
    };
}

// The single-level selection of D1 under way, 0101 open on its posts: the tree is built again
// when the window is activated, every department collapsed but the first, no post read. The
// user ticks the node of the key.
ClickedRecord routeSelection(const QString& name, const QString& key) {
    return {
        .name = QStringLiteral("文件默认流转路径设置 ") + name,
        .fixture = testsupport::documentRouteFixture,
        .open =
            [] {
                testsupport::showMainWindow();
                Route::Open(QStringLiteral("文件D1"), false,
                            testsupport::shownDocument(QStringLiteral("D1")));
                auto* w = platform::forms::existing<Route>();
                click(w->Command6);
                testsupport::clickRouteDepartment(w, QStringLiteral("0101"));
                w->TreeView1->Node(QStringLiteral("$0101"))->setExpanded(true);
                return w;
            },
        .record =
            [key](QWidget* w) {
                platform::TreeView* tree = as<Route>(w)->TreeView1;
                const QRect node = tree->visualItemRect(tree->Node(key));
                return Spot{tree->viewport(), testsupport::checkBoxIn(tree, node)};
            },
        .shown =
            [](QWidget* w) {
                platform::TreeView* tree = as<Route>(w)->TreeView1;
                QStringList ticked;
                for (int i = 1; i <= tree->Count(); ++i) {
                    if (tree->NodeAt(i)->Checked()) {
                        ticked << tree->NodeAt(i)->Key();
                    }
                }
                return QStringLiteral("ticked ") + ticked.join(QLatin1Char(' '));
            },
        .picked = QStringLiteral("ticked ") + key,
    };
}

// ---- 印章设置: maximised at every activation, its grid taller then ----

ClickedRecord sealRegister() {
    using W = frm印章设置;
    return {
        .name = QStringLiteral("印章设置 restored, its list scrolled to the end"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                for (int i = 1; i <= 30; ++i) {
                    db.exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, "
                                           "岗位) VALUES ('AAAAAAAAAAAAAAA', ?, 4, 4, '01', "
                                           "'P01')"),
                            {QStringLiteral("印章%1").arg(i, 2, 10, QLatin1Char('0'))});
                }
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("印章设置"));
                w->subWindow()->showNormal();
                w->subWindow()->setGeometry(0, 0, 1100, 560);
                w->MSFlexGrid1->setTopRow(w->MSFlexGrid1->Rows() - 1);
                return w;
            },
        .record =
            [](QWidget* w) {
                platform::FlexGrid* grid = as<W>(w)->MSFlexGrid1;
                return cellOf(grid, grid->Rows() - 2, 1);
            },
        .shown =
            [](QWidget* w) {
                return QStringLiteral("editor %1, marked %2")
                    .arg(as<W>(w)->Text2->text(), markedIn(as<W>(w)->MSFlexGrid1, 1));
            },
        .picked = QStringLiteral("editor 印章29, marked 印章29"),
    };
}

// ---- 收费项目设置: the editor filled again from the marked row at every activation ----

ClickedRecord chargeItems() {
    using W = frm收费项目设置;
    return {
        .name = QStringLiteral("收费项目设置"),
        .fixture =
            [](FixtureDb& db) {
                for (const char* code : {"1", "2", "3"}) {
                    db.exec(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 收费类别, "
                                           "票据类型) VALUES (?, ?, ?, '日常收费', '发票')"),
                            {QString::fromUtf8(code), QStringLiteral("项目") + code,
                             QStringLiteral("显示") + code});
                }
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("收费项目设置"));
                testsupport::clickRow(w->Grid1, 1);
                return w;
            },
        .record = [](QWidget* w) { return cellOf(as<W>(w)->Grid1, 3, 2); },
        .shown =
            [](QWidget* w) {
                return QStringLiteral("editor %1, marked %2")
                    .arg(static_cast<QLineEdit*>(as<W>(w)->Text1Box(0))->text(),
                         markedIn(as<W>(w)->Grid1, 1));
            },
        .picked = QStringLiteral("editor 3, marked 3"),
    };
}

const QList<ClickedRecord>& clickedRecords() {
    static const QList<ClickedRecord> all{
        // The list read again shows P02 first: the click picks it there, and 删除 deletes it
        // alone.
        routeStep(QStringLiteral("a step moved meanwhile"),
                  QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 3 - 环节序号 "
                                 "WHERE ID IN (1, 2)"),
                  QStringLiteral("editor P02, marked 2, 删除 on"), QStringLiteral("1:1 3:2 4:3")),
        // P02 is gone: the click picks nothing, and 删除 deletes nothing.
        routeStep(QStringLiteral("the step clicked deleted meanwhile"),
                  QStringLiteral("DELETE FROM XZ文件默认流转路径设置 WHERE ID = 2"),
                  QStringLiteral("editor , marked , 删除 off"), QStringLiteral("1:1 3:3 4:4"),
                  QStringLiteral("该流转环节已不存在或已被修改")),
        routeAddUnderWay(),
        routeAddEndedByAStepGone(),
        routeSelection(QStringLiteral("a department ticked in the selection"),
                       QStringLiteral("$0102")),
        // The tree built again has not read 0101's posts: they are read for the click.
        routeSelection(QStringLiteral("a post ticked in the selection"), QStringLiteral("GP03")),
        sealRegister(),
        chargeItems(),
    };
    return all;
}

}  // namespace

class TestClickedRecord : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    void theClickPicksTheRecordUnderThePointer_data() {
        testsupport::addCaseRows(clickedRecords());
    }
    void theClickPicksTheRecordUnderThePointer() {
        QFETCH(int, index);
        const ClickedRecord& row = clickedRecords()[index];
        testsupport::RowWindow opened(db(), row);
        auto* w = dynamic_cast<platform::Form*>(opened.window());
        QVERIFY(w != nullptr);
        // Another window of the console is active, in a corner clear of the row clicked.
        auto* other = new platform::Form();
        other->setObjectName(QStringLiteral("other"));
        other->Show();
        QMdiArea* area = w->subWindow()->mdiArea();
        const QSize room = area->viewport()->size();
        other->subWindow()->setGeometry(room.width() - 160, room.height() - 120, 160, 120);
        QVERIFY(area->activeSubWindow() == other->subWindow());
        const Spot spot = row.record(w);
        for (const QString& sql : row.meanwhile) {
            db().exec(sql);
        }
        QList<testsupport::Box> said;
        if (!row.said.isEmpty()) {
            said << testsupport::Box{row.said};
        }
        opened.act(said, [&] { testsupport::clickOnScreen(spot.control, spot.at); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(area->activeSubWindow() == w->subWindow());
        QCOMPARE(row.shown(w), row.picked);
        if (!row.then) {
            return;
        }
        opened.act({}, [&] { row.then(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(testsupport::seenIn(w, row.shown, row.steps),
                 (testsupport::Seen{row.shownAfter, row.stepsAfter}));
    }
};

QELMORA_TEST_SUITE(TestClickedRecord)
#include "tst_clicked_record.moc"
