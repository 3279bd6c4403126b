#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "suite.h"

#include "documents/using_departments.h"
#include "documents_fixture.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "open_windows.h"
#include "platform/flex_grid.h"
#include "platform/placement.h"
#include "platform/tree_view.h"
#include "session/write_under.h"
#include "window_test.h"

using documents::table;
using platform::TreeNode;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// The two kinds of owner the dialog serves, each opened as its window does: for the owner it
// shows, captured when shown.
struct Kind {
    QString table;
    QString key;
    QString caption;
    void (*open)(const QString& name, const QString& owner);
};

const Kind& kind(int which) {
    static const Kind kinds[] = {
        {QStringLiteral("文件使用部门设置"), QStringLiteral("文件编号"),
         QStringLiteral("文件类型的使用部门"),
         [](const QString& name, const QString& owner) {
             frm文件类型的使用部门::Open(
                 name, owner,
                 gConn
                     .scalar(QStringLiteral("SELECT ID FROM XZ文件名称 WHERE 文件编号 = ?"),
                             {owner})
                     .toLongLong());
         }},
        {QStringLiteral("合同使用部门设置"), QStringLiteral("合同类型编号"),
         QStringLiteral("合同类型的使用部门"),
         [](const QString& name, const QString& owner) {
             frm合同类型使用部门::Open(
                 name, session::CaptureByCode(QStringLiteral("合同类型"), QStringLiteral("ID"),
                                              QStringLiteral("合同类型编号"), owner));
         }},
    };
    return kinds[which];
}

const QString kOwner = QStringLiteral("XZ01");

qint64 store(int which, const QString& owner, const QString& dept) {
    const Kind& k = kind(which);
    return gConn.insert(QStringLiteral("INSERT INTO ") + k.table + QStringLiteral(" (") + k.key +
                            QStringLiteral(", 部门) VALUES (?, ?)"),
                        {owner, dept});
}

// The owner's rows, "ID|部门" in the order they were stored.
QStringList stored(int which, const QString& owner = kOwner) {
    const Kind& k = kind(which);
    return table(QStringLiteral("SELECT ID, 部门 FROM ") + k.table + QStringLiteral(" WHERE ") +
                     k.key + QStringLiteral(" = ? ORDER BY ID"),
                 {owner});
}

QStringList everything(int which) {
    return table(QStringLiteral("SELECT * FROM ") + kind(which).table +
                 QStringLiteral(" ORDER BY ID"));
}

// The grid below its heading: "number|department|ID", ID 0 for a row not saved yet.
QStringList grid(const UsingDeptDialog& w) {
    QStringList out;
    for (int r = 1; r < w.MSFlexGrid1->Rows(); ++r) {
        out << w.MSFlexGrid1->TextMatrix(r, 0) + QLatin1Char('|') +
                   w.MSFlexGrid1->TextMatrix(r, 1) + QLatin1Char('|') +
                   QString::number(w.MSFlexGrid1->RowData(r));
    }
    return out;
}

QStringList texts(const UsingDeptDialog& w) {
    QStringList out;
    for (int r = 1; r < w.MSFlexGrid1->Rows(); ++r) {
        out << w.MSFlexGrid1->TextMatrix(r, 1);
    }
    return out;
}

void open(int which, const QString& owner, const std::function<void(UsingDeptDialog&)>& steps,
          const QString& name = QStringLiteral("部门费用请示")) {
    QVERIFY(
        testsupport::whileModal<UsingDeptDialog>([&] { kind(which).open(name, owner); }, steps));
}

// Picks the department in the tree the drop-down button opens, and takes it with "确定".
void pick(UsingDeptDialog& w, const QString& code) {
    if (!w.TreeView1->isVisible()) {
        QTest::mouseClick(w.Command5, Qt::LeftButton);
    }
    QVERIFY(w.TreeView1->isVisible());
    QVERIFY(w.Label3[0]->isVisible() && w.Label3[1]->isVisible());
    TreeNode* node = w.TreeView1->Node(QLatin1Char('$') + code);
    QVERIFY2(node != nullptr, qPrintable(code));
    w.TreeView1->setSelectedItem(node);
    QTest::mouseClick(w.Label3[0], Qt::LeftButton);
    QVERIFY(!w.TreeView1->isVisible());
    QVERIFY(!w.Label3[0]->isVisible() && !w.Label3[1]->isVisible());
}

void add(UsingDeptDialog& w, const QString& code = {}) {
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    if (!code.isEmpty()) {
        pick(w, code);
    }
}

// The drop-down button stands at the right end of the row's department cell.
void dropDownIn(UsingDeptDialog& w, int row) {
    QVERIFY(w.Command5->isVisible());
    const QRect cell = w.MSFlexGrid1->cellRect(row, 1).translated(
        w.MSFlexGrid1->viewport()->mapTo(&w, QPoint(0, 0)));
    QVERIFY(qAbs(w.Command5->geometry().right() - cell.right()) <= 2);
    QVERIFY(qAbs(w.Command5->y() - cell.top()) <= 2);
}

void clickRow(UsingDeptDialog& w, int row) {
    testsupport::clickRow(w.MSFlexGrid1, row);
    QCOMPARE(w.MSFlexGrid1->Row(), row);
}

void instances() {
    QTest::addColumn<int>("which");
    QTest::newRow("document") << 0;
    QTest::newRow("contract") << 1;
}

}  // namespace

class TestUsingDepartments : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        // A sub-department, a stopped one, a root and a code with an apostrophe.
        db_->exec(QStringLiteral(
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES "
            "('010201', '维修班', NULL), ('0103', '保安部', '2022-12-31'), ('02', '分公司', NULL), "
            "('0''9', 'O''Neil部', NULL)"));
        db_->exec(
            QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES "
                           "('010201', '0102', '2020-01-01'), ('0103', '01', '2020-01-01'), "
                           "('0''9', '01', '2020-01-01')"));
        // The owners the rows are filed under: a row is written only while its owner is there.
        for (const QString& owner : {kOwner, QStringLiteral("K' OR '1'='1")}) {
            db_->exec(
                QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称) VALUES (?, '文件')"),
                {owner});
            db_->exec(
                QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型) VALUES (?, '合同')"),
                {owner});
        }
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensEmptyAndAdds_data() { instances(); }
    void opensEmptyAndAdds() {
        QFETCH(int, which);
        store(which, QStringLiteral("XZ02"), QStringLiteral("0101"));
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            QCOMPARE(w.windowTitle(), kind(which).caption);
            QVERIFY(w.isModal());
            QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            QCOMPARE(w.minimumSize(), w.maximumSize());
            QCOMPARE(w.Label1->text(), QStringLiteral("部门费用请示"));
            QCOMPARE(w.Label1Tag, kOwner);
            QCOMPARE(w.Label1->palette().color(QPalette::WindowText), QColor(255, 128, 0));
            QVERIFY(w.Label1->width() >= w.Label1->sizeHint().width());
            QCOMPARE(w.MSFlexGrid1->Rows(), 1);
            QCOMPARE(w.MSFlexGrid1->TextMatrix(0, 0), QStringLiteral("序"));
            QCOMPARE(w.MSFlexGrid1->TextMatrix(0, 1), QStringLiteral("使用部门"));
            QVERIFY(!w.Command3->isEnabled());
            QVERIFY(!w.Command5->isVisible() && !w.TreeView1->isVisible());

            // Live departments only, by code length then code, under their superiors.
            QCOMPARE(w.TreeView1->Roots().size(), 2);
            QCOMPARE(w.TreeView1->Roots().front()->Text(), QStringLiteral("01 总公司"));
            QCOMPARE(w.TreeView1->Roots().back()->Text(), QStringLiteral("02 分公司"));
            TreeNode* top = w.TreeView1->Node(QStringLiteral("$01"));
            QStringList children;
            for (TreeNode* c = top->Child(); c != nullptr; c = c->Next()) {
                children << c->Text();
            }
            QCOMPARE(children, (QStringList{"0'9 O'Neil部", "0101 财务部", "0102 物业一部"}));
            QCOMPARE(w.TreeView1->Node(QStringLiteral("$010201"))->Parent()->Key(),
                     QStringLiteral("$0102"));
            QVERIFY(w.TreeView1->Node(QStringLiteral("$0103")) == nullptr);
            QCOMPARE(w.TreeView1->Count(), 6);
            for (int i = 1; i <= w.TreeView1->Count(); ++i) {
                QCOMPARE(w.TreeView1->NodeAt(i)->Image(), 2);
            }

            // "添加" gives row 1 and puts the drop-down button at the right end of its cell.
            add(w);
            QCOMPARE(w.MSFlexGrid1->Rows(), 2);
            QCOMPARE(w.MSFlexGrid1->Row(), 1);
            QCOMPARE(w.MSFlexGrid1->Col(), 1);
            dropDownIn(w, 1);
            // Pressed again without a department: still one empty row.
            add(w);
            QCOMPARE(grid(w), (QStringList{"||0"}));
            // "取消" closes the tree and changes nothing; Esc does the same.
            QTest::mouseClick(w.Command5, Qt::LeftButton);
            QTest::mouseClick(w.Label3[1], Qt::LeftButton);
            QVERIFY(!w.TreeView1->isVisible() && !w.Label3[0]->isVisible());
            QTest::mouseClick(w.Command5, Qt::LeftButton);
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(!w.TreeView1->isVisible());
            QVERIFY(w.isVisible());
            // "确定" without a selected node leaves the tree open.
            QTest::mouseClick(w.Command5, Qt::LeftButton);
            w.TreeView1->setSelectedItem(nullptr);
            QTest::mouseClick(w.Label3[0], Qt::LeftButton);
            QVERIFY(w.TreeView1->isVisible());
            QCOMPARE(grid(w), (QStringList{"||0"}));
        });
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(stored(which), QStringList());
    }

    // An empty last row is not stored; the same department picked twice is stored twice.
    void saves_data() { instances(); }
    void saves() {
        QFETCH(int, which);
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            add(w, QStringLiteral("0101"));
            add(w, QStringLiteral("0101"));
            add(w, QStringLiteral("010201"));
            add(w);
            QCOMPARE(texts(w), (QStringList{"0101 财务部", "0101 财务部", "010201 维修班", ""}));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            const QStringList rows = stored(which);
            QCOMPARE(rows.size(), 3);
            QStringList expected;
            for (int i = 0; i < rows.size(); ++i) {
                const QString id = rows[i].section(QLatin1Char('|'), 0, 0);
                expected << QString::number(i + 1) + QLatin1Char('|') + texts(w).value(i) +
                                QLatin1Char('|') + id;
            }
            QCOMPARE(grid(w), expected);
            QCOMPARE(texts(w), (QStringList{"0101 财务部", "0101 财务部", "010201 维修班"}));
            // The empty row is not stored; the drop-down stands in the row the reload marks.
            QCOMPARE(w.MSFlexGrid1->Row(), 1);
            dropDownIn(w, 1);
        });
        QCOMPARE(
            table(QStringLiteral("SELECT ") + kind(which).key + QStringLiteral(", 部门 FROM ") +
                  kind(which).table + QStringLiteral(" ORDER BY ID")),
            (QStringList{"XZ01|0101", "XZ01|0101", "XZ01|010201"}));
        // The other instance's table is untouched.
        QCOMPARE(everything(1 - which), QStringList());
    }

    // The drop-down stays with the row once it is saved: a department picked then replaces the
    // row's by its ID on "保存".
    void pickOnSavedRow_data() { instances(); }
    void pickOnSavedRow() {
        QFETCH(int, which);
        const qint64 first = store(which, kOwner, QStringLiteral("0101"));
        const qint64 second = store(which, kOwner, QStringLiteral("0102"));
        const qint64 other = store(which, QStringLiteral("XZ02"), QStringLiteral("0101"));
        InteractionScript script;
        qint64 third = 0;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            QCOMPARE(grid(w), (QStringList{"1|0101 财务部|" + QString::number(first),
                                           "2|0102 物业一部|" + QString::number(second)}));
            add(w, QStringLiteral("010201"));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            third = w.MSFlexGrid1->RowData(3);
            QVERIFY(third != 0);
            clickRow(w, 3);
            QVERIFY(w.Command3->isEnabled());
            pick(w, QStringLiteral("02"));
            QCOMPARE(texts(w), (QStringList{"0101 财务部", "0102 物业一部", "02 分公司"}));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            QCOMPARE(grid(w), (QStringList{"1|0101 财务部|" + QString::number(first),
                                           "2|0102 物业一部|" + QString::number(second),
                                           "3|02 分公司|" + QString::number(third)}));
        });
        QCOMPARE(stored(which),
                 (QStringList{QString::number(first) + "|0101", QString::number(second) + "|0102",
                              QString::number(third) + "|02"}));
        QCOMPARE(stored(which, QStringLiteral("XZ02")),
                 (QStringList{QString::number(other) + "|0101"}));
    }

    // The drop-down stands in the row the grid marks, wherever a click or a key puts it, and a
    // pick goes into that row: the saved row is then rewritten by its ID, the new row keeps its
    // own pick and is added.
    void pickGoesIntoTheMarkedRow_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        for (int which : {0, 1}) {
            const char* kind = which == 0 ? "document" : "contract";
            QTest::addRow("%s: a click on row 1", kind) << which << 0 << 1;
            QTest::addRow("%s: Up", kind) << which << int(Qt::Key_Up) << 2;
            QTest::addRow("%s: PageUp", kind) << which << int(Qt::Key_PageUp) << 1;
        }
    }
    void pickGoesIntoTheMarkedRow() {
        QFETCH(int, which);
        QFETCH(int, key);
        QFETCH(int, row);
        const qint64 first = store(which, kOwner, QStringLiteral("0101"));
        const qint64 second = store(which, kOwner, QStringLiteral("0102"));
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            add(w, QStringLiteral("010201"));
            dropDownIn(w, 3);
            if (key == 0) {
                clickRow(w, 1);
            } else {
                w.MSFlexGrid1->setFocus();
                QTest::keyClick(w.MSFlexGrid1, Qt::Key(key));
            }
            QCOMPARE(w.MSFlexGrid1->Row(), row);
            dropDownIn(w, row);
            pick(w, QStringLiteral("02"));
            QStringList expected{"0101 财务部", "0102 物业一部", "010201 维修班"};
            expected[row - 1] = QStringLiteral("02 分公司");
            QCOMPARE(texts(w), expected);
            QTest::mouseClick(w.Command2, Qt::LeftButton);
        });
        const QStringList rows = stored(which);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], QString::number(first) + (row == 1 ? "|02" : "|0101"));
        QCOMPARE(rows[1], QString::number(second) + (row == 2 ? "|02" : "|0102"));
        QVERIFY(rows[2].endsWith(QStringLiteral("|010201")));
    }

    // A delete leaves the grid marking the row that took the deleted one's place, or the new
    // last row: the drop-down stands there and a pick goes there; with the last data row
    // deleted the drop-down goes.
    void theDropDownFollowsADelete_data() { instances(); }
    void theDropDownFollowsADelete() {
        QFETCH(int, which);
        store(which, kOwner, QStringLiteral("0101"));
        const qint64 second = store(which, kOwner, QStringLiteral("0102"));
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            add(w, QStringLiteral("02"));
            // A row deleted above the new one.
            clickRow(w, 1);
            script.expectMessage(QStringLiteral("确认要删除 0101 财务部 这个使用部门？"),
                                 ui::Answer::Yes);
            QTest::mouseClick(w.Command3, Qt::LeftButton);
            QCOMPARE(grid(w),
                     (QStringList{"1|0102 物业一部|" + QString::number(second), "2|02 分公司|0"}));
            QCOMPARE(w.MSFlexGrid1->Row(), 1);
            dropDownIn(w, 1);
            pick(w, QStringLiteral("010201"));
            QCOMPARE(texts(w), (QStringList{"010201 维修班", "02 分公司"}));

            // The last row deleted: the row above is marked.
            clickRow(w, 2);
            script.expectMessage(QStringLiteral("确认要删除 02 分公司 这个使用部门？"),
                                 ui::Answer::Yes);
            QTest::mouseClick(w.Command3, Qt::LeftButton);
            QCOMPARE(w.MSFlexGrid1->Row(), 1);
            dropDownIn(w, 1);
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            QCOMPARE(stored(which), QStringList{QString::number(second) + "|010201"});

            clickRow(w, 1);
            script.expectMessage(QStringLiteral("确认要删除 010201 维修班 这个使用部门？"),
                                 ui::Answer::Yes);
            QTest::mouseClick(w.Command3, Qt::LeftButton);
            QCOMPARE(w.MSFlexGrid1->Rows(), 1);
            QVERIFY(!w.Command5->isVisible());
        });
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stored(which), QStringList());
    }

    void deletes_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("storedAfter");

        for (int which : {0, 1}) {
            const QString name =
                which == 0 ? QStringLiteral("document: ") : QStringLiteral("contract: ");
            QTest::newRow(qPrintable(name + "the only row"))
                << which << QStringList{"0101"} << QStringList{} << 1 << true << QStringList{}
                << QStringList{} << QStringList{};
            QTest::newRow(qPrintable(name + "an unsaved row"))
                << which << QStringList{"0101", "0102"} << QStringList{"02"} << 3 << true
                << QStringList{"0101 财务部", "0102 物业一部"} << QStringList{"1", "2"}
                << QStringList{"0101", "0102"};
            QTest::newRow(qPrintable(name + "row 2 of 4"))
                << which << QStringList{"01", "0101", "0102", "02"} << QStringList{} << 2 << true
                << QStringList{"01 总公司", "0102 物业一部", "02 分公司"}
                << QStringList{"1", "2", "3"} << QStringList{"01", "0102", "02"};
            QTest::newRow(qPrintable(name + "answered No"))
                << which << QStringList{"0101", "0102"} << QStringList{} << 1 << false
                << QStringList{"0101 财务部", "0102 物业一部"} << QStringList{"1", "2"}
                << QStringList{"0101", "0102"};
        }
    }

    void deletes() {
        QFETCH(int, which);
        QFETCH(QStringList, saved);
        QFETCH(QStringList, added);
        QFETCH(int, row);
        QFETCH(bool, yes);
        QFETCH(QStringList, left);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, storedAfter);
        for (const QString& code : saved) {
            store(which, kOwner, code);
        }
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            for (const QString& code : added) {
                add(w, code);
            }
            clickRow(w, row);
            QVERIFY(w.Command3->isEnabled());
            const QString text = w.MSFlexGrid1->TextMatrix(row, 1);
            script.expectMessage(
                QStringLiteral("确认要删除 ") + text + QStringLiteral(" 这个使用部门？"),
                yes ? ui::Answer::Yes : ui::Answer::No);
            QTest::mouseClick(w.Command3, Qt::LeftButton);
            QCOMPARE(script.messages().size(), 1);
            QCOMPARE(script.messages().front().buttons, ui::Buttons::YesNo);
            QCOMPARE(script.messages().front().icon, ui::Icon::None);
            QCOMPARE(script.messages().front().title, QString());
            QCOMPARE(texts(w), left);
            QStringList shownNumbers;
            for (int r = 1; r < w.MSFlexGrid1->Rows(); ++r) {
                shownNumbers << w.MSFlexGrid1->TextMatrix(r, 0);
            }
            QCOMPARE(shownNumbers, numbers);
            QCOMPARE(w.Command3->isEnabled(), !yes);
        });
        QStringList codes;
        for (const QString& r : stored(which)) {
            codes << r.section(QLatin1Char('|'), 1);
        }
        QCOMPARE(codes, storedAfter);
    }

    // "删除" pressed with Enter and answered, then Enter pressed again and again and held: one
    // row goes, no second question comes, and the dialog stays open on its list.
    void heldEnterDeletesOne_data() { instances(); }
    void heldEnterDeletesOne() {
        QFETCH(int, which);
        for (const char* code : {"0101", "0102", "02"}) {
            store(which, kOwner, QString::fromUtf8(code));
        }
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            clickRow(w, 2);
            script.expectMessage(QStringLiteral("确认要删除 0102 物业一部 这个使用部门？"),
                                 ui::Answer::Yes);
            w.Command3->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 26; ++i) {
                QWidget* focus = w.focusWidget();
                QVERIFY(focus != nullptr);
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                                    i > 5);
                    QCoreApplication::sendEvent(focus, &event);
                }
            }
            QCOMPARE(script.messages().size(), 1);
            QVERIFY(w.isVisible());
            QCOMPARE(texts(w), (QStringList{"0101 财务部", "02 分公司"}));
        });
        QCOMPARE(stored(which).size(), 2);
    }

    void closingDiscards_data() { instances(); }
    void closingDiscards() {
        QFETCH(int, which);
        store(which, kOwner, QStringLiteral("0101"));
        const QStringList before = everything(which);
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            add(w, QStringLiteral("0102"));
            clickRow(w, 1);
            pick(w, QStringLiteral("02"));
            QTest::mouseClick(w.Command4, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(everything(which), before);
        open(which, kOwner,
             [](UsingDeptDialog& w) { QCOMPARE(texts(w), (QStringList{"0101 财务部"})); });
    }

    // A row whose department is gone is not listed and stays stored; a stopped department is
    // listed although the tree no longer offers it.
    void goneDepartments_data() { instances(); }
    void goneDepartments() {
        QFETCH(int, which);
        store(which, kOwner, QStringLiteral("0101"));
        const qint64 gone = store(which, kOwner, QStringLiteral("ZZ99"));
        store(which, kOwner, QStringLiteral("0103"));
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            QCOMPARE(texts(w), (QStringList{"0101 财务部", "0103 保安部"}));
            QCOMPARE(w.MSFlexGrid1->TextMatrix(2, 0), QStringLiteral("2"));
            QVERIFY(w.TreeView1->Node(QStringLiteral("$0103")) == nullptr);
            add(w, QStringLiteral("0102"));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            QCOMPARE(texts(w), (QStringList{"0101 财务部", "0103 保安部", "0102 物业一部"}));
        });
        QVERIFY(stored(which).contains(QString::number(gone) + "|ZZ99"));
        QCOMPARE(stored(which).size(), 4);
    }

    // Keys and codes are bound as they are: quotes and SQL in them are only text.
    void hostileValues_data() { instances(); }
    void hostileValues() {
        QFETCH(int, which);
        const QString hostile = QStringLiteral("K' OR '1'='1");
        store(which, QStringLiteral("K"), QStringLiteral("0101"));
        InteractionScript script;
        open(which, hostile, [&](UsingDeptDialog& w) {
            QCOMPARE(w.MSFlexGrid1->Rows(), 1);
            add(w, QStringLiteral("0'9"));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            QCOMPARE(texts(w), (QStringList{"0'9 O'Neil部"}));
            clickRow(w, 1);
            pick(w, QStringLiteral("0102"));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            QCOMPARE(texts(w), (QStringList{"0102 物业一部"}));
        });
        QCOMPARE(stored(which, hostile).size(), 1);
        QVERIFY(stored(which, hostile).front().endsWith(QStringLiteral("|0102")));
        QCOMPARE(stored(which, QStringLiteral("K")).size(), 1);
        QVERIFY(stored(which, QStringLiteral("K")).front().endsWith(QStringLiteral("|0101")));
    }

    // A saved row deleted by someone else meanwhile: the dialog says so, writes nothing and
    // lists the rows again. The gone row alone drops out: a department picked on a row still
    // there and a row added here stay unsaved, and the next "保存" stores them.
    void rowsGoneMeanwhile_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("saving");
        QTest::newRow("document: 保存") << 0 << true;
        QTest::newRow("document: 删除") << 0 << false;
        QTest::newRow("contract: 保存") << 1 << true;
        QTest::newRow("contract: 删除") << 1 << false;
    }

    void rowsGoneMeanwhile() {
        QFETCH(int, which);
        QFETCH(bool, saving);
        const qint64 first = store(which, kOwner, QStringLiteral("0101"));
        const qint64 gone = store(which, kOwner, QStringLiteral("0102"));
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            gConn.exec(QStringLiteral("DELETE FROM ") + kind(which).table +
                           QStringLiteral(" WHERE ID = ?"),
                       {gone});
            const QStringList before = everything(which);
            clickRow(w, 1);
            pick(w, QStringLiteral("010201"));
            add(w, QStringLiteral("02"));
            clickRow(w, 2);
            if (saving) {
                pick(w, QStringLiteral("0101"));
                script.expectMessage(QStringLiteral("该使用部门已不存在，列表将重新读取"));
                QTest::mouseClick(w.Command2, Qt::LeftButton);
            } else {
                script.expectMessage(QStringLiteral("确认要删除 0102 物业一部 这个使用部门？"),
                                     ui::Answer::Yes);
                script.expectMessage(QStringLiteral("该使用部门已不存在，列表将重新读取"));
                QTest::mouseClick(w.Command3, Qt::LeftButton);
            }
            QCOMPARE(everything(which), before);
            QCOMPARE(grid(w),
                     (QStringList{"1|010201 维修班|" + QString::number(first), "2|02 分公司|0"}));
            QVERIFY(!w.Command3->isEnabled());
            dropDownIn(w, w.MSFlexGrid1->Row());
            QTest::mouseClick(w.Command2, Qt::LeftButton);
        });
        QCOMPARE(script.pending(), 0);
        const QStringList rows = stored(which);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], QString::number(first) + "|010201");
        QVERIFY(rows[1].endsWith(QStringLiteral("|02")));
    }

    // Another console removes the owner and adds another under its code while the dialog is
    // open: "保存" or "删除" says so once and writes nothing, and the dialog lists nothing filed
    // under the code any more and nothing in it writes.
    void ownerGoneMeanwhile_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("saving");
        QTest::newRow("document: 保存") << 0 << true;
        QTest::newRow("document: 删除") << 0 << false;
        QTest::newRow("contract: 保存") << 1 << true;
        QTest::newRow("contract: 删除") << 1 << false;
    }
    void ownerGoneMeanwhile() {
        QFETCH(int, which);
        QFETCH(bool, saving);
        struct Owner {
            QString table;
            QString name;
            QString gone;
        };
        const Owner owners[] = {
            {QStringLiteral("XZ文件名称"), QStringLiteral("文件名称"),
             QStringLiteral("该文件已不存在")},
            {QStringLiteral("合同类型"), QStringLiteral("合同类型"),
             QStringLiteral("该合同类型已不存在")},
        };
        const Owner& owner = owners[which];
        store(which, kOwner, QStringLiteral("0101"));
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            gConn.exec(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(owner.table, kind(which).key),
                {kOwner});
            gConn.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, '另一个')")
                           .arg(owner.table, kind(which).key, owner.name),
                       {kOwner});
            const QStringList before = everything(which);
            if (saving) {
                add(w, QStringLiteral("0102"));
                script.expectMessage(owner.gone + QStringLiteral("，列表将重新读取"));
                QTest::mouseClick(w.Command2, Qt::LeftButton);
            } else {
                clickRow(w, 1);
                script.expectMessage(QStringLiteral("确认要删除 0101 财务部 这个使用部门？"),
                                     ui::Answer::Yes);
                script.expectMessage(owner.gone + QStringLiteral("，列表将重新读取"));
                QTest::mouseClick(w.Command3, Qt::LeftButton);
            }
            QCOMPARE(everything(which), before);
            QCOMPARE(w.MSFlexGrid1->Rows(), 1);
            QVERIFY(w.Label1->text().endsWith(owner.gone));
            for (const QPushButton* b : {w.Command1, w.Command2, w.Command3}) {
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            }
        });
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), saving ? 1 : 2);
    }

    // A "保存" finds a saved row gone, and while that is said another console removes the owner:
    // the list read again finds the owner gone, and the unsaved rows do not come back into the
    // emptied list.
    void ownerGoneWhileARowGoneIsSaid_data() { instances(); }
    void ownerGoneWhileARowGoneIsSaid() {
        QFETCH(int, which);
        const QString owners[] = {QStringLiteral("XZ文件名称"), QStringLiteral("合同类型")};
        const QString gone[] = {QStringLiteral("该文件已不存在"),
                                QStringLiteral("该合同类型已不存在")};
        store(which, kOwner, QStringLiteral("0101"));
        const qint64 row = store(which, kOwner, QStringLiteral("0102"));
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            gConn.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(kind(which).table), {row});
            add(w, QStringLiteral("02"));
            const QStringList before = everything(which);
            script.expectMessage(QStringLiteral("该使用部门已不存在，列表将重新读取"),
                                 ui::Answer::Ok, [&] {
                                     gConn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                                    .arg(owners[which], kind(which).key),
                                                {kOwner});
                                 });
            script.expectMessage(gone[which] + QStringLiteral("，列表将重新读取"));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            QCOMPARE(script.pending(), 0);
            QCOMPARE(everything(which), before);
            QCOMPARE(w.MSFlexGrid1->Rows(), 1);
            for (const QPushButton* b : {w.Command1, w.Command2, w.Command3}) {
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            }
        });
        QCOMPARE(script.messages().size(), 2);
    }

    // After the reload that a gone row causes, a pick stays on the record it was made on, even
    // when the rows below the gone one move up; a row nobody picked here shows what another
    // console stored meanwhile, and the next "保存" keeps that.
    void aReloadKeepsPicksOnTheirRecords_data() { instances(); }
    void aReloadKeepsPicksOnTheirRecords() {
        QFETCH(int, which);
        const qint64 first = store(which, kOwner, QStringLiteral("0101"));
        const qint64 gone = store(which, kOwner, QStringLiteral("0102"));
        const qint64 picked = store(which, kOwner, QStringLiteral("02"));
        const qint64 changed = store(which, kOwner, QStringLiteral("010201"));
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            const QString table = kind(which).table;
            gConn.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID = ?"),
                       {gone});
            gConn.exec(
                QStringLiteral("UPDATE ") + table + QStringLiteral(" SET 部门 = ? WHERE ID = ?"),
                {QStringLiteral("0101"), changed});
            clickRow(w, 3);
            pick(w, QStringLiteral("0102"));
            script.expectMessage(QStringLiteral("该使用部门已不存在，列表将重新读取"));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            QCOMPARE(grid(w), (QStringList{"1|0101 财务部|" + QString::number(first),
                                           "2|0102 物业一部|" + QString::number(picked),
                                           "3|0101 财务部|" + QString::number(changed)}));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
        });
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stored(which),
                 (QStringList{QString::number(first) + "|0101", QString::number(picked) + "|0102",
                              QString::number(changed) + "|0101"}));
    }

    // The tree opens on the department of the row the drop-down button stands in, its branch
    // open and in sight, never on an earlier pick: a hasty "确定" changes nothing. A new row,
    // and a department the tree no longer offers, open it on none.
    void theTreeOpensOnTheRowsDepartment_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("marked");
        for (int which : {0, 1}) {
            const char* kind = which == 0 ? "document" : "contract";
            QTest::addRow("%s: a saved row", kind) << which << 1 << "0102";
            QTest::addRow("%s: a department under another", kind) << which << 2 << "010201";
            QTest::addRow("%s: a stopped department", kind) << which << 3 << "";
            QTest::addRow("%s: the row picked on", kind) << which << 4 << "0101";
            QTest::addRow("%s: a new row", kind) << which << 5 << "";
        }
    }
    void theTreeOpensOnTheRowsDepartment() {
        QFETCH(int, which);
        QFETCH(int, row);
        QFETCH(QString, marked);
        for (const char* code : {"0102", "010201", "0103"}) {
            store(which, kOwner, QString::fromLatin1(code));
        }
        InteractionScript script;
        QStringList shown;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            add(w, QStringLiteral("0101"));
            add(w);
            clickRow(w, row);
            shown = texts(w);
            QTest::mouseClick(w.Command5, Qt::LeftButton);
            QVERIFY(w.TreeView1->isVisible());
            const TreeNode* node = w.TreeView1->SelectedItem();
            QCOMPARE(node != nullptr ? node->Key().mid(1) : QString(), marked);
            if (node != nullptr) {
                QCOMPARE(w.TreeView1->currentItem(), node);
                for (const TreeNode* up = node->Parent(); up != nullptr; up = up->Parent()) {
                    QVERIFY(up->Expanded());
                }
                QVERIFY(
                    w.TreeView1->viewport()->rect().contains(w.TreeView1->visualItemRect(node)));
            }
            QTest::mouseClick(w.Label3[0], Qt::LeftButton);
            QCOMPARE(w.TreeView1->isVisible(), node == nullptr);
            QCOMPARE(texts(w), shown);
            QTest::mouseClick(w.Command2, Qt::LeftButton);
        });
        QStringList codes;
        for (const QString& r : stored(which)) {
            codes << r.section(QLatin1Char('|'), 1);
        }
        QCOMPARE(codes, (QStringList{"0102", "010201", "0103", "0101"}));
    }

    // Below a list longer than the grid "添加" scrolls the new row into sight; the drop-down
    // button stands in its cell while the row is in sight and is hidden while it is not.
    void theButtonFollowsTheScrolling_data() { instances(); }
    void theButtonFollowsTheScrolling() {
        QFETCH(int, which);
        for (int i = 0; i < 40; ++i) {
            store(which, kOwner, QStringLiteral("0101"));
        }
        InteractionScript script;
        open(which, kOwner, [&](UsingDeptDialog& w) {
            QScrollBar* bar = w.MSFlexGrid1->verticalScrollBar();
            QCOMPARE(bar->value(), 0);
            add(w);
            QCOMPARE(w.MSFlexGrid1->Row(), 41);
            QVERIFY(w.MSFlexGrid1->viewport()->rect().contains(w.MSFlexGrid1->cellRect(41, 1)));
            dropDownIn(w, 41);
            QTest::mouseClick(w.Command5, Qt::LeftButton);
            QVERIFY(w.TreeView1->isVisible());
            bar->setValue(0);
            QVERIFY(!w.Command5->isVisible());
            QVERIFY(!w.TreeView1->isVisible());
            bar->setValue(bar->maximum());
            dropDownIn(w, 41);
            pick(w, QStringLiteral("02"));
            QCOMPARE(w.MSFlexGrid1->TextMatrix(41, 1), QStringLiteral("02 分公司"));
        });
    }

    // A failing "保存" shows the error, writes nothing and leaves the user's rows in the grid.
    void failingSave_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("dropConnection");
        QTest::newRow("document: dropped connection") << 0 << true;
        QTest::newRow("document: a later statement fails") << 0 << false;
        QTest::newRow("contract: dropped connection") << 1 << true;
        QTest::newRow("contract: a later statement fails") << 1 << false;
    }

    void failingSave() {
        QFETCH(int, which);
        QFETCH(bool, dropConnection);
        store(which, kOwner, QStringLiteral("0101"));
        const QStringList before = everything(which);
        if (!dropConnection) {
            db_->exec(QStringLiteral("CREATE TRIGGER 拒绝 BEFORE INSERT ON ") + kind(which).table +
                      QStringLiteral(" WHEN NEW.部门 = '02' BEGIN SELECT RAISE(ABORT, '拒绝写入'); "
                                     "END"));
        }
        InteractionScript script;
        script.expectMessage(dropConnection ? QString() : QStringLiteral("拒绝写入"));
        open(which, kOwner, [&](UsingDeptDialog& w) {
            clickRow(w, 1);
            add(w, QStringLiteral("0102"));
            add(w, QStringLiteral("02"));
            const QStringList rows = grid(w);
            if (dropConnection) {
                gConn.close();
            }
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            QCOMPARE(script.messages().size(), 1);
            QCOMPARE(script.messages().front().title, QStringLiteral("系统提示"));
            QCOMPARE(grid(w), rows);
            QVERIFY(w.isVisible());
            if (dropConnection) {
                gConn.open(gConnString);
            }
        });
        QCOMPARE(everything(which), before);
    }
};

QELMORA_TEST_SUITE(TestUsingDepartments)
#include "tst_using_departments.moc"
