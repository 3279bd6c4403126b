#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "suite.h"

#include "charges/einvoice_interface.h"
#include "charges/scan_payment_interface.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "window_test.h"
#include "write_between.h"

using testsupport::click;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using testsupport::shown;
using testsupport::table;

namespace {

struct Instance {
    QString menu;
    QString key;
    QString question;
};

const Instance kInstances[] = {
    {QStringLiteral("扫码支付接口设置"), QStringLiteral("扫码支付接口URL"),
     QStringLiteral("确认要删除扫码支付接口URL设置？")},
    {QStringLiteral("电子发票接口设置"), QStringLiteral("电子发票接口URL"),
     QStringLiteral("确认要删除电子发票接口URL设置？")},
};

const QString kRows = QStringLiteral("SELECT ID, 名称, 值 FROM 系统设置表 ORDER BY ID");

InterfaceAddressForm* openWindow(int instance) {
    const QString& menu = kInstances[instance].menu;
    if (instance == 0) {
        return testsupport::openFromMenu<frm扫码支付接口设置>(menu);
    }
    return testsupport::openFromMenu<frm电子发票接口设置>(menu);
}

qint64 addRow(FixtureDb& db, const QString& key, const QVariant& value) {
    db.exec(QStringLiteral("INSERT INTO 系统设置表 (名称, 值) VALUES (?, ?)"), {key, value});
    return db.conn().scalar(QStringLiteral("SELECT max(ID) FROM 系统设置表")).toLongLong();
}

void setAddress(InterfaceAddressForm* w, const QString& address) {
    w->Text1->setPlainText(address);
}

}  // namespace

// Every case runs over both windows, each beside a row of the other window's key that it
// must leave alone.
class TestInterfaceAddress : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;
    int instance_ = 0;
    QString key_;
    QString question_;
    QString other_;

    void instances() {
        QTest::addColumn<int>("instance");
        QTest::newRow("scan to pay") << 0;
        QTest::newRow("e-invoice") << 1;
    }

    InterfaceAddressForm* open() { return openWindow(instance_); }

    QStringList rowsOfKey() {
        return table(*db_,
                     QStringLiteral("SELECT ID, 值 FROM 系统设置表 WHERE 名称 = ? ORDER BY ID"),
                     {key_});
    }

    void expectOtherUntouched() {
        QCOMPARE(table(*db_, QStringLiteral("SELECT 值 FROM 系统设置表 WHERE 名称 = ?"),
                       {kInstances[1 - instance_].key}),
                 QStringList{other_});
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        testsupport::startWindowTest(*db_);
        QFETCH(int, instance);
        instance_ = instance;
        key_ = kInstances[instance].key;
        question_ = kInstances[instance].question;
        other_ = QStringLiteral("http://other.example/%1").arg(1 - instance);
        addRow(*db_, kInstances[1 - instance].key, other_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensOnItsRow_data() { instances(); }
    void opensOnItsRow() {
        const qint64 id = addRow(*db_, key_, QStringLiteral("https://a.example/api?x=1&y='2'"));
        InteractionScript script;
        InterfaceAddressForm* w = open();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), kInstances[instance_].menu);
        QCOMPARE(w->Label1->text(), QStringLiteral("接口URL"));
        QCOMPARE(w->Command1->text(), QStringLiteral("设置"));
        QCOMPARE(w->Command2->text(), QStringLiteral("关闭"));
        QCOMPARE(w->Text1->toPlainText(), QStringLiteral("https://a.example/api?x=1&y='2'"));
        QCOMPARE(w->Text1Tag, QString::number(id));
        // Not centred: the main window places it as it places a new child.
        QCOMPARE(w->subWindow()->pos(), QPoint(0, 0));

        setAddress(w, QStringLiteral("https://b.example/'new'"));
        click(w->Command1);
        QCOMPARE(rowsOfKey(), QStringList{QStringLiteral("%1|https://b.example/'new'").arg(id)});
        expectOtherUntouched();
        click(w->Command2);
        QVERIFY(platform::forms::existing<frm扫码支付接口设置>() == nullptr);
        QVERIFY(platform::forms::existing<frm电子发票接口设置>() == nullptr);
        QVERIFY(script.messages().isEmpty());
    }

    void nullAddressOfAKnownRow_data() { instances(); }
    void nullAddressOfAKnownRow() {
        const qint64 id = addRow(*db_, key_, QVariant());
        InteractionScript script;
        InterfaceAddressForm* w = open();
        QCOMPARE(w->Text1->toPlainText(), QString());
        QCOMPARE(w->Text1Tag, QString::number(id));
        script.expectMessage(question_, ui::Answer::Yes);
        click(w->Command1);
        QCOMPARE(shown(script).buttons, ui::Buttons::YesNo);
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(shown(script).title, QString());
        QVERIFY(rowsOfKey().isEmpty());
        QCOMPARE(w->Text1Tag, QString());
        expectOtherUntouched();
    }

    // White space alone is no address: with no row known 设置 asks for one, and on a known row
    // it asks to delete it.
    void whiteSpaceAloneIsEmpty_data() {
        QTest::addColumn<int>("instance");
        QTest::addColumn<QString>("typed");
        const QList<std::pair<const char*, QString>> kinds{
            {"blanks", QStringLiteral("    ")},
            {"line breaks", QStringLiteral("\n\n\r\n")},
            {"tabs", QStringLiteral("\t\t")},
            {"U+3000", QStringLiteral("\u3000\u3000")},
            {"all", QStringLiteral(" \n\t\u3000\r\n ")},
        };
        for (int instance : {0, 1}) {
            for (const auto& [kind, typed] : kinds) {
                QTest::addRow("%s, %s", instance == 0 ? "scan to pay" : "e-invoice", kind)
                    << instance << typed;
            }
        }
    }
    void whiteSpaceAloneIsEmpty() {
        QFETCH(QString, typed);
        InteractionScript script;
        InterfaceAddressForm* w = open();
        QCOMPARE(w->Text1Tag, QString());
        setAddress(w, typed);
        script.expectMessage(QStringLiteral("请输入URL"));
        click(w->Command1);
        QCOMPARE(shown(script).text, QStringLiteral("请输入URL"));
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(shown(script).title, QString());
        QVERIFY(rowsOfKey().isEmpty());

        w->Unload();
        const qint64 id = addRow(*db_, key_, QStringLiteral("http://x"));
        w = open();
        setAddress(w, typed);
        script.expectMessage(question_, ui::Answer::No);
        click(w->Command1);
        QCOMPARE(rowsOfKey(), QStringList{QStringLiteral("%1|http://x").arg(id)});
        setAddress(w, typed);
        script.expectMessage(question_, ui::Answer::Yes);
        click(w->Command1);
        QCOMPARE(script.pending(), 0);
        QVERIFY(rowsOfKey().isEmpty());
        QCOMPARE(script.messages().size(), 3);
        expectOtherUntouched();
    }

    // The white space around an address is not stored, whether it is added or changed; the box
    // then shows what is stored. White space inside it stays.
    void addressIsStoredTrimmed_data() {
        QTest::addColumn<int>("instance");
        QTest::addColumn<bool>("known");
        QTest::newRow("scan to pay, added") << 0 << false;
        QTest::newRow("scan to pay, changed") << 0 << true;
        QTest::newRow("e-invoice, added") << 1 << false;
        QTest::newRow("e-invoice, changed") << 1 << true;
    }
    void addressIsStoredTrimmed() {
        QFETCH(bool, known);
        if (known) {
            addRow(*db_, key_, QStringLiteral("http://old"));
        }
        InteractionScript script;
        InterfaceAddressForm* w = open();
        const QString address = QStringLiteral("https://a.example/p?q=1\n  第二行");
        setAddress(w, QStringLiteral("\u3000 \t\n") + address + QStringLiteral(" \r\n\n\u3000"));
        click(w->Command1);
        const QStringList rows = rowsOfKey();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().section(QLatin1Char('|'), 1), address);
        QCOMPARE(w->Text1->toPlainText(), address);
        QVERIFY(script.messages().isEmpty());
        expectOtherUntouched();
    }

    void noRestoresTheStoredAddress_data() { instances(); }
    void noRestoresTheStoredAddress() {
        const qint64 id = addRow(*db_, key_, QStringLiteral("http://stored"));
        InteractionScript script;
        InterfaceAddressForm* w = open();
        setAddress(w, QString());
        script.expectMessage(question_, ui::Answer::No);
        click(w->Command1);
        QCOMPARE(w->Text1->toPlainText(), QStringLiteral("http://stored"));
        QCOMPARE(w->Text1Tag, QString::number(id));
        QCOMPARE(rowsOfKey(), QStringList{QStringLiteral("%1|http://stored").arg(id)});
    }

    void deleteThenAdd_data() { instances(); }
    void deleteThenAdd() {
        addRow(*db_, key_, QStringLiteral("http://old"));
        InteractionScript script;
        InterfaceAddressForm* w = open();
        setAddress(w, QStringLiteral(" "));
        script.expectMessage(question_, ui::Answer::Yes);
        click(w->Command1);
        QVERIFY(rowsOfKey().isEmpty());
        QCOMPARE(w->Text1Tag, QString());

        setAddress(w, QStringLiteral("http://new"));
        click(w->Command1);
        const QStringList rows = rowsOfKey();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(w->Text1Tag, rows.front().section(QLatin1Char('|'), 0, 0));
        QCOMPARE(rows.front().section(QLatin1Char('|'), 1), QStringLiteral("http://new"));
        // The window knows the new row: the next change writes it.
        setAddress(w, QStringLiteral("http://newer"));
        click(w->Command1);
        QCOMPARE(rowsOfKey().front().section(QLatin1Char('|'), 1), QStringLiteral("http://newer"));
        expectOtherUntouched();
        QCOMPARE(script.messages().size(), 1);
    }

    void twoRowsOfOneKey_data() { instances(); }
    void twoRowsOfOneKey() {
        const qint64 first = addRow(*db_, key_, QStringLiteral("http://first"));
        const qint64 second = addRow(*db_, key_, QStringLiteral("http://second"));
        // The lowest ID is the window's row, whatever order the database reads them in.
        db_->exec(QStringLiteral("CREATE INDEX ix_value ON 系统设置表 (名称, 值 DESC)"));
        InteractionScript script;
        InterfaceAddressForm* w = open();
        QCOMPARE(w->Text1->toPlainText(), QStringLiteral("http://first"));
        QCOMPARE(w->Text1Tag, QString::number(first));
        setAddress(w, QStringLiteral("http://changed"));
        click(w->Command1);
        QCOMPARE(rowsOfKey(), (QStringList{QStringLiteral("%1|http://changed").arg(first),
                                           QStringLiteral("%1|http://second").arg(second)}));
    }

    void multiLineAndLongAddresses_data() { instances(); }
    void multiLineAndLongAddresses() {
        InteractionScript script;
        InterfaceAddressForm* w = open();
        const QString address = QStringLiteral("https://a.example/p?q='1'&r=2\n  第二行 ") +
                                QString(1980, QLatin1Char('x'));
        w->Text1->setFocus();
        testsupport::typeText(w->Text1, QStringLiteral("https://a.example/p?q='1'&r=2"));
        QTest::keyClick(w->Text1, Qt::Key_Return);
        testsupport::typeText(w->Text1,
                              QStringLiteral("  第二行 ") + QString(1980, QLatin1Char('x')));
        QCOMPARE(w->Text1->toPlainText(), address);
        click(w->Command1);
        QCOMPARE(rowsOfKey().front().section(QLatin1Char('|'), 1), address);
        w->Unload();
        InterfaceAddressForm* again = open();
        QCOMPARE(again->Text1->toPlainText(), address);
    }

    // A row deleted meanwhile: the window says so, forgets the row and keeps the text.
    void goneRowIsForgotten_data() {
        QTest::addColumn<int>("instance");
        QTest::addColumn<bool>("deleting");
        QTest::newRow("scan to pay, change") << 0 << false;
        QTest::newRow("scan to pay, delete") << 0 << true;
        QTest::newRow("e-invoice, change") << 1 << false;
        QTest::newRow("e-invoice, delete") << 1 << true;
    }

    void goneRowIsForgotten() {
        QFETCH(bool, deleting);
        const qint64 id = addRow(*db_, key_, QStringLiteral("http://gone"));
        InteractionScript script;
        InterfaceAddressForm* w = open();
        const QString typed = deleting ? QStringLiteral("  ") : QStringLiteral("http://typed");
        setAddress(w, typed);
        db_->exec(QStringLiteral("DELETE FROM 系统设置表 WHERE ID = ?"), {id});
        if (deleting) {
            script.expectMessage(question_, ui::Answer::Yes);
        }
        script.expectMessage(QStringLiteral("该接口URL设置已不存在"));
        click(w->Command1);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(w->Text1Tag, QString());
        QCOMPARE(w->Text1->toPlainText(), typed);
        QVERIFY(rowsOfKey().isEmpty());
        if (!deleting) {
            click(w->Command1);
            QCOMPARE(rowsOfKey().size(), 1);
            QCOMPARE(rowsOfKey().front().section(QLatin1Char('|'), 1), typed);
        }
        expectOtherUntouched();
    }

    // The change or delete of a row another console deleted, and the read of the row of the key
    // left, are one transaction: a row another console adds between the two waits for it, and
    // the window says what the write found.
    void rowLeftIsReadWithTheWrite_data() { goneRowIsForgotten_data(); }
    void rowLeftIsReadWithTheWrite() {
        QFETCH(bool, deleting);
        const qint64 id = addRow(*db_, key_, QStringLiteral("http://gone"));
        InteractionScript script;
        InterfaceAddressForm* w = open();
        const QString typed = deleting ? QString() : QStringLiteral("http://typed");
        setAddress(w, typed);
        db_->exec(QStringLiteral("DELETE FROM 系统设置表 WHERE ID = ?"), {id});
        if (deleting) {
            script.expectMessage(question_, ui::Answer::Yes);
        }
        const QString said =
            deleting ? QStringLiteral("该接口URL设置已不存在")
                     : QStringLiteral("该接口URL设置已不存在，再按“设置”将作为新设置保存");
        script.expectMessage(said);
        {
            testsupport::WriteBetween other(
                *db_, QStringLiteral("SELECT ID, 名称, 值 From 系统设置表"),
                QStringLiteral("INSERT INTO 系统设置表 (名称, 值) VALUES (?, ?)"),
                {key_, QStringLiteral("https://b.example/pay")});
            click(w->Command1);
            QVERIFY(other.ran());
            QVERIFY(!other.written());
        }
        QCOMPARE(script.pending(), 0);
        QCOMPARE(shown(script).text, said);
        QVERIFY(rowsOfKey().isEmpty());
        QCOMPARE(w->Text1Tag, QString());
        QCOMPARE(w->Text1->toPlainText(), typed);
        expectOtherUntouched();
    }

    // A change of a row another console deleted: as after a delete, the window says so and
    // shows and holds the row of the key that is left; with none left it keeps the text, and
    // the next 设置 adds it as promised.
    void changeOfAGoneRow_data() {
        QTest::addColumn<int>("instance");
        QTest::addColumn<bool>("anotherLeft");
        QTest::newRow("scan to pay, another row left") << 0 << true;
        QTest::newRow("scan to pay, none left") << 0 << false;
        QTest::newRow("e-invoice, another row left") << 1 << true;
        QTest::newRow("e-invoice, none left") << 1 << false;
    }

    void changeOfAGoneRow() {
        QFETCH(bool, anotherLeft);
        const qint64 first = addRow(*db_, key_, QStringLiteral("https://a.example/pay"));
        const qint64 second =
            anotherLeft ? addRow(*db_, key_, QStringLiteral("https://b.example/pay")) : 0;
        InteractionScript script;
        InterfaceAddressForm* w = open();
        QCOMPARE(w->Text1Tag, QString::number(first));
        db_->exec(QStringLiteral("DELETE FROM 系统设置表 WHERE ID = ?"), {first});
        setAddress(w, QStringLiteral("https://c.example/pay"));
        const QString said =
            anotherLeft
                ? QStringLiteral("该接口URL设置已不存在，还有另一条接口URL设置，现显示该设置")
                : QStringLiteral("该接口URL设置已不存在，再按“设置”将作为新设置保存");
        script.expectMessage(said);
        click(w->Command1);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(shown(script).text, said);
        if (anotherLeft) {
            QCOMPARE(w->Text1->toPlainText(), QStringLiteral("https://b.example/pay"));
            QCOMPARE(w->Text1Tag, QString::number(second));
            QCOMPARE(rowsOfKey(),
                     QStringList{QStringLiteral("%1|https://b.example/pay").arg(second)});
        } else {
            QCOMPARE(w->Text1->toPlainText(), QStringLiteral("https://c.example/pay"));
            QCOMPARE(w->Text1Tag, QString());
            QVERIFY(rowsOfKey().isEmpty());
        }

        // The next 设置 changes the row held, or adds the text kept; and says nothing.
        const QString next = anotherLeft ? QStringLiteral("https://d.example/pay")
                                         : QStringLiteral("https://c.example/pay");
        setAddress(w, next);
        click(w->Command1);
        const QStringList rows = rowsOfKey();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().section(QLatin1Char('|'), 1), next);
        QCOMPARE(w->Text1Tag, rows.front().section(QLatin1Char('|'), 0, 0));
        if (anotherLeft) {
            QCOMPARE(w->Text1Tag, QString::number(second));
        }
        QCOMPARE(script.messages().size(), 1);
        expectOtherUntouched();
    }

    // Two consoles that both show no row: the second 设置 adds nothing, says so and shows the
    // address the other console stored, which it then holds.
    void secondAdditionShowsTheFirst_data() {
        QTest::addColumn<int>("instance");
        QTest::addColumn<bool>("beforeTheInsert");
        QTest::newRow("scan to pay, set while shown") << 0 << false;
        QTest::newRow("scan to pay, set just before the insert") << 0 << true;
        QTest::newRow("e-invoice, set while shown") << 1 << false;
        QTest::newRow("e-invoice, set just before the insert") << 1 << true;
    }

    void secondAdditionShowsTheFirst() {
        QFETCH(bool, beforeTheInsert);
        const QString insertB = QStringLiteral("INSERT INTO 系统设置表 (名称, 值) VALUES (?, ?)");
        const QVariantList valuesB{key_, QStringLiteral("https://b.example/pay")};
        InteractionScript script;
        InterfaceAddressForm* w = open();
        QCOMPARE(w->Text1Tag, QString());
        setAddress(w, QStringLiteral("https://a.example/pay"));
        std::optional<testsupport::WriteBetween> other;
        if (beforeTheInsert) {
            other.emplace(*db_, QStringLiteral("Insert Into 系统设置表"), insertB, valuesB);
        } else {
            db_->exec(insertB, valuesB);
        }
        const QString said = QStringLiteral("另一用户已设置了接口URL，本次未保存，现显示该设置");
        script.expectMessage(said);
        click(w->Command1);
        if (other) {
            QVERIFY(other->ran());
            QVERIFY(other->written());
            other.reset();
        }
        QCOMPARE(script.pending(), 0);
        QCOMPARE(shown(script).text, said);
        const QStringList rows = rowsOfKey();
        QCOMPARE(rows.size(), 1);
        const QString idB = rows.front().section(QLatin1Char('|'), 0, 0);
        QCOMPARE(rows.front().section(QLatin1Char('|'), 1),
                 QStringLiteral("https://b.example/pay"));
        QCOMPARE(w->Text1->toPlainText(), QStringLiteral("https://b.example/pay"));
        QCOMPARE(w->Text1Tag, idB);

        // The window holds the stored row: the next 设置 changes it.
        setAddress(w, QStringLiteral("https://a.example/pay"));
        click(w->Command1);
        QCOMPARE(rowsOfKey(), QStringList{idB + QStringLiteral("|https://a.example/pay")});
        QCOMPARE(script.messages().size(), 1);
        expectOtherUntouched();
    }

    // A delete that leaves another row of the key: the window says so and shows that row, which
    // it then holds, whether it deleted its own row or found it deleted already.
    void deleteLeavingAnotherRowShowsIt_data() {
        QTest::addColumn<int>("instance");
        QTest::addColumn<bool>("alreadyGone");
        QTest::newRow("scan to pay, deleted") << 0 << false;
        QTest::newRow("scan to pay, deleted elsewhere") << 0 << true;
        QTest::newRow("e-invoice, deleted") << 1 << false;
        QTest::newRow("e-invoice, deleted elsewhere") << 1 << true;
    }

    void deleteLeavingAnotherRowShowsIt() {
        QFETCH(bool, alreadyGone);
        const qint64 first = addRow(*db_, key_, QStringLiteral("https://a.example/pay"));
        const qint64 second = addRow(*db_, key_, QStringLiteral("https://b.example/pay"));
        InteractionScript script;
        InterfaceAddressForm* w = open();
        QCOMPARE(w->Text1Tag, QString::number(first));
        if (alreadyGone) {
            db_->exec(QStringLiteral("DELETE FROM 系统设置表 WHERE ID = ?"), {first});
        }
        setAddress(w, QString());
        script.expectMessage(question_, ui::Answer::Yes);
        const QString said = (alreadyGone ? QStringLiteral("该接口URL设置已不存在")
                                          : QStringLiteral("接口URL设置已删除")) +
                             QStringLiteral("，还有另一条接口URL设置，现显示该设置");
        script.expectMessage(said);
        click(w->Command1);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(shown(script).text, said);
        QCOMPARE(rowsOfKey(), QStringList{QStringLiteral("%1|https://b.example/pay").arg(second)});
        QCOMPARE(w->Text1->toPlainText(), QStringLiteral("https://b.example/pay"));
        QCOMPARE(w->Text1Tag, QString::number(second));

        // The window holds the row left: the next 设置 changes it.
        setAddress(w, QStringLiteral("https://c.example/pay"));
        click(w->Command1);
        QCOMPARE(rowsOfKey(), QStringList{QStringLiteral("%1|https://c.example/pay").arg(second)});
        QCOMPARE(script.messages().size(), 2);
        expectOtherUntouched();
    }

    void failureKeepsTheText_data() { instances(); }
    void failureKeepsTheText() {
        const qint64 id = addRow(*db_, key_, QStringLiteral("http://kept"));
        db_->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 系统设置表 BEGIN "
                           "SELECT RAISE(ABORT, '不许修改'); END"));
        InteractionScript script;
        InterfaceAddressForm* w = open();
        setAddress(w, QStringLiteral("http://typed"));
        script.expectMessage(QStringLiteral("不许修改"));
        click(w->Command1);
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(w->Text1->toPlainText(), QStringLiteral("http://typed"));
        QCOMPARE(w->Text1Tag, QString::number(id));
        QCOMPARE(rowsOfKey(), QStringList{QStringLiteral("%1|http://kept").arg(id)});

        // A lost connection on adding: the box keeps the text and the window no row.
        db_->exec(QStringLiteral("DELETE FROM 系统设置表 WHERE ID = ?"), {id});
        w->Text1Tag.clear();
        gConn.close();
        script.expectMessage(QString());
        click(w->Command1);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        gConn.open(db_->connectionString());
        QCOMPARE(w->Text1->toPlainText(), QStringLiteral("http://typed"));
        QVERIFY(rowsOfKey().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestInterfaceAddress)
#include "tst_interface_address.moc"
