#include <QApplication>
#include <QTimer>

#include "suite.h"

#include "catalogue_fixture.h"
#include "documents/body_template.h"
#include "documents/default_route.h"
#include "documents/document_seal.h"
#include "documents/using_departments.h"
#include "modal.h"

using namespace catalogue;

namespace {

// Opens the catalogue on type 01 with its documents listed.
Window* openOnFirstType() {
    Window* w = openCatalogue();
    clickRow(w->MSFlexGrid1, 1);
    return w;
}

Window* showDocument(Window* w, const QString& number) {
    clickRow(w->MSFlexGrid2, rowOf(w->MSFlexGrid2, 1, number));
    return w;
}

}  // namespace

class TestCatalogueNames : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx_;
    FixtureDb& db() { return fx_->db(); }

private slots:
    void init() {
        fx_ = std::make_unique<Fixture>();
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        addType(db(), QStringLiteral("02"), QStringLiteral("内部通知"));
    }
    void cleanup() { fx_.reset(); }

    void listingAndShowing_data() {
        QTest::addColumn<QVariant>("announcement");
        QTest::addColumn<QVariant>("notice");
        QTest::addColumn<QVariant>("level");
        QTest::addColumn<QVariant>("approval");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<int>("kindOption");
        QTest::addColumn<int>("levelOption");
        QTest::addColumn<QString>("approvalText");
        QTest::newRow("公告") << QVariant(1) << QVariant(0) << QVariant("多级") << QVariant(1)
                              << "公告" << 0 << 0 << "是";
        QTest::newRow("both flags") << QVariant(1) << QVariant(1) << QVariant("单级") << QVariant(0)
                                    << "公告" << 0 << 1 << "否";
        QTest::newRow("通知") << QVariant(0) << QVariant(2) << QVariant("多级") << QVariant(0)
                              << "通知" << 1 << 0 << "否";
        QTest::newRow("NULL flags")
            << QVariant() << QVariant() << QVariant("多级") << QVariant() << "" << 2 << 0 << "否";
        QTest::newRow("odd level") << QVariant(0) << QVariant(0) << QVariant("三级") << QVariant(1)
                                   << "" << 2 << 1 << "是";
        QTest::newRow("NULL level")
            << QVariant(0) << QVariant(0) << QVariant() << QVariant(1) << "" << 2 << 1 << "是";
    }
    void listingAndShowing() {
        QFETCH(QVariant, announcement);
        QFETCH(QVariant, notice);
        QFETCH(QVariant, level);
        QFETCH(QVariant, approval);
        QFETCH(QString, kindText);
        QFETCH(int, kindOption);
        QFETCH(int, levelOption);
        QFETCH(QString, approvalText);
        Document d{QStringLiteral("A1"), QStringLiteral("发文")};
        d.announcement = announcement;
        d.notice = notice;
        d.level = level;
        d.approval = approval;
        d.common = 0;
        addDocument(db(), d);
        InteractionScript script;
        Window* w = openOnFirstType();
        QCOMPARE(w->MSFlexGrid2->TextMatrix(1, 3), kindText);
        QCOMPARE(w->MSFlexGrid2->TextMatrix(1, 4), level.toString());
        QCOMPARE(w->MSFlexGrid2->TextMatrix(1, 5), approvalText);
        // Right after the type: no document shown, and "确定" asks for a number.
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QVERIFY(w->Text3->isReadOnly());
        QVERIFY(!w->Command4->isEnabled());
        script.expectMessage(QStringLiteral("请输入文件编号"));
        click(w->Command5);
        showDocument(w, QStringLiteral("A1"));
        QCOMPARE(w->Text3->text(), QStringLiteral("A1"));
        QVERIFY(w->Option2[kindOption]->isChecked());
        QVERIFY(w->Option1[levelOption]->isChecked());
        QCOMPARE(w->Check1->isChecked(), approvalText == QStringLiteral("是"));
        QVERIFY(!w->Check6->isChecked());
        QVERIFY(w->Command15->isEnabled());
        for (QPushButton* b :
             {w->Command4, w->Command5, w->Command6, w->Command7, w->Command12, w->Command13}) {
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        }
        // Saved as it shows: an odd level becomes "单级", both flags become "公告" alone.
        click(w->Command5);
        const db::Rows rows = db().conn().query(QStringLiteral(
            "SELECT 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, "
            "部门主管审批, 印章名称 FROM XZ文件名称"));
        const db::Row& r = rows.front();
        QCOMPARE(r.text(0), levelOption == 0 ? QStringLiteral("多级") : QStringLiteral("单级"));
        QCOMPARE(r.toInt(1), kindOption == 0 ? 1 : 0);
        QCOMPARE(r.toInt(2), kindOption == 1 ? 1 : 0);
        QCOMPARE(r.toInt(3), approvalText == QStringLiteral("是") ? 1 : 0);
        QCOMPARE(r.toInt(4), 0);
        QCOMPARE(r.text(5), QStringLiteral("2026-03-09 07:05:01"));
        // The route flags and the seal are not this window's.
        QCOMPARE(r.toInt(6), 1);
        QCOMPARE(r.toInt(7), 1);
        QCOMPARE(r.text(8), QStringLiteral("公章"));
    }

    void addingDocuments_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("new") << "A9"
                             << "A9"
                             << "";
        QTest::newRow("trimmed") << "  A9 "
                                 << "A9"
                                 << "";
        QTest::newRow("apostrophe") << "A'9"
                                    << "A'9"
                                    << "";
        QTest::newRow("injection") << "' OR '1'='1"
                                   << "' OR '1'='1"
                                   << "";
        QTest::newRow("chinese") << "行政〔2026〕"
                                 << "行政〔2026〕"
                                 << "";
        QTest::newRow("taken in another type") << "B1"
                                               << ""
                                               << "B1编号已经存在，请输入新的文件编号";
        QTest::newRow("taken, typed with blanks") << " b1 "
                                                  << ""
                                                  << "b1编号已经存在，请输入新的文件编号";
    }
    void addingDocuments() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        addDocument(db(), {QStringLiteral("B1"), QStringLiteral("通知"), QStringLiteral("02")});
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        click(w->Command6);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        QVERIFY(w->Text3->text().isEmpty());
        QVERIFY(!w->Command4->isEnabled());
        QVERIFY(!w->Command7->isEnabled());
        w->Text3->setText(typed);
        script.expectMessage(QStringLiteral("请输入文件名称"));
        click(w->Command5);
        w->Text4->setText(QStringLiteral("新文件'名"));
        if (!refusal.isEmpty()) {
            script.expectMessage(refusal);
        }
        click(w->Command5);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件名称").toInt(), refusal.isEmpty() ? 3 : 2);
        if (!refusal.isEmpty()) {
            QCOMPARE(w->MSFlexGrid2->Rows(), 2);
            QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
            QCOMPARE(value(db(), "SELECT COUNT(*) FROM 编码规则").toInt(), 0);
            return;
        }
        QCOMPARE(
            value(db(), "SELECT 文件类型 FROM XZ文件名称 WHERE 文件编号 = ?", {stored}).toString(),
            QStringLiteral("01"));
        QCOMPARE(
            value(db(), "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = ?", {stored}).toString(),
            QStringLiteral("新文件'名"));
        // Its number rule is stored with it, under the number as stored.
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM 编码规则 WHERE 编号 = ?", {stored}).toInt(), 1);
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"A1", stored}));
        QCOMPARE(w->Text3->text(), stored);
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QVERIFY(w->Text3->isReadOnly());
        QVERIFY(w->Command4->isEnabled());
    }

    void newDocumentCarriesFlags() {
        Document d{QStringLiteral("A1"), QStringLiteral("发文")};
        d.announcement = 0;
        d.notice = 1;
        d.level = QStringLiteral("单级");
        d.approval = 1;
        d.common = 0;
        addDocument(db(), d);
        addRule(db(), QStringLiteral("A1"), QStringLiteral("发文"), QStringLiteral("嘉发"), 4, true,
                false, true);
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        click(w->Command6);
        QVERIFY(w->Frame2->isEnabled());
        // In add mode "公用文件" only decides whether "使用部门" can be used.
        w->Check6->click();
        QVERIFY(!w->Command15->isEnabled());
        w->Check6->click();
        QVERIFY(w->Command15->isEnabled());
        QCOMPARE(value(db(), "SELECT 公用 FROM XZ文件名称").toInt(), 0);
        w->Text3->setText(QStringLiteral("A2"));
        w->Text4->setText(QStringLiteral("发文二"));
        click(w->Command5);
        const db::Rows rows =
            db().conn().query(QStringLiteral("SELECT 是否公告, 是否通知, 流程类型, 审批文件, 公用 "
                                             "FROM XZ文件名称 WHERE 文件编号 = 'A2'"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().toInt(0), 0);
        QCOMPARE(rows.front().toInt(1), 1);
        QCOMPARE(rows.front().text(2), QStringLiteral("单级"));
        QCOMPARE(rows.front().toInt(3), 1);
        QCOMPARE(rows.front().toInt(4), 0);
        const db::Rows rule = db().conn().query(QStringLiteral(
            "SELECT 名称, 文头, 流水号位数, 是否含年, 是否含月, 是否部门简称 FROM 编码规则 WHERE "
            "编号 = 'A2'"));
        QCOMPARE(rule.size(), 1);
        QCOMPARE(rule.front().text(0), QStringLiteral("发文二"));
        QCOMPARE(rule.front().text(1), QStringLiteral("嘉发"));
        QCOMPARE(rule.front().toInt(2), 4);
        QCOMPARE(rule.front().toInt(3), 1);
        QCOMPARE(rule.front().toInt(4), 0);
        QCOMPARE(rule.front().toInt(5), 1);
    }

    void publicFlagWritesOnlyForShownDocument() {
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        QVERIFY(!w->Command15->isEnabled());
        w->Check6->click();
        QCOMPARE(value(db(), "SELECT 公用 FROM XZ文件名称").toInt(), 0);
        QCOMPARE(w->MSFlexGrid2->RowData(1), 0);
        QVERIFY(w->Command15->isEnabled());
        // Shown again, the stored value is shown and nothing more is written.
        showDocument(w, QStringLiteral("A1"));
        QVERIFY(!w->Check6->isChecked());
    }

    void deletingDocuments() {
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        addDocument(db(), {QStringLiteral("A2"), QStringLiteral("请示")});
        addRule(db(), QStringLiteral("A1"), QStringLiteral("发文"), QStringLiteral("嘉"), 3, false,
                false, false);
        addStep(db(), QStringLiteral("A1"), 1);
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        click(w->Command4);
        // Only the document's row goes; none is shown until the user picks one.
        QCOMPARE(value(db(), "SELECT group_concat(文件编号) FROM XZ文件名称").toString(),
                 QStringLiteral("A2"));
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM 编码规则").toInt(), 1);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件默认流转路径设置").toInt(), 1);
        QVERIFY(w->Text3->text().isEmpty());
        for (QPushButton* b :
             {w->Command4, w->Command5, w->Command7, w->Command12, w->Command13, w->Command11}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        // The last one: as a type without documents lists, its number and name gone with it,
        // and the emptied list keeps the focus.
        showDocument(w, QStringLiteral("A2"));
        click(w->Command4);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件名称").toInt(), 0);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        QVERIFY(!w->Text3->isReadOnly());
        QVERIFY(w->Text3->text().isEmpty());
        QVERIFY(w->Text4->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid2);
        for (QPushButton* b :
             {w->Command4, w->Command7, w->Command12, w->Command13, w->Command11}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        QVERIFY(!w->Frame2->isEnabled());
        QVERIFY(w->Command5->isEnabled());
    }

    // A new document takes the flags and number rule the window shows: those of the document
    // shown before, kept when a type without documents is shown; after a delete, whose boxes are
    // emptied, the designed start.
    void newDocumentStartsFromWhatIsShown_data() {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("rule");
        QTest::newRow("after a delete") << true << "0 0 多级 0 1"
                                        << " 6 0 0 0";
        QTest::newRow("in a type without documents") << false << "0 1 单级 1 0"
                                                     << "嘉发 4 1 0 1";
    }
    void newDocumentStartsFromWhatIsShown() {
        QFETCH(bool, deleted);
        QFETCH(QString, flags);
        QFETCH(QString, rule);
        Document d{QStringLiteral("A1"), QStringLiteral("发文")};
        d.notice = 1;
        d.level = QStringLiteral("单级");
        d.common = 0;
        addDocument(db(), d);
        addDocument(db(), {QStringLiteral("A2"), QStringLiteral("请示")});
        addRule(db(), QStringLiteral("A1"), QStringLiteral("发文"), QStringLiteral("嘉发"), 4, true,
                false, true);
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        if (deleted) {
            click(w->Command4);
        } else {
            clickRow(w->MSFlexGrid1, 2);
        }
        if (w->Command6->text() == QStringLiteral("新增")) {
            click(w->Command6);
        }
        w->Text3->setText(QStringLiteral("A3"));
        w->Text4->setText(QStringLiteral("新文"));
        click(w->Command5);
        QCOMPARE(script.pending(), 0);
        const auto joined = [this](const char* sql) {
            const db::Rows rows = db().conn().query(QString::fromUtf8(sql));
            QStringList values;
            for (int c = 0; !rows.empty() && c < rows.front().columnCount(); ++c) {
                values << rows.front().text(c);
            }
            return values.join(QLatin1Char(' '));
        };
        QCOMPARE(joined("SELECT 是否公告, 是否通知, 流程类型, 审批文件, 公用 FROM XZ文件名称 "
                        "WHERE 文件编号 = 'A3'"),
                 flags);
        QCOMPARE(joined("SELECT 文头, 流水号位数, 是否含年, 是否含月, 是否部门简称 FROM 编码规则 "
                        "WHERE 编号 = 'A3'"),
                 rule);
    }

    void documentGoneMeanwhile_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("确定") << "Command5";
        QTest::newRow("删除") << "Command4";
        QTest::newRow("公用文件") << "Check6";
    }
    void documentGoneMeanwhile() {
        QFETCH(QString, action);
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        addDocument(db(), {QStringLiteral("A2"), QStringLiteral("请示")});
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        db().exec(QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'A1'"));
        script.expectMessage(QStringLiteral("该文件已不存在，列表将重新读取"));
        if (QPushButton* b = w->findChild<QPushButton*>(action)) {
            click(b);
        } else {
            w->Check6->click();
        }
        QCOMPARE(script.pending(), 0);
        QCOMPARE(column(w->MSFlexGrid2, 1), QStringList{"A2"});
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件名称").toInt(), 1);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM 编码规则").toInt(), 0);
    }

    // The route window opened for A1 finds it gone (another console removed it): the names
    // are read again behind it. A document the user showed since stays shown and marked; a
    // new one being entered stays as typed, nothing marked.
    void namesReadAgainAfterTheRouteFoundItsDocumentGone_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("another document shown") << false;
        QTest::newRow("a new document being entered") << true;
    }
    void namesReadAgainAfterTheRouteFoundItsDocumentGone() {
        QFETCH(bool, adding);
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        addDocument(db(), {QStringLiteral("A2"), QStringLiteral("请示")});
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        click(w->Command7);
        auto* route = platform::forms::existing<frmXZ文件默认流转路径设置>();
        QVERIFY(route != nullptr);
        showDocument(w, QStringLiteral("A2"));
        if (adding) {
            click(w->Command6);
            w->Text3->setText(QStringLiteral("A9"));
        }
        db().exec(QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'A1'"));
        script.expectMessage(QStringLiteral("该文件已不存在，列表将重新读取"));
        route->Check3->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(column(w->MSFlexGrid2, 1), QStringList{"A2"});
        QCOMPARE(w->Text3->text(), adding ? QStringLiteral("A9") : QStringLiteral("A2"));
        QCOMPARE(w->Text3->isReadOnly(), !adding);
        QCOMPARE(w->Command6->text(), adding ? QStringLiteral("取消") : QStringLiteral("新增"));
        QCOMPARE(testsupport::marksAnItem(w->MSFlexGrid2), !adding);
    }

    void failingSaveChangesNothing() {
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        // The number rule fails after the document's row was written: neither stays.
        failNext(db(), QStringLiteral("INSERT"), QStringLiteral("编码规则"));
        click(w->Command6);
        w->Text3->setText(QStringLiteral("A2"));
        w->Text4->setText(QStringLiteral("请示"));
        script.expectMessage(QStringLiteral("连接已断开"));
        click(w->Command5);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件名称").toInt(), 1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 2);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        // An edit the same way: the name stays as it was.
        click(w->Command6);
        w->Text4->setText(QStringLiteral("改名"));
        script.expectMessage(QStringLiteral("连接已断开"));
        click(w->Command5);
        QCOMPARE(value(db(), "SELECT 文件名称 FROM XZ文件名称").toString(), QStringLiteral("发文"));
        QCOMPARE(w->MSFlexGrid2->TextMatrix(1, 2), QStringLiteral("发文"));
    }

    void dialogButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("label");
        QTest::newRow("流程设置 multi-level") << "Command7"
                                              << "多级"
                                              << " N1 "
                                              << " N1   发 文   多级流转";
        QTest::newRow("流程设置 single-level") << "Command7"
                                               << "单级"
                                               << " N1 "
                                               << " N1   发 文   单级流转";
        QTest::newRow("用印设置") << "Command12"
                                  << "多级"
                                  << " N1 "
                                  << "";
        QTest::newRow("文档模板") << "Command13"
                                  << "多级"
                                  << "ID"
                                  << " 发 文 ";
        QTest::newRow("使用部门") << "Command15"
                                  << "多级"
                                  << " N1 "
                                  << " 发 文 ";
    }
    void dialogButtons() {
        QFETCH(QString, button);
        QFETCH(QString, level);
        QFETCH(QString, tag);
        QFETCH(QString, label);
        // A number and a name stored with blanks around them.
        Document d{QStringLiteral(" N1 "), QStringLiteral(" 发 文 ")};
        d.level = level;
        d.common = 0;
        const qint64 id = addDocument(db(), d);
        if (tag == QStringLiteral("ID")) {
            tag = QString::number(id);
        }
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral(" N1 "));
        QPushButton* b = w->findChild<QPushButton*>(button);
        if (button == QStringLiteral("Command7")) {
            click(b);
            auto* route = platform::forms::existing<frmXZ文件默认流转路径设置>();
            QVERIFY(route);
            QCOMPARE(route->Tag, tag);
            QCOMPARE(route->Label1[0]->text(), label);
            QVERIFY(route->isVisible());
            return;
        }
        QString passedTag;
        QString passedLabel;
        bool shown = false;
        if (button == QStringLiteral("Command12")) {
            // The fixture's seal 公章 is not in the seal register.
            script.expectMessage(QStringLiteral("原设置的印章在印章列表中没有找到"));
            shown = testsupport::whileModal<frm用印设置>(
                [&] { click(b); }, [&](frm用印设置& dialog) { passedTag = dialog.Tag; });
        } else if (button == QStringLiteral("Command13")) {
            shown = testsupport::whileModal<frmXZ文件模板设置>([&] { click(b); },
                                                               [&](frmXZ文件模板设置& dialog) {
                                                                   passedTag = dialog.Tag;
                                                                   passedLabel =
                                                                       dialog.Label1->text();
                                                               });
        } else {
            shown = testsupport::whileModal<frm文件类型的使用部门>(
                [&] { click(b); },
                [&](frm文件类型的使用部门& dialog) {
                    passedTag = dialog.Label1Tag;
                    passedLabel = dialog.Label1->text();
                });
        }
        QVERIFY(shown);
        QCOMPARE(passedTag, tag);
        QCOMPARE(passedLabel, label);
    }

    // Two documents whose numbers differ by a leading blank, stored by another program: the
    // route opened for either lists that one's steps, and a step added there lands under it.
    void routeOfANumberAsStored_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("other");
        QTest::newRow("with the blank") << " A1"
                                        << "A1";
        QTest::newRow("without it") << "A1"
                                    << " A1";
    }
    void routeOfANumberAsStored() {
        QFETCH(QString, number);
        QFETCH(QString, other);
        addDocument(db(), {QStringLiteral(" A1"), QStringLiteral("发文")});
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("请示")});
        addStep(db(), other, 1);
        const QString steps = stepNumbers(db(), other);
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), number);
        click(w->Command7);
        auto* route = platform::forms::existing<frmXZ文件默认流转路径设置>();
        QVERIFY(route != nullptr);
        QCOMPARE(route->MSFlexGrid2->Rows(), 1);
        click(route->Command6);
        route->Text13->setText(QStringLiteral("0101 财务部"));
        route->Text1->setText(QStringLiteral("P03 会计"));
        click(route->Command9);
        QCOMPARE(script.messages().size(), 0);
        QCOMPARE(route->MSFlexGrid2->Rows(), 2);
        QCOMPARE(
            value(db(), "SELECT COUNT(*) FROM XZ文件默认流转路径设置 WHERE 文件编号 = ?", {number})
                .toInt(),
            1);
        QCOMPARE(stepNumbers(db(), other), steps);
    }

    void dialogsRefusedInAddMode() {
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        InteractionScript script;
        Window* w = showDocument(openOnFirstType(), QStringLiteral("A1"));
        click(w->Command6);
        for (QPushButton* b : {w->Command7, w->Command12, w->Command13}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        // "使用部门" follows "公用文件" only, but a document not saved yet has nothing to file
        // using departments under: it says so, opens no dialog, and the typed document stays.
        w->Check6->setChecked(false);
        QVERIFY(w->Command15->isEnabled());
        w->Text3->setText(QStringLiteral("A5"));
        w->Text4->setText(QStringLiteral("新文件"));
        script.expectMessage(QStringLiteral("请先保存文件，再设置使用部门"));
        // A dialog shown anyway is closed again, so that the test goes on to fail.
        bool dialogShown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogShown = true;
                dialog->close();
            }
        });
        click(w->Command15);
        QVERIFY(!dialogShown);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(w->Text3->text(), QStringLiteral("A5"));
        QCOMPARE(w->Text4->text(), QStringLiteral("新文件"));
        QVERIFY(w->Command5->isEnabled());
    }
};

QELMORA_TEST_SUITE(TestCatalogueNames)
#include "tst_catalogue_names.moc"
