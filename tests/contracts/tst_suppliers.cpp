#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "suite.h"

#include "contracts/supplier_categories.h"
#include "contracts/suppliers.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/app_info.h"
#include "platform/tree_view.h"
#include "window_test.h"
#include "write_between.h"

using testsupport::click;
using testsupport::clickRow;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::rowOf;
using testsupport::shown;
using testsupport::table;
using W = frm供应商设置;

namespace {

// The fixture's today (testsupport::fixClock).
const QString kToday = QStringLiteral("2026-03-09");
const QString kTomorrow = QStringLiteral("2026-03-10");
const QString kYesterday = QStringLiteral("2026-03-08");
const QString kBadDate = QStringLiteral("请输入正确的日期格式！如：2009-01-01");
const QString kStopped = QStringLiteral("供应商已终止！");
const QString kServiceStopped = QStringLiteral("供应商服务已终止！");
const QString kSuppliers = QStringLiteral(
    "SELECT 供应商编号, 供应商名称, 类别, 开始日期, 结束日期, 备注 FROM 供方信息 ORDER BY ID");

QVariant null() {
    return {};
}

qint64 addCategory(FixtureDb& db, const QString& code, const QString& name) {
    db.exec(QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES "
                           "(?, ?, 1, 0)"),
            {code, name});
    return db.conn().scalar(QStringLiteral("SELECT max(ID) FROM 供方类别")).toLongLong();
}

qint64 addSupplier(FixtureDb& db, const QString& code, const QString& name,
                   const QVariant& category, const QVariant& end = {},
                   const QVariant& remark = {}) {
    db.exec(
        QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期, 结束日期, "
                       "备注) VALUES (?, ?, ?, '2020-01-01', ?, ?)"),
        {code, name, category, end, remark});
    return db.conn().scalar(QStringLiteral("SELECT max(ID) FROM 供方信息")).toLongLong();
}

void addService(FixtureDb& db, const QString& code, const QString& service,
                const QVariant& end = {}) {
    db.exec(
        QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期, 结束日期) "
                       "VALUES (?, ?, '2020-01-01', ?)"),
        {code, service, end});
}

// Two categories; suppliers live (no end, tomorrow) and stopped (today, yesterday), one
// without a category and one whose category is not in the table.
void addRegister(FixtureDb& db) {
    addCategory(db, QStringLiteral("01"), QStringLiteral("物资"));
    addCategory(db, QStringLiteral("02"), QStringLiteral("服务"));
    addSupplier(db, QStringLiteral("S1"), QStringLiteral("甲公司"), QStringLiteral("01"), null(),
                QStringLiteral("老客户"));
    addSupplier(db, QStringLiteral("S2"), QStringLiteral("乙公司"), null(), kTomorrow);
    addSupplier(db, QStringLiteral("S3"), QStringLiteral("丙公司"), QStringLiteral("02"), kToday);
    addSupplier(db, QStringLiteral("S4"), QStringLiteral("丁公司"), QStringLiteral("99"),
                kYesterday);
    addSupplier(db, QStringLiteral("S5"), QStringLiteral("戊公司"), QStringLiteral("99"));
}

W* openSuppliers() {
    return testsupport::openFromMenu<W>(QStringLiteral("供应商设置"));
}

void clickSupplier(W* w, const QString& code) {
    const int row = rowOf(w->MSFlexGrid1, 1, code);
    QVERIFY2(row > 0, qPrintable(code));
    clickRow(w->MSFlexGrid1, row);
}

void fillEditor(W* w, const QString& code, const QString& name, const QString& start,
                const QString& end, const QString& remark = {}) {
    if (w->Text1->isEnabled()) {
        w->Text1->setText(code);
    }
    w->Text2->setText(name);
    w->Text3->setText(start);
    w->Text4->setText(end);
    w->Text5->setPlainText(remark);
}

// The category box shows the item of this code, or none for an empty code.
void chooseCategory(W* w, const QString& code) {
    if (code.isEmpty()) {
        w->Combo1->setCurrentIndex(-1);
        return;
    }
    for (int i = 0; i < w->Combo1->count(); ++i) {
        if (w->Combo1->itemText(i).startsWith(code + QLatin1Char(' '))) {
            w->Combo1->setCurrentIndex(i);
            return;
        }
    }
    QFAIL(qPrintable(code));
}

QStringList shownCodes(const W* w) {
    return {w->Text6->text(), w->Text22->text(), w->Text28->text()};
}

// Ticks or clears a node's box as the user does with the keyboard.
void toggle(W* w, const QString& code) {
    platform::TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + code);
    QVERIFY2(node != nullptr, qPrintable(code));
    w->SSTab1->setCurrentIndex(3);
    w->TreeView1->setSelectedItem(node);
    QTest::keyClick(w->TreeView1, Qt::Key_Space);
}

QStringList marked(const W* w) {
    QStringList out;
    for (int i = 1; i <= w->TreeView1->Count(); ++i) {
        if (w->TreeView1->NodeAt(i)->Checked()) {
            out << w->TreeView1->NodeAt(i)->Key().mid(1);
        }
    }
    return out;
}

// The code box and the register's and the services' buttons as the user sees them: each
// caption, "×" when disabled.
QString buttonStates(const W* w) {
    QStringList out{w->Text1->isEnabled() ? QStringLiteral("编号") : QStringLiteral("编号×")};
    for (const QPushButton* b :
         {w->Command1, w->Command3, w->Command4, w->Command10, w->Command9, w->Command8}) {
        out << b->text() + (b->isEnabled() ? QString() : QStringLiteral("×"));
    }
    return out.join(QLatin1Char(' '));
}

}  // namespace

class TestSupplierRegister : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addRegister(*db_);
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void openingListsTheLiveSuppliers() {
        InteractionScript script;
        W* w = openSuppliers();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("供应商设置"));
        QStringList tabs;
        for (int i = 0; i < w->SSTab1->count(); ++i) {
            tabs << w->SSTab1->tabText(i);
        }
        QCOMPARE(tabs,
                 (QStringList{"供应商编辑", "供应商单位基本信息", "提供服务内容", "对应部门"}));
        QCOMPARE(w->SSTab1->currentIndex(), 0);
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 0).value(0), QStringLiteral("1"));
        QCOMPARE(testsupport::gridRows(w->MSFlexGrid1, 1, 6),
                 (QStringList{"S1|甲公司|01 物资|2020-01-01||老客户",
                              "S2|乙公司| |2020-01-01|2026-03-10|", "S5|戊公司|99 |2020-01-01||"}));
        QStringList headings;
        for (int c = 0; c < w->MSFlexGrid1->Cols(); ++c) {
            headings << w->MSFlexGrid1->TextMatrix(0, c);
        }
        QCOMPARE(headings, (QStringList{"序", "供应商编号", "供应商名称", "类别", "开始日期",
                                        "结束日期", "备注", ""}));
        QCOMPARE(w->MSFlexGrid1->ColWidth(7), 0);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->MSFlexGrid2->ColWidth(7), 0);
        // The last row is current, but nothing is shown and nothing selected.
        QCOMPARE(w->MSFlexGrid1->Row(), 3);
        QVERIFY(!w->shownSupplier());
        QVERIFY(w->Text1->isEnabled());
        QVERIFY(!w->Check1->isChecked());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(testsupport::items(w->Combo1), (QStringList{"01 物资", "02 服务"}));
        QCOMPARE(w->Combo1->currentIndex(), -1);
        // The department tree, ordered by code, with boxes and nothing marked.
        QVERIFY(w->TreeView1->Checkboxes());
        QCOMPARE(w->TreeView1->Node(QStringLiteral("$0101"))->Parent()->Key(),
                 QStringLiteral("$01"));
        QVERIFY(marked(w).isEmpty());
        QVERIFY(script.messages().isEmpty());
    }

    void filterListsStoppedOrLive() {
        db_->exec(QStringLiteral("UPDATE 供方信息 SET 备注 = ? WHERE 供应商编号 = 'S4'"),
                  {QStringLiteral("一段很长很长很长很长很长很长的备注")});
        W* w = openSuppliers();
        const int remarkWidth = w->MSFlexGrid1->ColWidth(6);
        click(w->Command1);
        click(w->Check1);
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"S3", "S4"}));
        QCOMPARE(w->MSFlexGrid1->Row(), 2);
        // The filter keeps the add mode; the long remark widens its column.
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        const int wider = w->MSFlexGrid1->ColWidth(6);
        QVERIFY(wider > remarkWidth);
        click(w->Check1);
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"S1", "S2", "S5"}));
        QCOMPARE(w->MSFlexGrid1->Row(), 3);
        // Columns never narrow.
        QCOMPARE(w->MSFlexGrid1->ColWidth(6), wider);
    }

    void selectionFillsTheEditorAndTheTabs_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("category");
        QTest::newRow("known category") << QStringLiteral("S1") << QStringLiteral("01 物资");
        QTest::newRow("no category") << QStringLiteral("S2") << QString();
        QTest::newRow("unknown category") << QStringLiteral("S5") << QString();
    }

    void selectionFillsTheEditorAndTheTabs() {
        QFETCH(QString, code);
        QFETCH(QString, category);
        W* w = openSuppliers();
        clickSupplier(w, code);
        const int row = rowOf(w->MSFlexGrid1, 1, code);
        QCOMPARE(w->Text1->text(), code);
        QCOMPARE(w->Text2->text(), w->MSFlexGrid1->TextMatrix(row, 2));
        QCOMPARE(w->Text3->text(), QStringLiteral("2020-01-01"));
        QCOMPARE(w->Text4->text(), w->MSFlexGrid1->TextMatrix(row, 5));
        QCOMPARE(w->Text5->toPlainText(), w->MSFlexGrid1->TextMatrix(row, 6));
        QCOMPARE(w->Combo1->currentText(), category);
        QCOMPARE(shownCodes(w), (QStringList{code, code, code}));
        QCOMPARE(w->Text7->text(), w->Text2->text());
        QVERIFY(!w->Text1->isEnabled());
        QCOMPARE(w->MSFlexGrid1->ColSel(), w->MSFlexGrid1->Cols() - 1);
        QCOMPARE(w->shownSupplier(),
                 db_->conn()
                     .scalar("SELECT ID FROM 供方信息 WHERE 供应商编号 = ?", {code})
                     .toLongLong());
    }

    // The refusals of "确定", in the order the checks run.
    void saveRefusals_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const auto row = [](const char* n, bool adding, const char* code, const char* name,
                            const char* start, const char* end, const QString& message,
                            const char* focus) {
            QTest::newRow(n) << adding << QString::fromUtf8(code) << QString::fromUtf8(name)
                             << QString::fromUtf8(start) << QString::fromUtf8(end) << message
                             << QString::fromUtf8(focus);
        };
        row("no code", true, "  ", "", "", "", QStringLiteral("请输入供应商编号！"), "Text1");
        row("duplicate", true, " s1 ", "", "", "", QStringLiteral("供应商编号已存在，请重新输入！"),
            "Text1");
        row("no name", true, "N1", " ", "", "", QStringLiteral("请输入供应商名称！"), "Text2");
        row("no start", true, "N1", "新", "", "", QStringLiteral("请输入开始日期！"), "Text3");
        row("start letters", true, "N1", "新", "abc", "", kBadDate, "Text3");
        row("start no such day", true, "N1", "新", "2009-02-30", "", kBadDate, "Text3");
        row("end letters", true, "N1", "新", "2009-1-5", "abc", kBadDate, "Text4");
        row("edit no name", false, "", "", "2009-1-5", "", QStringLiteral("请输入供应商名称！"),
            "Text2");
        row("edit bad end", false, "", "甲", "2009-1-5", "2009/13/1", kBadDate, "Text4");
    }

    void saveRefusals() {
        QFETCH(bool, adding);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        W* w = openSuppliers();
        if (adding) {
            click(w->Command1);
        } else {
            clickSupplier(w, QStringLiteral("S1"));
        }
        fillEditor(w, code, name, start, end);
        const QStringList before = table(kSuppliers);
        InteractionScript script;
        script.expectMessage(message);
        click(w->Command3);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).text, message);
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(table(kSuppliers), before);
        QCOMPARE(w->Command1->text(), adding ? QStringLiteral("取消新增") : QStringLiteral("新增"));
    }

    // What an added supplier stores: trimmed texts, dates rewritten, NULL for what is empty.
    void addStoresTheTypedValues_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("stored");
        QTest::newRow("slashes, no end")
            << QStringLiteral(" N1 ") << QStringLiteral("2009/1/5") << QString() << QString()
            << QString() << QStringLiteral("N1|新公司|NULL|2009-01-05|NULL|NULL");
        QTest::newRow("dashes without zeros, ended today")
            << QStringLiteral("N2") << QStringLiteral("2009-1-5") << QStringLiteral("2026/3/9")
            << QStringLiteral("02") << QStringLiteral("  备注  ")
            << QStringLiteral("N2|新公司|02|2009-01-05|2026-03-09|备注");
        QTest::newRow("quotes") << QStringLiteral("' OR '1'='1") << QStringLiteral("2009-01-05")
                                << QString() << QStringLiteral("01") << QStringLiteral("O'Brien")
                                << QStringLiteral("' OR '1'='1|新公司|01|2009-01-05|NULL|O'Brien");
    }

    void addStoresTheTypedValues() {
        QFETCH(QString, code);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, category);
        QFETCH(QString, remark);
        QFETCH(QString, stored);
        InteractionScript script;
        W* w = openSuppliers();
        // The previous supplier's services go when a new one is entered.
        addService(*db_, QStringLiteral("S1"), QStringLiteral("保洁"));
        clickSupplier(w, QStringLiteral("S1"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 2);
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->Text1->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->Text1);
        fillEditor(w, code, QStringLiteral(" 新公司 "), start, end, remark);
        chooseCategory(w, category);
        click(w->Command3);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(kSuppliers).last(), stored);

        // The new row ends the list as its current row, whatever the filter shows.
        const int row = w->MSFlexGrid1->Rows() - 1;
        QCOMPARE(w->MSFlexGrid1->Row(), row);
        const QString id =
            db_->conn().scalar(QStringLiteral("SELECT max(ID) FROM 供方信息")).toString();
        QCOMPARE(w->MSFlexGrid1->TextMatrix(row, 7), id);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(row, 1), code.trimmed());
        QCOMPARE(w->MSFlexGrid1->TextMatrix(row, 3),
                 category.isEmpty() ? QStringLiteral(" ") : w->Combo1->currentText());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(!w->Text1->isEnabled());
        QCOMPARE(shownCodes(w), QStringList(3, code.trimmed()));
        QCOMPARE(w->Text29->text(), QStringLiteral("新公司"));

        // "确定" again updates the new supplier, unless it has ended already.
        const bool ended = !end.isEmpty();
        if (ended) {
            script.expectMessage(kStopped);
        }
        w->Text2->setText(QStringLiteral("改名"));
        click(w->Command3);
        QCOMPARE(table(kSuppliers).size(), 6);
        QCOMPARE(table(kSuppliers).last().section(QLatin1Char('|'), 1, 1),
                 ended ? QStringLiteral("新公司") : QStringLiteral("改名"));
    }

    void updateWritesTheShownSupplierOnly() {
        InteractionScript script;
        W* w = openSuppliers();
        // With none shown, "确定" and "终止" do nothing, although the last row is current.
        const QStringList before = table(kSuppliers);
        click(w->Command3);
        click(w->Command4);
        QCOMPARE(table(kSuppliers), before);
        QVERIFY(script.messages().isEmpty());

        clickSupplier(w, QStringLiteral("S1"));
        // A filter change makes another row current; the editor still shows S1.
        click(w->Check1);
        click(w->Check1);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(w->MSFlexGrid1->Row(), 1), QStringLiteral("S5"));
        fillEditor(w, {}, QStringLiteral("甲公司新"), QStringLiteral("2010/2/3"), QString(),
                   QStringLiteral(" 新备注 "));
        chooseCategory(w, QStringLiteral("02"));
        click(w->Command3);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(kSuppliers).first(),
                 QStringLiteral("S1|甲公司新|02|2010-02-03|NULL|新备注"));
        QCOMPARE(table(kSuppliers).mid(1), before.mid(1));
        QCOMPARE(gridRows(w->MSFlexGrid1, 1, 6).first(),
                 QStringLiteral("S1|甲公司新|02 服务|2010-02-03||新备注"));

        // A category box without a choice stores NULL.
        chooseCategory(w, {});
        click(w->Command3);
        QCOMPARE(table(kSuppliers).first(),
                 QStringLiteral("S1|甲公司新|NULL|2010-02-03|NULL|新备注"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 3), QStringLiteral(" "));

        // "终止" stops S1, not the list's current row.
        w->MSFlexGrid1->setRow(3);
        click(w->Command4);
        QCOMPARE(db_->conn().scalar("SELECT 结束日期 FROM 供方信息 WHERE 供应商编号 = 'S1'"),
                 QVariant(kToday));
        QVERIFY(
            db_->conn().scalar("SELECT 结束日期 FROM 供方信息 WHERE 供应商编号 = 'S5'").isNull());
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 5), kToday);
        script.expectMessage(kStopped);
        click(w->Command3);
        QCOMPARE(script.messages().size(), 1);
    }

    // A supplier ending today or earlier is stopped: neither saved nor stopped again.
    void stoppedSuppliersAreRefused_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("ends today") << QStringLiteral("S3") << true;
        QTest::newRow("ended yesterday") << QStringLiteral("S4") << true;
        QTest::newRow("ends tomorrow") << QStringLiteral("S2") << false;
        QTest::newRow("open-ended") << QStringLiteral("S5") << false;
    }

    void stoppedSuppliersAreRefused() {
        QFETCH(QString, code);
        QFETCH(bool, stopped);
        InteractionScript script;
        W* w = openSuppliers();
        if (stopped) {
            click(w->Check1);
        }
        clickSupplier(w, code);
        const QStringList before = table(kSuppliers);
        if (stopped) {
            script.expectMessage(kStopped).expectMessage(kStopped);
            click(w->Command3);
            click(w->Command4);
            QCOMPARE(script.messages().size(), 2);
            QCOMPARE(shown(script).icon, ui::Icon::Information);
            QCOMPARE(table(kSuppliers), before);
            return;
        }
        click(w->Command4);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(db_->conn().scalar("SELECT 结束日期 FROM 供方信息 WHERE 供应商编号 = ?", {code}),
                 QVariant(kToday));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(rowOf(w->MSFlexGrid1, 1, code), 5), kToday);
    }

    // A click on a listed supplier while adding ends the add, as 取消新增 would: the supplier
    // is shown with its code box disabled, and 确定 saves it.
    void clickInAddModeEndsTheAdd() {
        InteractionScript script;
        W* w = openSuppliers();
        click(w->Command1);
        w->Text1->setText(QStringLiteral("S9"));
        clickSupplier(w, QStringLiteral("S2"));
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text1->text(), QStringLiteral("S2"));
        QVERIFY(!w->Text1->isEnabled());
        w->Text2->setText(QStringLiteral("乙公司改"));
        click(w->Command3);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(kSuppliers).size(), 5);
        QCOMPARE(db_->conn().scalar("SELECT 供应商名称 FROM 供方信息 WHERE 供应商编号 = 'S2'"),
                 QVariant(QStringLiteral("乙公司改")));
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));

        // "取消新增" reloads the current row's supplier.
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text1->text(), QStringLiteral("S2"));
        QCOMPARE(w->MSFlexGrid1->ColSel(), w->MSFlexGrid1->Cols() - 1);
    }

    void cancelAddOnAnEmptyListOnlyRestoresTheCaption() {
        db_->exec(QStringLiteral("DELETE FROM 供方信息"));
        W* w = openSuppliers();
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        click(w->Command1);
        w->Text1->setText(QStringLiteral("X"));
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(!w->shownSupplier());
    }

    void aSupplierGoneMeanwhileIsReported() {
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S2"));
        db_->exec(QStringLiteral("DELETE FROM 供方信息 WHERE 供应商编号 = 'S2'"));
        script.expectMessage(QStringLiteral("该供应商已不存在"));
        click(w->Command3);
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"S1", "S5"}));
        QVERIFY(!w->shownSupplier());
        QVERIFY(w->Text2->text().isEmpty());

        clickSupplier(w, QStringLiteral("S5"));
        db_->exec(QStringLiteral("DELETE FROM 供方信息 WHERE 供应商编号 = 'S5'"));
        script.expectMessage(QStringLiteral("该供应商已不存在"));
        click(w->Command4);
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"S1"}));
        QCOMPARE(script.messages().size(), 2);
    }

    // The category dialog: the box keeps the shown supplier's category (by its new code when
    // the dialog changed it), and the list is read again with the filter as it stands.
    void categoryKeptAfterTheDialog() {
        InteractionScript script;
        W* w = openSuppliers();
        click(w->Check1);
        clickSupplier(w, QStringLiteral("S3"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("02 服务"));
        db_->exec(QStringLiteral("UPDATE 供方信息 SET 结束日期 = ? WHERE 供应商编号 = 'S1'"),
                  {kYesterday});
        const bool shownModal = testsupport::whileModal<frmKC供应商类别设置>(
            [&] { click(w->Command14); },
            [](frmKC供应商类别设置& d) {
                const int row = rowOf(d.MSFlexGrid1, 1, QStringLiteral("02"));
                testsupport::clickCell(d.MSFlexGrid1, row, 1);
                d.Text1->setText(QStringLiteral("20"));
                click(d.Command2);
                click(d.Command3);
            });
        QVERIFY(shownModal);
        QCOMPARE(testsupport::items(w->Combo1), (QStringList{"01 物资", "20 服务"}));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("20 服务"));
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"S1", "S3", "S4"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 3), QStringLiteral("20 服务"));
        QCOMPARE(db_->conn().scalar("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S3'"),
                 QVariant(QStringLiteral("20")));
        QVERIFY(script.messages().isEmpty());

        // In add mode the category chosen stays chosen.
        click(w->Command1);
        chooseCategory(w, QStringLiteral("01"));
        QVERIFY(testsupport::whileModal<frmKC供应商类别设置>(
            [&] { click(w->Command14); }, [](frmKC供应商类别设置& d) { click(d.Command3); }));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("01 物资"));
    }

    // In add mode the category chosen is followed when the dialog changes its code.
    void addModeFollowsAChangedCategoryCode() {
        InteractionScript script;
        W* w = openSuppliers();
        click(w->Command1);
        fillEditor(w, QStringLiteral("N1"), QStringLiteral("新公司"), QStringLiteral("2020-1-1"),
                   QString());
        chooseCategory(w, QStringLiteral("01"));
        QVERIFY(testsupport::whileModal<frmKC供应商类别设置>(
            [&] { click(w->Command14); },
            [](frmKC供应商类别设置& d) {
                testsupport::clickCell(d.MSFlexGrid1, rowOf(d.MSFlexGrid1, 1, QStringLiteral("01")),
                                       1);
                d.Text1->setText(QStringLiteral("10"));
                click(d.Command2);
                click(d.Command3);
            }));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("10 物资"));
        click(w->Command3);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(db_->conn().scalar("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'N1'"),
                 QVariant(QStringLiteral("10")));
    }

    // A stored category code in another case than its category's selects that category, and
    // a save stores the category's own code.
    void aCategoryCodeComparesAsTheDatabaseDoes() {
        addCategory(*db_, QStringLiteral("AB"), QStringLiteral("工程"));
        addSupplier(*db_, QStringLiteral("S6"), QStringLiteral("己公司"), QStringLiteral("ab"));
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S6"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("AB 工程"));
        click(w->Command3);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(db_->conn().scalar("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S6'"),
                 QVariant(QStringLiteral("AB")));
    }

    // A code wider than its heading widens its column, when listed and when added.
    void aWideCodeWidensItsColumn() {
        const QString wide = QStringLiteral("GYS-2026-长长的供应商编号");
        const QString wider = wide + QStringLiteral("-更长");
        addSupplier(*db_, wide, QStringLiteral("庚公司"), null(), kYesterday);
        W* w = openSuppliers();
        const auto fits = [w](const QString& text) {
            return w->MSFlexGrid1->ColWidth(1) >= w->MSFlexGrid1->TextWidth(text, w->font());
        };
        QVERIFY(!fits(wide));
        click(w->Check1);
        QVERIFY(fits(wide));
        QVERIFY(!fits(wider));
        click(w->Command1);
        fillEditor(w, wider, QStringLiteral("辛公司"), QStringLiteral("2020-1-1"), QString());
        click(w->Command3);
        QVERIFY(fits(wider));
    }

    // Another console adding the same code between the check and the insert: the code stays
    // unique.
    void codeCheckAndInsertHoldAsOneUnit() {
        InteractionScript script;
        W* w = openSuppliers();
        click(w->Command1);
        fillEditor(w, QStringLiteral("N1"), QStringLiteral("新公司"), QStringLiteral("2020-1-1"),
                   QString());
        const testsupport::WriteBetween other(
            *db_, QStringLiteral("INSERT INTO 供方信息"),
            QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES "
                           "('N1', '别处', '2020-01-01')"));
        click(w->Command3);
        QVERIFY(other.ran());
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(QStringLiteral("SELECT 供应商名称 FROM 供方信息 WHERE 供应商编号 = 'N1'")),
                 (QStringList{"新公司"}));
    }

    // Dates as SQL Server returns date columns read as text: listed, edited and compared with
    // today as dates.
    void datesWithATimeOfDayAreDates() {
        db_->exec(QStringLiteral("UPDATE 供方信息 SET 开始日期 = '2020-01-05T00:00:00.000', "
                                 "结束日期 = ? WHERE 供应商编号 = 'S2'"),
                  {kTomorrow + QStringLiteral("T00:00:00.000")});
        addService(*db_, QStringLiteral("S2"), QStringLiteral("绿化"),
                   kToday + QStringLiteral(" 00:00:00"));
        InteractionScript script;
        W* w = openSuppliers();
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"S1", "S2", "S5"}));
        clickSupplier(w, QStringLiteral("S2"));
        QCOMPARE(gridRows(w->MSFlexGrid1, 4, 5).at(1), QStringLiteral("2020-01-05|2026-03-10"));
        QCOMPARE(w->Text3->text(), QStringLiteral("2020-01-05"));
        QCOMPARE(gridRows(w->MSFlexGrid2, 4, 5), (QStringList{"2020-01-01|2026-03-09"}));
        click(w->Command3);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(QStringLiteral("SELECT 开始日期, 结束日期 FROM 供方信息 WHERE 供应商编号 = "
                                      "'S2'")),
                 (QStringList{"2020-01-05|2026-03-10"}));
        // A service ending today has ended.
        w->SSTab1->setCurrentIndex(2);
        testsupport::clickRow(w->MSFlexGrid2, 1);
        script.expectMessage(kServiceStopped);
        click(w->Command8);
        QCOMPARE(script.messages().size(), 1);
    }

    void tabButtonsSwitchTabs() {
        W* w = openSuppliers();
        const std::pair<QPushButton*, int> steps[] = {{w->Command6, 1},  {w->Command2, 2},
                                                      {w->Command7, 3},  {w->Command13, 2},
                                                      {w->Command11, 1}, {w->Command39, 0}};
        for (const auto& [b, tab] : steps) {
            b->click();
            QCOMPARE(w->SSTab1->currentIndex(), tab);
        }
    }
};

class TestSupplierProfile : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;
    const QString kProfile = QStringLiteral(
        "SELECT 供应商编号, 中文名称, 英文名称, 注册日期, 注册资金, 企业类型, 备注 FROM "
        "供方单位基本信息 ORDER BY ID");

    W* openOn(const QString& code) {
        W* w = openSuppliers();
        clickSupplier(w, code);
        w->SSTab1->setCurrentIndex(1);
        return w;
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addRegister(*db_);
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void theProfileIsEmptyBeforeASupplierIsChosen() {
        W* w = openSuppliers();
        w->SSTab1->setCurrentIndex(1);
        QVERIFY(w->Combo2->currentText().isEmpty());
        QVERIFY(w->DTPicker1->text().trimmed().isEmpty());
    }

    void boxesStoreNullBlanksOrTrimmedText() {
        InteractionScript script;
        W* w = openOn(QStringLiteral("S1"));
        // No profile yet: the picker shows today, and today is stored.
        QCOMPARE(w->DTPicker1->date(), QDate(2026, 3, 9));
        QVERIFY(w->Text8->text().isEmpty());
        w->Text8->setText(QStringLiteral("  甲公司  "));
        w->Text9->setText(QStringLiteral("   "));
        w->Text12->setText(QStringLiteral("   "));
        w->Combo2->setEditText(QStringLiteral("' OR '1'='1"));
        click(w->Command5);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(kProfile), (QStringList{"S1|甲公司||2026-03-09|NULL|' OR '1'='1|NULL"}));

        // A second save updates the one row.
        w->Combo2->setCurrentIndex(1);
        w->Text12->setText(QStringLiteral("1234.5"));
        w->Text21->setPlainText(QStringLiteral("备注"));
        click(w->Command5);
        QCOMPARE(table(kProfile), (QStringList{"S1|甲公司||2026-03-09|1234.5|民营|备注"}));

        // Shown again as stored.
        clickSupplier(w, QStringLiteral("S2"));
        QVERIFY(w->Text12->text().isEmpty());
        clickSupplier(w, QStringLiteral("S1"));
        QCOMPARE(w->Text8->text(), QStringLiteral("甲公司"));
        QCOMPARE(w->Text9->text(), QString());
        QCOMPARE(w->Text12->text(), QStringLiteral("1234.50"));
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("民营"));
        QCOMPARE(w->Text21->toPlainText(), QStringLiteral("备注"));
    }

    void capitalShowsWithTwoDecimals_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1234.5") << QVariant(1234.5) << QStringLiteral("1234.50");
        QTest::newRow("zero") << QVariant(0) << QStringLiteral(".00");
        QTest::newRow("NULL") << QVariant() << QString();
    }

    void capitalShowsWithTwoDecimals() {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        db_->exec(QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, 注册资金) VALUES "
                                 "('S1', ?)"),
                  {stored});
        W* w = openOn(QStringLiteral("S1"));
        QCOMPARE(w->Text12->text(), shown);
    }

    void capitalThatIsNoNumberIsRefused() {
        InteractionScript script;
        W* w = openOn(QStringLiteral("S1"));
        w->Text12->setText(QStringLiteral("abc"));
        script.expectMessage(QStringLiteral("请输入数字"));
        click(w->Command5);
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(QApplication::focusWidget(), w->Text12);
        QVERIFY(table(kProfile).isEmpty());
    }

    void storedNullDateStaysNull() {
        db_->exec(
            QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, 注册日期) "
                           "VALUES ('S1', '甲', NULL)"));
        W* w = openOn(QStringLiteral("S1"));
        QVERIFY(w->DTPicker1->text().trimmed().isEmpty());
        click(w->Command5);
        QCOMPARE(table(kProfile), (QStringList{"S1|甲|NULL|NULL|NULL|NULL|NULL"}));
        w->DTPicker1->setDate(QDate(2001, 2, 3));
        click(w->Command5);
        QCOMPARE(table(kProfile), (QStringList{"S1|甲|NULL|2001-02-03|NULL|NULL|NULL"}));
    }

    // A picker the user blanks stores NULL, whether it showed today (no profile yet) or a
    // stored date.
    void aBlankedPickerStoresNull_data() {
        QTest::addColumn<QVariant>("stored");  // invalid: no profile yet
        QTest::newRow("no profile yet") << QVariant();
        QTest::newRow("a stored date") << QVariant(QStringLiteral("2001-02-03"));
        QTest::newRow("a stored date with a time")
            << QVariant(QStringLiteral("2001-02-03 10:00:00"));
    }

    void aBlankedPickerStoresNull() {
        QFETCH(QVariant, stored);
        if (stored.isValid()) {
            db_->exec(QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, "
                                     "注册日期) VALUES ('S1', '甲', ?)"),
                      {stored});
        }
        InteractionScript script;
        W* w = openOn(QStringLiteral("S1"));
        QVERIFY(!w->DTPicker1->text().trimmed().isEmpty());
        testsupport::blankDate(w->DTPicker1);
        QVERIFY(w->DTPicker1->text().trimmed().isEmpty());
        w->Text8->setText(QStringLiteral("甲"));
        click(w->Command5);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(kProfile), (QStringList{"S1|甲|NULL|NULL|NULL|NULL|NULL"}));
        // Shown again, the supplier's picker is blank, and stays NULL through another save.
        clickSupplier(w, QStringLiteral("S2"));
        clickSupplier(w, QStringLiteral("S1"));
        QVERIFY(w->DTPicker1->text().trimmed().isEmpty());
        click(w->Command5);
        QCOMPARE(table(kProfile), (QStringList{"S1|甲|NULL|NULL|NULL|NULL|NULL"}));
    }

    // A stored 注册日期 is kept by a save as stored until a date is picked, whether the picker
    // shows it or not.
    void aStoredDateIsKeptUntilAnotherIsPicked_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QString>("saved");
        QTest::newRow("before 1900") << QStringLiteral("1899-12-31") << QDate() << "1899-12-31";
        QTest::newRow("the picker's blank day")
            << QStringLiteral("1900-01-01") << QDate() << "1900-01-01";
        QTest::newRow("no date") << QStringLiteral("不详") << QDate() << "不详";
        QTest::newRow("with a T time")
            << QStringLiteral("2001-02-03T00:00:00") << QDate(2001, 2, 3) << "2001-02-03T00:00:00";
        QTest::newRow("with a time")
            << QStringLiteral("2001-02-03 10:00:00") << QDate(2001, 2, 3) << "2001-02-03 10:00:00";
    }

    void aStoredDateIsKeptUntilAnotherIsPicked() {
        QFETCH(QString, stored);
        QFETCH(QDate, shown);
        QFETCH(QString, saved);
        db_->exec(QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, 注册日期) "
                                 "VALUES ('S1', '甲', ?)"),
                  {stored});
        InteractionScript script;
        W* w = openOn(QStringLiteral("S1"));
        if (shown.isValid()) {
            QCOMPARE(w->DTPicker1->date(), shown);
        } else {
            QVERIFY(w->DTPicker1->text().trimmed().isEmpty());
        }
        w->Text8->setText(QStringLiteral("甲改"));
        click(w->Command5);
        QCOMPARE(table(kProfile), (QStringList{"S1|甲改|NULL|" + saved + "|NULL|NULL|NULL"}));
        // Another supplier shown and this one again: still kept.
        clickSupplier(w, QStringLiteral("S2"));
        clickSupplier(w, QStringLiteral("S1"));
        click(w->Command5);
        QCOMPARE(table(kProfile), (QStringList{"S1|甲改|NULL|" + saved + "|NULL|NULL|NULL"}));
        // A date picked replaces it.
        w->DTPicker1->setDate(QDate(2002, 3, 4));
        click(w->Command5);
        QCOMPARE(table(kProfile), (QStringList{"S1|甲改|NULL|2002-03-04|NULL|NULL|NULL"}));
        QVERIFY(script.messages().isEmpty());
    }

    // A supplier with two profile rows from elsewhere: the first is shown and updated, the
    // other left alone.
    void twoProfileRowsShowAndUpdateTheFirst() {
        for (const char* name : {"甲一", "甲二"}) {
            db_->exec(QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, "
                                     "注册日期) VALUES ('S1', ?, '2001-02-03')"),
                      {QString::fromUtf8(name)});
        }
        W* w = openOn(QStringLiteral("S1"));
        QCOMPARE(w->Text8->text(), QStringLiteral("甲一"));
        w->Text8->setText(QStringLiteral("甲改"));
        click(w->Command5);
        QCOMPARE(table(kProfile), (QStringList{"S1|甲改|NULL|2001-02-03|NULL|NULL|NULL",
                                               "S1|甲二|NULL|2001-02-03|NULL|NULL|NULL"}));
    }

    void nothingShownSavesNothing() {
        InteractionScript script;
        W* w = openSuppliers();
        for (QPushButton* b : {w->Command5, w->Command9, w->Command12}) {
            b->click();
        }
        QVERIFY(script.messages().isEmpty());
        QVERIFY(table(kProfile).isEmpty());
        QVERIFY(table(QStringLiteral("SELECT * FROM 供方服务内容信息")).isEmpty());
    }
};

class TestSupplierServices : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;
    const QString kServices = QStringLiteral(
        "SELECT 供应商编号, 服务内容, 开始日期, 结束日期, 备注 FROM 供方服务内容信息 ORDER BY ID");

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addRegister(*db_);
        addService(*db_, QStringLiteral("S1"), QStringLiteral("保洁"), kToday);
        addService(*db_, QStringLiteral("S1"), QStringLiteral("维修"), kTomorrow);
        addService(*db_, QStringLiteral("S2"), QStringLiteral("绿化"));
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void listsTheShownSuppliersServices() {
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 6),
                 (QStringList{"1|S1|甲公司|保洁|2020-01-01|2026-03-09|",
                              "2|S1|甲公司|维修|2020-01-01|2026-03-10|"}));
        QCOMPARE(w->MSFlexGrid2->Row(), 2);
    }

    void stoppedAndRunningServices_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("ends today") << QStringLiteral("保洁") << true;
        QTest::newRow("ends tomorrow") << QStringLiteral("维修") << false;
    }

    void stoppedAndRunningServices() {
        QFETCH(QString, service);
        QFETCH(bool, stopped);
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        w->SSTab1->setCurrentIndex(2);
        const int row = rowOf(w->MSFlexGrid2, 3, service);
        testsupport::clickRow(w->MSFlexGrid2, row);
        QCOMPARE(w->Text24->text(), service);
        const QStringList before = table(kServices);
        if (stopped) {
            script.expectMessage(kServiceStopped).expectMessage(kServiceStopped);
            click(w->Command9);
            click(w->Command8);
            QCOMPARE(script.messages().size(), 2);
            QCOMPARE(table(kServices), before);
            return;
        }
        w->Text24->setText(QStringLiteral(" 维修改 "));
        w->Text25->setText(QStringLiteral("2021/2/3"));
        click(w->Command9);
        QCOMPARE(table(kServices).at(1), QStringLiteral("S1|维修改|2021-02-03|2026-03-10|NULL"));
        QCOMPARE(w->MSFlexGrid2->TextMatrix(row, 3), QStringLiteral("维修改"));
        click(w->Command8);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(kServices).at(1), QStringLiteral("S1|维修改|2021-02-03|2026-03-09|NULL"));
        QCOMPARE(w->MSFlexGrid2->TextMatrix(row, 5), kToday);
        // Stopped now: the next edit is refused.
        script.expectMessage(kServiceStopped);
        click(w->Command9);
        QCOMPARE(script.messages().size(), 1);
    }

    void addThenSaveUpdatesTheNewRow() {
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S2"));
        click(w->Command10);
        QCOMPARE(w->Command10->text(), QStringLiteral("取消新增"));
        w->Text24->setText(QStringLiteral("O'Brien 服务"));
        w->Text25->setText(QStringLiteral("2025-1-2"));
        w->Text26->setText(QStringLiteral("abc"));
        script.expectMessage(QStringLiteral("请输入正确的日期格式"));
        click(w->Command9);
        QCOMPARE(QApplication::focusWidget(), w->Text26);
        w->Text26->clear();
        w->Text27->setPlainText(QStringLiteral("  "));
        click(w->Command9);
        QCOMPARE(w->Command10->text(), QStringLiteral("新增"));
        QCOMPARE(table(kServices).last(), QStringLiteral("S2|O'Brien 服务|2025-01-02|NULL|NULL"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 3);
        QCOMPARE(w->MSFlexGrid2->Row(), 2);
        QCOMPARE(w->MSFlexGrid2->TextMatrix(2, 7),
                 db_->conn().scalar("SELECT max(ID) FROM 供方服务内容信息").toString());
        w->Text24->setText(QStringLiteral("改"));
        click(w->Command9);
        QCOMPARE(table(kServices).size(), 4);
        QCOMPARE(table(kServices).last(), QStringLiteral("S2|改|2025-01-02|NULL|NULL"));
    }

    void aServiceGoneMeanwhileIsReported() {
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S2"));
        testsupport::clickRow(w->MSFlexGrid2, 1);
        db_->exec(QStringLiteral("DELETE FROM 供方服务内容信息 WHERE 服务内容 = '绿化'"));
        script.expectMessage(QStringLiteral("该服务已不存在"));
        click(w->Command9);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
    }

    // Another program removes S1 with its services and adds a new S1 with a profile, a service
    // and a served department: a click on the S1 still listed shows nothing of the new
    // supplier, says so once and reads the list again; the new S1 is then picked as any other.
    void aSupplierAddedAgainShowsNothingWhenPicked() {
        InteractionScript script;
        W* w = openSuppliers();
        db_->exec(QStringLiteral("DELETE FROM 供方信息 WHERE 供应商编号 = 'S1'"));
        db_->exec(QStringLiteral("DELETE FROM 供方服务内容信息 WHERE 供应商编号 = 'S1'"));
        addSupplier(*db_, QStringLiteral("S1"), QStringLiteral("新公司"), null());
        addService(*db_, QStringLiteral("S1"), QStringLiteral("安保"));
        db_->exec(QStringLiteral(
            "INSERT INTO 供方单位基本信息 (供应商编号, 中文名称) VALUES ('S1', '新公司全称')"));
        db_->exec(QStringLiteral(
            "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0102')"));
        script.expectMessage(QStringLiteral("该供应商已不存在，列表将重新读取"));
        clickSupplier(w, QStringLiteral("S1"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->Text8->text().isEmpty());
        QVERIFY(marked(w).isEmpty());
        QCOMPARE(shownCodes(w), QStringList(3, QString()));
        QVERIFY(!w->shownSupplier());
        QCOMPARE(column(w->MSFlexGrid1, 2), (QStringList{"乙公司", "戊公司", "新公司"}));

        clickSupplier(w, QStringLiteral("S1"));
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(column(w->MSFlexGrid2, 3), QStringList{"安保"});
        QCOMPARE(w->Text8->text(), QStringLiteral("新公司全称"));
        QCOMPARE(marked(w), QStringList{"0102"});
    }

    // The services cannot be read when another supplier is picked: one box, once the read's
    // transaction is over, and nothing of the supplier shown before stays shown, nor is anything
    // written under either.
    void aFailedReadOfAPickShowsNoSupplier() {
        db_->exec(QStringLiteral(
            "INSERT INTO 供方单位基本信息 (供应商编号, 中文名称) VALUES ('S1', '甲公司全称')"));
        db_->exec(QStringLiteral(
            "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0101')"));
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 3);
        QCOMPARE(w->Text8->text(), QStringLiteral("甲公司全称"));
        db_->exec(QStringLiteral("DROP TABLE 供方服务内容信息"));
        script.expectMessage(QStringLiteral("供方服务内容信息"));
        clickSupplier(w, QStringLiteral("S2"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(!shown(script).text.contains(QStringLiteral("程序错误")));
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->Text8->text().isEmpty());
        QVERIFY(marked(w).isEmpty());
        QCOMPARE(shownCodes(w), QStringList(3, QString()));
        QVERIFY(!w->shownSupplier());
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        for (const QPushButton* b :
             {w->Command4, w->Command5, w->Command10, w->Command9, w->Command8, w->Command12}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
    }

    // Paths where the window's code, not the user, would choose the service: S2's list filled,
    // read again after 确定 or 终止 found the service gone (another console deleted 绿化 and
    // added 绿化二), and an add given up. Nothing is shown then: typing into the editor, 确定,
    // 终止, Enter and Space write no service; a pick shows one, and the writes act on it.
    void nothingPickedWritesNoService_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<QStringList>("listed");
        // S2's services after the pick's writes.
        QTest::addColumn<QStringList>("written");
        const QStringList first{"绿化", "安保"};
        const QStringList again{"安保", "绿化二"};
        const QStringList firstWritten{"绿化|NULL|NULL", "安保|2026-03-09|改了"};
        const QStringList againWritten{"安保|2026-03-09|改了", "绿化二|NULL|NULL"};
        QTest::newRow("listed") << 0 << first << firstWritten;
        QTest::newRow("read again after 确定") << 1 << again << againWritten;
        QTest::newRow("read again after 终止") << 2 << again << againWritten;
        QTest::newRow("add given up") << 3 << first << firstWritten;
    }
    void nothingPickedWritesNoService() {
        QFETCH(int, path);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, written);
        addService(*db_, QStringLiteral("S2"), QStringLiteral("安保"), kTomorrow);
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S2"));
        w->SSTab1->setCurrentIndex(2);
        if (path == 1 || path == 2) {
            clickRow(w->MSFlexGrid2, rowOf(w->MSFlexGrid2, 3, QStringLiteral("绿化")));
            db_->exec(QStringLiteral("DELETE FROM 供方服务内容信息 WHERE 服务内容 = '绿化'"));
            addService(*db_, QStringLiteral("S2"), QStringLiteral("绿化二"));
            w->Text24->setText(QStringLiteral("ASVC"));
            script.expectMessage(QStringLiteral("该服务已不存在，列表将重新读取"));
            click(path == 1 ? w->Command9 : w->Command8);
        } else if (path == 3) {
            click(w->Command10);
            w->Text24->setText(QStringLiteral("新服务"));
            click(w->Command10);
        }
        QCOMPARE(column(w->MSFlexGrid2, 3), listed);
        const QStringList before = table(kServices);

        w->Text24->setText(QStringLiteral("ASVC"));
        w->Text25->setText(QStringLiteral("2026-01-01"));
        click(w->Command9);
        click(w->Command8);
        w->MSFlexGrid2->setFocus();
        QTest::keyClick(w->MSFlexGrid2, Qt::Key_Return);
        QTest::keyClick(w->MSFlexGrid2, Qt::Key_Space);
        click(w->Command9);
        QCOMPARE(table(kServices), before);
        QCOMPARE(script.messages().size(), path == 1 || path == 2 ? 1 : 0);
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid2));
        QVERIFY(!w->Command9->isEnabled());
        QVERIFY(!w->Command8->isEnabled());
        QCOMPARE(w->Command10->text(), QStringLiteral("新增"));

        // A pick shows the service; 新增 given up shows it again; the writes act on it.
        const int row = rowOf(w->MSFlexGrid2, 3, QStringLiteral("安保"));
        clickRow(w->MSFlexGrid2, row);
        QCOMPARE(w->Text24->text(), QStringLiteral("安保"));
        click(w->Command10);
        QVERIFY(w->Text24->text().isEmpty());
        click(w->Command10);
        QCOMPARE(w->Text24->text(), QStringLiteral("安保"));
        QCOMPARE(w->MSFlexGrid2->Row(), row);
        QVERIFY(w->MSFlexGrid2->marksRow());
        w->Text27->setPlainText(QStringLiteral("改了"));
        click(w->Command9);
        click(w->Command8);
        QCOMPARE(table(QStringLiteral("SELECT 服务内容, 结束日期, 备注 FROM 供方服务内容信息 "
                                      "WHERE 供应商编号 = 'S2' ORDER BY ID")),
                 written);
        QCOMPARE(script.messages().size(), path == 1 || path == 2 ? 1 : 0);
    }

    // The supplier found gone by any tab's write: the services tab lists nothing and acts on
    // no service, like the other tabs, and a new service being entered is dropped. The list
    // marks no supplier, and nothing on any tab writes until the user picks one: a second
    // try, 新增 and 确定 of the services ask and write nothing.
    void aSupplierGoneEmptiesTheServices_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("adding");
        QTest::newRow("供应商编辑 确定") << 0 << false;
        QTest::newRow("单位基本信息 确定") << 1 << false;
        QTest::newRow("服务 终止") << 2 << false;
        QTest::newRow("服务 新增") << 2 << true;
        QTest::newRow("对应部门 确定") << 3 << false;
    }
    void aSupplierGoneEmptiesTheServices() {
        QFETCH(int, tab);
        QFETCH(bool, adding);
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        w->SSTab1->setCurrentIndex(2);
        clickRow(w->MSFlexGrid2, rowOf(w->MSFlexGrid2, 3, QStringLiteral("维修")));
        if (adding) {
            click(w->Command10);
            w->Text24->setText(QStringLiteral("绿化"));
            w->Text25->setText(QStringLiteral("2026-01-01"));
        }
        db_->exec(QStringLiteral("DELETE FROM 供方信息 WHERE 供应商编号 = 'S1'"));
        const QStringList before = table(kServices);
        w->SSTab1->setCurrentIndex(tab);
        script.expectMessage(QStringLiteral("该供应商已不存在，列表将重新读取"));
        QPushButton* const writes[] = {w->Command3, w->Command5, adding ? w->Command9 : w->Command8,
                                       w->Command12};
        click(writes[tab]);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->Text22->text().isEmpty());
        QVERIFY(w->Text24->text().isEmpty());
        QCOMPARE(w->Command10->text(), QStringLiteral("新增"));
        QVERIFY(!w->Command9->isEnabled());
        QVERIFY(!w->Command8->isEnabled());
        QCOMPARE(table(kServices), before);
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        const QList<QPushButton*> writing{w->Command3, w->Command4, w->Command5, w->Command10,
                                          w->Command9, w->Command8, w->Command12};
        for (const QPushButton* b : writing) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        click(writes[tab]);
        click(w->Command10);
        click(w->Command9);
        w->SSTab1->setCurrentIndex(0);
        w->MSFlexGrid1->setFocus();
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QVERIFY(!w->shownSupplier());
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(table(kServices), before);

        clickSupplier(w, QStringLiteral("S2"));
        for (const QPushButton* b :
             {w->Command3, w->Command4, w->Command5, w->Command10, w->Command12}) {
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        }
    }

    // The window is in one mode at a time: a click on a listed supplier ends the register's
    // add, and the register's 新增 ends a service add.
    void buttonsFollowTheOneMode_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("buttons");
        QTest::newRow("empty list: 新增, 取消新增")
            << 0 << QStringLiteral("编号 新增 确定× 终止× 新增× 确定× 终止×");
        QTest::newRow("新增, a click on S2")
            << 1 << QStringLiteral("编号× 新增 确定 终止 新增 确定× 终止×");
        QTest::newRow("S1's service 新增, the register's 新增")
            << 2 << QStringLiteral("编号 取消新增 确定 终止× 新增× 确定× 终止×");
        QTest::newRow("S1's service 新增, the register's 新增, the new supplier saved")
            << 3 << QStringLiteral("编号× 新增 确定 终止 新增 确定× 终止×");
    }
    void buttonsFollowTheOneMode() {
        QFETCH(int, path);
        QFETCH(QString, buttons);
        InteractionScript script;
        if (path == 0) {
            db_->exec(QStringLiteral("DELETE FROM 供方信息"));
        }
        W* w = openSuppliers();
        if (path >= 2) {
            clickSupplier(w, QStringLiteral("S1"));
            w->SSTab1->setCurrentIndex(2);
            click(w->Command10);
            w->SSTab1->setCurrentIndex(0);
        }
        click(w->Command1);
        if (path == 0) {
            click(w->Command1);
        } else if (path == 1) {
            clickSupplier(w, QStringLiteral("S2"));
        } else if (path == 3) {
            fillEditor(w, QStringLiteral("S9"), QStringLiteral("新公司"),
                       QStringLiteral("2026-01-01"), {});
            click(w->Command3);
        }
        QCOMPARE(buttonStates(w), buttons);
        QVERIFY(script.messages().isEmpty());
    }

    // Suppliers " GF01" and "GF01", both stored so by another program: picking each lists its
    // own service, and each write lands under the supplier picked, never "gone".
    void writesLandUnderTheCodeAsStored_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("write");
        // A row filed under the code after the write: %1 its service, %2 its name.
        QTest::addColumn<QString>("landed");
        const std::pair<const char*, const char*> writes[] = {
            {"供应商 确定", "供方|%2改|NULL"},       {"供应商 终止", "供方|%2|2026-03-09"},
            {"单位基本信息 确定", "资料|全称|NULL"}, {"服务 新增", "服务|安保|NULL"},
            {"服务 修改", "服务|改|NULL"},           {"服务 终止", "服务|%1|2026-03-09"},
            {"对应部门 确定", "部门|0101|NULL"}};
        for (const QString& code : {QStringLiteral(" GF01"), QStringLiteral("GF01")}) {
            int write = 0;
            for (const auto& [name, landed] : writes) {
                QTest::addRow("\"%s\" %s", qPrintable(code), name)
                    << code << write++ << QString::fromUtf8(landed);
            }
        }
    }
    void writesLandUnderTheCodeAsStored() {
        QFETCH(QString, code);
        QFETCH(int, write);
        QFETCH(QString, landed);
        const QString other =
            code.startsWith(QLatin1Char(' ')) ? QStringLiteral("GF01") : QStringLiteral(" GF01");
        const auto nameOf = [](const QString& c) {
            return c.startsWith(QLatin1Char(' ')) ? QStringLiteral("甲") : QStringLiteral("乙");
        };
        const auto serviceOf = [](const QString& c) {
            return c.startsWith(QLatin1Char(' ')) ? QStringLiteral("保洁") : QStringLiteral("维修");
        };
        for (const QString& c : {code, other}) {
            addSupplier(*db_, c, nameOf(c), null());
            addService(*db_, c, serviceOf(c));
        }
        const auto filedUnder = [](const QString& c) {
            return table(
                QStringLiteral(
                    "SELECT '供方', 供应商名称, 结束日期 FROM 供方信息 WHERE 供应商编号 = ? "
                    "UNION ALL SELECT '服务', 服务内容, 结束日期 FROM 供方服务内容信息 "
                    "WHERE 供应商编号 = ? "
                    "UNION ALL SELECT '资料', 中文名称, NULL FROM 供方单位基本信息 "
                    "WHERE 供应商编号 = ? "
                    "UNION ALL SELECT '部门', 职能部门编号, NULL FROM 供方对应部门 "
                    "WHERE 供应商编号 = ? ORDER BY 1, 2"),
                {c, c, c, c});
        };
        const QStringList othersRows = filedUnder(other);
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, code);
        QCOMPARE(w->Text1->text(), code);
        QCOMPARE(column(w->MSFlexGrid2, 3), QStringList{serviceOf(code)});
        const std::optional<qint64> picked = w->shownSupplier();
        constexpr int kTabOfWrite[] = {0, 0, 1, 2, 2, 2, 3};
        w->SSTab1->setCurrentIndex(kTabOfWrite[write]);
        switch (write) {
            case 0:
                w->Text2->setText(nameOf(code) + QStringLiteral("改"));
                click(w->Command3);
                break;
            case 1:
                click(w->Command4);
                break;
            case 2:
                w->Text8->setText(QStringLiteral("全称"));
                click(w->Command5);
                break;
            case 3:
                click(w->Command10);
                w->Text24->setText(QStringLiteral("安保"));
                w->Text25->setText(QStringLiteral("2026-01-01"));
                click(w->Command9);
                break;
            case 4:
                clickRow(w->MSFlexGrid2, 1);
                w->Text24->setText(QStringLiteral("改"));
                click(w->Command9);
                break;
            case 5:
                clickRow(w->MSFlexGrid2, 1);
                click(w->Command8);
                break;
            default:
                toggle(w, QStringLiteral("0101"));
                click(w->Command12);
        }
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(w->shownSupplier(), picked);
        QCOMPARE(shownCodes(w), QStringList(3, code));
        landed.replace(QStringLiteral("%1"), serviceOf(code))
            .replace(QStringLiteral("%2"), nameOf(code));
        QVERIFY2(filedUnder(code).contains(landed),
                 qPrintable(filedUnder(code).join(QLatin1Char(','))));
        QCOMPARE(filedUnder(other), othersRows);
    }

    void registerAddEmptiesTheGrid() {
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 3);
        click(w->Command1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        // "确定" and "终止" of the services then have nothing to act on.
        InteractionScript script;
        click(w->Command8);
        QVERIFY(script.messages().isEmpty());
    }
};

class TestSupplierDepartments : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;
    const QString kServed = QStringLiteral(
        "SELECT 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = 'S1' ORDER BY 职能部门编号");

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        // 0102 has a child 010201 with a child 01020101; 0103 has ended.
        db_->exec(
            QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES "
                           "('010201', '一部甲组', NULL), ('01020101', '甲组一班', NULL), "
                           "('0103', '撤销部', '2020-01-01')"));
        db_->exec(
            QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) "
                           "VALUES ('010201', '0102', '2020-01-01'), ('01020101', '010201', "
                           "'2020-01-01'), ('0103', '01', '2020-01-01')"));
        addRegister(*db_);
        for (const char* dept : {"0101", "0103"}) {
            db_->exec(QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES "
                                     "('S1', ?)"),
                      {QString::fromUtf8(dept)});
        }
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void marksShowTheServedDepartments() {
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        QCOMPARE(marked(w), (QStringList{"0101"}));
        QVERIFY(w->TreeView1->Node(QStringLiteral("$01"))->Expanded());
        clickSupplier(w, QStringLiteral("S2"));
        QVERIFY(marked(w).isEmpty());
    }

    void aMarkSpreadsToTheSubtreeOnly() {
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        toggle(w, QStringLiteral("0102"));
        QCOMPARE(marked(w), (QStringList{"0101", "0102", "010201", "01020101"}));
        toggle(w, QStringLiteral("010201"));
        QCOMPARE(marked(w), (QStringList{"0101", "0102"}));
        toggle(w, QStringLiteral("01"));
        QCOMPARE(marked(w), (QStringList{"01", "0101", "0102", "010201", "01020101"}));
    }

    // The save writes every mark (a parent's descendants with it) and drops the served
    // department the tree does not show.
    void saveReplacesTheSuppliersRows() {
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        toggle(w, QStringLiteral("010201"));
        click(w->Command12);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(kServed), (QStringList{"0101", "010201", "01020101"}));

        toggle(w, QStringLiteral("0101"));
        toggle(w, QStringLiteral("010201"));
        click(w->Command12);
        QVERIFY(table(kServed).isEmpty());
    }

    void aFailedSaveLeavesTheRowsAsTheyWere() {
        InteractionScript script;
        W* w = openSuppliers();
        clickSupplier(w, QStringLiteral("S1"));
        toggle(w, QStringLiteral("0102"));
        const QStringList before = table(kServed);
        db_->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 供方对应部门 WHEN "
                           "NEW.职能部门编号 = '010201' BEGIN SELECT RAISE(ABORT, '拒绝'); END"));
        script.expectMessage(QStringLiteral("拒绝"));
        click(w->Command12);
        QCOMPARE(table(kServed), before);
    }
};

QELMORA_TEST_SUITE(TestSupplierRegister)
QELMORA_TEST_SUITE(TestSupplierProfile)
QELMORA_TEST_SUITE(TestSupplierServices)
QELMORA_TEST_SUITE(TestSupplierDepartments)
#include "tst_suppliers.moc"
