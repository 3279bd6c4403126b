#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "charges/housing_natures.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/app_info.h"
#include "platform/list_box.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;
using W = frm房屋性质设置;

namespace {

const QString kStored = QStringLiteral("SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_ID");

void addNature(FixtureDb& db, const QString& code, const QString& nature) {
    db.exec(QStringLiteral("INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES (?, ?)"), {code, nature});
}

W* openNatures() {
    return testsupport::openFromMenu<W>(QStringLiteral("房屋性质设置"));
}

QStringList entries(const W* w) {
    QStringList out;
    for (int i = 0; i < w->List9->count(); ++i) {
        out << w->List9->item(i)->text();
    }
    return out;
}

void clickEntry(W* w, int index) {
    QListWidgetItem* item = w->List9->item(index);
    w->List9->scrollToItem(item);
    QTest::mouseClick(w->List9->viewport(), Qt::LeftButton, {},
                      w->List9->visualItemRect(item).center());
}

using testsupport::click;

void type(W* w, const QString& code, const QString& nature) {
    w->Text7[0]->setText(code);
    w->Text7[1]->setText(nature);
}

}  // namespace

class TestHousingNatures : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addNature(*db_, QStringLiteral("02"), QStringLiteral("商铺"));
        addNature(*db_, QStringLiteral("01"), QStringLiteral("住宅"));
        addNature(*db_, QStringLiteral("03"), QStringLiteral("住宅"));
        testsupport::signIn();
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensOnTheFirstEntryInCodeOrder() {
        InteractionScript script;
        W* w = openNatures();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("房屋性质设置"));
        QCOMPARE(entries(w), (QStringList{"01 住宅", "02 商铺", "03 住宅"}));
        QCOMPARE(w->List9->currentRow(), 0);
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("01"));
        QCOMPARE(w->Text7[1]->text(), QStringLiteral("住宅"));
        QCOMPARE(w->Command3D16->text(), QStringLiteral("新增"));
        QCOMPARE(w->Label1[0]->text() + w->Label1[1]->text(),
                 QStringLiteral("*房屋性质必须设置，设置时要注意代号与性质不能重复"));
        QCOMPARE(w->Label1[0]->palette().color(QPalette::WindowText), QColor(Qt::blue));
        clickEntry(w, 2);
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("03"));
        QVERIFY(script.messages().isEmpty());
    }

    void addAppendsAndLeavesAddMode() {
        InteractionScript script;
        W* w = openNatures();
        click(w->Command3D16);
        QCOMPARE(w->Command3D16->text(), QStringLiteral("取消"));
        QVERIFY(w->Text7[0]->text().isEmpty() && w->Text7[1]->text().isEmpty());
        // The same nature under another code is accepted.
        type(w, QStringLiteral("00"), QStringLiteral("商铺"));
        click(w->SSCommand2);
        QCOMPARE(entries(w), (QStringList{"01 住宅", "02 商铺", "03 住宅", "00 商铺"}));
        QCOMPARE(w->List9->currentRow(), 3);
        QCOMPARE(w->Command3D16->text(), QStringLiteral("新增"));
        QCOMPARE(testsupport::table(*db_, kStored).back(), QStringLiteral("00|商铺"));

        // 取消 brings the selected entry back.
        click(w->Command3D16);
        type(w, QStringLiteral("x"), QStringLiteral("y"));
        click(w->Command3D16);
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("00"));
        QVERIFY(script.messages().isEmpty());
    }

    void refusals_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nature");
        QTest::addColumn<QString>("message");
        QTest::newRow("add, empty nature") << true << "09"
                                           << ""
                                           << "请输入代号及性质！";
        QTest::newRow("add, blank code") << true << "  "
                                         << "住宅"
                                         << "请输入代号及性质！";
        QTest::newRow("edit, blank nature") << false << "01"
                                            << " "
                                            << "请输入代号及性质！";
        QTest::newRow("add, taken code") << true << "02"
                                         << "新"
                                         << "代号重复，请重新输入！";
        QTest::newRow("add, taken in other case and blanks") << true << "02  "
                                                             << "新"
                                                             << "代号重复，请重新输入！";
        QTest::newRow("edit, another's code") << false << "03"
                                              << "住宅"
                                              << "代号重复，请重新输入！";
    }

    void refusals() {
        QFETCH(bool, adding);
        QFETCH(QString, code);
        QFETCH(QString, nature);
        QFETCH(QString, message);
        InteractionScript script;
        W* w = openNatures();
        if (adding) {
            click(w->Command3D16);
        }
        type(w, code, nature);
        script.expectMessage(message);
        click(w->SSCommand2);
        QCOMPARE(script.messages().front().title, QStringLiteral("警告"));
        QCOMPARE(script.messages().front().icon, ui::Icon::None);
        QCOMPARE(w->Command3D16->text(), adding ? QStringLiteral("取消") : QStringLiteral("新增"));
        QCOMPARE(testsupport::table(*db_, kStored), (QStringList{"02|商铺", "01|住宅", "03|住宅"}));
    }

    void editChangesOnlyItsOwnRow() {
        addNature(*db_, QStringLiteral("A 1"), QStringLiteral("带空格"));
        addNature(*db_, QStringLiteral("' OR '1'='1"), QStringLiteral("注入"));
        InteractionScript script;
        W* w = openNatures();
        QCOMPARE(entries(w).front(), QStringLiteral("' OR '1'='1 注入"));
        clickEntry(w, 0);
        w->Text7[1]->setText(QStringLiteral("注入改"));
        click(w->SSCommand2);
        // A code with a blank is read whole from its entry.
        clickEntry(w, entries(w).indexOf(QStringLiteral("A 1 带空格")));
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("A 1"));
        type(w, QStringLiteral("A 2"), QStringLiteral("改名"));
        click(w->SSCommand2);
        QVERIFY(entries(w).contains(QStringLiteral("A 2 改名")));
        QCOMPARE(testsupport::table(*db_, kStored),
                 (QStringList{"02|商铺", "01|住宅", "03|住宅", "A 2|改名", "' OR '1'='1|注入改"}));
        QVERIFY(script.messages().isEmpty());
    }

    void deleteAsksWithTheWholeEntry() {
        InteractionScript script;
        W* w = openNatures();
        clickEntry(w, 1);
        script.expectMessage(QStringLiteral("确信要删除02 商铺"), ui::Answer::No);
        click(w->Command3D18);
        QCOMPARE(script.messages().front().icon, ui::Icon::Exclamation);
        QCOMPARE(script.messages().front().title, platform::exeName());
        QCOMPARE(entries(w).size(), 3);
        script.expectMessage(QStringLiteral("确信要删除02 商铺"), ui::Answer::Yes);
        click(w->Command3D18);
        QCOMPARE(entries(w), (QStringList{"01 住宅", "03 住宅"}));
        QVERIFY(w->Text7[0]->text().isEmpty() && w->Text7[1]->text().isEmpty());
        QVERIFY(w->List9->selectedItems().isEmpty());
        // The focus leaves 删除 for the list, where no key deletes.
        QCOMPARE(QApplication::focusWidget(), w->List9);
        QCOMPARE(testsupport::table(*db_, kStored), (QStringList{"01|住宅", "03|住宅"}));
        // With no entry selected 确定 does nothing.
        type(w, QStringLiteral("08"), QStringLiteral("厂房"));
        click(w->SSCommand2);
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(testsupport::table(*db_, kStored).size(), 2);
    }

    void editOfADeletedRowSaysSoAndReloads() {
        InteractionScript script;
        W* w = openNatures();
        clickEntry(w, 1);
        db_->exec(QStringLiteral("DELETE FROM FWXZK WHERE FWXZ_DH='02'"));
        w->Text7[1]->setText(QStringLiteral("改"));
        script.expectMessage(QStringLiteral("已不存在"));
        click(w->SSCommand2);
        QCOMPARE(entries(w), (QStringList{"01 住宅", "03 住宅"}));
        QCOMPARE(testsupport::table(*db_, kStored), (QStringList{"01|住宅", "03|住宅"}));
    }

    // Another program deleted the entry and added one: the list is read again.
    void deleteOfADeletedRowSaysSoAndReloads() {
        InteractionScript script;
        W* w = openNatures();
        clickEntry(w, 1);
        db_->exec(QStringLiteral("DELETE FROM FWXZK WHERE FWXZ_DH='02'"));
        addNature(*db_, QStringLiteral("04"), QStringLiteral("车位"));
        script.expectMessage(QStringLiteral("确信要删除02 商铺"), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("该房屋性质已不存在，列表将重新读取"));
        click(w->Command3D18);
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(entries(w), (QStringList{"01 住宅", "03 住宅", "04 车位"}));
        QCOMPARE(testsupport::table(*db_, kStored), (QStringList{"01|住宅", "03|住宅", "04|车位"}));
    }

    // Another console deleted the entry shown and added its code again: the new record is
    // another one, which neither a change nor a delete from here may reach.
    void aCodeAddedAgainIsAnotherRecord_data() {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("确定") << false;
        QTest::newRow("删除") << true;
    }
    void aCodeAddedAgainIsAnotherRecord() {
        QFETCH(bool, deleting);
        InteractionScript script;
        W* w = openNatures();
        clickEntry(w, 1);
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("02"));
        db_->exec(QStringLiteral("DELETE FROM FWXZK WHERE FWXZ_DH='02'"));
        addNature(*db_, QStringLiteral("02"), QStringLiteral("车库"));
        if (deleting) {
            script.expectMessage(QStringLiteral("确信要删除02 商铺"), ui::Answer::Yes);
        } else {
            w->Text7[1]->setText(QStringLiteral("商铺改"));
        }
        script.expectMessage(QStringLiteral("该房屋性质已不存在，列表将重新读取"));
        click(deleting ? w->Command3D18 : w->SSCommand2);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(testsupport::table(*db_, kStored), (QStringList{"01|住宅", "03|住宅", "02|车库"}));
        QCOMPARE(entries(w), (QStringList{"01 住宅", "02 车库", "03 住宅"}));
    }

    // Another console changed the shown entry's code: the delete takes nothing, says so and
    // reads the list again.
    void deleteOfAnEntryRecodedMeanwhile() {
        InteractionScript script;
        W* w = openNatures();
        clickEntry(w, 1);
        db_->exec(QStringLiteral("UPDATE FWXZK SET FWXZ_DH = '05' WHERE FWXZ_DH = '02'"));
        script.expectMessage(QStringLiteral("确信要删除02 商铺"), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("该房屋性质已不存在，列表将重新读取"));
        click(w->Command3D18);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(testsupport::table(*db_, kStored), (QStringList{"05|商铺", "01|住宅", "03|住宅"}));
        QCOMPARE(entries(w), (QStringList{"01 住宅", "03 住宅", "05 商铺"}));
    }

    void failuresNameTheirProcedure() {
        InteractionScript script;
        W* w = openNatures();
        gConn.close();
        script.expectMessage(QStringLiteral("SSCommand2_Click"));
        click(w->SSCommand2);
        script.expectMessage(QStringLiteral("确信要删除"), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("Command3d13_Click"));
        click(w->Command3D18);
        QCOMPARE(script.messages().size(), 3);
        QCOMPARE(script.messages().back().title, QString());
        QCOMPARE(entries(w).size(), 3);
    }
};

QELMORA_TEST_SUITE(TestHousingNatures)
#include "tst_housing_natures.moc"
