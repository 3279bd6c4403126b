#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "suite.h"

#include "controls.h"
#include "documents/document_seal.h"
#include "documents_fixture.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "open_windows.h"
#include "platform/list_box.h"
#include "window_test.h"

using documents::table;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

const QString kNotFound =
    QStringLiteral("原设置的印章在印章列表中没有找到，可能该印章已经停止使用，请选择新的印章");
const QString kNoDocument = QStringLiteral("<no document>");
const QString kNull = QStringLiteral("NULL");

void addSeal(const QString& name, const QVariant& height = 4.2, const QVariant& width = 4.2,
             const QVariant& stopped = {},
             const QVariant& picture = testsupport::pictureBytes({60, 60}, "JPG")) {
    gConn.exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 文件, 高度, 宽度, 作废日期) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               testsupport::typedNulls(
                   {QStringLiteral("S") + name, name, picture, height, width, stopped}));
}

using testsupport::items;

// A user's click on the list item with that text.
void pick(frm用印设置& w, const QString& text) {
    const QList<QListWidgetItem*> found = w.List1->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    w.List1->doItemsLayout();
    w.List1->scrollToItem(found.front());
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {},
                      w.List1->visualItemRect(found.front()).center());
}

// The identity the catalogue read with the document it shows.
qint64 documentId(const QString& number) {
    return testsupport::shownDocument(number).id();
}

// Opens the dialog as the catalogue does and runs the steps while it is up.
void openFor(const QString& number, const std::function<void(frm用印设置&)>& steps) {
    QVERIFY(testsupport::whileModal<frm用印设置>(
        [&] { frm用印设置::Open(number, documentId(number)); }, steps));
}

int millimetres(double mm, int dpi) {
    return static_cast<int>(std::lround(mm * dpi / 25.4));
}

}  // namespace

class TestDocumentSeal : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

    QString storedSeal(const QString& number) {
        const QStringList rows =
            table(QStringLiteral("SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = ?"), {number});
        return rows.isEmpty() ? kNoDocument : rows.front();
    }
    int writes() { return gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM 写入")).toInt(); }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        // Counts the rows the dialog really writes.
        db_->exec(QStringLiteral("CREATE TABLE 写入 (n INTEGER)"));
        db_->exec(
            QStringLiteral("CREATE TRIGGER 计数 AFTER UPDATE ON XZ文件名称 "
                           "BEGIN INSERT INTO 写入 VALUES (1); END"));
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensAsFixedDialog() {
        addSeal(QStringLiteral("公章"));
        documents::addDocument(QStringLiteral("XZ01"), QStringLiteral("请示"));
        InteractionScript script;
        openFor(QStringLiteral("XZ01"), [](frm用印设置& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("用印设置"));
            QVERIFY(w.isModal());
            QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            QCOMPARE(w.minimumSize(), w.maximumSize());
            QCOMPARE(w.Tag, QStringLiteral("XZ01"));
            QVERIFY(w.Text1->isReadOnly());
            QCOMPARE(w.Label1[1]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QVERIFY(!w.Check1->isChecked());
            QVERIFY(!w.Image1->isVisible());
            // Esc is the close box: nothing is written.
            pick(w, QStringLiteral("公章"));
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(storedSeal(QStringLiteral("XZ01")), kNull);
        QCOMPARE(writes(), 0);
    }

    // What the dialog shows at opening, what the user picks, and what "确定" stores.
    void choosing_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("stoppedSeals");
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("shownAtOpening");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedWrites");

        const QStringList two = {"公章", "财务专用章"};
        const QVariant null;
        QTest::newRow("no seal in use")
            << "XZ01" << null << QStringList{} << QStringList{} << QStringList{"无"} << false
            << QStringList{} << "" << kNull << 0;
        QTest::newRow("seal NULL: empty box, no message")
            << "XZ01" << null << two << QStringList{} << QStringList{} << false << QStringList{}
            << "" << kNull << 0;
        QTest::newRow("stopped seal: message, name kept, nothing written")
            << "XZ01" << QVariant("合同章") << two << QStringList{"合同章"} << QStringList{}
            << false << QStringList{kNotFound} << "合同章"
            << "合同章" << 0;
        QTest::newRow("deleted seal: message, name kept")
            << "XZ01" << QVariant("旧章") << two << QStringList{} << QStringList{} << false
            << QStringList{kNotFound} << "旧章"
            << "旧章" << 0;
        QTest::newRow("无 on a document with a seal stores NULL")
            << "XZ01" << QVariant("公章") << two << QStringList{} << QStringList{"无"} << false
            << QStringList{} << "公章" << kNull << 1;
        QTest::newRow("无 on a document without a seal writes nothing")
            << "XZ01" << null << two << QStringList{} << QStringList{"无"} << true << QStringList{}
            << "" << kNull << 0;
        QTest::newRow("a seal chosen") << "XZ01" << null << two << QStringList{}
                                       << QStringList{"财务专用章"} << true << QStringList{} << ""
                                       << "财务专用章" << 1;
        QTest::newRow("another seal, then the stored one again: nothing written")
            << "XZ01" << QVariant("公章") << two << QStringList{}
            << QStringList{"财务专用章", "公章"} << false << QStringList{} << "公章"
            << "公章" << 0;
        QTest::newRow("a stopped seal replaced")
            << "XZ01" << QVariant("合同章") << two << QStringList{"合同章"} << QStringList{"公章"}
            << false << QStringList{kNotFound} << "合同章"
            << "公章" << 1;
        QTest::newRow("apostrophes in the number and the seal's name")
            << "XZ'01' OR '1'='1" << null << QStringList{"O'Brien 章", "公章"} << QStringList{}
            << QStringList{"O'Brien 章"} << false << QStringList{} << ""
            << "O'Brien 章" << 1;
        QStringList many;
        for (int i = 1; i <= 20; ++i) {
            many << QStringLiteral("章%1").arg(i, 2, 10, QLatin1Char('0'));
        }
        QTest::newRow("the stored seal far down the list")
            << "XZ01" << QVariant("章20") << many << QStringList{} << QStringList{} << false
            << QStringList{} << "章20"
            << "章20" << 0;
        QTest::newRow("a document that no longer exists is said to be gone")
            << "XZ99" << null << two << QStringList{} << QStringList{"公章"} << false
            << QStringList{"该文件已不存在"} << "" << kNoDocument << 0;
    }

    void choosing() {
        QFETCH(QString, number);
        QFETCH(QVariant, stored);
        QFETCH(QStringList, live);
        QFETCH(QStringList, stoppedSeals);
        QFETCH(QStringList, picks);
        QFETCH(bool, tick);
        QFETCH(QStringList, boxes);
        QFETCH(QString, shownAtOpening);
        QFETCH(QString, expected);
        QFETCH(int, expectedWrites);

        for (const QString& s : stoppedSeals) {
            addSeal(s, 4, 4, QStringLiteral("2025-06-30"));
        }
        for (const QString& s : live) {
            addSeal(s);
        }
        // Another document keeps its seal whatever happens.
        documents::addDocument(QStringLiteral("XZ02"), QStringLiteral("公函"),
                               QStringLiteral("公章"));
        if (number != QStringLiteral("XZ99")) {
            documents::addDocument(number, QStringLiteral("请示"), stored);
        }

        InteractionScript script;
        for (const QString& box : boxes) {
            script.expectMessage(box);
        }
        QStringList listed = {QStringLiteral("无")};
        QStringList sorted = live;
        sorted.sort();
        listed += sorted;
        openFor(number, [&](frm用印设置& w) {
            QCOMPARE(w.Text1->text(), shownAtOpening);
            QCOMPARE(items(w.List1).size(), listed.size());
            for (const QString& s : stoppedSeals) {
                QVERIFY(!items(w.List1).contains(s));
            }
            // The stored seal is current and in view; no seal, or one not listed, marks none.
            const int current = shownAtOpening.isEmpty() ? -1 : listed.indexOf(shownAtOpening);
            QCOMPARE(w.List1->currentRow(), current);
            if (current < 0) {
                QVERIFY(w.List1->selectedItems().isEmpty());
                QCOMPARE(w.List1->verticalScrollBar()->value(), 0);
            } else {
                QCOMPARE(w.List1->selectedItems(), QList<QListWidgetItem*>{w.List1->item(current)});
                QVERIFY(w.List1->viewport()->rect().contains(
                    w.List1->visualItemRect(w.List1->item(current))));
            }
            for (const QString& p : picks) {
                pick(w, p);
                QCOMPARE(w.Text1->text(), p == QStringLiteral("无") ? QString() : p);
            }
            w.Check1->setChecked(tick);
            w.Command1->click();
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(script.messages().size(), boxes.size());
        for (const ui::MessageCall& call : script.messages()) {
            QCOMPARE(call.title, QString());
        }
        QCOMPARE(storedSeal(number), expected);
        QCOMPARE(writes(), expectedWrites);
        QCOMPARE(storedSeal(QStringLiteral("XZ02")), QStringLiteral("公章"));
    }

    // Another console deleted the document and added its number again: the new document keeps
    // its seal.
    void aNumberAddedAgainKeepsItsSeal() {
        addSeal(QStringLiteral("公章"));
        documents::addDocument(QStringLiteral("XZ01"), QStringLiteral("请示"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("该文件已不存在，印章没有保存"));
        openFor(QStringLiteral("XZ01"), [&](frm用印设置& w) {
            gConn.exec(QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'XZ01'"));
            documents::addDocument(QStringLiteral("XZ01"), QStringLiteral("新请示"));
            pick(w, QStringLiteral("公章"));
            w.Command1->click();
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(script.pending(), 0);
        QCOMPARE(storedSeal(QStringLiteral("XZ01")), kNull);
        QCOMPARE(writes(), 0);
    }

    void listsSealsInUseByName() {
        addSeal(QStringLiteral("财务专用章"));
        addSeal(QStringLiteral("公章"));
        addSeal(QStringLiteral("合同章"), 4, 4, QStringLiteral("2025-06-30"));
        addSeal(QStringLiteral("Abc章"));
        InteractionScript script;
        openFor(QStringLiteral("XZ01"), [](frm用印设置& w) {
            QCOMPARE(items(w.List1), (QStringList{"无", "Abc章", "公章", "财务专用章"}));
        });
    }

    // The picture drawn at ten times the size in centimetres, in millimetres of the screen,
    // centred in the preview box; what does not fit is clipped.
    void preview_data() {
        QTest::addColumn<QVariant>("height");
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<double>("mmHigh");
        QTest::addColumn<double>("mmWide");

        QTest::newRow("4.2 × 4.2 cm") << QVariant(4.2) << QVariant(4.2) << 42.0 << 42.0;
        QTest::newRow("3.5 cm") << QVariant(3.5) << QVariant(3.5) << 35.0 << 35.0;
        QTest::newRow("3 high, 4 wide") << QVariant(3) << QVariant(4) << 30.0 << 40.0;
        QTest::newRow("larger than the box") << QVariant(12) << QVariant(15) << 120.0 << 150.0;
    }

    void preview() {
        QFETCH(QVariant, height);
        QFETCH(QVariant, width);
        QFETCH(double, mmHigh);
        QFETCH(double, mmWide);
        addSeal(QStringLiteral("公章"), height, width);
        addSeal(QStringLiteral("无图章"), 4, 4, {}, QByteArray("not a picture"));
        addSeal(QStringLiteral("无尺寸章"), QStringLiteral("四"), 4);
        addSeal(QStringLiteral("空尺寸章"), {}, 4);
        InteractionScript script;
        openFor(QStringLiteral("XZ01"), [&](frm用印设置& w) {
            pick(w, QStringLiteral("公章"));
            QVERIFY(w.Image1->isVisible());
            QWidget* area = w.Image1->parentWidget();
            QCOMPARE(area->geometry(), w.Picture1->contentsRect());
            const int wide = millimetres(mmWide, area->logicalDpiX());
            const int high = millimetres(mmHigh, area->logicalDpiY());
            QCOMPARE(w.Image1->size(), QSize(wide, high));
            QCOMPARE(w.Image1->pos(),
                     QPoint((area->width() - wide) / 2, (area->height() - high) / 2));
            QVERIFY(w.Image1->hasScaledContents());
            QVERIFY(!w.Image1->pixmap().isNull());
            const QRect shown = w.Image1->geometry();
            if (mmWide > 100) {
                QVERIFY(shown.left() < 0 && shown.top() < 0);
            }

            // "无" empties the box and the preview.
            pick(w, QStringLiteral("无"));
            QCOMPARE(w.Text1->text(), QString());
            QVERIFY(!w.Image1->isVisible());
            pick(w, QStringLiteral("公章"));
            QCOMPARE(w.Image1->geometry(), shown);

            // Seals whose picture or size cannot be used are listed and chosen without one.
            for (const QString& name : {QStringLiteral("无图章"), QStringLiteral("无尺寸章"),
                                        QStringLiteral("空尺寸章")}) {
                pick(w, QStringLiteral("公章"));
                QVERIFY(w.Image1->isVisible());
                pick(w, name);
                QCOMPARE(w.Text1->text(), name);
                QVERIFY2(!w.Image1->isVisible(), qPrintable(name));
            }
        });
        QVERIFY(script.messages().isEmpty());
    }

    void failingSaveKeepsTheDialog() {
        addSeal(QStringLiteral("公章"));
        documents::addDocument(QStringLiteral("XZ01"), QStringLiteral("请示"));
        db_->exec(
            QStringLiteral("CREATE TRIGGER 拒绝 BEFORE UPDATE ON XZ文件名称 "
                           "BEGIN SELECT RAISE(ABORT, '拒绝写入'); END"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("拒绝写入"));
        openFor(QStringLiteral("XZ01"), [](frm用印设置& w) {
            pick(w, QStringLiteral("公章"));
            w.Command1->click();
            QVERIFY(w.isVisible());
            QCOMPARE(w.Text1->text(), QStringLiteral("公章"));
            w.Command2->click();
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().title, QStringLiteral("系统提示"));
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(storedSeal(QStringLiteral("XZ01")), kNull);
    }
};

QELMORA_TEST_SUITE(TestDocumentSeal)
#include "tst_document_seal.moc"
