/*
 * Checks each window whose tree or list drives an editor: six ItemEditor rows, built by one
 * function per window and kept in the static itemEditors() list, say how to fill the fixture, open
 * the window, find its view, read the marked and shown keys and run each write. The data functions
 * cross each row with every write and every move from itemMoves(). Each test opens the window
 * through RowWindow, clicks item first, applies the move, checks where the current index landed,
 * and then checks the editor, the writes or the preview against that item. Rows are picked by
 * index, so the row list must stay in a fixed order.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "accounts/account_conversion.h"
#include "accounts/account_editor.h"
#include "charges/housing_natures.h"
#include "documents/auxiliary_options.h"
#include "documents/document_seal.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "item_moves.h"
#include "organization/permission_groups.h"
#include "pictures.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::FixtureDb;
using testsupport::press;
using testsupport::Write;

// Every window whose editor shows the record of a tree's or a list's current item: any move of
// that item the user makes shows the item the view marks, as a click does, and a save, delete
// or flag write then acts on the record the editor shows and on no other.
namespace {

// A tree or list whose current item fills an editor.
struct ItemEditor {
    // Starts each test row's name, before the write's name and the move's name.
    QString name;
    // Inserts the records whose items fill the view; every row puts in four so that there are
    // enough items below the first one clicked.
    std::function<void(FixtureDb&)> fixture;
    // Shows the window and returns it; the tests stop when it returns null.
    std::function<QWidget*()> open;
    // The view that is clicked, focused and moved on.
    std::function<QAbstractItemView*(QWidget*)> view;
    // The key of the record the view's current item holds, and of the record the editor shows.
    std::function<QString(QWidget*)> marked;
    std::function<QString(QWidget*)> shown;
    // Every record, its key first.
    QString records;
    // Each write has a name and an action on the window, and may list the message boxes it expects
    // with their answers; the 权限 and 对应岗位 writes also give their own SELECT after an empty message
    // list.
    QList<Write> writes;
    // The shown item clicked first, counted from 0 at the top.
    int first = 1;
    // The first item stands for no record ("无"): moves onto it are left out.
    bool firstIsNone = false;
    // What the window shows beside the editor for the record (a seal's picture), as the key of
    // the record it belongs to, empty for none.
    std::function<QString(QWidget*)> preview = {};
};

// The value on a list's current item.
QString currentValue(const QListWidget* list) {
    // Reads the value stored on the row, not the text it shows, so the key matches the one the
    // editor shows.
    return platform::ItemValue<QString>(list, list->currentRow());
}

// ---- 会计科目设置 ----

ItemEditor accounts() {
    using W = frm会计科目设置;
    // Accounts sit in a tree; the other rows use lists.
    return {
        QStringLiteral("会计科目设置"),
        [](FixtureDb& db) {
            // Two categories, so the 对应类别 write can move an account from 办公费用 to 差旅费用, a value the
            // record does not already hold.
            db.exec(
                QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('办公费用', 0), "
                               "('差旅费用', 0)"));
            for (const auto& [code, name] : {std::pair{"1001", "库存现金"},
                                             {"1002", "银行存款"},
                                             {"1003", "备用金"},
                                             {"1004", "其他货币资金"}}) {
                // Only the code and the name differ between accounts; the flags and category start
                // the same, so a write on one row shows up as a difference.
                db.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 预算, 非预算, "
                                       "其他, 支出项, 费用类别, 备注) VALUES (?, ?, 1, 0, 0, 0, "
                                       "'办公费用', '')"),
                        {QString::fromUtf8(code), QString::fromUtf8(name)});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("会计科目设置")); },
        [](QWidget* w) { return as<W>(w)->TreeView1; },
        [](QWidget* w) {
            const platform::TreeView* tree = as<W>(w)->TreeView1;
            // Drops the node key's first character, so the rest compares equal to the code in
            // Text1[0].
            return static_cast<const platform::TreeNode*>(tree->currentItem())->Key().mid(1);
        },
        [](QWidget* w) { return as<W>(w)->Text1[0]->text(); },
        QStringLiteral("SELECT 科目代号, 科目名称, 预算, 非预算, 其他, 支出项, 费用类别, 备注 FROM "
                       "财务科目"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              // Renames the account and saves it; only the record of the shown code may change.
              as<W>(w)->Text1[1]->setText(QStringLiteral("改名"));
              press(as<W>(w)->comSave);
          }},
         {QStringLiteral("非预算"),
          [](QWidget* w) {
              // Flips the box, then saves, so the flag is written through the same save as a
              // rename.
              press(as<W>(w)->Check3);
              press(as<W>(w)->comSave);
          }},
         {QStringLiteral("删除科目"),
          [](QWidget* w) { press(as<W>(w)->comDel); },
          {{QStringLiteral("是否要删除"), ui::Answer::Yes}, {QStringLiteral("删除成功")}}},
         {QStringLiteral("对应类别 保存"),
          [](QWidget* w) {
              // Sets the category text before Command4 stores it for the shown account.
              as<W>(w)->Text3[0]->setText(QStringLiteral("差旅费用"));
              press(as<W>(w)->Command4);
          }},
         {QStringLiteral("删除对应类别"),
          [](QWidget* w) { press(as<W>(w)->Command7); },
          {{QStringLiteral("的对应费用类别吗"), ui::Answer::Yes}}}},
    };
}

// ---- 会计科目转换 ----

ItemEditor accountConversion() {
    using W = frm会计科目转换;
    return {
        QStringLiteral("会计科目转换"),
        [](FixtureDb& db) {
            // Each code gets the name 发票科目 plus the code, for example 发票科目03 for 03, so rows
            // differ in both fields.
            for (const char* code : {"01", "02", "03", "04"}) {
                db.exec(QStringLiteral("INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, "
                                       "会计科目代号, 会计科目名称, 备注) VALUES (?, ?, '5502', "
                                       "'管理费用', '')"),
                        {QString::fromUtf8(code), QStringLiteral("发票科目") + code});
            }
        },
        [] {
            // Reached from no menu: shown as a child of the main window.
            testsupport::showMainWindow();
            // Show comes first; existing() then hands back the form that was shown.
            platform::forms::instance<W>().Show();
            return platform::forms::existing<W>();
        },
        [](QWidget* w) { return as<W>(w)->List1; },
        [](QWidget* w) { return currentValue(as<W>(w)->List1); },
        [](QWidget* w) { return as<W>(w)->Text1->text(); },
        QStringLiteral("SELECT 发票科目代号, 发票科目名称, 会计科目代号, 备注 FROM 票据科目转换"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              as<W>(w)->Text4->setPlainText(QStringLiteral("改了"));
              press(as<W>(w)->Command2);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command3); },
          {{QStringLiteral("是否要删除"), ui::Answer::Yes}, {QStringLiteral("删除成功")}}}},
    };
}

// ---- 组策略 ----

ItemEditor permissionGroups() {
    using W = frmRole;
    return {
        QStringLiteral("组策略"),
        [](FixtureDb& db) {
            db.addOrganization();
            // Module X lies under module M, so the module tree has an X node for the 权限 write to
            // tick.
            db.exec(
                QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, "
                               "SuperiorModuleID) VALUES ('M', 'M', 'M', NULL), ('X', 'X', 'M', "
                               "'M')"));
            for (const auto& [code, name] :
                 {std::pair{"G1", "甲组"}, {"G2", "乙组"}, {"G3", "丙组"}, {"G4", "丁组"}}) {
                db.exec(QStringLiteral("INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel) "
                                       "VALUES (?, ?, '', 1)"),
                        {QString::fromUtf8(code), QString::fromUtf8(name)});
                // Every group gets a grant for post P02, so the 对应岗位 write has a row to change for
                // any group shown.
                db.exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES "
                                       "(?, 'P02', 1)"),
                        {QString::fromUtf8(code)});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("组策略")); },
        [](QWidget* w) { return as<W>(w)->List1; },
        [](QWidget* w) { return currentValue(as<W>(w)->List1); },
        [](QWidget* w) { return as<W>(w)->Text1->text(); },
        QStringLiteral("SELECT GroupID, GroupName, Memo, FileLevel FROM [Group]"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              // After the save, the item must read code, space, new name: for group G2 that is "G2
              // 改名".
              W* groups = as<W>(w);
              groups->Text2->setText(QStringLiteral("改名"));
              press(groups->Command2);
              // The list names the group as stored.
              QCOMPARE(groups->List1->currentItem()->text(),
                       groups->Text1->text() + QStringLiteral(" 改名"));
          },
          {{QStringLiteral("修改成功")}}},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command3); },
          {{QStringLiteral("是否需要删除组策略"), ui::Answer::Yes}}},
         // The user's tick on a menu item's box.
         {QStringLiteral("权限"),
          [](QWidget* w) {
              platform::TreeView* modules = as<W>(w)->TreeView1;
              // Nodes are counted from 1 to Count(); every node titled X is ticked in column 0.
              for (int i = 1; i <= modules->Count(); ++i) {
                  if (modules->NodeAt(i)->Text() == QStringLiteral("X")) {
                      modules->NodeAt(i)->setCheckState(0, Qt::Checked);
                  }
              }
          },
          {},
          QStringLiteral("SELECT GroupID, FormName, Memo, Popedom FROM GroupPrivilege")},
         {QStringLiteral("对应岗位 保存"),
          [](QWidget* w) {
              // The first post is clicked before Command6 and Command7 are pressed, in that order,
              // so the save acts on a chosen post.
              testsupport::clickListItem(as<W>(w)->List3, 0);
              press(as<W>(w)->Command6);
              press(as<W>(w)->Command7);
          },
          {},
          QStringLiteral("SELECT 组代号, 岗位代号, 授权 FROM 岗位权限设置")}},
    };
}

// ---- 房屋性质设置 ----

ItemEditor housingNatures() {
    using W = frm房屋性质设置;
    return {
        QStringLiteral("房屋性质设置"),
        [](FixtureDb& db) {
            for (const auto& [code, nature] :
                 {std::pair{"01", "住宅"}, {"02", "商铺"}, {"03", "车库"}, {"04", "厂房"}}) {
                db.exec(QStringLiteral("INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES (?, ?)"),
                        {QString::fromUtf8(code), QString::fromUtf8(nature)});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("房屋性质设置")); },
        [](QWidget* w) { return as<W>(w)->List9; },
        [](QWidget* w) { return currentValue(as<W>(w)->List9); },
        [](QWidget* w) { return as<W>(w)->Text7[0]->text(); },
        QStringLiteral("SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              // Renames the nature; the key in Text7[0] is left as it was.
              as<W>(w)->Text7[1]->setText(QStringLiteral("改名"));
              press(as<W>(w)->SSCommand2);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command3D18); },
          {{QStringLiteral("确信要删除"), ui::Answer::Yes}}}},
    };
}

// ---- The document dialogs ----

void addDocument(FixtureDb& db) {
    // Both document dialogs work on this one document, D1.
    db.exec(QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称) VALUES ('D1', '文件D1')"));
}

ItemEditor auxiliaryOptions() {
    using W = frmXZ文件辅助选项设置;
    return {
        QStringLiteral("文件辅助选项设置"),
        [](FixtureDb& db) {
            addDocument(db);
            for (const char* option : {"加急", "抄送", "需法务审核", "存档"}) {
                db.exec(
                    QStringLiteral("INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('D1', ?)"),
                    {QString::fromUtf8(option)});
            }
        },
        [] {
            // Load comes first and Show last, so the dialog is already naming document D1 and its
            // title when it is shown.
            auto& w = platform::forms::instance<W>();
            w.Load();
            w.Text1[0]->setText(QStringLiteral("D1"));
            w.Text1[1]->setText(QStringLiteral("文件D1"));
            w.Show();
            return &w;
        },
        [](QWidget* w) { return as<W>(w)->List1; },
        [](QWidget* w) {
            const QListWidget* list = as<W>(w)->List1;
            // The key is the number stored as item data, turned into text to compare with the ID
            // that the shown lambda reads.
            return QString::number(platform::ItemData(list, list->currentRow()));
        },
        // The option is known by its text among the document's.
        [](QWidget* w) {
            // The four options of D1 all have different texts, so the text in Text2 finds exactly
            // one ID.
            return gConn
                .scalar(QStringLiteral(
                            "SELECT ID FROM XZ文件辅助选项 WHERE 文件编号 = 'D1' AND 选项 = ?"),
                        {as<W>(w)->Text2->text()})
                .toString();
        },
        QStringLiteral("SELECT ID, 选项 FROM XZ文件辅助选项"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              // Renames the shown option; only the row with that ID may change.
              as<W>(w)->Text2->setText(QStringLiteral("改名"));
              press(as<W>(w)->Command2);
          }}},
    };
}

// The seals of the fixture; each picture is as many pixels wide as 60 and its index.
const QStringList& sealNames() {
    // Built once; a seal's index picks its picture width, so seal 2, 合同章, is drawn 62 pixels wide.
    static const QStringList names{"公章", "财务章", "合同章", "发票章"};
    return names;
}

// The record is the seal the document carries: the dialog writes the seal it shows, and shows
// its picture.
ItemEditor documentSeal() {
    using W = frm用印设置;
    return {
        QStringLiteral("用印设置"),
        [](FixtureDb& db) {
            addDocument(db);
            for (int i = 0; i < sealNames().size(); ++i) {
                // Each seal is keyed S plus its name and stores a PNG 60 pixels high and 60 plus
                // its index wide.
                db.exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 文件, 高度, 宽度) "
                                       "VALUES (?, ?, ?, 4, 4)"),
                        {QStringLiteral("S") + sealNames()[i], sealNames()[i],
                         testsupport::pictureBytes({60 + i, 60}, "PNG")});
            }
        },
        [] {
            auto& w = platform::forms::instance<W>();
            w.Load();
            // Ties the dialog to D1 and to the id that shownDocument reports for it.
            w.setDocument(QStringLiteral("D1"),
                          testsupport::shownDocument(QStringLiteral("D1")).id());
            w.Show();
            return &w;
        },
        [](QWidget* w) { return as<W>(w)->List1; },
        [](QWidget* w) { return as<W>(w)->List1->currentItem()->text(); },
        [](QWidget* w) { return as<W>(w)->Text1->text(); },
        QStringLiteral("SELECT 印章名称 FROM XZ文件名称 WHERE 印章名称 IS NOT NULL"),
        {{QStringLiteral("确定"), [](QWidget* w) { press(as<W>(w)->Command1); }}},
        2,
        true,
        [](QWidget* w) {
            const QLabel* image = as<W>(w)->Image1;
            // A hidden image gives no key; otherwise width minus 60 gives the index back, for
            // example 63 gives 3, 发票章; an out-of-range width gives "?", which matches no seal.
            return image->isHidden()
                       ? QString()
                       : sealNames().value(image->pixmap().width() - 60, QStringLiteral("?"));
        },
    };
}

const QList<ItemEditor>& itemEditors() {
    // Built once, so the indices stored in test rows always point to the same editor.
    static const QList<ItemEditor> all{accounts(),       accountConversion(), permissionGroups(),
                                       housingNatures(), auxiliaryOptions(),  documentSeal()};
    return all;
}

}  // namespace

class TestItemEditors : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    // Click an item, move the current item as the user may, write: only the record the editor
    // shows changes, and it is the record of the item the view marks.
    void writesTheRecordShown_data() {
        // Columns hold indices into itemEditors(), its writes and itemMoves(), not the objects
        // themselves.
        QTest::addColumn<int>("editor");
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("move");
        const QList<ItemEditor>& all = itemEditors();
        const QList<testsupport::ItemMove>& moves = testsupport::itemMoves();
        for (int e = 0; e < all.size(); ++e) {
            for (int w = 0; w < all[e].writes.size(); ++w) {
                for (int m = 0; m < moves.size(); ++m) {
                    // A move whose to(), asked from item first with first + 2 as its second
                    // argument, gives 0 would land on the no-record item, which a write cannot be
                    // checked against.
                    const bool ontoNone =
                        all[e].firstIsNone && moves[m].to(all[e].first, all[e].first + 2) == 0;
                    if (!ontoNone) {
                        // Row names read like "组策略, 删除 after" plus the move's name.
                        QTest::addRow("%s, %s after %s", qPrintable(all[e].name),
                                      qPrintable(all[e].writes[w].name), moves[m].name)
                            << e << w << m;
                    }
                }
            }
        }
    }
    void writesTheRecordShown() {
        QFETCH(int, editor);
        QFETCH(int, write);
        QFETCH(int, move);
        const ItemEditor& e = itemEditors()[editor];
        const Write& what = e.writes[write];
        const testsupport::ItemMove& how = testsupport::itemMoves()[move];
        testsupport::RowWindow opened(db(), e);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        QAbstractItemView* view = e.view(w);
        const QModelIndexList items = testsupport::shownItems(view);
        // Item first needs at least two items below it, so with first at 1 there must be four or
        // more items.
        QVERIFY(items.size() > e.first + 2);
        testsupport::clickItem(view, items[e.first]);
        // A click alone must already make the editor show the item the view marks.
        QCOMPARE(e.shown(w), e.marked(w));

        // Focus goes to the view so that key moves reach it and not the editor.
        view->setFocus();
        how.act(view, items, e.first);
        // landing() works out the item the move should end on from the start item and the item
        // count; the current index must be exactly that item.
        QCOMPARE(view->currentIndex(),
                 items[how.landing(view, e.first, static_cast<int>(items.size()))]);
        // Both keys are read after the move and before the write, so the write is judged against
        // the record shown at that moment.
        const QString shown = e.shown(w);
        const QString marked = e.marked(w);
        // A write that adds a row counts its key too.
        testsupport::writeChangesOnly(opened.script(), w, what, e.records, {shown},
                                      testsupport::Boxes::AllShown, testsupport::touchedKeys);
        // A failure inside the helper ends the test here.
        if (QTest::currentTestFailed()) {
            return;
        }
        // Checked after the write check, so a change to the wrong record is reported first.
        QCOMPARE(shown, marked);
    }

    // What the window shows beside the editor follows every move of the item, onto the item
    // that stands for no record too: it belongs to the record the editor shows, or to none.
    void previewFollowsTheItem_data() {
        QTest::addColumn<int>("editor");
        QTest::addColumn<int>("move");
        const QList<ItemEditor>& all = itemEditors();
        const QList<testsupport::ItemMove>& moves = testsupport::itemMoves();
        for (int e = 0; e < all.size(); ++e) {
            // Editors with no preview add no rows; among these six, only the seal dialog has one.
            for (int m = 0; all[e].preview && m < moves.size(); ++m) {
                QTest::addRow("%s, %s", qPrintable(all[e].name), moves[m].name) << e << m;
            }
        }
    }
    void previewFollowsTheItem() {
        QFETCH(int, editor);
        QFETCH(int, move);
        const ItemEditor& e = itemEditors()[editor];
        const testsupport::ItemMove& how = testsupport::itemMoves()[move];
        testsupport::RowWindow opened(db(), e);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        QAbstractItemView* view = e.view(w);
        const QModelIndexList items = testsupport::shownItems(view);
        testsupport::clickItem(view, items[e.first]);
        // Item first is a seal, so its picture must be showing before any move.
        QVERIFY(!e.preview(w).isEmpty());
        QCOMPARE(e.preview(w), e.shown(w));

        view->setFocus();
        how.act(view, items, e.first);
        const int landing = how.landing(view, e.first, static_cast<int>(items.size()));
        // The landing item must be current before the preview is read.
        QCOMPARE(view->currentIndex(), items[landing]);
        QCOMPARE(e.preview(w), e.shown(w));
        // For the seal dialog, landing on item 0 must empty the editor and so, by the check above,
        // hide the picture; landing on any other item must keep a key.
        QCOMPARE(e.shown(w).isEmpty(), e.firstIsNone && landing == 0);
    }
};

// Registers the suite with the test runner.
QELMORA_TEST_SUITE(TestItemEditors)
#include "tst_item_editors.moc"
