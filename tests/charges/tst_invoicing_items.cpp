#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "suite.h"

#include "charges/invoicing_items.h"
#include "controls.h"
#include "files.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/dir_lists.h"
#include "platform/folders.h"
#include "platform/list_helpers.h"
#include "platform/placement.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "window_test.h"

using testsupport::click;
using testsupport::clickCell;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::shown;
using testsupport::table;
using testsupport::typeText;
using W = frm开票项目设置;

namespace {

const QString kStored = QStringLiteral(
    "SELECT 管理处, DH, 应税科目, SKDH, SKXM, 税率, typeof(税率) FROM 税控盘收费项目设置 "
    "ORDER BY 管理处, len(DH), DH");
const QString kIncomplete = QStringLiteral("行，数据不完整，请核对");
const QString kDone = QStringLiteral("应用到其他项目完成！");
const QString kCopyQuestion = QStringLiteral("一旦应用到所选项目");

void addProject(FixtureDb& db, const QString& code, const QString& name,
                const QVariant& ended = {}) {
    db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 终止日期) VALUES (?, ?, ?)"),
            {code, name, ended});
}

void addStored(FixtureDb& db, const QString& project, const QString& item, const QVariant& account,
               const QString& diskCode, const QString& diskName, const QVariant& rate) {
    db.exec(
        QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {project, item, account, diskCode, diskName, rate});
}

// Accounts 2221 with 222101 and 222102. Live items 1 (its own account 222101), 2 (a name with
// a blank, no account) and 10 (an account code that names no account); item 5 has ended.
// Projects P1 "A B" and P2 "A C" with rows, P3 without, and the ended X'1. P1's row for item
// 10 names no account either.
void addFixture(FixtureDb& db) {
    const QString account =
        QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES (?, ?, ?)");
    db.exec(account, {QStringLiteral("2221"), QStringLiteral("应交税费"), QVariant()});
    db.exec(account,
            {QStringLiteral("222101"), QStringLiteral("销项税额"), QStringLiteral("2221")});
    db.exec(account,
            {QStringLiteral("222102"), QStringLiteral("进项税额"), QStringLiteral("2221")});
    const QString item = QStringLiteral(
        "INSERT INTO SetupSFXM (DH, XM, 显示名称, 应税科目, 终止日期) VALUES (?, ?, ?, ?, ?)");
    db.exec(item, {QStringLiteral("1"), QStringLiteral("物业管理费"), QStringLiteral("物业费"),
                   QStringLiteral("222101"), QVariant()});
    db.exec(item, {QStringLiteral("2"), QStringLiteral("停车 月租"), QStringLiteral("停车费"),
                   QVariant(), QVariant()});
    db.exec(item, {QStringLiteral("10"), QStringLiteral("代收水费"), QVariant(),
                   QStringLiteral("9999"), QVariant()});
    db.exec(item, {QStringLiteral("5"), QStringLiteral("旧项目"), QStringLiteral("旧"), QVariant(),
                   QStringLiteral("2025-12-31")});
    addProject(db, QStringLiteral("P1"), QStringLiteral("A B"));
    addProject(db, QStringLiteral("P2"), QStringLiteral("A C"));
    addProject(db, QStringLiteral("P3"), QStringLiteral("城南"));
    addProject(db, QStringLiteral("X'1"), QStringLiteral("' OR '1'='1"),
               QStringLiteral("2025-01-01"));
    addStored(db, QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("222102"),
              QStringLiteral("101"), QStringLiteral("物业服务"), 6);
    addStored(db, QStringLiteral("P1"), QStringLiteral("10"), QStringLiteral("8888"),
              QStringLiteral("103"), QStringLiteral("代收 水费"), 0);
    addStored(db, QStringLiteral("P2"), QStringLiteral("2"), QVariant(), QStringLiteral("201"),
              QStringLiteral("停车服务"), 3);
    addStored(db, QStringLiteral("P2"), QStringLiteral("5"), QVariant(), QStringLiteral("205"),
              QStringLiteral("旧服务"), 6);
}

W* openItems() {
    return testsupport::openFromMenu<W>(QStringLiteral("增票开票项目设置"));
}

void choose(W* w, const QString& code) {
    for (int i = 0; i < w->Combo1->count(); ++i) {
        if (platform::ItemValue<QStringList>(w->Combo1, i).value(0) == code) {
            w->Combo1->setCurrentIndex(i);
            emit w->Combo1->activated(i);
            return;
        }
    }
    QFAIL("no such project");
}

// Columns 3 to 6 of the grid's rows.
QStringList cells(const W* w) {
    return gridRows(w->MSFlexGrid1, W::kAccount, W::kRate);
}

void fill(W* w, int row, const QString& code, const QString& name, const QString& rate) {
    w->MSFlexGrid1->setTextMatrix(row, W::kDiskCode, code);
    w->MSFlexGrid1->setTextMatrix(row, W::kDiskName, name);
    w->MSFlexGrid1->setTextMatrix(row, W::kRate, rate);
}

void tick(W* w, const QStringList& codes) {
    for (int i = 0; i < w->List1->count(); ++i) {
        if (codes.contains(platform::ItemValue<QStringList>(w->List1, i).value(0))) {
            w->List1->item(i)->setCheckState(Qt::Checked);
        }
    }
}

void openCopyPanel(W* w) {
    QTest::mouseClick(w->Label2, Qt::LeftButton);
    QVERIFY(w->Picture1->isVisible());
    QVERIFY(!w->MSFlexGrid1->isEnabled());
}

void checkPlainBox(const InteractionScript& script, const QString& text) {
    const ui::MessageCall call = shown(script);
    QCOMPARE(call.text, text);
    QCOMPARE(call.title, QString());
    QCOMPARE(call.icon, ui::Icon::None);
    QCOMPARE(call.buttons, ui::Buttons::Ok);
}

void paste(QWidget* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

class TestInvoicingItems : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addFixture(*db_);
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensWithTheLiveItemsAndNoProject() {
        InteractionScript script;
        W* w = openItems();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("开票项目设置"));
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, W::kId),
                 (QStringList{"1|1 物业管理费|物业费|222101 销项税额||||",
                              "2|2 停车 月租|停车费|||||", "3|10 代收水费||9999||||"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(0, W::kRate), QStringLiteral("税率（%）"));
        QCOMPARE(w->MSFlexGrid1->ColWidth(W::kId), 0);
        QCOMPARE(testsupport::items(w->Combo1),
                 (QStringList{"P1 A B", "P2 A C", "P3 城南", "X'1 ' OR '1'='1"}));
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(!w->Label2->isEnabled());
        for (QFrame* panel : {w->Picture1, w->Picture2, w->Picture3, w->Picture4, w->Picture5}) {
            QVERIFY(panel->isHidden());
        }
        // The account tree: flat build, parents collapsed.
        platform::TreeNode* parent = w->TreeView1->Node(QStringLiteral("$2221"));
        QVERIFY(parent != nullptr);
        QCOMPARE(parent->Children(), 2);
        QVERIFY(!parent->Expanded());
        QVERIFY(script.messages().isEmpty());
    }

    // Each item starts from its own account: an item the project has no row for never keeps
    // the account of the project shown before.
    void choosingAProjectShowsItsRows() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        QCOMPARE(cells(w),
                 (QStringList{"222102 进项税额|101|物业服务|6", "|||", "8888|103|代收 水费|0"}));
        QVERIFY(!w->MSFlexGrid1->TextMatrix(1, W::kId).isEmpty());
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Label2->isEnabled());
        QCOMPARE(testsupport::items(w->List1),
                 (QStringList{"P2 A C", "P3 城南", "X'1 ' OR '1'='1"}));

        choose(w, QStringLiteral("P2"));
        QCOMPARE(cells(w), (QStringList{"222101 销项税额|||", "|201|停车服务|3", "9999|||"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, W::kId), QString());
        choose(w, QStringLiteral("X'1"));
        QCOMPARE(cells(w), (QStringList{"222101 销项税额|||", "|||", "9999|||"}));
        QVERIFY(script.messages().isEmpty());
    }

    void anIncompleteRowRefusesTheWholeSave_data() {
        QTest::addColumn<QStringList>("row2");  // SKDH, SKXM, rate of the second row
        QTest::newRow("code only") << QStringList{"201", "", ""};
        QTest::newRow("code and name") << QStringList{"201", "停车", ""};
        QTest::newRow("rate only") << QStringList{"", "", "3"};
        QTest::newRow("a lone point") << QStringList{"201", "停车", "."};
    }

    void anIncompleteRowRefusesTheWholeSave() {
        QFETCH(QStringList, row2);
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        script.expectMessage(kIncomplete);
        W* w = openItems();
        choose(w, QStringLiteral("P3"));
        fill(w, 1, QStringLiteral("301"), QStringLiteral("物业"), QStringLiteral("6"));
        fill(w, 2, row2[0], row2[1], row2[2]);
        click(w->Command1);
        checkPlainBox(script, QStringLiteral("第2") + kIncomplete);
        QCOMPARE(table(*db_, kStored), before);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, W::kDiskCode), QStringLiteral("301"));
    }

    void nothingFilledSavesNothing() {
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P3"));
        click(w->Command1);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, kStored), before);
    }

    // A first save inserts; the next updates the same rows, the rate a number both times.
    // Apostrophes are stored as typed.
    void insertThenUpdate() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("X'1"));
        fill(w, 1, QStringLiteral("301"), QStringLiteral("' OR '1'='1"), QStringLiteral("6.5"));
        click(w->Command1);
        QVERIFY(
            table(*db_, kStored).contains(QStringLiteral("X'1|1|222101|301|' OR '1'='1|6.5|real")));
        const QString id = w->MSFlexGrid1->TextMatrix(1, W::kId);
        QVERIFY(!id.isEmpty());
        QVERIFY(w->Label2->isEnabled());

        w->MSFlexGrid1->setTextMatrix(1, W::kAccount, QString());
        fill(w, 1, QStringLiteral("302"), QStringLiteral("O'Neil"), QStringLiteral("13"));
        click(w->Command1);
        QCOMPARE(table(*db_,
                       QStringLiteral("SELECT ID, 应税科目, SKDH, SKXM, 税率, typeof(税率) FROM "
                                      "税控盘收费项目设置 WHERE 管理处 = ?"),
                       {QStringLiteral("X'1")}),
                 QStringList{id + QStringLiteral("|NULL|302|O'Neil|13|integer")});
        // The cell shows the item's own account again: the stored one is NULL.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, W::kAccount), QStringLiteral("222101 销项税额"));
        QVERIFY(script.messages().isEmpty());
    }

    // Emptying a saved row's cells never deletes it; the next save of other rows shows it again.
    // An account code naming no account is kept as it stands.
    void anEmptiedSavedRowStays() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        fill(w, 1, QString(), QString(), QString());
        fill(w, 2, QStringLiteral("102"), QStringLiteral("停车"), QStringLiteral("3"));
        click(w->Command1);
        QCOMPARE(table(*db_, kStored).mid(0, 3),
                 (QStringList{"P1|1|222102|101|物业服务|6|integer", "P1|2|NULL|102|停车|3|integer",
                              "P1|10|8888|103|代收 水费|0|integer"}));
        QCOMPARE(cells(w), (QStringList{"222102 进项税额|101|物业服务|6", "|102|停车|3",
                                        "8888|103|代收 水费|0"}));
    }

    void aFailedSaveKeepsTheCells() {
        db_->exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON 税控盘收费项目设置 WHEN NEW.SKDH = '999' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        script.expectMessage(QStringLiteral("refused"));
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        fill(w, 1, QStringLiteral("111"), QStringLiteral("改"), QStringLiteral("9"));
        fill(w, 2, QStringLiteral("999"), QStringLiteral("停车"), QStringLiteral("3"));
        click(w->Command1);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(table(*db_, kStored), before);
        QCOMPARE(cells(w).mid(0, 2), (QStringList{"222102 进项税额|111|改|9", "|999|停车|3"}));
    }

    void aFailedReopenKeepsTheCells() {
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        script.expectMessage(QStringLiteral("错误号"));
        W* w = openItems();
        choose(w, QStringLiteral("P3"));
        fill(w, 1, QStringLiteral("301"), QStringLiteral("物业"), QStringLiteral("6"));
        gConnString = QStringLiteral("Provider=SQLite;Data Source=") + db_->folder() +
                      QStringLiteral("/无此目录/x.db");
        click(w->Command1);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(cells(w).first(), QStringLiteral("222101 销项税额|301|物业|6"));
        gConnString = db_->connectionString();
        ReopenConnection();
        QCOMPARE(table(*db_, kStored), before);
    }

    // A row deleted meanwhile: nothing is written, the window says so and reads the project
    // again.
    void aSavedRowGoneMeanwhile() {
        InteractionScript script;
        script.expectMessage(QStringLiteral("已不存在"));
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        db_->exec(
            QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'P1' AND DH = '10'"));
        fill(w, 2, QStringLiteral("102"), QStringLiteral("停车"), QStringLiteral("3"));
        fill(w, 3, QStringLiteral("333"), QStringLiteral("水"), QStringLiteral("1"));
        click(w->Command1);
        checkPlainBox(script, QStringLiteral("第3行的开票设置已不存在，将重新读取"));
        QCOMPARE(table(*db_, kStored).filter(QStringLiteral("P1|")),
                 QStringList{"P1|1|222102|101|物业服务|6|integer"});
        QCOMPARE(cells(w), (QStringList{"222102 进项税额|101|物业服务|6", "|||", "9999|||"}));
    }

    // The editor opens with the cell's text selected whole; typing replaces it.
    void editorKeyRules_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("shows");
        QTest::newRow("code typed") << int(W::kDiskCode) << ""
                                    << "1a.2-"
                                    << ""
                                    << ""
                                    << "12";
        QTest::newRow("code pasted") << int(W::kDiskCode) << ""
                                     << "7"
                                     << "3b.4 "
                                     << ""
                                     << "734";
        QTest::newRow("code composed") << int(W::kDiskCode) << ""
                                       << "5"
                                       << ""
                                       << "一2三.0"
                                       << "520";
        QTest::newRow("rate typed") << int(W::kRate) << ""
                                    << "1.2.3x"
                                    << ""
                                    << ""
                                    << "1.23";
        QTest::newRow("rate pasted") << int(W::kRate) << ""
                                     << ""
                                     << "x5.5.5"
                                     << ""
                                     << "5.55";
        QTest::newRow("rate pasted after a point") << int(W::kRate) << ""
                                                   << "6."
                                                   << "2.5"
                                                   << ""
                                                   << "6.25";
        QTest::newRow("point over a selected rate") << int(W::kRate) << "1.5"
                                                    << "."
                                                    << ""
                                                    << ""
                                                    << ".";
        QTest::newRow("letter over a selected rate") << int(W::kRate) << "1.5"
                                                     << "x"
                                                     << ""
                                                     << ""
                                                     << "1.5";
        QTest::newRow("name") << int(W::kDiskName) << ""
                              << "A's 名"
                              << ".x"
                              << "表"
                              << "A's 名.x表";
    }

    void editorKeyRules() {
        QFETCH(int, col);
        QFETCH(QString, cell);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, composed);
        QFETCH(QString, shows);
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P3"));
        w->MSFlexGrid1->setTextMatrix(1, col, cell);
        clickCell(w->MSFlexGrid1, 1, col);
        QVERIFY(w->Text1->isVisible());
        QVERIFY(!w->Text1->isReadOnly());
        QCOMPARE(w->Text1->selectedText(), cell);
        typeText(w->Text1, typed);
        if (!pasted.isEmpty()) {
            paste(w->Text1, pasted);
        }
        testsupport::composeText(w->Text1, composed);
        QCOMPARE(w->Text1->text(), shows);
        // Text dragged from elsewhere is not taken.
        testsupport::dropText(w->Text1, QStringLiteral("9"), QPoint(1, w->Text1->height() / 2));
        QCOMPARE(w->Text1->text(), shows);
        QVERIFY(script.messages().isEmpty());
    }

    // Columns 0 to 2 and the hidden identity column get no editor, by the mouse or by Enter.
    void noEditorOutsideColumnsThreeToSix() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        for (const int col : {int(W::kItem), int(W::kDisplay)}) {
            clickCell(w->MSFlexGrid1, 1, W::kDiskCode);
            QVERIFY(w->Text1->isVisible());
            clickCell(w->MSFlexGrid1, 1, col);
            QVERIFY2(w->Text1->isHidden(), qPrintable(QString::number(col)));
            QVERIFY(w->Command3->isHidden());
        }
        w->MSFlexGrid1->setCol(W::kId);
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QVERIFY(w->Text1->isHidden());
        QCOMPARE(cells(w).first(), QStringLiteral("222102 进项税额|101|物业服务|6"));
    }

    // Enter writes the cell and moves on; an empty name cell is offered the item's name whole.
    void enterMovesAlongTheRow() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P3"));
        clickCell(w->MSFlexGrid1, 2, W::kDiskCode);
        typeText(w->Text1, QStringLiteral("123"));
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QVERIFY(!w->Label2->isEnabled());
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, W::kDiskCode), QStringLiteral("123"));
        QCOMPARE(w->MSFlexGrid1->Col(), int(W::kDiskName));
        QCOMPARE(w->Text1->text(), QStringLiteral("停车 月租"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, W::kDiskName), QString());
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, W::kDiskName), QStringLiteral("停车 月租"));
        QCOMPARE(w->MSFlexGrid1->Col(), int(W::kRate));
        QVERIFY(w->Text1->isVisible());
        typeText(w->Text1, QStringLiteral("3"));
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QVERIFY(w->Text1->isHidden());
        QCOMPARE(cells(w).at(1), QStringLiteral("|123|停车 月租|3"));
        // Enter on the grid opens the editor again; Esc closes it and leaves the cell.
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QVERIFY(w->Text1->isVisible());
        QCOMPARE(w->Text1->text(), QStringLiteral("3"));
        typeText(w->Text1, QStringLiteral("9"));
        QTest::keyClick(w->Text1, Qt::Key_Escape);
        QVERIFY(w->Text1->isHidden());
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, W::kRate), QStringLiteral("3"));

        // The save enables the link again.
        click(w->Command1);
        QCOMPARE(table(*db_, kStored).filter(QStringLiteral("P3|")),
                 QStringList{"P3|2|NULL|123|停车 月租|3|integer"});
        QVERIFY(w->Label2->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    void theAccountPanelPicksColumnThree() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        clickCell(w->MSFlexGrid1, 1, W::kAccount);
        QVERIFY(w->Text1->isReadOnly());
        QVERIFY(w->Command3->isVisible());
        typeText(w->Text1, QStringLiteral("12"));
        QCOMPARE(w->Text1->text(), QStringLiteral("222102 进项税额"));
        click(w->Command3);
        QVERIFY(w->Picture5->isVisible());
        QCOMPARE(w->Text6->text(), QStringLiteral("222102 进项税额"));
        QCOMPARE(w->TreeView1->SelectedItem(), w->TreeView1->Node(QStringLiteral("$222102")));

        platform::TreeNode* node = w->TreeView1->Node(QStringLiteral("$2221"));
        const QPoint at = w->TreeView1->visualItemRect(node).center();
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w->Text6->text(), QStringLiteral("2221 应交税费"));
        click(w->Command11);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, W::kAccount), QStringLiteral("2221 应交税费"));
        QCOMPARE(w->MSFlexGrid1->Col(), int(W::kDiskCode));
        QVERIFY(w->Picture5->isHidden());
        QVERIFY(w->Text1->isVisible());
        QVERIFY(!w->Text1->isReadOnly());

        // An emptied account box empties the cell; the save stores NULL.
        clickCell(w->MSFlexGrid1, 1, W::kAccount);
        click(w->Command3);
        w->Text6->clear();
        click(w->Command11);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, W::kAccount), QString());
        click(w->Command1);
        QCOMPARE(table(*db_, kStored).first(), QStringLiteral("P1|1|NULL|101|物业服务|6|integer"));
        QVERIFY(script.messages().isEmpty());
    }

    void copyWithNothingTicked() {
        InteractionScript script;
        script.expectMessage(QStringLiteral("您没有选择要应用的项目"));
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        openCopyPanel(w);
        click(w->Command4);
        checkPlainBox(script, QStringLiteral("您没有选择要应用的项目，请选择项目后再应用"));
        QVERIFY(w->Picture1->isVisible());
        click(w->Image1);
        QVERIFY(w->Picture1->isHidden());
        QVERIFY(w->MSFlexGrid1->isEnabled());
    }

    void copyWithNothingToCopyLeavesTheTargets() {
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        script.expectMessage(kCopyQuestion, ui::Answer::Yes).expectMessage(kDone);
        W* w = openItems();
        choose(w, QStringLiteral("P3"));
        openCopyPanel(w);
        tick(w, {QStringLiteral("P1")});
        click(w->Command4);
        QCOMPARE(
            shown(script, 0).text,
            QStringLiteral("一旦应用到所选项目，将会覆盖所选项目原有设置\r\n是否要继续应用？"));
        QCOMPARE(shown(script, 0).buttons, ui::Buttons::YesNo);
        checkPlainBox(script, kDone);
        QCOMPARE(table(*db_, kStored), before);
        QVERIFY(w->Picture1->isHidden());
        QVERIFY(w->MSFlexGrid1->isEnabled());
    }

    // Every row of a target goes, an ended item's included, and the shown rows take their place.
    void copyReplacesTheTargetsRows() {
        InteractionScript script;
        script.expectMessage(kCopyQuestion, ui::Answer::No);
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        openCopyPanel(w);
        click(w->Check1);
        QCOMPARE(w->List1->item(2)->checkState(), Qt::Checked);
        click(w->Check1);
        QCOMPARE(w->List1->item(0)->checkState(), Qt::Unchecked);
        tick(w, {QStringLiteral("P2"), QStringLiteral("X'1")});
        const QStringList before = table(*db_, kStored);
        click(w->Command4);
        QCOMPARE(table(*db_, kStored), before);

        script.expectMessage(kCopyQuestion, ui::Answer::Yes).expectMessage(kDone);
        click(w->Command4);
        QCOMPARE(
            table(*db_, kStored),
            (QStringList{"P1|1|222102|101|物业服务|6|integer", "P1|10|8888|103|代收 水费|0|integer",
                         "P2|1|222102|101|物业服务|6|integer", "P2|10|8888|103|代收 水费|0|integer",
                         "X'1|1|222102|101|物业服务|6|integer",
                         "X'1|10|8888|103|代收 水费|0|integer"}));
    }

    // The copy takes the rows the project has stored, as the grid shows them (a stored row
    // without a disk code included), never a row filled but not yet saved.
    void copyTakesTheStoredRows() {
        addStored(*db_, QStringLiteral("P3"), QStringLiteral("2"), QVariant(), QString(),
                  QStringLiteral("停车服务"), 3);
        db_->exec(QStringLiteral("UPDATE 税控盘收费项目设置 SET SKDH = NULL WHERE 管理处 = 'P3'"));
        InteractionScript script;
        script.expectMessage(kCopyQuestion, ui::Answer::Yes).expectMessage(kDone);
        W* w = openItems();
        choose(w, QStringLiteral("P3"));
        fill(w, 1, QStringLiteral("301"), QStringLiteral("物业"), QStringLiteral("6"));
        openCopyPanel(w);
        tick(w, {QStringLiteral("P2")});
        click(w->Command4);
        QCOMPARE(table(*db_, kStored).filter(QStringLiteral("P2|")),
                 QStringList{"P2|2|NULL|NULL|停车服务|3|integer"});
        QCOMPARE(table(*db_, kStored).filter(QStringLiteral("P3|")),
                 QStringList{"P3|2|NULL|NULL|停车服务|3|integer"});
    }

    void aFailedCopyChangesNoTarget() {
        db_->exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON 税控盘收费项目设置 WHEN NEW.管理处 = 'P3' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        script.expectMessage(kCopyQuestion, ui::Answer::Yes)
            .expectMessage(QStringLiteral("refused"));
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        openCopyPanel(w);
        tick(w, {QStringLiteral("P2"), QStringLiteral("P3")});
        click(w->Command4);
        QCOMPARE(table(*db_, kStored), before);
        QVERIFY(w->Picture1->isVisible());
        QVERIFY(!script.messageTexts().contains(kDone));
    }

    // Another console removes a target, or a charge item the copy carries, while the question
    // is open: nothing is copied to any target, the message names the record gone, and P1
    // stays shown with the projects and items as they are stored now.
    void aCopyWithARecordGoneMeanwhile_data() {
        QTest::addColumn<QStringList>("otherConsole");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");
        const QString p3Gone = QStringLiteral("项目“P3 城南”已不存在，列表将重新读取");
        QTest::newRow("a target removed")
            << QStringList{"DELETE FROM 设置管理处 WHERE GYD_DH = 'P3'"} << p3Gone
            << QStringList{"P2 A C", "X'1 ' OR '1'='1"};
        QTest::newRow("a target removed and added again")
            << QStringList{"DELETE FROM 设置管理处 WHERE GYD_DH = 'P3'",
                           "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('P3', '城北')"}
            << p3Gone << QStringList{"P2 A C", "X'1 ' OR '1'='1", "P3 城北"};
        QTest::newRow("a charge item renamed")
            << QStringList{"UPDATE SetupSFXM SET XM = '代收电费' WHERE DH = '10'"}
            << QStringLiteral("收费项目“10 代收水费”已被修改或删除，列表将重新读取")
            << QStringList{"P2 A C", "P3 城南", "X'1 ' OR '1'='1"};
    }
    void aCopyWithARecordGoneMeanwhile() {
        QFETCH(QStringList, otherConsole);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        openCopyPanel(w);
        tick(w, {QStringLiteral("P2"), QStringLiteral("P3")});
        script
            .expectMessage(kCopyQuestion, ui::Answer::Yes,
                           [&] {
                               for (const QString& sql : otherConsole) {
                                   db_->exec(sql);
                               }
                           })
            .expectMessage(message);
        click(w->Command4);
        QCOMPARE(script.pending(), 0);
        checkPlainBox(script, message);
        QCOMPARE(table(*db_, kStored), before);
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("P1 A B"));
        QCOMPARE(cells(w),
                 (QStringList{"222102 进项税额|101|物业服务|6", "|||", "8888|103|代收 水费|0"}));
        QCOMPARE(testsupport::column(w->MSFlexGrid1, W::kItem),
                 table(*db_, QStringLiteral("SELECT DH || ' ' || XM FROM SetupSFXM WHERE "
                                            "终止日期 IS NULL")));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Label2->isEnabled());
        QCOMPARE(testsupport::items(w->List1), listed);
        for (int i = 0; i < w->List1->count(); ++i) {
            QCOMPARE(w->List1->item(i)->checkState(), Qt::Unchecked);
        }
    }

    // A save and a copy are filed under each row's charge item as the window read it: one
    // stored without a name, or renamed by another console only in letters' case or trailing
    // blanks, is the same item on both engines; a new name makes it another item.
    void writesUnderTheItemAsRead_data() {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("renamed");
        QTest::addColumn<bool>("lands");
        const QVariant null(QMetaType::fromType<QString>());
        const QVariant kept;
        for (const bool odbc : {false, true}) {
            for (const bool copy : {false, true}) {
                const auto row = [&](const char* name, const QVariant& stored,
                                     const QVariant& renamed, bool lands) {
                    QTest::addRow("%s, %s: %s", odbc ? "odbc" : "sqlite", copy ? "copy" : "save",
                                  name)
                        << odbc << copy << stored << renamed << lands;
                };
                row("no name", null, kept, true);
                row("no name, given one", null, QStringLiteral("水费"), false);
                row("letters' case changed", QStringLiteral("Water"), QStringLiteral("WATER"),
                    true);
                row("trailing blanks added", QStringLiteral("Water"), QStringLiteral("Water  "),
                    true);
                row("renamed", QStringLiteral("Water"), QStringLiteral("Gas"), false);
            }
        }
    }
    void writesUnderTheItemAsRead() {
        QFETCH(bool, odbc);
        QFETCH(bool, copy);
        QFETCH(QVariant, name);
        QFETCH(QVariant, renamed);
        QFETCH(bool, lands);
        db_->exec(QStringLiteral("INSERT INTO SetupSFXM (DH, XM) VALUES ('7', ?)"), {name});
        if (copy) {
            addStored(*db_, QStringLiteral("P1"), QStringLiteral("7"), QVariant(),
                      QStringLiteral("107"), QStringLiteral("七"), 6);
        }
        if (odbc) {
            db_->shareOverOdbc();
        }
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        const int row =
            testsupport::rowOf(w->MSFlexGrid1, W::kItem, QStringLiteral("7 ") + name.toString());
        QVERIFY(row > 0);
        if (renamed.isValid()) {
            db_->exec(QStringLiteral("UPDATE SetupSFXM SET XM = ? WHERE DH = '7'"), {renamed});
        }
        const QString gone = QStringLiteral("收费项目“7 ") + name.toString() +
                             QStringLiteral("”已被修改或删除，列表将重新读取");
        if (copy) {
            openCopyPanel(w);
            tick(w, {QStringLiteral("P3")});
            script.expectMessage(kCopyQuestion, ui::Answer::Yes)
                .expectMessage(lands ? kDone : gone);
            click(w->Command4);
        } else {
            fill(w, row, QStringLiteral("107"), QStringLiteral("七"), QStringLiteral("6"));
            if (!lands) {
                script.expectMessage(gone);
            }
            click(w->Command1);
        }
        QCOMPARE(script.pending(), 0);
        const QStringList stored = table(*db_, kStored);
        if (lands) {
            QVERIFY(stored.contains(copy ? QStringLiteral("P3|7|NULL|107|七|6|integer")
                                         : QStringLiteral("P1|7|NULL|107|七|6|integer")));
            QVERIFY(stored.size() > before.size());
        } else {
            QCOMPARE(stored, before);
        }
    }

    // The folder chooser opens beside the directory panel, within the window: the path boxes,
    // their buttons and 保存 stay in sight.
    void theFolderChooserCoversNoPathBox() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        w->Picture2->show();
        click(w->Command6[2]);
        QVERIFY(w->Picture3->isVisible());
        const QRect chooser = w->Picture3->geometry();
        QVERIFY(w->rect().contains(chooser));
        QList<QWidget*> shown{w->Command5};
        for (int i = 0; i < 4; ++i) {
            shown << w->Text2[i] << w->Command6[i];
        }
        for (QWidget* control : shown) {
            const QRect at(control->mapTo(w, QPoint()), control->size());
            QVERIFY2(!chooser.intersects(at), qPrintable(control->objectName()));
        }
    }

    // The directory file is named by the project's name, blanks included, four lines in CR LF.
    void directoryFilePerProject() {
        QTemporaryDir folders;
        const QString root = folders.path();
        QDir(root).mkdir(QStringLiteral("回写"));
        InteractionScript script;
        W* w = openItems();
        for (const QString& code : {QStringLiteral("P1"), QStringLiteral("P2")}) {
            choose(w, code);
            w->Picture2->show();
            w->Text2[0]->setText(root + QStringLiteral("/导出") + code);
            w->Text2[1]->setText(root + QStringLiteral("/回写"));
            w->Text2[2]->clear();
            w->Text2[3]->setText(root + QStringLiteral("/手动"));
            click(w->Command5);
            QVERIFY(w->Picture2->isHidden());
        }
        QVERIFY(QFileInfo(w->directoryFile()).fileName() == QStringLiteral("A C.Cfg"));
        for (const auto& [name, code] : {std::pair{QStringLiteral("A B"), QStringLiteral("P1")},
                                         std::pair{QStringLiteral("A C"), QStringLiteral("P2")}}) {
            QCOMPARE(testsupport::readFile(platform::dataFolder() + QLatin1Char('/') + name +
                                           QStringLiteral(".Cfg")),
                     (root + QStringLiteral("/导出") + code + QStringLiteral("\r\n") + root +
                      QStringLiteral("/回写\r\n\r\n") + root + QStringLiteral("/手动\r\n"))
                         .toUtf8());
            QVERIFY(QFileInfo(root + QStringLiteral("/导出") + code).isDir());
        }
        QVERIFY(QFileInfo(root + QStringLiteral("/手动")).isDir());

        // A folder whose parent is missing is not made, and the panel stays open.
        script.expectMessage(QStringLiteral("无法创建文件夹"));
        w->Picture2->show();
        w->Text2[3]->setText(root + QStringLiteral("/无/有"));
        click(w->Command5);
        QVERIFY(w->Picture2->isVisible());
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/无")));
    }

    void aProjectNameThatCannotNameAFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("slash") << QStringLiteral("城/南");
        QTest::newRow("backslash") << QStringLiteral("城\\南");
        QTest::newRow("dots") << QStringLiteral("..");
        QTest::newRow("blanks") << QStringLiteral("   ");
    }

    void aProjectNameThatCannotNameAFile() {
        QFETCH(QString, name);
        db_->exec(QStringLiteral("UPDATE 设置管理处 SET GYD_Name = ? WHERE GYD_DH = 'P3'"), {name});
        const QStringList files =
            QDir(platform::dataFolder()).entryList({QStringLiteral("*.Cfg")}, QDir::Files);
        InteractionScript script;
        script.expectMessage(QStringLiteral("项目名称不能用作文件名"));
        W* w = openItems();
        choose(w, QStringLiteral("P3"));
        w->Picture2->show();
        click(w->Command5);
        checkPlainBox(script, QStringLiteral("项目名称不能用作文件名，请修改项目名称"));
        QVERIFY(w->Picture2->isVisible());
        QCOMPARE(QDir(platform::dataFolder()).entryList({QStringLiteral("*.Cfg")}, QDir::Files),
                 files);
    }

    void newFolderTakesTheNextNumber() {
        QTemporaryDir here;
        QDir(here.path()).mkdir(QStringLiteral("新建文件夹"));
        QDir(here.path()).mkdir(QStringLiteral("新建文件夹1"));
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        QCOMPARE(w->Text3->text(), w->Dir1->Path());
        w->Picture3->show();
        w->Dir1->setPath(here.path());
        QCOMPARE(w->Text3->text(), here.path());
        click(w->Command9);
        const QString made = here.path() + QStringLiteral("/新建文件夹2");
        QVERIFY(QFileInfo(made).isDir());
        QVERIFY(w->Text4->isVisible());
        QCOMPARE(w->Text4->text(), QStringLiteral("新建文件夹2"));
        QCOMPARE(w->Text4->selectedText(), QStringLiteral("新建文件夹2"));
        QCOMPARE(w->Dir1->List(w->Dir1->ListIndex()), made);
        const W::NameBoxPlace at =
            W::nameBoxPlace(static_cast<int>(here.path().count(QLatin1Char('/'))), 3);
        QCOMPARE(platform::leftOf(w->Text4),
                 platform::pixelsToTwips(platform::twipsToPixels(at.left)));
        QCOMPARE(platform::topOf(w->Text4),
                 platform::pixelsToTwips(platform::twipsToPixels(at.top)));

        for (const QString& name : {QStringLiteral(".."), QStringLiteral("   ")}) {
            script.expectMessage(QStringLiteral("文件夹名称不能为空"));
            w->Text4->setText(name);
            QTest::keyClick(w->Text4, Qt::Key_Return);
            checkPlainBox(script, QStringLiteral("文件夹名称不能为空，也不能含有“/”“\\”“:”或“..”"));
            QVERIFY(w->Text4->isVisible());
        }

        script.expectMessage(QStringLiteral("无法将文件夹命名为"));
        w->Text4->setText(QStringLiteral("新建文件夹1"));
        QTest::keyClick(w->Text4, Qt::Key_Return);
        QVERIFY(QFileInfo(made).isDir());

        w->Text4->setText(QStringLiteral("报表 2026"));
        QTest::keyClick(w->Text4, Qt::Key_Return);
        QVERIFY(w->Text4->isHidden());
        QVERIFY(!QFileInfo::exists(made));
        QCOMPARE(w->Dir1->List(w->Dir1->ListIndex()), here.path() + QStringLiteral("/报表 2026"));
    }

    // The first free name of "新建文件夹", "新建文件夹1", "新建文件夹2"…
    void newFolderNames_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("made");
        QTest::newRow("none yet") << QStringList{} << "新建文件夹";
        QTest::newRow("the plain name taken") << QStringList{"新建文件夹"} << "新建文件夹1";
        QTest::newRow("a gap") << QStringList{"新建文件夹", "新建文件夹2"} << "新建文件夹1";
    }
    void newFolderNames() {
        QFETCH(QStringList, existing);
        QFETCH(QString, made);
        QTemporaryDir here;
        for (const QString& name : existing) {
            QDir(here.path()).mkdir(name);
        }
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        w->Picture3->show();
        w->Dir1->setPath(here.path());
        click(w->Command9);
        QVERIFY(QFileInfo(here.path() + QLatin1Char('/') + made).isDir());
        QCOMPARE(w->Text4->text(), made);
        QCOMPARE(QDir(here.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 existing.size() + 1);
    }

    void nameBoxPlacement_data() {
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::newRow("root") << 1 << 0 << 630 << 1155 << 3405;
        QTest::newRow("deep") << 3 << 2 << 750 << 2295 << 3285;
        QTest::newRow("beyond the view") << 2 << 9 << 690 << 2580 << 3345;
    }

    void nameBoxPlacement() {
        QFETCH(int, d);
        QFETCH(int, c);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        const W::NameBoxPlace at = W::nameBoxPlace(d, c);
        QCOMPARE(at.left, left);
        QCOMPARE(at.top, top);
        QCOMPARE(at.width, width);
    }

    void chooserRefusesAPathOfTheOtherTwo() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        w->Picture2->show();
        w->Text2[2]->setText(QStringLiteral("/srv/备份"));
        click(w->Command6[0]);
        QVERIFY(w->Picture3->isVisible());
        QCOMPARE(w->Label1[7]->text(), QStringLiteral("导出文件目录"));
        script.expectMessage(QStringLiteral("不能与其他两个目录中任何目录相同"));
        w->Text3->setText(QStringLiteral("/srv/备份"));
        click(w->Command7);
        checkPlainBox(script, QStringLiteral("不能与其他两个目录中任何目录相同，请重新选择"));
        QVERIFY(w->Picture3->isVisible());
        QCOMPARE(w->Text2[0]->text(), QString());

        click(w->Command8);
        QVERIFY(w->Picture3->isHidden());
        click(w->Command6[3]);
        QCOMPARE(w->Label1[7]->text(), QStringLiteral("手动导出目录"));
        w->Text3->setText(QStringLiteral("/srv/备份"));
        click(w->Command7);
        QCOMPARE(w->Text2[3]->text(), QStringLiteral("/srv/备份"));
        QVERIFY(w->Picture3->isHidden());

        // A box holding a directory takes the chooser there.
        const QString home = QDir::tempPath();
        w->Text2[1]->setText(home);
        click(w->Command6[1]);
        QCOMPARE(w->Dir1->Path(), QDir::cleanPath(home));
        QCOMPARE(w->Text3->text(), QDir::cleanPath(home));
    }

    void numberingBoxesRefuseALeadingZero() {
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        w->Picture4->show();
        typeText(w->Text5[0], QStringLiteral("0a10"));
        QCOMPARE(w->Text5[0]->text(), QStringLiteral("10"));
        typeText(w->Text5[0], QStringLiteral("55"));
        QCOMPARE(w->Text5[0]->text(), QStringLiteral("105"));
        paste(w->Text5[1], QStringLiteral("0x7 0"));
        QCOMPARE(w->Text5[1]->text(), QStringLiteral("70"));
        QCOMPARE(w->Label1[11]->text(),
                 QStringLiteral("【说明】导出文件的编号将从10500000070开始"));
    }

    // Each case on the embedded database and through ODBC, whose driver hands the stored
    // start over as SQL Server's does: its digits, never a double that reads 1e+17.
    void numbering_data() {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("prefix");  // empty: as 获取编号 fills it
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::addColumn<QString>("stored");   // 编号字|起始编号 of the project afterwards
        for (const bool odbc : {false, true}) {
            const auto row = [odbc](const char* name, const char* project, const char* prefix,
                                    const char* start, const char* message, const char* stored) {
                QTest::addRow("%s%s", name, odbc ? " (ODBC)" : "")
                    << odbc << QString::fromUtf8(project) << QString::fromUtf8(prefix)
                    << QString::fromUtf8(start) << QString::fromUtf8(message)
                    << QString::fromUtf8(stored);
            };
            row("first: 888 and 1", "P2", "", "", "", "888|1");
            row("another project's prefix", "P2", "101", "1",
                "[101]已经被其他项目使用，请设置另外的编号字", "NULL|NULL");
            row("own prefix, lower start", "P1", "101", "499", "起始编号必须大于等于500",
                "101|500");
            row("own prefix, same start", "P1", "101", "500", "", "101|500");
            row("changed prefix", "P1", "103", "1", "", "103|1");
            row("own prefix without a start", "P3", "102", "1", "", "102|1");
            row("empty start", "P1", "101", "-", "编号字和起始编号不能为空", "101|500");
            row("18 digits, one below the stored start", "P4", "106", "100000000000000000",
                "起始编号必须大于等于100000000000000001", "106|100000000000000001");
            row("18 digits, the stored start", "P4", "106", "100000000000000001", "",
                "106|100000000000000001");
            row("apostrophe code", "X'1", "104", "7", "", "104|7");
        }
    }

    void numbering() {
        QFETCH(bool, odbc);
        QFETCH(QString, project);
        QFETCH(QString, prefix);
        QFETCH(QString, start);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        db_->exec(QStringLiteral(
            "UPDATE 设置管理处 SET 编号字 = 101, 起始编号 = 500 WHERE GYD_DH = 'P1'"));
        db_->exec(QStringLiteral("UPDATE 设置管理处 SET 编号字 = 102 WHERE GYD_DH = 'P3'"));
        db_->exec(
            QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 编号字, 起始编号) VALUES "
                           "('P4', '城北', 106, 100000000000000001)"));
        if (odbc) {
            db_->shareOverOdbc();
        }
        InteractionScript script;
        if (!message.isEmpty()) {
            script.expectMessage(message);
        }
        W* w = openItems();
        choose(w, project);
        w->获取编号();
        if (project == QStringLiteral("P2")) {
            QCOMPARE(w->Text5[0]->text(), QStringLiteral("888"));
            QCOMPARE(w->Text5[1]->text(), QStringLiteral("1"));
            QCOMPARE(w->Label1[11]->text(),
                     QStringLiteral("【说明】导出文件的编号将从88800000001开始"));
        }
        w->Picture4->show();
        if (!prefix.isEmpty()) {
            w->Text5[0]->setText(prefix);
            w->Text5[1]->setText(start == QStringLiteral("-") ? QString() : start);
        }
        click(w->Command10);
        QCOMPARE(
            table(*db_, QStringLiteral("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE GYD_DH = ?"),
                  {project}),
            QStringList{stored});
        if (message.isEmpty()) {
            QVERIFY(script.messages().isEmpty());
            QVERIFY(w->Picture4->isHidden());
        } else {
            checkPlainBox(script, message);
            QVERIFY(w->Picture4->isVisible());
        }
    }

    // Another console deleted the chosen project and added its code again: the numbering of
    // that other project stays as it is.
    void numberingOfAProjectAddedAgain() {
        db_->exec(QStringLiteral(
            "UPDATE 设置管理处 SET 编号字 = 101, 起始编号 = 500 WHERE GYD_DH = 'P1'"));
        InteractionScript script;
        W* w = openItems();
        choose(w, QStringLiteral("P1"));
        w->获取编号();
        db_->exec(QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = 'P1'"));
        db_->exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('P1', '新')"));
        w->Picture4->show();
        w->Text5[1]->setText(QStringLiteral("600"));
        script.expectMessage(QStringLiteral("该项目已不存在，列表将重新读取"));
        click(w->Command10);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(*db_, QStringLiteral("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE "
                                            "GYD_DH = 'P1'")),
                 QStringList{"NULL|NULL"});
        // The projects read again, none chosen: nothing is left to write under.
        QVERIFY(w->Picture4->isHidden());
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QVERIFY(!w->Command1->isEnabled());
    }

    // Another console deleted P1 and added its code again with a row of its own: a pick of the
    // P1 still listed shows nothing of the new project, says so once and reads the projects
    // again; the new P1 is then chosen as any other.
    void aProjectAddedAgainShowsNothingWhenPicked() {
        InteractionScript script;
        W* w = openItems();
        db_->exec(QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = 'P1'"));
        db_->exec(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'P1'"));
        addProject(*db_, QStringLiteral("P1"), QStringLiteral("新"));
        addStored(*db_, QStringLiteral("P1"), QStringLiteral("2"), QVariant(),
                  QStringLiteral("909"), QStringLiteral("新服务"), 9);
        script.expectMessage(QStringLiteral("该项目已不存在，列表将重新读取"));
        choose(w, QStringLiteral("P1"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(testsupport::column(w->MSFlexGrid1, W::kDiskCode),
                 QStringList(w->MSFlexGrid1->Rows() - 1, QString()));
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QVERIFY(!w->Command1->isEnabled());

        choose(w, QStringLiteral("P1"));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(testsupport::column(w->MSFlexGrid1, W::kDiskCode).contains(QStringLiteral("909")));
    }
};

QELMORA_TEST_SUITE(TestInvoicingItems)
#include "tst_invoicing_items.moc"
