/*
 * Table-driven Qt tests that delete a record, or relist a window's grid without a click, and then
 * check that the next write touches only the record the editor shows. Each DeletingEditor entry
 * tells how to seed, open and read one settings window, how to delete in it, and which follow-up
 * writes to try. nextWriteActsOnTheRecordShown deletes the first or last row, optionally after
 * removing that record straight from the database. Each Listing names its editor by the
 * DeletingEditor name and brings the window to a listed state. Both tests end in
 * writeActsOnTheRecordShown, which compares editor and grid and then runs one write that may
 * change at most the shown record.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/expense_claim_paths.h"
#include "budget/adjustment_categories.h"
#include "budget/budget_window.h"
#include "charges/management_projects.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/text.h"
#include "window_rows.h"
#include "window_test.h"

using platform::FirstWord;
using testsupport::as;
using testsupport::Box;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using testsupport::press;
using testsupport::Write;

// Windows whose delete, listing or failed read leaves their grid marking a row: afterwards the
// editor shows that row, or shows nothing, and the next save or delete acts on the record the
// editor shows and on no other.
namespace {

// The factory functions below build this aggregate positionally, so its field order is part of
// every entry. The trailing writeButtons and leftOver default to empty functions, and entries that
// omit them skip those checks in writeActsOnTheRecordShown.
struct DeletingEditor {
    // Used both as the data-row label and as the lookup key for editorNamed, so listings must
    // spell it exactly.
    QString name;
    std::function<void(FixtureDb&)> fixture;
    std::function<QWidget*()> open;
    // The grid whose marked row is compared with the editor, and whose Rows() picks the first or
    // last record.
    std::function<platform::FlexGrid*(QWidget*)> grid;
    // The key of the record a grid row holds, and of the record the editor shows.
    std::function<QString(platform::FlexGrid*, int)> marked;
    // An empty string means the editor shows no record, and writeActsOnTheRecordShown branches on
    // exactly that.
    std::function<QString(QWidget*)> shown;
    // Every record, its key first; another user's delete of a record by its key.
    QString records;
    // Takes one bound parameter, the key read from the editor, to play another user deleting the
    // record before the window's own delete.
    QString deleteByKey;
    // Triggers the window's delete; the test wraps it in a Write named "删除" together with boxes or
    // goneBoxes.
    std::function<void(QWidget*)> remove;
    // The boxes the delete shows, and those it shows when the record is gone meanwhile.
    QList<Box> boxes;
    // Answers for the case where deleteByKey already ran; the notice box carries no answer.
    QList<Box> goneBoxes;
    // The follow-up writes, each named; the data function makes one test row per entry, and
    // writes() selects among them by name.
    QList<Write> next;
    // The buttons that write from the editor: while it shows no record, none is available.
    std::function<QList<QWidget*>(QWidget*)> writeButtons = {};
    // What the editor still shows or offers when it shows no record; nothing, when it is
    // emptied as it should be.
    std::function<QStringList(QWidget*)> leftOver = {};
};

// The texts, choices and enabled buttons among the controls.
QStringList shownOrOffered(const QList<QWidget*>& controls) {
    // Each control adds at most one entry. For example, a line edit named X holding "甲类" gives
    // "X=甲类", an empty one gives nothing, and an empty list means nothing is shown or offered.
    QStringList left;
    for (QWidget* c : controls) {
        // qobject_cast yields null for other classes, so a control that is not a line edit falls
        // through to the next kind.
        if (auto* box = qobject_cast<QLineEdit*>(c); box != nullptr && !box->text().isEmpty()) {
            left << box->objectName() + QLatin1Char('=') + box->text();
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(c);
                   area != nullptr && !area->toPlainText().isEmpty()) {
            left << area->objectName() + QLatin1Char('=') + area->toPlainText();
        } else if (auto* combo = qobject_cast<QComboBox*>(c);
                   combo != nullptr && combo->currentIndex() >= 0) {
            // A combo counts as soon as an item is selected, even one with empty text; index -1
            // adds nothing.
            left << combo->objectName() + QLatin1Char('=') + combo->currentText();
        } else if (auto* button = qobject_cast<QAbstractButton*>(c);
                   button != nullptr && button->isEnabled()) {
            // Buttons count only while enabled and are listed by caption; whether a check box is
            // ticked is not looked at here.
            left << button->text();
        }
    }
    return left;
}

// ---- 预算调整科目类别设置 ----

DeletingEditor adjustmentCategories() {
    using D = frm预算调整科目类别设置;
    // Fields in declaration order: name, fixture, open, grid, marked, shown, records, deleteByKey,
    // remove, boxes, goneBoxes, next, then writeButtons (empty here) and leftOver.
    return {
        QStringLiteral("预算调整科目类别设置"),
        [](FixtureDb& db) {
            // Three categories, so a delete of the first or last still leaves rows to mark.
            for (const char* name : {"甲类", "乙类", "丙类"}) {
                db.exec(QStringLiteral("INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES (?, "
                                       "'说明')"),
                        {QString::fromUtf8(name)});
            }
        },
        [] {
            // Opened through the form instance and Show rather than through the menu.
            D& d = platform::forms::instance<D>();
            d.Show();
            return static_cast<QWidget*>(&d);
        },
        [](QWidget* w) { return as<D>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<D>(w)->Text1[0]->text(); },
        QStringLiteral("SELECT 科目类别, 说明 FROM 预算调整科目类别"),
        QStringLiteral("DELETE FROM 预算调整科目类别 WHERE 科目类别 = ?"),
        [](QWidget* w) { press(as<D>(w)->Command4); },
        {{QStringLiteral("确认删除“"), ui::Answer::Yes}},
        {{QStringLiteral("确认删除“"), ui::Answer::Yes},
         {QStringLiteral("该科目类别已不存在，列表将重新读取")}},
        {{QStringLiteral("删除"), [](QWidget* w) { press(as<D>(w)->Command4); }},
         {QStringLiteral("确定"),
          [](QWidget* w) {
              // Changes the second text box so the save has something to write, then presses
              // Command2.
              as<D>(w)->Text1[1]->setText(QStringLiteral("改了"));
              press(as<D>(w)->Command2);
          }}},
        {},
        [](QWidget* w) {
            // When nothing is shown, both text boxes must be empty and both buttons disabled.
            D* d = as<D>(w);
            return shownOrOffered({d->Text1[0], d->Text1[1], d->Command2, d->Command4});
        },
    };
}

// ---- 管理项目设置 ----

DeletingEditor managementProjects() {
    using W = frm管理处设置;
    return {
        QStringLiteral("管理项目设置"),
        [](FixtureDb& db) {
            // Seeds GL01 to GL03 with names 项目GL01 to 项目GL03; each row refers to department
            // '0101'.
            db.addOrganization();
            for (const char* code : {"GL01", "GL02", "GL03"}) {
                db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, GYD_fzrName, "
                                       "办公地址, 对应部门代号, 商用物业, 接口调用, 开始日期) "
                                       "VALUES (?, ?, '负责人', '地址', '0101', 2, 1, "
                                       "'2026-01-05')"),
                        {QString::fromUtf8(code), QStringLiteral("项目") + code});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("管理项目设置")); },
        [](QWidget* w) { return as<W>(w)->Grid6; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text9(0); },
        QStringLiteral("SELECT GYD_DH, GYD_Name, 办公地址, 商用物业, 接口调用 FROM 设置管理处"),
        QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = ?"),
        [](QWidget* w) { press(as<W>(w)->Command3D22); },
        {{QStringLiteral("确信要删除"), ui::Answer::Yes}},
        {{QStringLiteral("确信要删除"), ui::Answer::Yes}, {QStringLiteral("该项目已不存在")}},
        {{QStringLiteral("删除"), [](QWidget* w) { press(as<W>(w)->Command3D22); }},
         {QStringLiteral("确定"),
          [](QWidget* w) {
              // Changes the field at index 2 while Text9(0) keeps the key, so the save targets the
              // shown project.
              as<W>(w)->setText9(2, QStringLiteral("新地址"));
              press(as<W>(w)->Command3D20);
          }},
         {QStringLiteral("允许接口调用"), [](QWidget* w) { press(as<W>(w)->Check2); }}},
        {},
        [](QWidget* w) {
            W* p = as<W>(w);
            QList<QWidget*> controls;
            // Checks all 18 text boxes, indices 0 to 17, not only the key field.
            for (int i = 0; i < 18; ++i) {
                controls << p->Text9Box(i);
            }
            controls << p->Combo1 << p->Command3D20 << p->Command3D22 << p->Check1 << p->Check2;
            return shownOrOffered(controls);
        },
    };
}

// ---- 报销审批路径设置 ----

DeletingEditor claimPaths() {
    using W = frm报销审批路径设置;
    return {
        QStringLiteral("报销审批路径设置"),
        [](FixtureDb& db) {
            // 报销类别 '办公费用' is seeded into 科目类别 so the four paths can refer to it.
            db.addOrganization();
            db.exec(QStringLiteral("INSERT INTO 科目类别 (类别) VALUES ('办公费用')"));
            // Paths A1 to A4 with IDs 1 to 4; the grid key is the code in column 1.
            for (int id : {1, 2, 3, 4}) {
                db.exec(QStringLiteral("INSERT INTO 报销审批路径设置 (ID, 审批路径代号, "
                                       "审批路径名称, 报销部门类别代号, 报销类别, 金额下限, "
                                       "金额上限, 本部门主管审批, 备注) VALUES (?, ?, ?, '01', "
                                       "'办公费用', 0, 5000, 1, '')"),
                        {id, QStringLiteral("A%1").arg(id), QStringLiteral("路径%1").arg(id)});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("报销审批路径设置")); },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text1[0]->text(); },
        QStringLiteral("SELECT 审批路径代号, 审批路径名称, 金额下限, 金额上限, 备注 FROM "
                       "报销审批路径设置"),
        QStringLiteral("DELETE FROM 报销审批路径设置 WHERE 审批路径代号 = ?"),
        [](QWidget* w) { press(as<W>(w)->comDel); },
        {{QStringLiteral("是否要删除"), ui::Answer::Yes}, {QStringLiteral("删除成功")}},
        {{QStringLiteral("是否要删除"), ui::Answer::Yes},
         {QStringLiteral("该审批路径已不存在，列表将重新读取")}},
        {{QStringLiteral("删除"), [](QWidget* w) { press(as<W>(w)->comDel); }},
         {QStringLiteral("保存"),
          [](QWidget* w) {
              // Renames the shown path and saves with comSave.
              as<W>(w)->Text1[1]->setText(QStringLiteral("改名"));
              press(as<W>(w)->comSave);
          }}},
    };
}

// ---- 预算计划体系设置, 审核路径 ----

DeletingEditor budgetPlanSteps() {
    using Budget = Frm预算计划体系设置;
    return {
        QStringLiteral("预算计划体系设置 审核路径"),
        [](FixtureDb& db) {
            db.addOrganization();
            db.exec(
                QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) "
                               "VALUES ('P04', '主管', '0101', NULL), ('P06', '专员', '0101', "
                               "NULL)"));
            db.exec(
                QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, "
                               "部门类别代号, 预算类型, 预算控制, 备注, 起始日期) VALUES "
                               "('S1', '体系S1', '字', '01', '预算主表', '月度控制', '', "
                               "'2026-01-01')"));
            // Pre-incremented, so the steps P02, P03, P04 and P06 get 环节序号 1 to 4 in 体系ID 1.
            int number = 0;
            for (const char* post : {"P02", "P03", "P04", "P06"}) {
                db.exec(QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, "
                                       "岗位编号) VALUES (1, ?, '0101', ?)"),
                        {++number, QString::fromUtf8(post)});
            }
        },
        [] {
            // Clicking system row 1 and switching to tab 3 makes MSFlexGrid4 list that system's
            // steps.
            auto* w = testsupport::openFromMenu<Budget>(QStringLiteral("预算计划体系设置"));
            testsupport::clickRow(w->MSFlexGrid1, 1);
            w->SSTab1->setCurrentIndex(3);
            return w;
        },
        [](QWidget* w) { return as<Budget>(w)->MSFlexGrid4; },
        column(6),
        [](QWidget* w) { return FirstWord(as<Budget>(w)->Combo11->currentText()); },
        QStringLiteral("SELECT 岗位编号, 部门编号, 备注 FROM 预算审核路径设置"),
        QStringLiteral("DELETE FROM 预算审核路径设置 WHERE 岗位编号 = ?"),
        [](QWidget* w) { press(as<Budget>(w)->Command34); },
        {{QStringLiteral("是否要删除"), ui::Answer::Yes}},
        {{QStringLiteral("是否要删除"), ui::Answer::Yes},
         {QStringLiteral("审批环节已被删除或修改，列表将重新读取")}},
        // Steps are added and deleted here, never changed.
        {{QStringLiteral("删除"), [](QWidget* w) { press(as<Budget>(w)->Command34); }}},
    };
}

// ---- 文件默认流转路径设置 ----

DeletingEditor documentRoute() {
    using W = frmXZ文件默认流转路径设置;
    // Fixture and opening are shared with the other route tests; with empty boxes, an existing
    // step is deleted without a question.
    return {
        QStringLiteral("文件默认流转路径设置"),
        testsupport::documentRouteFixture,
        testsupport::openDocumentRoute,
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        column(2),
        [](QWidget* w) { return FirstWord(as<W>(w)->Text1->text()); },
        QStringLiteral("SELECT 岗位编号, 部门编号, 需要回复 FROM XZ文件默认流转路径设置"),
        QStringLiteral("DELETE FROM XZ文件默认流转路径设置 WHERE 岗位编号 = ?"),
        [](QWidget* w) { press(as<W>(w)->Command8); },
        {},
        {{QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取")}},
        {{QStringLiteral("删除"), [](QWidget* w) { press(as<W>(w)->Command8); }},
         {QStringLiteral("保存"),
          [](QWidget* w) {
              // The save ticks Check2 before pressing Command9, so it writes a change.
              press(as<W>(w)->Check2);
              press(as<W>(w)->Command9);
          }}},
        [](QWidget* w) {
            // All five buttons must be disabled while the editor shows no step.
            W* r = as<W>(w);
            return QList<QWidget*>{r->Command9, r->Command8, r->Command10, r->Command32[0],
                                   r->Command32[1]};
        },
    };
}

// ---- 文件类型及名称设置, types and names ----

DeletingEditor catalogueTypes() {
    using W = FrmXZ文件类型及名称设置;
    return {
        QStringLiteral("文件类型及名称设置 类型"),
        testsupport::documentCatalogueFixture,
        [] { return testsupport::openFromMenu<W>(QStringLiteral("文件类型及名称设置")); },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text1->text(); },
        QStringLiteral("SELECT 类型编号, 类型名称 FROM XZ文件类型"),
        QStringLiteral("DELETE FROM XZ文件类型 WHERE 类型编号 = ?"),
        [](QWidget* w) { press(as<W>(w)->Command3); },
        {},
        {{QStringLiteral("该文件类型已不存在，列表将重新读取")}},
        {{QStringLiteral("删除"), [](QWidget* w) { press(as<W>(w)->Command3); }},
         {QStringLiteral("确定"),
          [](QWidget* w) {
              as<W>(w)->Text2->setText(QStringLiteral("改名"));
              press(as<W>(w)->Command2);
          }}},
        [](QWidget* w) {
            // Both the save and delete buttons must be unavailable with no type shown.
            return QList<QWidget*>{as<W>(w)->Command2, as<W>(w)->Command3};
        },
    };
}

DeletingEditor catalogueNames() {
    using W = FrmXZ文件类型及名称设置;
    return {
        QStringLiteral("文件类型及名称设置 名称"),
        // Notices, single-level and not shared: unlike what the window shows without one.
        [](FixtureDb& db) {
            // Sets every name to a notice, single level and not shared after seeding, so leftover
            // options differ from what an empty editor shows.
            testsupport::documentCatalogueFixture(db);
            db.exec(
                QStringLiteral("UPDATE XZ文件名称 SET 是否通知 = 1, 流程类型 = '单级', 公用 = 0"));
        },
        [] {
            auto* w = testsupport::openFromMenu<W>(QStringLiteral("文件类型及名称设置"));
            // Clicking type row 1 makes MSFlexGrid2 list that type's names.
            testsupport::clickRow(w->MSFlexGrid1, 1);
            return w;
        },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text3->text(); },
        QStringLiteral("SELECT 文件编号, 文件名称 FROM XZ文件名称"),
        QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = ?"),
        [](QWidget* w) { press(as<W>(w)->Command4); },
        {},
        {{QStringLiteral("该文件已不存在，列表将重新读取")}},
        {{QStringLiteral("删除"), [](QWidget* w) { press(as<W>(w)->Command4); }},
         {QStringLiteral("确定"),
          [](QWidget* w) {
              as<W>(w)->Text4->setText(QStringLiteral("改名"));
              press(as<W>(w)->Command5);
          }}},
        // Listed without one shown, as after choosing a type, "确定" asks for a number.
        [](QWidget* w) { return QList<QWidget*>{as<W>(w)->Command4}; },
        // The document's number parts, approval flag, kind, level and sharing go with it: the
        // options show the designed start, and "使用部门" is not offered.
        [](QWidget* w) {
            // Text fields and Command15 go through shownOrOffered; the check and option boxes are
            // then judged by their ticked state.
            W* c = as<W>(w);
            QStringList left =
                shownOrOffered({c->Text3, c->Text4, c->Text7, c->Text8, c->Command15});
            for (const QAbstractButton* box :
                 QList<QAbstractButton*>{c->Check1, c->Check2, c->Check3, c->Check4, c->Option2[0],
                                         c->Option2[1], c->Option1[1]}) {
                // These must all be unticked when nothing is shown; any still ticked adds its
                // caption.
                if (box->isChecked()) {
                    left << box->text();
                }
            }
            // Check6 is the reverse: it must be ticked, so leaving it unticked adds its caption
            // and fails the empty comparison.
            if (!c->Check6->isChecked()) {
                left << c->Check6->text();
            }
            return left;
        },
    };
}

// Built once on first call; test rows store indices into this list, so data and test functions
// must see the same order of seven editors.
const QList<DeletingEditor>& deletingEditors() {
    static const QList<DeletingEditor> all{
        adjustmentCategories(), claimPaths(),     budgetPlanSteps(),   documentRoute(),
        catalogueTypes(),       catalogueNames(), managementProjects()};
    return all;
}

// A linear search by name; qFatal ends the run on a misspelled name instead of returning a
// dangling reference.
const DeletingEditor& editorNamed(const QString& name) {
    for (const DeletingEditor& e : deletingEditors()) {
        if (e.name == name) {
            return e;
        }
    }
    qFatal("no editor %s", qPrintable(name));
}

// The editor's writes of these names.
QList<Write> writes(const QString& editor, const QStringList& names) {
    // Keeps the editor's order of next, not the order of names, and silently drops names the
    // editor lacks. For example, with categories, {"确定", "删除"} returns 删除 then 确定.
    QList<Write> out;
    for (const Write& w : editorNamed(editor).next) {
        if (names.contains(w.name)) {
            out << w;
        }
    }
    return out;
}

// What the user does after opening the window, no click on the row the grid then marks
// following it; and the writes that could then act on that row.
struct Listing {
    QString editor;
    QString name;
    // Brings the window from opened to the state under test; it may change the database or the
    // message script itself.
    std::function<void(QWidget*, FixtureDb&, InteractionScript&)> bring;
    QList<Write> next;
};

// The user turns to another window and back.
void returnTo(QWidget* w) {
    // A parentless form shown on its own becomes the active window; showing w again brings it
    // back, and that return relists the route.
    auto* other = new platform::Form();
    other->setObjectName(QStringLiteral("other"));
    other->Show();
    // Assumes every editor window is a platform::Form.
    dynamic_cast<platform::Form*>(w)->Show();
}

const QList<Listing>& listings() {
    using Budget = Frm预算计划体系设置;
    // Must match DeletingEditor names exactly, or editorNamed aborts.
    const QString budget = QStringLiteral("预算计划体系设置 审核路径");
    const QString route = QStringLiteral("文件默认流转路径设置");
    const QString paths = QStringLiteral("报销审批路径设置");
    const QString categories = QStringLiteral("预算调整科目类别设置");
    const QString projects = QStringLiteral("管理项目设置");
    // For the first listings, opening the window is itself the listing.
    const auto nothing = [](QWidget*, FixtureDb&, InteractionScript&) {};
    // A static initialised once; writes() calls into deletingEditors during this first
    // initialisation.
    static const QList<Listing> all{
        {categories, QStringLiteral("opened"), nothing,
         writes(categories, {QStringLiteral("确定"), QStringLiteral("删除")})},
        {projects, QStringLiteral("opened"), nothing,
         writes(projects, {QStringLiteral("确定"), QStringLiteral("删除")})},
        {budget, QStringLiteral("a system selected"), nothing,
         writes(budget, {QStringLiteral("删除")})},
        {budget, QStringLiteral("刷新列表 with step 2 shown"),
         [](QWidget* w, FixtureDb&, InteractionScript&) {
             // Shows step 2, then refreshes with Command36 without clicking the row the grid marks
             // afterwards.
             testsupport::clickRow(as<Budget>(w)->MSFlexGrid4, 2);
             press(as<Budget>(w)->Command36);
         },
         writes(budget, {QStringLiteral("删除")})},
        {budget, QStringLiteral("刷新列表 after the step shown is deleted by another user"),
         [](QWidget* w, FixtureDb& db, InteractionScript&) {
             testsupport::clickRow(as<Budget>(w)->MSFlexGrid4, 2);
             // P03 is step 2 in the fixture, so this removes the very step the editor shows before
             // the refresh.
             db.exec(QStringLiteral("DELETE FROM 预算审核路径设置 WHERE 岗位编号 = 'P03'"));
             press(as<Budget>(w)->Command36);
         },
         writes(budget, {QStringLiteral("删除")})},
        {budget, QStringLiteral("a step added"),
         [](QWidget* w, FixtureDb&, InteractionScript&) {
             Budget* b = as<Budget>(w);
             // Command33 starts the add, the combos pick department and post, and Command35
             // confirms.
             press(b->Command33);
             b->Combo10->setCurrentIndex(b->Combo10->findText(QStringLiteral("01 总公司")));
             b->Combo11->setCurrentIndex(b->Combo11->findText(QStringLiteral("P01 总经理")));
             press(b->Command35);
         },
         writes(budget, {QStringLiteral("删除")})},
        {route, QStringLiteral("opened"), nothing,
         writes(route, {QStringLiteral("删除"), QStringLiteral("保存")})},
        {route, QStringLiteral("opened again with step 2 shown"),
         [](QWidget* w, FixtureDb&, InteractionScript&) {
             testsupport::clickRow(as<frmXZ文件默认流转路径设置>(w)->MSFlexGrid2, 2);
             // Opening the route for D1 again while step 2 is shown relists the same window.
             frmXZ文件默认流转路径设置::Open(QStringLiteral("文件D1"), true,
                                             testsupport::shownDocument(QStringLiteral("D1")));
         },
         writes(route, {QStringLiteral("删除"), QStringLiteral("保存")})},
        {route, QStringLiteral("returned to with step 2 shown"),
         [](QWidget* w, FixtureDb&, InteractionScript&) {
             testsupport::clickRow(as<frmXZ文件默认流转路径设置>(w)->MSFlexGrid2, 2);
             returnTo(w);
         },
         writes(route, {QStringLiteral("删除"), QStringLiteral("保存")})},
        {route, QStringLiteral("returned to after the step shown is deleted by another user"),
         [](QWidget* w, FixtureDb& db, InteractionScript&) {
             testsupport::clickRow(as<frmXZ文件默认流转路径设置>(w)->MSFlexGrid2, 2);
             // Step 2 of the route fixture is P02, the step just clicked.
             db.exec(QStringLiteral("DELETE FROM XZ文件默认流转路径设置 WHERE 岗位编号 = 'P02'"));
             returnTo(w);
         },
         writes(route, {QStringLiteral("删除"), QStringLiteral("保存")})},
        {paths, QStringLiteral("path 2 clicked while the database is unreachable"),
         [](QWidget* w, FixtureDb&, InteractionScript& script) {
             // The script tolerates other boxes only during the failing click and must see the
             // error message; the connection is closed so the row's read fails, then reopened
             // before any write.
             script.setFailOnUnexpected(false);
             script.expectMessage(QStringLiteral("错误描述："));
             gConn.close();
             testsupport::clickRow(as<frm报销审批路径设置>(w)->MSFlexGrid1, 2);
             gConn.open(gConnString);
             script.setFailOnUnexpected(true);
         },
         writes(paths, {QStringLiteral("删除"), QStringLiteral("保存")})},
    };
    // The captured QStrings are used only for the first initialisation.
    return all;
}

// The editor shows the row the grid marks, or nothing with its buttons unavailable; whatever
// the write then asks is answered yes, and only the record shown may change.
void writeActsOnTheRecordShown(const DeletingEditor& e, QWidget* w, InteractionScript& script,
                               const Write& write) {
    platform::FlexGrid* grid = e.grid(w);
    const QString shown = e.shown(w);
    if (!shown.isEmpty()) {
        // A shown record must be the one in the grid's marked row.
        QCOMPARE(shown, e.marked(grid, grid->Row()));
    } else {
        // Nothing is marked while nothing is shown.
        QVERIFY(!testsupport::marksAnItem(grid));
        // Optional per editor; a null std::function skips the button check.
        if (e.writeButtons) {
            for (const QWidget* b : e.writeButtons(w)) {
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            }
        }
        if (e.leftOver) {
            // Anything left over is listed, so a failure names the control still filled or
            // offered.
            QCOMPARE(e.leftOver(w), QStringList());
        }
    }
    // The write's own boxes are replaced by three empty-text yes answers and passed as
    // Boxes::AnyShown, so whatever it asks is answered yes without failing on unexpected boxes.
    script.setFailOnUnexpected(false);
    Write answered = write;
    answered.boxes = QList<Box>(3, {QString(), ui::Answer::Yes});
    // The allowed change is the shown record, or none at all when the editor is empty.
    testsupport::writeChangesOnly(script, w, answered, e.records,
                                  shown.isEmpty() ? QStringList() : QStringList{shown},
                                  testsupport::Boxes::AnyShown);
}

}  // namespace

class TestAfterDelete : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    // The first row or the last is deleted: the grid then marks the row that took the deleted
    // one's place, or the new last row. When another user has deleted the record meanwhile,
    // the window says so and lists the records again.
    void nextWriteActsOnTheRecordShown_data() {
        // One row per editor, first or last row, plain or gone-meanwhile delete, and follow-up
        // write. For example, categories with two writes give 8 rows, and the whole list gives 14
        // × 4 = 56.
        QTest::addColumn<int>("editor");
        QTest::addColumn<bool>("last");
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::addColumn<int>("next");
        const QList<DeletingEditor>& all = deletingEditors();
        for (int e = 0; e < all.size(); ++e) {
            for (const bool last : {false, true}) {
                for (const bool gone : {false, true}) {
                    for (int n = 0; n < all[e].next.size(); ++n) {
                        QTest::addRow("%s, %s row%s, then %s", qPrintable(all[e].name),
                                      last ? "last" : "first",
                                      gone ? " gone meanwhile" : " deleted",
                                      qPrintable(all[e].next[n].name))
                            << e << last << gone << n;
                    }
                }
            }
        }
    }
    void nextWriteActsOnTheRecordShown() {
        QFETCH(int, editor);
        QFETCH(bool, last);
        QFETCH(bool, goneMeanwhile);
        QFETCH(int, next);
        const DeletingEditor& e = deletingEditors()[editor];
        testsupport::RowWindow opened(db(), e);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        platform::FlexGrid* grid = e.grid(w);
        // Row 1 is taken as the first record and Rows() - 1 as the last.
        const int row = last ? grid->Rows() - 1 : 1;
        testsupport::clickRow(grid, row);
        const QString deleted = e.shown(w);
        // Before deleting, the editor must show the row that was clicked.
        QCOMPARE(deleted, e.marked(grid, row));

        if (goneMeanwhile) {
            // With the record already gone, the window's delete must change nothing and show
            // goneBoxes.
            db().exec(e.deleteByKey, {deleted});
        }
        // Gone meanwhile, the record takes no other with it.
        testsupport::writeChangesOnly(
            opened.script(), w,
            {QStringLiteral("删除"), e.remove, goneMeanwhile ? e.goneBoxes : e.boxes}, e.records,
            goneMeanwhile ? QStringList() : QStringList{deleted});
        // A failed delete check would leave the window in an unknown state, so the follow-up write
        // is not tried.
        if (QTest::currentTestFailed()) {
            return;
        }
        // Each fixture seeds at least three records, so at least one record row must remain after
        // one delete.
        QVERIFY(grid->Rows() > 1);
        writeActsOnTheRecordShown(e, w, opened.script(), e.next[next]);
    }

    // The window lists its records on opening, on a refresh, after an add or when the user
    // returns to it, or fails to read the record clicked, and the grid marks a row nobody
    // clicked: the next write acts on the record the editor shows, or on none.
    void writesActOnTheRecordShownAfterAListing_data() {
        QTest::addColumn<int>("listing");
        QTest::addColumn<int>("next");
        const QList<Listing>& all = listings();
        for (int l = 0; l < all.size(); ++l) {
            for (int n = 0; n < all[l].next.size(); ++n) {
                // One row per listing and each of its follow-up writes.
                QTest::addRow("%s, %s, then %s", qPrintable(all[l].editor), qPrintable(all[l].name),
                              qPrintable(all[l].next[n].name))
                    << l << n;
            }
        }
    }
    void writesActOnTheRecordShownAfterAListing() {
        QFETCH(int, listing);
        QFETCH(int, next);
        const Listing& l = listings()[listing];
        const DeletingEditor& e = editorNamed(l.editor);
        testsupport::RowWindow opened(db(), e);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        l.bring(w, db(), opened.script());
        // Every message the listing step expected, such as the read error, must already have been
        // seen.
        QCOMPARE(opened.script().pending(), 0);
        writeActsOnTheRecordShown(e, w, opened.script(), l.next[next]);
    }
};

QELMORA_TEST_SUITE(TestAfterDelete)
#include "tst_after_delete.moc"
