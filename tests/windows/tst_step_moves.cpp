#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "approvals/signoff_flows.h"
#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "contract_fixtures.h"
#include "contracts/contract_types.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "seals/urgency_levels.h"
#include "signoff_fixtures.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::clickRow;
using testsupport::columnText;
using testsupport::FixtureDb;

// A step moved with ↑ or ↓ stays the one marked (its whole row) and shown, found by its identity
// wherever the move puts it, also when it swapped an equal number and kept its row; and the list
// shows the order the table holds. Each list holds four steps, identities 1 to 4 in that order, at
// the posts P01 to P04 (or named so); the user picks step 3 and moves it. A step stored without a
// number is listed without one, first, and moves and is deleted like any other, with no refusal:
// where step 3 holds none, it is deleted after its moves.
namespace {

struct Move {
    bool up;
    // The steps as the list shows them afterwards, by identity.
    QString listed;
    // The steps as stored afterwards, "ID:number" ordered by ID.
    QString stored;
};

struct StepMoves {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window on the list and picks step 3, as the user does.
    std::function<QWidget*()> open;
    std::function<QAbstractButton*(QWidget*, bool up)> arrow;
    // The identity of the step the list marks; 0 for none.
    std::function<qint64(QWidget*)> marked;
    // What the editor shows of its step: the post's code, or the name the step goes by.
    std::function<QString(QWidget*)> editor;
    std::function<QString(QWidget*)> listed;
    // Step 3's post or name.
    QString moved;
    QString steps;
    QList<Move> moves = {};
    // Where the moves change the list only: the button that writes its order, and the steps
    // stored then.
    std::function<QAbstractButton*(QWidget*)> save = {};
    QString saved = {};
    // Where step 3 is deleted at the end: the button, the question it asks (answered 是), and
    // the steps then listed and stored.
    std::function<QAbstractButton*(QWidget*)> remove = {};
    QString question = {};
    QString removedListed = {};
    QString removedStored = {};
};

// Post P04 主管 of 0101, held by 李四.
void addPostP04(FixtureDb& db) {
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, "
                       "工号) VALUES ('P04', '主管', '0101', 'B', '1002')"));
}

// The four steps' departments and posts, in the order of their identities.
const std::pair<const char*, const char*> kPosts[] = {
    {"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}, {"0101", "P04"}};

// Numbers 1, 2, 2, 3: steps 2 and 3 are approved side by side.
const int kEqual[] = {1, 2, 2, 3};
const int kPlain[] = {1, 2, 3, 4};
// Step 3 stored without a number: listed first.
const QVariant kThirdUnnumbered[] = {1, 2, QVariant(), 3};

// "ID:number" by ID; a step of no number reads NULL, which 0 must not pass for.
QString numbersOf(const QString& table, const QString& number) {
    return QStringLiteral("SELECT ID, %2 FROM %1 ORDER BY ID").arg(table, number);
}

// Step 3, of no number, goes down past step 1 by taking its number, and back up; at the top a
// move moves nothing, and the step stays shown.
const QList<Move> kUnnumberedMoves{{false, "1 3 2 4", "1:NULL 2:2 3:1 4:3"},
                                   {true, "3 1 2 4", "1:1 2:2 3:NULL 4:3"},
                                   {true, "3 1 2 4", "1:1 2:2 3:NULL 4:3"}};
// Its delete lowers no number.
const QString kUnnumberedRemoved = QStringLiteral("1:1 2:2 4:3");

// The numbers of the four steps: 1, 2, 2, 3, or none for step 1 (stored by another program of
// the suite) and 1, 2, 3 for the others, so that step 1 lists first.
struct Numbering {
    bool unnumbered;
    QVariant of(int i) const {
        if (!unnumbered) {
            return kEqual[i];
        }
        return i == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(i);
    }
    QString name() const {
        return unnumbered ? QStringLiteral("无序号 1 2 3") : QStringLiteral("1 2 2 3");
    }
};

constexpr Numbering kEqualNumbers{false};
constexpr Numbering kUnnumberedFirst{true};

QString firstWord(const QString& text) {
    return text.section(QLatin1Char(' '), 0, 0);
}

// The step whose whole row the grid marks: a cell of it alone marks none.
qint64 markedIn(const platform::FlexGrid* grid, int idCol) {
    const bool wholeRow =
        grid->RowSel() == grid->Row() && grid->Col() == 0 && grid->ColSel() == grid->Cols() - 1;
    return grid->marksRow() && grid->Row() >= 1 && wholeRow
               ? grid->TextMatrix(grid->Row(), idCol).toLongLong()
               : 0;
}

// The level whose cell the grid's floating editor is over: that grid edits cells and marks no
// whole row.
qint64 currentIn(const platform::FlexGrid* grid, int idCol) {
    return grid->marksRow() && grid->Row() >= 1 ? grid->TextMatrix(grid->Row(), idCol).toLongLong()
                                                : 0;
}

// What a move leaves shown: the step the list marks, the editor's step and the list.
QString afterMove(int move, qint64 marked, const QString& editor, const QString& listed) {
    return QStringLiteral("move %1: marked %2, editor %3, listed %4")
        .arg(move)
        .arg(marked)
        .arg(editor, listed);
}

void clickStep(platform::FlexGrid* grid, int idCol, qint64 id) {
    clickRow(grid, testsupport::rowOf(grid, idCol, QString::number(id)));
}

// ---- 文件默认流转路径设置, the multi-level route of D1 ----

StepMoves documentRoute(bool equal) {
    using W = frmXZ文件默认流转路径设置;
    StepMoves c{
        .name = equal ? QStringLiteral("文件默认流转路径设置, 1 2 2 3")
                      : QStringLiteral("文件默认流转路径设置, 1 2 3 4"),
        .fixture =
            [equal](FixtureDb& db) {
                testsupport::documentRouteFixture(db);
                if (equal) {
                    db.exec(
                        QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = "
                                       "环节序号 - 1 WHERE 环节序号 > 2"));
                }
            },
        .open =
            [] {
                QWidget* w = testsupport::openDocumentRoute();
                clickStep(as<W>(w)->MSFlexGrid2, 5, 3);
                return w;
            },
        .arrow = [](QWidget* w, bool up) { return as<W>(w)->Command32[up ? 0 : 1]; },
        .marked = [](QWidget* w) { return markedIn(as<W>(w)->MSFlexGrid2, 5); },
        .editor = [](QWidget* w) { return firstWord(as<W>(w)->Text1->text()); },
        .listed = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 5); },
        .moved = QStringLiteral("P03"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID"),
    };
    // With 2 and 2 the swap changes nothing; then step 3 swaps with the 3 below it. The second
    // move brings it to an end of the list, where a third moves nothing and the step stays for
    // the move back.
    const Move first =
        equal ? Move{true, "1 2 3 4", "1:1 2:2 3:2 4:3"} : Move{true, "1 3 2 4", "1:1 2:3 3:2 4:4"};
    const Move second = equal ? Move{false, "1 2 4 3", "1:1 2:2 3:3 4:2"}
                              : Move{true, "3 1 2 4", "1:2 2:3 3:1 4:4"};
    c.moves = {first, second, second, {!second.up, first.listed, first.stored}};
    return c;
}

// ---- 报销审批路径设置, the steps of path A1 ----

StepMoves claimSteps(Numbering numbering) {
    using W = frm报销审批路径设置;
    const QString steps = numbersOf(QStringLiteral("报销审批路径"), QStringLiteral("审批环节序号"));
    StepMoves c{
        .name = QStringLiteral("报销审批路径设置, ") + numbering.name(),
        .fixture =
            [numbering](FixtureDb& db) {
                db.addOrganization();
                addPostP04(db);
                db.exec(QStringLiteral(
                    "INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                    "报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批) VALUES "
                    "(1, 'A1', '路径1', '01', '办公费用', 0, 5000, 0)"));
                for (int i = 0; i < 4; ++i) {
                    db.exec(
                        QStringLiteral("INSERT INTO 报销审批路径 (ID, 报销审批ID, "
                                       "审批环节序号, 部门代号, 岗位代号) VALUES (?, 1, ?, ?, ?)"),
                        {i + 1, numbering.of(i), QString::fromUtf8(kPosts[i].first),
                         QString::fromUtf8(kPosts[i].second)});
                }
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("报销审批路径设置"));
                clickStep(w->MSFlexGrid2, 5, 3);
                return w;
            },
        .arrow = [](QWidget* w, bool up) { return up ? as<W>(w)->txtUp : as<W>(w)->txtDown; },
        .marked = [](QWidget* w) { return markedIn(as<W>(w)->MSFlexGrid2, 5); },
        .editor = [](QWidget* w) { return firstWord(as<W>(w)->cobGW->currentText()); },
        .listed = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 5); },
        .moved = QStringLiteral("P03"),
        .steps = steps,
    };
    // Step 3 takes step 2's number; then the step of no number takes step 3's, and gives it
    // back.
    c.moves = numbering.unnumbered ? QList<Move>{{true, "1 3 2 4", "1:NULL 2:2 3:1 4:3"},
                                                 {true, "3 1 2 4", "1:1 2:2 3:NULL 4:3"},
                                                 {false, "1 3 2 4", "1:NULL 2:2 3:1 4:3"}}
                                   : QList<Move>{{true, "1 2 3 4", "1:1 2:2 3:2 4:3"},
                                                 {false, "1 2 4 3", "1:1 2:2 3:3 4:2"}};
    return c;
}

// ---- 合同类型设置, the route of HT01 ----

StepMoves contractRoute(bool unnumbered) {
    using W = frm合同类型设置;
    StepMoves c{
        .name = unnumbered ? QStringLiteral("合同类型设置 流转路径, 1 2 无 3")
                           : QStringLiteral("合同类型设置 流转路径, 1 2 2 3"),
        .fixture =
            [unnumbered](FixtureDb& db) {
                testsupport::contractTypeHT01(db);
                addPostP04(db);
                for (int i = 0; i < 4; ++i) {
                    db.exec(QStringLiteral("INSERT INTO 合同类型流转路径设置 (ID, 合同类型编号, "
                                           "部门编号, 岗位编号, 决策权, 环节序号) VALUES (?, "
                                           "'HT01', ?, ?, 0, ?)"),
                            {i + 1, QString::fromUtf8(kPosts[i].first),
                             QString::fromUtf8(kPosts[i].second),
                             unnumbered ? kThirdUnnumbered[i] : QVariant(kEqual[i])});
                }
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("合同类型设置"));
                clickStep(w->MSFlexGrid2, 5, 3);
                return w;
            },
        .arrow = [](QWidget* w, bool up) { return as<W>(w)->Command32[up ? 0 : 1]; },
        .marked = [](QWidget* w) { return markedIn(as<W>(w)->MSFlexGrid2, 5); },
        .editor = [](QWidget* w) { return firstWord(as<W>(w)->Combo5->currentText()); },
        .listed = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 5); },
        .moved = QStringLiteral("P03"),
        .steps = numbersOf(QStringLiteral("合同类型流转路径设置"), QStringLiteral("环节序号")),
        // Step 3 leaves the 2s for 1, its neighbour keeping 2; then it takes step 2's 2 back.
        .moves = {{true, "1 3 2 4", "1:1 2:2 3:1 4:3"}, {false, "1 2 3 4", "1:1 2:1 3:2 4:3"}},
    };
    if (unnumbered) {
        c.moves = kUnnumberedMoves;
        c.remove = [](QWidget* w) { return as<W>(w)->Command8; };
        c.removedListed = QStringLiteral("1 2 4");
        c.removedStored = kUnnumberedRemoved;
    }
    return c;
}

// ---- 签报流程设置, the nodes of flow F ----

StepMoves signoffNodes(Numbering numbering) {
    using W = frm签报流程设置;
    StepMoves c{
        .name = QStringLiteral("签报流程设置 流转节点, ") + numbering.name(),
        .fixture =
            [numbering](FixtureDb& db) {
                testsupport::signoffFlowF(db, {"P01", "P02", "P03", "P04"});
                addPostP04(db);
                for (int i = 0; i < 4; ++i) {
                    db.exec(QStringLiteral("UPDATE 签报流程设置 SET 顺序 = ? WHERE ID = ?"),
                            {numbering.of(i), i + 1});
                }
            },
        .open =
            [] {
                auto* w = as<W>(testsupport::openSignoffFlowF());
                QListWidget* nodes = w->List2;
                for (int i = 0; i < nodes->count(); ++i) {
                    if (platform::ItemData(nodes, i) == 3) {
                        testsupport::clickListItem(nodes, i);
                    }
                }
                return static_cast<QWidget*>(w);
            },
        .arrow = [](QWidget* w, bool up) { return up ? as<W>(w)->Command3 : as<W>(w)->Command4; },
        .marked =
            [](QWidget* w) {
                const QListWidget* nodes = as<W>(w)->List2;
                const int at = platform::ListIndex(nodes);
                return at >= 0 && nodes->item(at)->isSelected() ? platform::ItemData(nodes, at) : 0;
            },
        .editor =
            [](QWidget* w) {
                const QListWidget* nodes = as<W>(w)->List2;
                return platform::ItemValue<W::FlowNodeEntry>(nodes, platform::ListIndex(nodes))
                    .postCode;
            },
        .listed = testsupport::listedNodes,
        .moved = QStringLiteral("P03"),
        .steps = numbersOf(QStringLiteral("签报流程设置"), QStringLiteral("顺序")),
        .save = [](QWidget* w) { return as<W>(w)->Command10; },
    };
    // The moves change the list only, until OK writes it as 1..n.
    const QString stored = numbering.unnumbered ? QStringLiteral("1:NULL 2:1 3:2 4:3")
                                                : QStringLiteral("1:1 2:2 3:2 4:3");
    c.moves = {{true, "1 3 2 4", stored}, {true, "3 1 2 4", stored}};
    if (numbering.unnumbered) {
        c.moves << Move{false, "1 3 2 4", stored};
        c.saved = QStringLiteral("1:1 2:3 3:2 4:4");
    } else {
        c.saved = QStringLiteral("1:2 2:3 3:1 4:4");
    }
    return c;
}

// ---- 奖金类审批流程设置, the steps of flow JL-000001 ----

StepMoves bonusSteps(Numbering numbering) {
    using W = frm奖金类审批流程设置;
    StepMoves c{
        .name = QStringLiteral("奖金类审批流程设置 审批环节, ") + numbering.name(),
        .fixture =
            [numbering](FixtureDb& db) {
                db.addOrganization();
                addPostP04(db);
                db.exec(QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, "
                                       "流水号) VALUES (1, ?, NULL, 1)"),
                        {W::FlowNumber(1)});
                for (int i = 0; i < 4; ++i) {
                    db.exec(
                        QStringLiteral("INSERT INTO 奖金类审批流程详细 (ID, 编号, 序, 部门, "
                                       "岗位) VALUES (?, ?, ?, ?, ?)"),
                        {i + 1, W::FlowNumber(1), numbering.of(i),
                         QString::fromUtf8(kPosts[i].first), QString::fromUtf8(kPosts[i].second)});
                }
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"),
                                                       {1400, 1000});
                clickRow(w->MSFlexGrid1, 1);
                clickStep(w->MSFlexGrid2, 4, 3);
                return w;
            },
        .arrow = [](QWidget* w, bool up) { return as<W>(w)->Command8[up ? 1 : 0]; },
        .marked = [](QWidget* w) { return markedIn(as<W>(w)->MSFlexGrid2, 4); },
        .editor = [](QWidget* w) { return firstWord(as<W>(w)->Text1[1]->text()); },
        .listed = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 4); },
        .moved = QStringLiteral("P03"),
        .steps = numbersOf(QStringLiteral("奖金类审批流程详细"), QStringLiteral("序")),
        // Each move writes the list's order as 1..n.
        .moves = {{true, "1 3 2 4", "1:1 2:3 3:2 4:4"}, {true, "3 1 2 4", "1:2 2:3 3:1 4:4"}},
    };
    if (numbering.unnumbered) {
        c.moves << Move{false, "1 3 2 4", "1:1 2:3 3:2 4:4"};
    }
    return c;
}

// ---- 预算计划体系设置, system S1's plan steps and its subjects ----

using Budget = Frm预算计划体系设置;

enum class Numbers { Plain, Equal, ThirdUnnumbered };

QVariant numberOf(Numbers numbers, int i) {
    switch (numbers) {
        case Numbers::Plain:
            return kPlain[i];
        case Numbers::Equal:
            return kEqual[i];
        default:
            return kThirdUnnumbered[i];
    }
}

StepMoves budgetPlanSteps(Numbers numbers) {
    const QString names[] = {QStringLiteral("1 2 3 4"), QStringLiteral("1 2 2 3"),
                             QStringLiteral("1 2 无 3")};
    StepMoves c{
        .name = QStringLiteral("预算计划体系设置 审核环节, ") + names[static_cast<int>(numbers)],
        .fixture =
            [numbers](FixtureDb& db) {
                testsupport::budgetSystemS1(db);
                addPostP04(db);
                for (int i = 0; i < 4; ++i) {
                    db.exec(QStringLiteral("INSERT INTO 预算审核路径设置 (ID, 体系ID, 环节序号, "
                                           "部门编号, 岗位编号) VALUES (?, 1, ?, ?, ?)"),
                            {i + 1, numberOf(numbers, i), QString::fromUtf8(kPosts[i].first),
                             QString::fromUtf8(kPosts[i].second)});
                }
            },
        .open =
            [] {
                auto* w = as<Budget>(testsupport::openBudgetTab(3)());
                clickStep(w->MSFlexGrid4, w->MSFlexGrid4->Cols() - 1, 3);
                return static_cast<QWidget*>(w);
            },
        .arrow = [](QWidget* w, bool up) { return as<Budget>(w)->Command32[up ? 0 : 1]; },
        .marked =
            [](QWidget* w) {
                const platform::FlexGrid* grid = as<Budget>(w)->MSFlexGrid4;
                return markedIn(grid, grid->Cols() - 1);
            },
        .editor = [](QWidget* w) { return firstWord(as<Budget>(w)->Combo11->currentText()); },
        .listed =
            [](QWidget* w) {
                const platform::FlexGrid* grid = as<Budget>(w)->MSFlexGrid4;
                return columnText(grid, grid->Cols() - 1);
            },
        .moved = QStringLiteral("P03"),
        .steps = numbersOf(QStringLiteral("预算审核路径设置"), QStringLiteral("环节序号")),
    };
    switch (numbers) {
        case Numbers::Plain:
            c.moves = {{true, "1 3 2 4", "1:1 2:3 3:2 4:4"}, {true, "3 1 2 4", "1:2 2:3 3:1 4:4"}};
            break;
        case Numbers::Equal:
            c.moves = {{true, "1 2 3 4", "1:1 2:2 3:2 4:3"}, {false, "1 2 4 3", "1:1 2:2 3:3 4:2"}};
            break;
        case Numbers::ThirdUnnumbered:
            c.moves = kUnnumberedMoves;
            c.remove = [](QWidget* w) { return as<Budget>(w)->Command34; };
            c.question = QStringLiteral("是否要删除  财务部的设置？");
            c.removedListed = QStringLiteral("1 2 4");
            c.removedStored = kUnnumberedRemoved;
            break;
    }
    return c;
}

// The adjustment steps of path A1 do not move: step 3, of no number, is deleted.
StepMoves adjustmentSteps() {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节, 1 2 无 3"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::budgetSystemS1(db);
                addPostP04(db);
                db.exec(QStringLiteral(
                    "INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, 上限, "
                    "下限, 设置日期, 体系编号, 科目类别) VALUES (1, 'A1', '路径一', 100, 0, "
                    "'2026-01-01', 'S1', '全部科目')"));
                for (int i = 0; i < 4; ++i) {
                    db.exec(QStringLiteral("INSERT INTO 预算调整审批路径 (ID, 审批路径编号, "
                                           "审批序号, 部门编号, 岗位编号) VALUES (?, 'A1', ?, ?, "
                                           "?)"),
                            {i + 1, kThirdUnnumbered[i], QString::fromUtf8(kPosts[i].first),
                             QString::fromUtf8(kPosts[i].second)});
                }
            },
        .open =
            [] {
                auto* w = as<Budget>(testsupport::openBudgetTab(4)());
                clickStep(w->MSFlexGrid5, 5, 3);
                return static_cast<QWidget*>(w);
            },
        .arrow = [](QWidget* w, bool up) { return as<Budget>(w)->Command21[up ? 0 : 1]; },
        .marked = [](QWidget* w) { return markedIn(as<Budget>(w)->MSFlexGrid5, 5); },
        .editor =
            [](QWidget* w) {
                const QComboBox* posts = as<Budget>(w)->Combo16;
                return platform::ItemValue<QString>(posts, posts->currentIndex());
            },
        .listed = [](QWidget* w) { return columnText(as<Budget>(w)->MSFlexGrid5, 5); },
        .moved = QStringLiteral("P03"),
        .steps = numbersOf(QStringLiteral("预算调整审批路径"), QStringLiteral("审批序号")),
        .remove = [](QWidget* w) { return as<Budget>(w)->Command25[2]; },
        .question = QStringLiteral("确认要删除第1审批环节?"),
        .removedListed = QStringLiteral("1 2 4"),
        .removedStored = kUnnumberedRemoved,
    };
}

StepMoves budgetSubjects() {
    return {
        .name = QStringLiteral("预算计划体系设置 明细科目, 1 2 2 3"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::budgetSystemS1(db);
                for (int i = 0; i < 4; ++i) {
                    db.exec(QStringLiteral("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, "
                                           "明细科目代号, 科目名称) VALUES (?, 1, ?, ?, ?)"),
                            {i + 1, kEqual[i], QStringLiteral("600%1").arg(i + 1),
                             QStringLiteral("科目%1").arg(i + 1)});
                }
            },
        .open =
            [] {
                auto* w = as<Budget>(testsupport::openBudgetTab(1)());
                clickStep(w->MSFlexGrid2, 12, 3);
                return static_cast<QWidget*>(w);
            },
        .arrow = [](QWidget* w, bool up) { return as<Budget>(w)->Command27[up ? 0 : 1]; },
        .marked = [](QWidget* w) { return markedIn(as<Budget>(w)->MSFlexGrid2, 12); },
        .editor = [](QWidget* w) { return as<Budget>(w)->Text2[8]->text(); },
        .listed = [](QWidget* w) { return columnText(as<Budget>(w)->MSFlexGrid2, 12); },
        .moved = QStringLiteral("6003"),
        .steps = QStringLiteral("SELECT ID, 序 FROM 预算体系明细表 ORDER BY ID"),
        .moves = {{true, "1 3 2 4", "1:1 2:2 3:2 4:3"}, {true, "3 1 2 4", "1:1 2:2 3:2 4:3"}},
        .save = [](QWidget* w) { return as<Budget>(w)->Command28; },
        .saved = QStringLiteral("1:2 2:3 3:1 4:4"),
    };
}

// ---- 文件紧急程度及处理时限设置, the levels ----

StepMoves urgencyLevels() {
    using W = frm文件紧急程度及处理时限设置;
    return {
        .name = QStringLiteral("文件紧急程度及处理时限设置, 1 2 2 3"),
        .fixture =
            [](FixtureDb& db) {
                const char* names[] = {"特急", "加急", "急件", "平件"};
                for (int i = 0; i < 4; ++i) {
                    db.exec(QStringLiteral("INSERT INTO XZ紧急程度 (ID, 序, 紧急程度, 时限) "
                                           "VALUES (?, ?, ?, 1)"),
                            {i + 1, kEqual[i], QString::fromUtf8(names[i])});
                }
            },
        .open =
            [] {
                auto* w =
                    testsupport::openFromMenu<W>(QStringLiteral("文件紧急程度及处理时限设置"));
                clickStep(w->MSFlexGrid1, 5, 3);
                return w;
            },
        .arrow = [](QWidget* w, bool up) { return as<W>(w)->Command8[up ? 0 : 1]; },
        .marked = [](QWidget* w) { return currentIn(as<W>(w)->MSFlexGrid1, 5); },
        .editor = [](QWidget* w) { return as<W>(w)->Text1->text(); },
        .listed = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid1, 5); },
        .moved = QStringLiteral("急件"),
        .steps = QStringLiteral("SELECT ID, 序 FROM XZ紧急程度 ORDER BY ID"),
        // Both levels take the numbers of the rows they move to.
        .moves = {{true, "1 3 2 4", "1:1 2:3 3:2 4:3"}, {true, "3 1 2 4", "1:2 2:3 3:1 4:3"}},
    };
}

const QList<StepMoves>& stepLists() {
    static const QList<StepMoves> all{
        documentRoute(true),
        documentRoute(false),
        claimSteps(kEqualNumbers),
        claimSteps(kUnnumberedFirst),
        contractRoute(false),
        contractRoute(true),
        signoffNodes(kEqualNumbers),
        signoffNodes(kUnnumberedFirst),
        bonusSteps(kEqualNumbers),
        bonusSteps(kUnnumberedFirst),
        budgetPlanSteps(Numbers::Equal),
        budgetPlanSteps(Numbers::Plain),
        budgetPlanSteps(Numbers::ThirdUnnumbered),
        adjustmentSteps(),
        budgetSubjects(),
        urgencyLevels(),
    };
    return all;
}

}  // namespace

class TestStepMoves : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    void theMovedStepStaysShown_data() { testsupport::addCaseRows(stepLists()); }
    void theMovedStepStaysShown() {
        QFETCH(int, index);
        const StepMoves& row = stepLists()[index];
        testsupport::RowWindow opened(db(), row);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        QCOMPARE(row.marked(w), 3);
        QCOMPARE(row.editor(w), row.moved);
        for (int i = 0; i < row.moves.size(); ++i) {
            const Move& move = row.moves[i];
            opened.act({}, [&] { testsupport::clickOnScreen(row.arrow(w, move.up)); });
            if (QTest::currentTestFailed()) {
                return;
            }
            const auto shown = [&row, i](QWidget* moved) {
                return afterMove(i + 1, row.marked(moved), row.editor(moved), row.listed(moved));
            };
            QCOMPARE(testsupport::seenIn(w, shown, row.steps),
                     (testsupport::Seen{afterMove(i + 1, 3, row.moved, move.listed), move.stored}));
        }
        if (row.save) {
            opened.act({}, [&] { testsupport::clickOnScreen(row.save(w)); });
            if (QTest::currentTestFailed()) {
                return;
            }
            const auto shown = [&row](QWidget* saved) {
                return QStringLiteral("saved: marked %1").arg(row.marked(saved));
            };
            QCOMPARE(testsupport::seenIn(w, shown, row.steps),
                     (testsupport::Seen{QStringLiteral("saved: marked 3"), row.saved}));
        }
        if (row.remove) {
            const QList<testsupport::Box> asked = row.question.isEmpty()
                                                      ? QList<testsupport::Box>{}
                                                      : testsupport::answeredYes({row.question});
            opened.act(asked, [&] { testsupport::clickOnScreen(row.remove(w)); });
            if (QTest::currentTestFailed()) {
                return;
            }
            QCOMPARE(testsupport::seenIn(w, row.listed, row.steps),
                     (testsupport::Seen{row.removedListed, row.removedStored}));
        }
    }
};

QELMORA_TEST_SUITE(TestStepMoves)
#include "tst_step_moves.moc"
