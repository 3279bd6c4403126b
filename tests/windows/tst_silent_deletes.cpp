#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/signoff_flows.h"
#include "budget/budget_window.h"
#include "code_chosen.h"
#include "contracts/contract_types.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/list_helpers.h"
#include "platform/text.h"
#include "signoff_fixtures.h"
#include "window_test.h"

using platform::FirstWord;
using testsupport::as;
using testsupport::CodeChosenRow;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using testsupport::marksAnItem;
using testsupport::table;
using testsupport::touchedKeys;

// Windows whose delete asks nothing: afterwards nothing is shown and the delete waits for the
// user's pick, so a double click on it, or a click and then Enter, deletes one record only.
namespace {

struct SilentDelete {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    std::function<QWidget*()> open;
    // The list the records are picked from.
    std::function<QWidget*(QWidget*)> list;
    // The user picks the record in the list's second row.
    std::function<void(QWidget*)> pickSecond;
    std::function<QAbstractButton*(QWidget*)> remove;
    // The key of the record shown; empty when none is.
    std::function<QString(QWidget*)> shown;
    // Every record, its key first, without what a delete renumbers.
    QString records;
    // The user starts a new record and gives it up; none where the window has no such path,
    // or where giving up shows the last record, marked, as it does without a delete.
    std::function<void(QWidget*)> addThenCancel = {};
    // The window reads its list again while the record stays (when it is activated, by 刷新);
    // none where nothing does.
    std::function<void(QWidget*)> readAgain = {};
    // The user's doing elsewhere in the window shows the record in the list's third row, never
    // pressed there; none where no such path is tabled.
    std::function<void(QWidget*)> userShowsThird = {};
};

// The button that starts a new record, pressed again to give it up.
std::function<void(QWidget*)> pressTwice(std::function<QAbstractButton*(QWidget*)> button) {
    return [button](QWidget* w) {
        testsupport::clickOnScreen(button(w));
        testsupport::clickOnScreen(button(w));
    };
}

// ---- 合同类型设置, its route ----

SilentDelete contractRoute() {
    using W = frm合同类型设置;
    return {
        QStringLiteral("合同类型设置 流转路径"),
        [](FixtureDb& db) {
            db.addOrganization();
            db.exec(
                QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, "
                               "单级流转, 部门主管审批, 公用) VALUES ('HT01', '甲', "
                               "'付款合同', 0, 0, 1)"));
            int number = 0;
            for (const auto& [dept, post] :
                 {std::pair{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}}) {
                db.exec(QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                       "岗位编号, 决策权, 环节序号) VALUES ('HT01', ?, ?, 0, ?)"),
                        {QString::fromUtf8(dept), QString::fromUtf8(post), ++number});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("合同类型设置")); },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        [](QWidget* w) { testsupport::clickRow(as<W>(w)->MSFlexGrid2, 2); },
        [](QWidget* w) { return as<W>(w)->Command8; },
        [](QWidget* w) { return FirstWord(as<W>(w)->Combo5->currentText()); },
        QStringLiteral("SELECT 岗位编号 FROM 合同类型流转路径设置"),
    };
}

// ---- 签报流程设置, the nodes of a flow ----

SilentDelete signoffNodes() {
    using W = frm签报流程设置;
    return {
        QStringLiteral("签报流程设置 流转节点"),
        [](FixtureDb& db) {
            testsupport::signoffFlowF(db, {"P01", "P02", "P03"});
        },
        testsupport::openSignoffFlowF,
        [](QWidget* w) { return as<W>(w)->List2; },
        [](QWidget* w) {
            QListWidget* list = as<W>(w)->List2;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(1)).center());
        },
        [](QWidget* w) { return as<W>(w)->Command2; },
        [](QWidget* w) {
            const int index = platform::ListIndex(as<W>(w)->List2);
            return index < 0 ? QString()
                             : QString::number(platform::ItemData(as<W>(w)->List2, index));
        },
        QStringLiteral("SELECT ID FROM 签报流程设置"),
    };
}

// ---- 预算计划体系设置, systems and subjects ----

void addBudget(FixtureDb& db) {
    db.addOrganization();
    for (const char* number : {"S1", "S2", "S3"}) {
        db.exec(QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, "
                               "部门类别代号, 预算类型, 预算控制, 备注, 起始日期) VALUES (?, "
                               "'体系', '字', '01', '预算主表', '月度控制', '', '2026-01-01')"),
                {QString::fromUtf8(number)});
    }
    int order = 0;
    for (const char* code : {"6001", "6002", "6003"}) {
        db.exec(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, "
                               "是否有公式) VALUES (1, ?, ?, '科目', 0)"),
                {++order, QString::fromUtf8(code)});
    }
}

using Budget = Frm预算计划体系设置;

QWidget* openBudget() {
    return testsupport::openFromMenu<Budget>(QStringLiteral("预算计划体系设置"));
}

SilentDelete budgetSystems() {
    return {
        QStringLiteral("预算计划体系设置 删除体系"),
        addBudget,
        openBudget,
        [](QWidget* w) { return as<Budget>(w)->MSFlexGrid1; },
        [](QWidget* w) { testsupport::clickRow(as<Budget>(w)->MSFlexGrid1, 2); },
        [](QWidget* w) { return as<Budget>(w)->Command5; },
        [](QWidget* w) { return as<Budget>(w)->Text1[0]->text(); },
        QStringLiteral("SELECT 体系编号 FROM 预算体系索引"),
        pressTwice([](QWidget* w) { return as<Budget>(w)->Command1; }),
    };
}

// The subjects of the first system, on their tab.
SilentDelete budgetSubjects(const QString& name, std::function<QAbstractButton*(Budget*)> button) {
    return {
        QStringLiteral("预算计划体系设置 ") + name,
        addBudget,
        [] {
            QWidget* w = openBudget();
            testsupport::clickRow(as<Budget>(w)->MSFlexGrid1, 1);
            as<Budget>(w)->SSTab1->setCurrentIndex(1);
            return w;
        },
        [](QWidget* w) { return as<Budget>(w)->MSFlexGrid2; },
        [](QWidget* w) { testsupport::clickRow(as<Budget>(w)->MSFlexGrid2, 2); },
        [button](QWidget* w) { return button(as<Budget>(w)); },
        [](QWidget* w) { return as<Budget>(w)->Text2[8]->text(); },
        QStringLiteral("SELECT 明细科目代号, 终止日期 FROM 预算体系明细表"),
        // "新增" given up, then "插入一行" given up.
        [](QWidget* w) {
            pressTwice([](QWidget* b) { return as<Budget>(b)->Command12; })(w);
            pressTwice([](QWidget* b) { return as<Budget>(b)->Command26; })(w);
        },
        {},
        // The formula tab's row number, then back to the subjects.
        [](QWidget* w) {
            auto* budget = as<Budget>(w);
            budget->SSTab1->setCurrentIndex(2);
            budget->Text9->setText(QStringLiteral("3"));
            QTest::keyClick(budget->Text9, Qt::Key_Return);
            budget->SSTab1->setCurrentIndex(1);
        },
    };
}

// ---- 文件默认流转路径设置 ----

SilentDelete documentRoute() {
    using W = frmXZ文件默认流转路径设置;
    return {
        QStringLiteral("文件默认流转路径设置"),
        testsupport::documentRouteFixture,
        testsupport::openDocumentRoute,
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        [](QWidget* w) { testsupport::clickRow(as<W>(w)->MSFlexGrid2, 2); },
        [](QWidget* w) { return as<W>(w)->Command8; },
        [](QWidget* w) { return FirstWord(as<W>(w)->Text1->text()); },
        QStringLiteral("SELECT 岗位编号, 部门编号, 需要回复 FROM XZ文件默认流转路径设置"),
        {},
        testsupport::leaveAndComeBack,
    };
}

// ---- 文件类型及名称设置, types and names ----

using Catalogue = FrmXZ文件类型及名称设置;

SilentDelete catalogueTypes() {
    return {
        QStringLiteral("文件类型及名称设置 类型"),
        testsupport::documentCatalogueFixture,
        [] { return testsupport::openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置")); },
        [](QWidget* w) { return as<Catalogue>(w)->MSFlexGrid1; },
        [](QWidget* w) { testsupport::clickRow(as<Catalogue>(w)->MSFlexGrid1, 2); },
        [](QWidget* w) { return as<Catalogue>(w)->Command3; },
        [](QWidget* w) { return as<Catalogue>(w)->Text1->text(); },
        QStringLiteral("SELECT 类型编号, 类型名称 FROM XZ文件类型"),
        pressTwice([](QWidget* w) { return as<Catalogue>(w)->Command1; }),
    };
}

// The documents of the first type.
SilentDelete catalogueNames() {
    return {
        QStringLiteral("文件类型及名称设置 名称"),
        testsupport::documentCatalogueFixture,
        [] {
            auto* w = testsupport::openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
            testsupport::clickRow(w->MSFlexGrid1, 1);
            return static_cast<QWidget*>(w);
        },
        [](QWidget* w) { return as<Catalogue>(w)->MSFlexGrid2; },
        [](QWidget* w) { testsupport::clickRow(as<Catalogue>(w)->MSFlexGrid2, 2); },
        [](QWidget* w) { return as<Catalogue>(w)->Command4; },
        [](QWidget* w) { return as<Catalogue>(w)->Text3->text(); },
        QStringLiteral("SELECT 文件编号, 文件名称 FROM XZ文件名称"),
        pressTwice([](QWidget* w) { return as<Catalogue>(w)->Command6; }),
    };
}

// The attachments of the first document of the first type.
SilentDelete catalogueAttachments() {
    return {
        QStringLiteral("文件类型及名称设置 附件"),
        [](FixtureDb& db) {
            testsupport::documentCatalogueFixture(db);
            for (const char* title : {"附件一", "附件二", "附件三"}) {
                db.exec(QStringLiteral("INSERT INTO XZ文件附件模板 (文件编号, 模板标题, "
                                       "模板文件类型) VALUES ('A1', ?, 'doc')"),
                        {QString::fromUtf8(title)});
            }
        },
        [] {
            auto* w = testsupport::openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
            testsupport::clickRow(w->MSFlexGrid1, 1);
            testsupport::clickRow(w->MSFlexGrid2, 1);
            return static_cast<QWidget*>(w);
        },
        [](QWidget* w) { return as<Catalogue>(w)->MSFlexGrid3; },
        [](QWidget* w) { testsupport::clickRow(as<Catalogue>(w)->MSFlexGrid3, 2); },
        [](QWidget* w) { return as<Catalogue>(w)->Command9; },
        [](QWidget* w) { return as<Catalogue>(w)->Text6->text(); },
        QStringLiteral("SELECT 模板标题, 模板文件类型 FROM XZ文件附件模板"),
        pressTwice([](QWidget* w) { return as<Catalogue>(w)->Command11; }),
    };
}

const QList<SilentDelete>& silentDeletes() {
    static const QList<SilentDelete> all{
        contractRoute(),
        signoffNodes(),
        budgetSystems(),
        budgetSubjects(QStringLiteral("删除项目"), [](Budget* w) { return w->Command8; }),
        budgetSubjects(QStringLiteral("终止项目"), [](Budget* w) { return w->Command9; }),
        documentRoute(),
        catalogueTypes(),
        catalogueNames(),
        catalogueAttachments(),
    };
    return all;
}

const QList<CodeChosenRow>& codeChosenRows() {
    static const QList<CodeChosenRow> all =
        testsupport::codeChosenOrganization() + testsupport::codeChosenApprovals() +
        testsupport::codeChosenDocuments() + testsupport::codeChosenCatalogue() +
        testsupport::codeChosenContracts() + testsupport::codeChosenBudget();
    return all;
}

// The window open on the record in its list's second row, as the user picked it.
QWidget* openOnSecond(const SilentDelete& d, FixtureDb& db) {
    d.fixture(db);
    QWidget* w = d.open();
    if (w != nullptr) {
        d.pickSecond(w);
    }
    return w;
}

}  // namespace

class TestSilentDeletes : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // The second press finds the delete waiting for a pick: one record is gone, the window
    // stays open and asks nothing. The user's pick then shows a stored record and the delete
    // acts again.
    void aSecondPressDeletesNothing_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("doubleClick");
        const QList<SilentDelete>& all = silentDeletes();
        for (int i = 0; i < all.size(); ++i) {
            QTest::addRow("%s, double click", qPrintable(all[i].name)) << i << true;
            QTest::addRow("%s, click then Enter", qPrintable(all[i].name)) << i << false;
        }
    }
    void aSecondPressDeletesNothing() {
        QFETCH(int, window);
        QFETCH(bool, doubleClick);
        const SilentDelete& d = silentDeletes()[window];
        InteractionScript script;
        QWidget* w = openOnSecond(d, *db_);
        QVERIFY(w != nullptr);
        const QString picked = d.shown(w);
        QVERIFY(!picked.isEmpty());
        QAbstractButton* remove = d.remove(w);
        QVERIFY(remove->isEnabled());

        const QStringList before = table(d.records);
        testsupport::clickOnScreen(remove, {}, doubleClick);
        QCOMPARE(d.shown(w), QString());
        QVERIFY(!remove->isEnabled());
        // The focus waits in the list: never on a button after 删除, such as 关闭 or 上移.
        QCOMPARE(QApplication::focusWidget(), d.list(w));
        if (!doubleClick) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(touchedKeys(before, table(d.records)), QStringList{picked});
        QVERIFY(w->isVisible());
        QVERIFY(script.messages().isEmpty());

        // The pick shows a stored record, and the delete is there again for it.
        d.pickSecond(w);
        const QString next = d.shown(w);
        QVERIFY(!next.isEmpty());
        QVERIFY(touchedKeys({}, table(d.records)).contains(next));
        QVERIFY(remove->isEnabled());
    }

    // After the delete the list marks nothing: Enter and Space there pick nothing and leave
    // the delete unavailable; a key that moves onto a record picks it.
    void theListWaitsForThePick_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("key");
        const QList<SilentDelete>& all = silentDeletes();
        for (int i = 0; i < all.size(); ++i) {
            QTest::addRow("%s, Down", qPrintable(all[i].name)) << i << int(Qt::Key_Down);
            QTest::addRow("%s, Up", qPrintable(all[i].name)) << i << int(Qt::Key_Up);
        }
    }
    void theListWaitsForThePick() {
        QFETCH(int, window);
        QFETCH(int, key);
        const SilentDelete& d = silentDeletes()[window];
        InteractionScript script;
        QWidget* w = openOnSecond(d, *db_);
        QVERIFY(w != nullptr);
        QAbstractButton* remove = d.remove(w);
        QWidget* list = d.list(w);
        testsupport::clickOnScreen(remove);
        const QStringList before = table(d.records);
        QVERIFY(!marksAnItem(list));
        for (const Qt::Key nothing : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QTest::keyClick(list, nothing);
            QCOMPARE(d.shown(w), QString());
            QVERIFY(!remove->isEnabled());
            QVERIFY(!marksAnItem(list));
        }
        QTest::keyClick(list, Qt::Key(key));
        QVERIFY(!d.shown(w).isEmpty());
        QVERIFY(marksAnItem(list));
        QVERIFY(remove->isEnabled());
        QCOMPARE(table(d.records), before);
        QVERIFY(script.messages().isEmpty());
    }

    // A new record started after the delete and given up brings back no record: nothing is
    // shown or marked, and the delete still waits for the user's pick.
    void anAddGivenUpShowsNothing_data() {
        QTest::addColumn<int>("window");
        const QList<SilentDelete>& all = silentDeletes();
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].addThenCancel) {
                QTest::addRow("%s", qPrintable(all[i].name)) << i;
            }
        }
    }
    void anAddGivenUpShowsNothing() {
        QFETCH(int, window);
        const SilentDelete& d = silentDeletes()[window];
        InteractionScript script;
        QWidget* w = openOnSecond(d, *db_);
        QVERIFY(w != nullptr);
        QAbstractButton* remove = d.remove(w);
        QWidget* list = d.list(w);
        testsupport::clickOnScreen(remove);
        const QStringList before = table(d.records);

        d.addThenCancel(w);
        QCOMPARE(d.shown(w), QString());
        QVERIFY(!marksAnItem(list));
        QVERIFY(!remove->isEnabled());
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(d.shown(w), QString());
        QVERIFY(!remove->isEnabled());
        QCOMPARE(table(d.records), before);
        QVERIFY(script.messages().isEmpty());

        d.pickSecond(w);
        QVERIFY(!d.shown(w).isEmpty());
        QVERIFY(remove->isEnabled());
    }

    // A record the user's doing elsewhere in the window shows is the user's pick, though never
    // pressed in the list: the delete removes it.
    void theRecordTheUserShowsIsThePick_data() {
        QTest::addColumn<int>("window");
        const QList<SilentDelete>& all = silentDeletes();
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].userShowsThird) {
                QTest::addRow("%s", qPrintable(all[i].name)) << i;
            }
        }
    }
    void theRecordTheUserShowsIsThePick() {
        QFETCH(int, window);
        const SilentDelete& d = silentDeletes()[window];
        InteractionScript script;
        d.fixture(*db_);
        QWidget* w = d.open();
        QVERIFY(w != nullptr);
        d.pickSecond(w);
        d.userShowsThird(w);
        const QString shown = d.shown(w);
        QVERIFY(!shown.isEmpty());
        const QStringList before = table(d.records);
        testsupport::clickOnScreen(d.remove(w));
        QCOMPARE(touchedKeys(before, table(d.records)), QStringList{shown});
        QVERIFY(script.messages().isEmpty());
    }

    // Another console has removed the record shown: the delete says so and lists the records
    // again. The editor then shows the row the list marks, or nothing with nothing marked, so
    // that Enter there picks nothing.
    void aRecordGoneMeanwhileLeavesNoRowUnshown_data() {
        QTest::addColumn<int>("window");
        const QList<SilentDelete>& all = silentDeletes();
        for (int i = 0; i < all.size(); ++i) {
            QTest::addRow("%s", qPrintable(all[i].name)) << i;
        }
    }
    void aRecordGoneMeanwhileLeavesNoRowUnshown() {
        QFETCH(int, window);
        const SilentDelete& d = silentDeletes()[window];
        InteractionScript script;
        QWidget* w = openOnSecond(d, *db_);
        QVERIFY(w != nullptr);
        const QString picked = d.shown(w);
        // The record's key is the first column the records name, in the table they come from.
        const QString key = d.records.section(QLatin1Char(' '), 1, 1).remove(QLatin1Char(','));
        const QString from = d.records.section(QStringLiteral(" FROM "), 1);
        db_->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(from, key), {picked});
        script.setFailOnUnexpected(false);
        testsupport::clickOnScreen(d.remove(w));
        QVERIFY(!script.messages().isEmpty());
        QWidget* list = d.list(w);
        if (!d.shown(w).isEmpty()) {
            QVERIFY(marksAnItem(list));
            return;
        }
        QVERIFY(!marksAnItem(list));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(d.shown(w), QString());
    }

    // After a delete the list waits for the user's pick. A press on its heading or beside its
    // rows, in the window active or not, and the list read again, pick nothing and show
    // nothing; 删除, even pressed where something left it on, then deletes nothing. The user's
    // pick brings the delete back.
    void afterADeleteOnlyThePickDeletes_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("inactive");
        const QList<SilentDelete>& all = silentDeletes();
        for (int i = 0; i < all.size(); ++i) {
            const QByteArray name = all[i].name.toUtf8();
            QStringList ways{QStringLiteral("beside the rows")};
            if (all[i].name != QStringLiteral("签报流程设置 流转节点")) {
                ways << QStringLiteral("heading");
            }
            for (const QString& way : ways) {
                QTest::addRow("%s, %s", name.data(), qPrintable(way)) << i << way << false;
                QTest::addRow("%s, %s, window inactive", name.data(), qPrintable(way))
                    << i << way << true;
            }
            if (all[i].readAgain) {
                QTest::addRow("%s, read again", name.data())
                    << i << QStringLiteral("read again") << false;
            }
        }
    }
    void afterADeleteOnlyThePickDeletes() {
        QFETCH(int, window);
        QFETCH(QString, way);
        QFETCH(bool, inactive);
        const SilentDelete& d = silentDeletes()[window];
        InteractionScript script;
        QWidget* w = openOnSecond(d, *db_);
        QVERIFY(w != nullptr);
        QAbstractButton* remove = d.remove(w);
        QWidget* list = d.list(w);
        testsupport::clickOnScreen(remove);
        const QStringList before = table(d.records);

        if (inactive) {
            testsupport::turnToAnother(w);
        }
        if (way == QStringLiteral("read again")) {
            d.readAgain(w);
        } else {
            auto* view = qobject_cast<QAbstractItemView*>(list);
            QVERIFY(view != nullptr);
            QPoint at(view->viewport()->width() / 2, view->viewport()->height() - 3);
            if (way == QStringLiteral("heading")) {
                auto* grid = qobject_cast<platform::FlexGrid*>(list);
                QVERIFY(grid != nullptr);
                at = testsupport::headingOf(*grid);
            } else {
                QVERIFY(!view->indexAt(at).isValid());
            }
            testsupport::clickOnScreen(view->viewport(), at);
        }
        QCOMPARE(d.shown(w), QString());
        QVERIFY(!marksAnItem(list));
        QVERIFY(!remove->isEnabled());
        testsupport::clickOnScreen(remove);
        remove->setEnabled(true);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(table(d.records), before);
        QVERIFY(script.messages().isEmpty());

        d.pickSecond(w);
        QVERIFY(!d.shown(w).isEmpty());
        QVERIFY(remove->isEnabled());
    }

    // Wherever the window's code, not the user, would choose the row after a delete, an add
    // given up or a record found gone, the list marks nothing: Enter and Space pick nothing,
    // and the buttons that act without asking delete, move or remove nothing.
    void codeChoosesNoRow_data() { testsupport::addCaseRows(codeChosenRows()); }
    void codeChoosesNoRow() {
        QFETCH(int, index);
        const CodeChosenRow& c = codeChosenRows()[index];
        c.fixture(*db_);
        InteractionScript script;
        QWidget* w = c.open();
        QVERIFY(w != nullptr);
        for (const QString& message : c.messages) {
            script.expectMessage(message, ui::Answer::Yes);
        }
        c.path(w, *db_);
        QCOMPARE(script.pending(), 0);
        const QStringList before = table(c.rows);
        QWidget* list = c.list(w);
        QVERIFY(!marksAnItem(list));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            QTest::keyClick(list, key);
            QVERIFY(!marksAnItem(list));
        }
        // A click on a grid's heading, or below the items where the list leaves room, is
        // under no row; so it is when the click brings the window back from another one.
        if (auto* grid = qobject_cast<platform::FlexGrid*>(list)) {
            testsupport::clickOnScreen(grid->viewport(), testsupport::headingOf(*grid));
            QVERIFY(!marksAnItem(list));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(list)) {
            const QPoint below(view->viewport()->width() / 2, view->viewport()->height() - 3);
            if (!view->indexAt(below).isValid()) {
                testsupport::clickOnScreen(view->viewport(), below);
                QVERIFY(!marksAnItem(list));
                testsupport::turnToAnother(w);
                testsupport::clickOnScreen(view->viewport(), below);
                QVERIFY(!marksAnItem(list));
            }
        }
        if (c.readAgain) {
            c.readAgain(w);
            QVERIFY(!marksAnItem(list));
        }
        for (QAbstractButton* button : c.buttons(w)) {
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
            testsupport::clickOnScreen(button);
        }
        // Pressed where something left it on, the delete acts on no row the user did not pick.
        qsizetype said = 0;
        if (c.remove) {
            if (!c.removeSays.isEmpty()) {
                script.expectMessage(c.removeSays);
                said = 1;
            }
            QAbstractButton* remove = c.remove(w);
            remove->setEnabled(true);
            QTest::mouseClick(remove, Qt::LeftButton);
            QCOMPARE(script.pending(), 0);
        }
        QCOMPARE(table(c.rows), before);
        QCOMPARE(script.messages().size(), c.messages.size() + said);
        if (c.thenAdd) {
            c.thenAdd(w);
            const QStringList after = table(c.rows);
            QCOMPARE(after.size(), before.size() + 1);
            for (const QString& row : before) {
                QVERIFY2(after.contains(row), qPrintable(row));
            }
            QCOMPARE(script.messages().size(), c.messages.size() + said);
        }
    }
};

QELMORA_TEST_SUITE(TestSilentDeletes)
#include "tst_silent_deletes.moc"
