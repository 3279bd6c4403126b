#include "suite.h"

#include "catalogue_fixture.h"

using namespace catalogue;

class TestCatalogueTypes : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx_;
    FixtureDb& db() { return fx_->db(); }

private slots:
    void init() { fx_ = std::make_unique<Fixture>(); }
    void cleanup() { fx_.reset(); }

    void openingListsTypesInAddMode() {
        addType(db(), QStringLiteral("02"), QStringLiteral("内部通知"));
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        InteractionScript script;
        Window* w = openCatalogue();
        QVERIFY(w);
        QCOMPARE(w->caption(), QStringLiteral("文件类型及名称设置"));
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"01", "02"}));
        QCOMPARE(column(w->MSFlexGrid1, 2), (QStringList{"行政公文", "内部通知"}));
        QCOMPARE(w->MSFlexGrid1->ColWidth(3), 0);
        QCOMPARE(w->MSFlexGrid2->ColWidth(6), 0);
        QCOMPARE(w->MSFlexGrid3->ColWidth(4), 0);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QVERIFY(!w->Command3->isEnabled());
        QVERIFY(!w->Frame1[1]->isEnabled());
        QVERIFY(w->Option2[2]->isChecked());
        QVERIFY(w->Option1[0]->isChecked());
        QVERIFY(w->Check6->isChecked());
        QCOMPARE(w->Text8->text(), QStringLiteral("000000"));
        // "取消" right after opening shows no type: the fill left the last one current, but
        // nobody picked it. The user's pick shows one.
        click(w->Command1);
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(!w->Command3->isEnabled());
        QVERIFY(!w->Frame1[1]->isEnabled());
        clickRow(w->MSFlexGrid1, 2);
        QCOMPARE(w->Text1->text(), QStringLiteral("02"));
        QVERIFY(w->Command3->isEnabled());
        QVERIFY(w->Frame1[1]->isEnabled());
    }

    void customDocumentsSetting_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("是") << QVariant(QStringLiteral("是")) << true;
        QTest::newRow("否") << QVariant(QStringLiteral("否")) << false;
    }
    void customDocumentsSetting() {
        QFETCH(QVariant, stored);
        QFETCH(bool, checked);
        if (!stored.isNull()) {
            db().exec(
                QStringLiteral("INSERT INTO SystemSetup (Code, Value) VALUES ('自定义文件', ?)"),
                {stored});
        }
        InteractionScript script;
        Window* w = openCatalogue();
        QCOMPARE(w->Check5->isChecked(), checked);
        const QString setting =
            QStringLiteral("SELECT group_concat(Value) FROM SystemSetup WHERE Code = '自定义文件'");
        // Opening creates a missing row with "是" and changes no existing one.
        QCOMPARE(value(db(), setting).toString(),
                 stored.isNull() ? QStringLiteral("是") : stored.toString());
        w->Check5->click();
        QCOMPARE(value(db(), setting).toString(),
                 checked ? QStringLiteral("否") : QStringLiteral("是"));
    }

    void emptyTypesTableStaysInAddMode() {
        InteractionScript script;
        Window* w = openCatalogue();
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QVERIFY(!w->Frame1[1]->isEnabled());
        // Nothing typed: the two checks, in order.
        script.expectMessage(QStringLiteral("请输入类型编号"));
        click(w->Command2);
        w->Text1->setText(QStringLiteral("01"));
        script.expectMessage(QStringLiteral("请输入类型名称"));
        click(w->Command2);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件类型").toInt(), 0);
        w->Text2->setText(QStringLiteral("行政公文"));
        click(w->Command2);
        QCOMPARE(column(w->MSFlexGrid1, 2), QStringList{"行政公文"});
        QVERIFY(w->Frame1[1]->isEnabled());
        // A type without documents: the names are in add mode at once, with the level fixed.
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        QVERIFY(!w->Text3->isReadOnly());
        QVERIFY(!w->Frame2->isEnabled());
        click(w->Command6);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
    }

    void savingTypes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("existing code accepted") << "01"
                                                << "又一个类型";
        QTest::newRow("apostrophe") << "0'1"
                                    << "O'Brien's";
        QTest::newRow("injection") << "' OR '1'='1"
                                   << "类型' --";
        QTest::newRow("chinese") << "公文"
                                 << "行政公文（二）";
    }
    void savingTypes() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        addType(db(), QStringLiteral("02"), QStringLiteral("内部通知"));
        InteractionScript script;
        Window* w = openCatalogue();
        // A new type, then the same type renamed.
        w->Text1->setText(code);
        w->Text2->setText(name);
        click(w->Command2);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        const qint64 id = w->MSFlexGrid1->TextMatrix(w->MSFlexGrid1->Row(), 3).toLongLong();
        QCOMPARE(value(db(), "SELECT 类型名称 FROM XZ文件类型 WHERE ID = ?", {id}).toString(),
                 name);
        w->Text2->setText(name + QStringLiteral("改"));
        click(w->Command2);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件类型").toInt(), 3);
        QCOMPARE(value(db(), "SELECT 类型名称 FROM XZ文件类型 WHERE ID = ?", {id}).toString(),
                 name + QStringLiteral("改"));
        QCOMPARE(
            value(db(), "SELECT group_concat(类型名称) FROM XZ文件类型 WHERE ID <> ? ORDER BY ID",
                  {id})
                .toString(),
            QStringLiteral("行政公文,内部通知"));
        QCOMPARE(w->MSFlexGrid1->Rows(), 4);
    }

    void typeCodeChange_data() {
        QTest::addColumn<bool>("otherKeepsOldCode");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("documentsType");
        QTest::newRow("documents follow") << false << "09"
                                          << "09";
        QTest::newRow("documents follow odd code") << false << "' OR '1'='1"
                                                   << "' OR '1'='1";
        QTest::newRow("another type keeps the old code") << true << "09"
                                                         << "01";
    }
    void typeCodeChange() {
        QFETCH(bool, otherKeepsOldCode);
        QFETCH(QString, newCode);
        QFETCH(QString, documentsType);
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        if (otherKeepsOldCode) {
            addType(db(), QStringLiteral("01"), QStringLiteral("同号类型"));
        }
        addType(db(), QStringLiteral("02"), QStringLiteral("内部通知"));
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        addDocument(db(), {QStringLiteral("A2"), QStringLiteral("请示")});
        addDocument(db(), {QStringLiteral("B1"), QStringLiteral("通知"), QStringLiteral("02")});
        InteractionScript script;
        Window* w = openCatalogue();
        clickRow(w->MSFlexGrid1, rowOf(w->MSFlexGrid1, 2, QStringLiteral("行政公文")));
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"A1", "A2"}));
        w->Text1->setText(newCode);
        click(w->Command2);
        QCOMPARE(value(db(),
                       "SELECT group_concat(文件类型) FROM XZ文件名称 WHERE 文件编号 IN "
                       "('A1', 'A2')")
                     .toString(),
                 documentsType + "," + documentsType);
        QCOMPARE(value(db(), "SELECT 文件类型 FROM XZ文件名称 WHERE 文件编号 = 'B1'").toString(),
                 QStringLiteral("02"));
        const QStringList listed = otherKeepsOldCode ? QStringList{} : QStringList{"A1", "A2"};
        QCOMPARE(column(w->MSFlexGrid2, 1), listed);
    }

    void deletingTypes() {
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        addType(db(), QStringLiteral("02"), QStringLiteral("内部通知"));
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        InteractionScript script;
        Window* w = openCatalogue();
        clickRow(w->MSFlexGrid1, 1);
        click(w->Command3);
        // The type's documents stay; no type is shown until the user picks one.
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件名称").toInt(), 1);
        QCOMPARE(column(w->MSFlexGrid1, 1), QStringList{"02"});
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(!w->Command2->isEnabled());
        QVERIFY(!w->Command3->isEnabled());
        QVERIFY(!w->Frame1[1]->isEnabled());
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        // The last type: as an empty table opens.
        clickRow(w->MSFlexGrid1, 1);
        QCOMPARE(w->Text1->text(), QStringLiteral("02"));
        click(w->Command3);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件类型").toInt(), 0);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QVERIFY(!w->Command3->isEnabled());
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(!w->Frame1[1]->isEnabled());
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->Command2->isEnabled());
    }

    // Another console removes the shown type, or gives it another code: nothing is written,
    // the user is told and the types are read again.
    void typeGoneMeanwhile_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("listed");
        const QString removed = QStringLiteral("DELETE FROM XZ文件类型 WHERE 类型编号 = '01'");
        QTest::newRow("确定") << "Command2" << removed << QStringList{"02"};
        QTest::newRow("删除") << "Command3" << removed << QStringList{"02"};
        QTest::newRow("确定, another code")
            << "Command2"
            << QStringLiteral("UPDATE XZ文件类型 SET 类型编号 = '05' WHERE 类型编号 = '01'")
            << QStringList{"02", "05"};
    }
    void typeGoneMeanwhile() {
        QFETCH(QString, button);
        QFETCH(QString, change);
        QFETCH(QStringList, listed);
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        addType(db(), QStringLiteral("02"), QStringLiteral("内部通知"));
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文"), QStringLiteral("05")});
        InteractionScript script;
        Window* w = openCatalogue();
        clickRow(w->MSFlexGrid1, 1);
        db().exec(change);
        const QString rows = QStringLiteral(
            "SELECT (SELECT group_concat(ID || 类型编号 || 类型名称) FROM XZ文件类型) || '|' || "
            "(SELECT group_concat(文件编号 || 文件类型) FROM XZ文件名称)");
        const QVariant before = value(db(), rows);
        w->Text2->setText(QStringLiteral("公文"));
        script.expectMessage(QStringLiteral("该文件类型已不存在，列表将重新读取"));
        click(w->findChild<QPushButton*>(button));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(column(w->MSFlexGrid1, 1), listed);
        QCOMPARE(value(db(), rows), before);
    }

    // Another console removes the type the list shows, or removes it and adds it again under
    // its code with other documents: the user's pick lists none of them, says so once and
    // reads the types again.
    void pickedTypeGoneMeanwhile_data() {
        QTest::addColumn<bool>("addedAgain");
        QTest::newRow("removed") << false;
        QTest::newRow("removed and added again") << true;
    }
    void pickedTypeGoneMeanwhile() {
        QFETCH(bool, addedAgain);
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        addType(db(), QStringLiteral("02"), QStringLiteral("内部通知"));
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        InteractionScript script;
        Window* w = openCatalogue();
        db().exec(QStringLiteral("DELETE FROM XZ文件类型 WHERE 类型编号 = '01'"));
        QStringList listed{"02"};
        if (addedAgain) {
            addType(db(), QStringLiteral("01"), QStringLiteral("新类型"));
            addDocument(db(), {QStringLiteral("B1"), QStringLiteral("新类型的文件")});
            listed = QStringList{"01", "02"};
        }
        script.expectMessage(QStringLiteral("该文件类型已不存在，列表将重新读取"), ui::Answer::Ok,
                             [&] { QCOMPARE(w->MSFlexGrid2->Rows(), 1); });
        clickRow(w->MSFlexGrid1, 1);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(column(w->MSFlexGrid1, 1), listed);
        QCOMPARE(column(w->MSFlexGrid1, 2).front(),
                 addedAgain ? QStringLiteral("新类型") : QStringLiteral("内部通知"));
        QVERIFY(!w->Frame1[1]->isEnabled());
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
    }

    void failingSaveChangesNothing() {
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        InteractionScript script;
        Window* w = openCatalogue();
        clickRow(w->MSFlexGrid1, 1);
        // The documents' move fails after the type's row was written: neither stays.
        failNext(db(), QStringLiteral("UPDATE"), QStringLiteral("XZ文件名称"));
        w->Text1->setText(QStringLiteral("09"));
        script.expectMessage(QStringLiteral("连接已断开"));
        click(w->Command2);
        QCOMPARE(value(db(), "SELECT 类型编号 FROM XZ文件类型").toString(), QStringLiteral("01"));
        QCOMPARE(value(db(), "SELECT 文件类型 FROM XZ文件名称").toString(), QStringLiteral("01"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 1), QStringLiteral("01"));
        // A new type that fails adds no row to the list.
        failNext(db(), QStringLiteral("INSERT"), QStringLiteral("XZ文件类型"));
        click(w->Command1);
        w->Text1->setText(QStringLiteral("03"));
        w->Text2->setText(QStringLiteral("新类型"));
        script.expectMessage(QStringLiteral("连接已断开"));
        click(w->Command2);
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
    }
};

QELMORA_TEST_SUITE(TestCatalogueTypes)
#include "tst_catalogue_types.moc"
