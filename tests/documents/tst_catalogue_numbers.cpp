#include "suite.h"

#include "catalogue_fixture.h"
#include "documents/default_route.h"

using namespace catalogue;

namespace {

const QString kToSingle = QStringLiteral("已经设置了多级流转的流转环节，是否要改成单级流转？");
const QString kToMulti = QStringLiteral("已经设置了单级流转的流转环节，是否要改成多级流转？");

Window* openOn(const QString& number) {
    Window* w = openCatalogue();
    clickRow(w->MSFlexGrid1, 1);
    clickRow(w->MSFlexGrid2, rowOf(w->MSFlexGrid2, 1, number));
    return w;
}

QString rules(FixtureDb& fx) {
    QStringList out;
    for (const auto& r : fx.conn().query(QStringLiteral(
             "SELECT 编号, 名称, 文头, 流水号位数, 是否含年, 是否含月, 是否部门简称 FROM 编码规则 "
             "ORDER BY UniqueID"))) {
        QStringList fields;
        for (int c = 0; c < r.columnCount(); ++c) {
            fields << r.text(c);
        }
        out << fields.join(',');
    }
    return out.join(' ');
}

}  // namespace

class TestCatalogueNumbers : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx_;
    FixtureDb& db() { return fx_->db(); }

private slots:
    void init() {
        fx_ = std::make_unique<Fixture>();
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
    }
    void cleanup() { fx_.reset(); }

    void numberRule_data() {
        QTest::addColumn<bool>("hasRule");
        QTest::addColumn<QString>("digitsTyped");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shownDigits");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no rule") << false << ""
                                 << "发文"
                                 << "000000"
                                 << "A1,发文,,6,0,0,0";
        QTest::newRow("0000 stores 4") << true << "0000"
                                       << "发文"
                                       << "000"
                                       << "A1,发文,嘉发,4,1,0,1";
        QTest::newRow("emptied stores 0") << true << "-"
                                          << "发文"
                                          << "000"
                                          << "A1,发文,嘉发,0,1,0,1";
        QTest::newRow("rename adds a rule") << true << ""
                                            << "发文'改"
                                            << "000"
                                            << "A1,发文,嘉发,3,1,0,1 A1,发文'改,嘉发,3,1,0,1";
    }
    void numberRule() {
        QFETCH(bool, hasRule);
        QFETCH(QString, digitsTyped);
        QFETCH(QString, name);
        QFETCH(QString, shownDigits);
        QFETCH(QString, stored);
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        if (hasRule) {
            addRule(db(), QStringLiteral("A1"), QStringLiteral("发文"), QStringLiteral("嘉发"), 3,
                    true, false, true);
        }
        InteractionScript script;
        Window* w = openOn(QStringLiteral("A1"));
        QCOMPARE(w->Text8->text(), shownDigits);
        QCOMPARE(w->Text7->text(), hasRule ? QStringLiteral("嘉发") : QString());
        QCOMPARE(w->Check2->isChecked(), hasRule);
        QVERIFY(!w->Check3->isChecked());
        QCOMPARE(w->Check4->isChecked(), hasRule);
        if (digitsTyped == QStringLiteral("-")) {
            w->Text8->clear();
        } else if (!digitsTyped.isEmpty()) {
            w->Text8->setText(digitsTyped);
        }
        w->Text4->setText(name);
        click(w->Command5);
        QCOMPARE(rules(db()), stored);
        // Shown again, the box shows the stored length as zeros.
        clickRow(w->MSFlexGrid2, 1);
        QCOMPARE(w->Text8->text(), QString(stored.section(',', -4, -4).toInt(), '0'));
    }

    void levelSwitch_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("storedLevel");
        QTest::addColumn<int>("shownOption");
        QTest::newRow("no steps: silent")
            << "多级" << QList<int>{} << 1 << "" << false << QList<int>{} << "多级" << 1;
        QTest::newRow("multi to single, yes") << "多级" << QList<int>{2, 1, 3} << 1 << kToSingle
                                              << true << QList<int>{0, 0, 0} << "单级" << 1;
        QTest::newRow("multi to single, no") << "多级" << QList<int>{1, 2} << 1 << kToSingle
                                             << false << QList<int>{1, 2} << "多级" << 0;
        QTest::newRow("single to multi, yes") << "单级" << QList<int>{0, 0, 0} << 0 << kToMulti
                                              << true << QList<int>{1, 2, 3} << "多级" << 0;
        QTest::newRow("single to multi, no") << "单级" << QList<int>{0, 0} << 0 << kToMulti << false
                                             << QList<int>{0, 0} << "单级" << 1;
        QTest::newRow("mixed steps, no ends it") << "多级" << QList<int>{0, 2} << 1 << kToSingle
                                                 << false << QList<int>{0, 2} << "多级" << 0;
    }
    void levelSwitch() {
        QFETCH(QString, level);
        QFETCH(QList<int>, steps);
        QFETCH(int, selected);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        QFETCH(QList<int>, after);
        QFETCH(QString, storedLevel);
        QFETCH(int, shownOption);
        Document d{QStringLiteral("A1"), QStringLiteral("发文")};
        d.level = level;
        addDocument(db(), d);
        // Another document's steps are never touched.
        addStep(db(), QStringLiteral("A2"), 7);
        QStringList expected;
        for (int i = 0; i < steps.size(); ++i) {
            expected << QStringLiteral("%1:%2")
                            .arg(addStep(db(), QStringLiteral("A1"), steps[i]))
                            .arg(after[i]);
        }
        InteractionScript script;
        Window* w = openOn(QStringLiteral("A1"));
        if (!question.isEmpty()) {
            script.expectMessage(question, yes ? ui::Answer::Yes : ui::Answer::No);
        }
        w->Option1[selected]->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stepNumbers(db(), QStringLiteral("A1")), expected.join(' '));
        QCOMPARE(value(db(), "SELECT 环节序号 FROM XZ文件默认流转路径设置 WHERE 文件编号 = 'A2'")
                     .toInt(),
                 7);
        QCOMPARE(value(db(), "SELECT 流程类型 FROM XZ文件名称").toString(), storedLevel);
        QVERIFY(w->Option1[shownOption]->isChecked());
        QCOMPARE(w->MSFlexGrid2->TextMatrix(1, 4), storedLevel);
        // Converted to multi-level, the route window opens on the document.
        auto* route = platform::forms::existing<frmXZ文件默认流转路径设置>();
        const bool opened = selected == 0 && yes;
        QCOMPARE(route != nullptr, opened);
        if (opened) {
            QCOMPARE(route->Tag, QStringLiteral("A1"));
            QCOMPARE(route->Label1[0]->text(), QStringLiteral("A1 发文  多级流转"));
        }
    }

    void showingDisagreeingLevelAsks() {
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        Document d{QStringLiteral("A2"), QStringLiteral("请示")};
        d.level = QStringLiteral("单级");
        addDocument(db(), d);
        addStep(db(), QStringLiteral("A2"), 1);
        InteractionScript script;
        Window* w = openOn(QStringLiteral("A1"));
        script.expectMessage(kToSingle, ui::Answer::No);
        clickRow(w->MSFlexGrid2, 2);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(w->Text3->text(), QStringLiteral("A2"));
        QVERIFY(w->Option1[0]->isChecked());
        QCOMPARE(stepNumbers(db(), QStringLiteral("A2")).section(':', 1), QStringLiteral("1"));
    }

    void checkDoesNothingInAddMode() {
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        addStep(db(), QStringLiteral("A1"), 1);
        InteractionScript script;
        Window* w = openOn(QStringLiteral("A1"));
        click(w->Command6);
        // The number being typed is the shown document's: its route stays as it is.
        w->Text3->setText(QStringLiteral("A1"));
        w->Option1[1]->click();
        QVERIFY(w->Option1[1]->isChecked());
        QCOMPARE(stepNumbers(db(), QStringLiteral("A1")).section(':', 1), QStringLiteral("1"));
        QCOMPARE(value(db(), "SELECT 流程类型 FROM XZ文件名称").toString(), QStringLiteral("多级"));
    }

    void failingConversionChangesNothing_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("to single") << "多级" << 1 << QList<int>{1, 2};
        QTest::newRow("to multi") << "单级" << 0 << QList<int>{0, 0};
    }
    void failingConversionChangesNothing() {
        QFETCH(QString, level);
        QFETCH(int, selected);
        QFETCH(QList<int>, steps);
        Document d{QStringLiteral("A1"), QStringLiteral("发文")};
        d.level = level;
        addDocument(db(), d);
        for (int s : steps) {
            addStep(db(), QStringLiteral("A1"), s);
        }
        const QString before = stepNumbers(db(), QStringLiteral("A1"));
        InteractionScript script;
        Window* w = openOn(QStringLiteral("A1"));
        failNext(db(), QStringLiteral("UPDATE"), QStringLiteral("XZ文件默认流转路径设置"));
        script.expectMessage(selected == 1 ? kToSingle : kToMulti, ui::Answer::Yes)
            .expectMessage(QStringLiteral("连接已断开"));
        w->Option1[selected]->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stepNumbers(db(), QStringLiteral("A1")), before);
        QCOMPARE(value(db(), "SELECT 流程类型 FROM XZ文件名称").toString(), level);
        QVERIFY(w->Option1[1 - selected]->isChecked());
        QVERIFY(platform::forms::existing<frmXZ文件默认流转路径设置>() == nullptr);
    }
};

QELMORA_TEST_SUITE(TestCatalogueNumbers)
#include "tst_catalogue_numbers.moc"
