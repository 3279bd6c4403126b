/*
 * Exercises the seal settings window's save paths against a fixture database: adding seals,
 * refusing bad or duplicate input, editing, stopping seals, and recovering when rows vanish or
 * writes fail. init gives every test a fresh database, a signed-in session, a fixed clock and a
 * JPG picture on disk. Each test then opens the window, drives its buttons and boxes, and reads
 * back both the table and the widgets. An InteractionScript must queue the answers for message
 * boxes and the file dialog before the click that raises them. setRandomSource replaces the draws
 * behind 编号生成, so tests can choose which codes come out or inject a failure in the middle of a
 * save.
 */
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <deque>

#include "suite.h"

#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/clock.h"
#include "seal_fixture.h"
#include "session/session.h"
#include "window_test.h"

using seals::addSeal;
using seals::clickSeal;
using seals::Seal;
using seals::shown;
using seals::table;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// The draws that make 编号生成 produce this code: a kind, then the character within it.
std::deque<double> drawsFor(const QString& code) {
    // Each character takes two draws, so a 15-character code takes 30. The second draw sits in the
    // middle of the character's share of [0,1): '3' gives 3.5/9 ≈ 0.389, inside [3/9, 4/9), and
    // 'b' gives 1.5/26 ≈ 0.058, inside [1/26, 2/26). Digits divide by 9 because codes only use 0
    // to 8.
    std::deque<double> out;
    for (const QChar c : code) {
        if (c.isDigit()) {
            out.push_back(0.1);
            out.push_back((c.unicode() - u'0' + 0.5) / 9);
        } else if (c.isLower()) {
            out.push_back(0.5);
            out.push_back((c.unicode() - u'a' + 0.5) / 26);
        } else {
            out.push_back(0.9);
            out.push_back((c.unicode() - u'A' + 0.5) / 26);
        }
    }
    return out;
}

// Seal names in insertion order. An empty list is how the tests show that a refused or failed save
// wrote nothing.
QStringList storedNames() {
    return table(QStringLiteral("SELECT 名称 FROM XZ印章设置 ORDER BY ID"));
}

}  // namespace

// Qt Test calls init before and cleanup after every test function. Each test therefore starts with
// no seals apart from the ones it adds itself.
class TestSealSaves : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;
    // Owns the folder that picture files are written to. cleanup deletes it after the window test
    // has ended.
    std::unique_ptr<QTemporaryDir> dir_;
    // The exact bytes written to picturePath_. Tests compare them with the stored 文件 column to
    // show the picture reaches the table unaltered.
    QByteArray picture_;
    // The path the file dialog answers with in fillNewSeal. bmpPictureRoundTrips points it at
    // another file before filling.
    QString picturePath_;

    // Add mode with every box filled as a user fills it, the picture chosen.
    void fillNewSeal(frm印章设置* w, InteractionScript& script, const QString& name) {
        // The button toggles between 新增 and 取消新增. Clicking it unconditionally would cancel an add
        // that the window had already started.
        if (w->Command5->text() == QStringLiteral("新增")) {
            QTest::mouseClick(w->Command5, Qt::LeftButton);
        }
        QCOMPARE(w->Command5->text(), QStringLiteral("取消新增"));
        w->Text2->setText(name);
        w->Text3->setText(QStringLiteral("3.5"));
        w->Text4->setText(QStringLiteral("4"));
        seals::chooseDepartment(w, w->Command1, "0101");
        seals::choosePost(w, "P03");
        // The file answer has to be queued before the click on Label2, because that click opens
        // the file chooser.
        script.expectFile(picturePath_);
        QTest::mouseClick(w->Label2, Qt::LeftButton);
    }

private slots:
    // The clock is fixed here so that the stop date checked in stopping is known in advance. The
    // 64 by 48 JPG is both written to disk for the file dialog and kept as bytes for comparison.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        seals::addSealOrganization(*db_);
        testsupport::signIn();
        testsupport::fixClock();
        dir_ = std::make_unique<QTemporaryDir>();
        picture_ = testsupport::pictureBytes({64, 48}, "JPG");
        picturePath_ = seals::writeFile(dir_->path(), QStringLiteral("seal.jpg"), picture_);
    }

    void cleanup() {
        // Ends the window test with the fixture database first, then deletes the temporary folder
        // together with its pictures.
        testsupport::endWindowTest(db_);
        dir_.reset();
    }

    void codesKeepTheirAlphabet() {
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        // Codes are fifteen characters drawn from 0 to 8 and both letter cases; 9 falls outside
        // the range.
        static const QRegularExpression alphabet(QStringLiteral("^[0-8a-zA-Z]{15}$"));
        QSet<QChar> seen;
        // 2000 codes give 30000 characters, which is plenty for all 61 characters to appear with
        // the window's own random source.
        for (int i = 0; i < 2000; ++i) {
            const QString code = w->编号生成();
            QVERIFY2(alphabet.match(code).hasMatch(), qPrintable(code));
            for (const QChar c : code) {
                seen.insert(c);
            }
        }
        QVERIFY(!seen.contains(QLatin1Char('9')));
        // Every character of the alphabet turns up: 9 digits and 52 letters.
        QCOMPARE(seen.size(), 61);
    }

    // The second row repeats the stored code with its letter case swapped. The uniqueness check
    // must therefore ignore case for that code to be rejected and drawn again.
    void codesInUseAreDrawnAgain_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("drawnFirst");
        QTest::newRow("the same code") << "Ab3xK7mT2bZ8pLe"
                                       << "Ab3xK7mT2bZ8pLe";
        QTest::newRow("in other letter case") << "Ab3xK7mT2bZ8pLe"
                                              << "aB3XK7Mt2Bz8PlE";
    }

    void codesInUseAreDrawnAgain() {
        QFETCH(QString, stored);
        QFETCH(QString, drawnFirst);
        Seal old{"旧章", "01", "P01"};
        old.code = stored;
        addSeal(old);
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        const QString next = QStringLiteral("zz00ZZ88aaAA11b");
        // Queues the 30 draws for drawnFirst followed by the 30 for next, 60 values in all. The
        // window has to reject drawnFirst because it matches a stored code, then draw again.
        std::deque<double> draws = drawsFor(drawnFirst);
        for (const double d : drawsFor(next)) {
            draws.push_back(d);
        }
        // Once the queue runs out the source answers 0.0. An empty queue together with a stored
        // code equal to next shows that exactly two codes were drawn.
        w->setRandomSource([&draws] {
            const double d = draws.empty() ? 0.0 : draws.front();
            if (!draws.empty()) {
                draws.pop_front();
            }
            return d;
        });
        fillNewSeal(w, script, QStringLiteral("新章"));
        // The code is only drawn now, during the save, not when add mode starts.
        w->Command6->click();
        QVERIFY(draws.empty());
        QCOMPARE(table("SELECT 编号 FROM XZ印章设置 WHERE 名称 = '新章'"), QStringList{next});
    }

    // Each row fills the boxes directly and names the single expected message and the box that
    // should receive focus. Checks run in the order name, height, width, department, keeper,
    // picture. A row reaches a later check only when every earlier one passes, so in the height
    // row the bad width is never reported.
    void newSealChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        // d and p are the department and post boxes as the choosers fill them: the code, a blank,
        // then the name.
        const QString d = QStringLiteral("0101 财务部");
        const QString p = QStringLiteral("P03 出纳");
        QTest::newRow("no name") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "" << false << "请输入印章名称"
                                 << "Text2";
        // Blanks alone count as no name, so the name is trimmed before the check.
        QTest::newRow("blanks for a name") << "   "
                                           << "3"
                                           << "4" << d << p << true << "请输入印章名称"
                                           << "Text2";
        QTest::newRow("no height before a bad width")
            << "章"
            << ""
            << "x" << d << p << true << "请输入印章高度，单位厘米"
            << "Text3";
        // A decimal comma and a unit suffix are both refused as non-numbers.
        QTest::newRow("height not a number") << "章"
                                             << "3,5cm"
                                             << "4" << d << p << true << "请输入印章高度，单位厘米"
                                             << "Text3";
        QTest::newRow("width not a number") << "章"
                                            << "3.5"
                                            << "宽" << d << p << true << "请输入印章宽度，单位厘米"
                                            << "Text4";
        QTest::newRow("no department") << "章"
                                       << "3.5"
                                       << "4"
                                       << ""
                                       << "" << true << "请选择印章的管理部门"
                                       << "Text5";
        QTest::newRow("no keeper") << "章"
                                   << "3.5"
                                   << "4" << d << "" << true << "请选择印章管理人"
                                   << "Text6";
        // An empty focus value skips the focus check, since a missing picture has no box to focus.
        QTest::newRow("no picture") << "章"
                                    << "3.5"
                                    << "4" << d << p << false << "请导入印章图片文件"
                                    << "";
    }

    void newSealChecks() {
        QFETCH(QString, name);
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(bool, picture);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        InteractionScript script;
        // No 新增 click happens here, yet the last comparison expects the window to be in add mode
        // after the refused save.
        frm印章设置* w = seals::openSeals();
        w->Text2->setText(name);
        w->Text3->setText(height);
        w->Text4->setText(width);
        w->Text5->setText(dept);
        w->Text6->setText(post);
        if (picture) {
            script.expectFile(picturePath_);
            QTest::mouseClick(w->Label2, Qt::LeftButton);
        }
        script.expectMessage(message);
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        // Exactly one message appears, because the first failing check ends the save.
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).text, message);
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(shown(script).icon, ui::Icon::None);
        if (!focus.isEmpty()) {
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        }
        // Nothing reaches the table for any refused row.
        QVERIFY(storedNames().isEmpty());
        QCOMPARE(w->Command5->text(), QStringLiteral("取消新增"));
    }

    // Names are compared trimmed on both sides, without letter case, and against stopped seals
    // too. The message repeats the typed name, trimmed, not the stored one. Typing '合同章  ' reports
    // '合同章', and typing 'seal a' against the stored 'Seal A' reports 'seal a'.
    void duplicateNamesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("used");
        QTest::newRow("a stopped seal's name") << "合同章"
                                               << "合同章";
        QTest::newRow("other letter case") << "seal a"
                                           << "seal a";
        QTest::newRow("trailing blanks") << "合同章  "
                                         << "合同章";
        QTest::newRow("leading blanks") << " 合同章"
                                        << "合同章";
        QTest::newRow("a name stored with blanks") << "公章"
                                                   << "公章";
        QTest::newRow("both with blanks, other case") << "  SEAL a "
                                                      << "SEAL a";
    }

    void duplicateNamesAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, used);
        // The fourth field gives 合同章 a stop date, so a stopped seal still holds on to its name.
        addSeal({"合同章", "01", "P01", "2025-01-01"});
        addSeal({"Seal A", "01", "P01"});
        // Written by another program, blanks and all.
        addSeal({"  公章 ", "01", "P01"});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        fillNewSeal(w, script, name);
        script.expectMessage(used + QStringLiteral("已经被使用，请输入不同的印章名称"));
        w->Command6->click();
        // The refusal was the only message, and no queued answer is left unused.
        QCOMPARE(script.pending(), 0);
        // The table is untouched, including the blanks stored around 公章.
        QCOMPARE(storedNames(), (QStringList{"合同章", "Seal A", "  公章 "}));
        QCOMPARE(w->Command5->text(), QStringLiteral("取消新增"));
    }

    void newSealIsStoredWhole() {
        addSeal({"公章", "01", "P01"});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        // The apostrophes check that the name reaches the table exactly as typed.
        const QString name = QStringLiteral("O'Brien's 章");
        // Stored without the blanks around it.
        fillNewSeal(w, script, QStringLiteral("  ") + name + QStringLiteral(" "));
        w->Command6->click();
        QVERIFY(script.messages().isEmpty());

        // Excluding the fixture seal by name leaves exactly the new row.
        const db::Rows rows = gConn.query(QStringLiteral(
            "SELECT ID, 编号, 名称, 文件, 高度, 宽度, 部门, 岗位, 作废日期 FROM XZ印章设置 "
            "WHERE 名称 <> '公章'"));
        QCOMPARE(rows.size(), 1);
        const db::Row& row = rows.front();
        QCOMPARE(row.text("名称"), name);
        QCOMPARE(row.bytes("文件"), picture_);
        QCOMPARE(row.value("高度").toDouble(), 3.5);
        QCOMPARE(row.value("宽度").toDouble(), 4.0);
        QCOMPARE(row.text("部门"), QStringLiteral("0101"));
        QCOMPARE(row.text("岗位"), QStringLiteral("P03"));
        QVERIFY(row.isNull("作废日期"));
        // The code is random, so only its length is fixed.
        QCOMPARE(row.text("编号").size(), 15);

        // The new row is appended and current; the window is in browse mode on it.
        QCOMPARE(seals::gridRows(w).last(),
                 QStringLiteral("O'Brien's 章|3.5|4|0101 财务部|P03 出纳|李四"));
        // The new seal is on row 2 because the header is row 0 and 公章 is row 1. Column 0 holds the
        // position and column 7 the stored ID.
        QCOMPARE(w->MSFlexGrid1->Row(), 2);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 7), row.text("ID"));
        QCOMPARE(w->Command5->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text2->text(), name);
        QVERIFY(w->Text2->isReadOnly());
        QVERIFY(!w->Label2->isVisible());
        QVERIFY(w->Command7->isEnabled());

        // A second 确定 edits the new seal.
        w->Text3->setText(QStringLiteral("5"));
        // The count stays at two. After a save the window edits the new seal by its ID instead of
        // inserting it again.
        w->Command6->click();
        QCOMPARE(table("SELECT 高度 FROM XZ印章设置 WHERE ID = ?", {row.value("ID")}),
                 QStringList{"5"});
        QCOMPARE(storedNames().size(), 2);
    }

    void bmpPictureRoundTrips() {
        const QByteArray bmp = testsupport::pictureBytes({33, 17}, "BMP");
        // Reassigned before fillNewSeal, which hands this path to the file dialog.
        picturePath_ = seals::writeFile(dir_->path(), QStringLiteral("seal.bmp"), bmp);
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        fillNewSeal(w, script, QStringLiteral("位图章"));
        w->Command6->click();
        // Only one seal exists, so the scalar reads the new seal's picture.
        QCOMPARE(gConn.scalar(QStringLiteral("SELECT 文件 FROM XZ印章设置")).toByteArray(), bmp);
        clickSeal(w, QStringLiteral("位图章"));
        // The displayed picture takes on the image's own size of 33 by 17.
        QCOMPARE(w->Picture3->size(), QSize(33, 17));
    }

    void unreadablePictureStoresNothing() {
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        fillNewSeal(w, script, QStringLiteral("无图章"));
        // Removing the file after it was chosen shows that the bytes are read at save time, not
        // when the file is chosen.
        QVERIFY(QFile::remove(picturePath_));
        // Any text is accepted here; the title and icon are checked below.
        script.expectMessage(QString());
        w->Command6->click();
        QCOMPARE(shown(script).title, QStringLiteral("写图像数据出错!"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QVERIFY(!shown(script).text.isEmpty());
        QVERIFY(storedNames().isEmpty());
        QCOMPARE(w->Command5->text(), QStringLiteral("取消新增"));
        // A single grid row means only the header remains, so no seal row was added.
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
    }

    // A connection lost between the name test and the insert leaves no seal behind.
    void droppedConnectionStoresNothing() {
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        fillNewSeal(w, script, QStringLiteral("断线章"));
        // The code is drawn after the name check. Closing the connection inside the first draw
        // therefore makes the insert the step that fails.
        w->setRandomSource([] {
            gConn.close();
            return 0.5;
        });
        script.expectMessage(QString());
        w->Command6->click();
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        // Reopened so that the checks below can read the table.
        gConn.open(db_->connectionString());
        QVERIFY(storedNames().isEmpty());
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->Command5->text(), QStringLiteral("取消新增"));
    }

    void failedInsertStoresNothing() {
        // The trigger aborts every insert with its own text, and the window shows that text as the
        // message.
        gConn.exec(
            QStringLiteral("CREATE TRIGGER no_seal BEFORE INSERT ON XZ印章设置 BEGIN "
                           "SELECT RAISE(ABORT, 'seals are locked'); END"));
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        fillNewSeal(w, script, QStringLiteral("锁定章"));
        script.expectMessage(QStringLiteral("seals are locked"));
        w->Command6->click();
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QVERIFY(storedNames().isEmpty());
        // The window goes on: the next try without the lock stores the seal.
        gConn.exec(QStringLiteral("DROP TRIGGER no_seal"));
        // The boxes and add mode survive the failure, so a second 确定 inserts the seal without
        // refilling anything.
        w->Command6->click();
        QCOMPARE(storedNames(), QStringList{"锁定章"});
    }

    void editChecksAndWrites() {
        addSeal({"公章", "01", "P01"});
        const qint64 id = addSeal({"财务章", "0101", "P02"});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "财务章");
        // A snapshot of every seal's editable columns. It is used to show that refused edits write
        // nothing to any row.
        const QStringList before =
            table("SELECT 高度, 宽度, 部门, 岗位 FROM XZ印章设置 ORDER BY ID");

        w->Text3->setText(QStringLiteral("高"));
        script.expectMessage(QStringLiteral("请输入印章高度，单位厘米"));
        w->Command6->click();
        QCOMPARE(table("SELECT 高度, 宽度, 部门, 岗位 FROM XZ印章设置 ORDER BY ID"), before);

        // Another department empties the keeper: refused until a post is chosen.
        w->Text3->setText(QStringLiteral("2.5"));
        // Choosing another department clears the keeper box. The save is then refused until a post
        // is picked again.
        seals::chooseDepartment(w, w->Command1, "0102");
        script.expectMessage(QStringLiteral("请选择印章管理人"));
        w->Command6->click();
        QCOMPARE(table("SELECT 高度, 宽度, 部门, 岗位 FROM XZ印章设置 ORDER BY ID"), before);

        seals::choosePost(w, "P05");
        w->Command6->click();
        QCOMPARE(table("SELECT 名称, 高度, 宽度, 部门, 岗位 FROM XZ印章设置 WHERE ID = ?", {id}),
                 QStringList{"财务章|2.5|4|0102|P05"});
        // gridRows lists row 1 at index 0, as the last entry in newSealIsStoredWhole shows, hence
        // the -1. The grid shows department and post names beside their codes.
        QCOMPARE(seals::gridRows(w).at(seals::rowOf(w, "财务章") - 1),
                 QStringLiteral("财务章|2.5|4|0102 物业一部|P05 档案员|O'Neil"));
        // The other seal's department stays as it was stored.
        QCOMPARE(table("SELECT 部门 FROM XZ印章设置 WHERE 名称 = '公章'"), QStringList{"01"});
        QCOMPARE(script.pending(), 0);
    }

    // Another user replaced the seal by one of the same name: the edit does not reach it.
    void editOfAVanishedSealReloads() {
        // The replacement gets a new ID. An edit that writes by the ID read at load therefore
        // matches no row, and the replacement keeps its own height of 7 and department 01.
        const qint64 id = addSeal({"财务章", "0101", "P02"});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "财务章");
        gConn.exec(QStringLiteral("DELETE FROM XZ印章设置 WHERE ID = ?"), {id});
        addSeal({"财务章", "01", "P01", {}, testsupport::pictureBytes({10, 10}, "BMP"), 7, 7});
        w->Text3->setText(QStringLiteral("1"));
        script.expectMessage(QStringLiteral("该印章已不存在，列表将重新读取"));
        w->Command6->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table("SELECT 高度, 部门 FROM XZ印章设置"), QStringList{"7|01"});
        QCOMPARE(seals::gridRows(w), QStringList{"财务章|7|7|01 总公司|P01 总经理|张三"});
    }

    // An empty reason is refused and keeps the seal in use. A reason containing an apostrophe is
    // stored exactly as typed.
    void stopping_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("answered No") << false << "" << false;
        QTest::newRow("empty reason") << true << "" << false;
        QTest::newRow("a reason with an apostrophe") << true << "lost in the 'move'" << true;
    }

    void stopping() {
        QFETCH(bool, confirm);
        QFETCH(QString, reason);
        QFETCH(bool, stopped);
        addSeal({"公章", "01", "P01"});
        addSeal({"财务章", "0101", "P02"});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "财务章");
        // The answer comes from the data row. No ends the interaction before the reason panel
        // opens.
        script.expectMessage(QStringLiteral("是否要停止使用财务章这个印章？"),
                             confirm ? ui::Answer::Yes : ui::Answer::No);
        w->Command7->click();
        QCOMPARE(shown(script).buttons, ui::Buttons::YesNo);
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(w->Picture5->isVisible(), confirm);
        if (confirm) {
            QVERIFY(w->Text11->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), w->Text11);
            // Typed key by key into the reason box, which has focus once the panel opens.
            QTest::keyClicks(w->Text11, reason);
            if (reason.isEmpty()) {
                script.expectMessage(QStringLiteral("请输入终止使用原因"));
            }
            w->Command13->click();
            QCOMPARE(w->Picture5->isVisible(), !stopped);
        }
        QCOMPARE(table("SELECT 作废日期, 作废原因 FROM XZ印章设置 WHERE 名称 = '财务章'"),
                 QStringList{stopped ? "2026-03-09|" + reason : QStringLiteral("NULL|NULL")});
        QCOMPARE(table("SELECT 作废日期 FROM XZ印章设置 WHERE 名称 = '公章'"), QStringList{"NULL"});
        const int row = seals::rowOf(w, "财务章");
        w->MSFlexGrid1->setRow(row);
        // Column 3 of a stopped seal's row turns red, while a seal still in use keeps the default
        // colour.
        w->MSFlexGrid1->setCol(3);
        QCOMPARE(w->MSFlexGrid1->CellForeColor(), stopped ? QColor(255, 0, 0) : QColor());
        // A stopped seal cannot be stopped again, and Frame3 becomes usable.
        QCOMPARE(w->Command7->isEnabled(), !stopped);
        QCOMPARE(w->Frame3->isEnabled(), stopped);
        QCOMPARE(script.pending(), 0);
    }

    void stopOfAVanishedSealReloads() {
        addSeal({"公章", "01", "P01"});
        const qint64 id = addSeal({"财务章", "0101", "P02"});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "财务章");
        script.expectMessage(QStringLiteral("是否要停止使用"), ui::Answer::Yes);
        w->Command7->click();
        // Deleted between the question and the reason's 确定, so the stop finds no row to change.
        gConn.exec(QStringLiteral("DELETE FROM XZ印章设置 WHERE ID = ?"), {id});
        w->Text11->setText(QStringLiteral("遗失"));
        script.expectMessage(QStringLiteral("该印章已不存在，列表将重新读取"));
        w->Command13->click();
        QCOMPARE(script.pending(), 0);
        QVERIFY(!w->Picture5->isVisible());
        // The reload lists the one seal that is left.
        QCOMPARE(seals::gridRows(w).size(), 1);
    }

    void cancellingAddShowsTheCurrentSealAgain() {
        addSeal({"公章", "01", "P01"});
        addSeal({"财务章", "0101", "P02"});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "公章");
        w->Command5->click();
        QCOMPARE(w->Command5->text(), QStringLiteral("取消新增"));
        QVERIFY(w->Text2->text().isEmpty());
        QVERIFY(!w->Text2->isReadOnly());
        QVERIFY(w->Label2->isVisible());
        QVERIFY(!w->Command7->isEnabled());
        // The second click cancels the add, and the boxes show 公章 again, the seal picked before
        // the add started.
        w->Command5->click();
        QCOMPARE(w->Command5->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text2->text(), QStringLiteral("公章"));
        QVERIFY(w->Text2->isReadOnly());
        QVERIFY(w->Command7->isEnabled());
    }
};

QELMORA_TEST_SUITE(TestSealSaves)
#include "tst_seal_saves.moc"
