/*
 * Drives the seal register window frm印章设置 as a user would, opening it through its menu item over a
 * fixture database that holds the seal organization, with a user signed in and the clock fixed.
 * Each test puts seals straight into XZ印章设置, then clicks, types and checks grid cells, text boxes,
 * enabled states and the messages an InteractionScript records or expects. init builds a fresh
 * database for each test and cleanup ends the window test with it, so nothing a test adds carries
 * over. Several tests change or delete rows behind the open window to see how it copes with data
 * gone since the listing.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTest>

#include "suite.h"

#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/twips.h"
#include "seal_fixture.h"
#include "session/session.h"
#include "window_test.h"

using seals::addSeal;
using seals::clickSeal;
using seals::gridRows;
using seals::Seal;
using seals::shown;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

class TestSealRegister : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

    // Live and stopped seals of three departments, and two that no listing shows: one whose
    // department row is gone, one whose post row is gone.
    void addRegister() {
        // Braced values fill Seal's fields in order: name, department, post, then stop date,
        // picture, height and width. Fields left out keep Seal's defaults, which are 4 by 4 and a
        // 40 by 30 BMP.
        addSeal({"公章", "01", "P01"});
        // The only seal that is not 4 by 4: it is 3.5 high, so the grid and Text3 have to show a
        // fraction.
        addSeal({"财务章", "0101", "P02", {}, testsupport::pictureBytes({40, 30}, "BMP"), 3.5, 4});
        // A stop date makes the seal stopped, and it is listed only while Check3 is ticked.
        addSeal({"旧财务章", "0101", "P03", "2025-01-31"});
        addSeal({"物业章", "0102", "P04"});
        addSeal({"档案章", "0102", "P05", "2025-02-28"});
        addSeal({"撤销部门章", "0199", "P01"});
        addSeal({"撤销岗位章", "0101", "P99"});
    }

private slots:
    // The organization must exist before sign-in, and the clock is fixed before any test opens the
    // window.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        seals::addSealOrganization(*db_);
        testsupport::signIn();
        testsupport::fixClock();
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensInBrowseMode() {
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("印章设置"));
        // Maximized, with neither a close button nor a system menu: the window closes only through
        // Command8.
        QVERIFY(w->subWindow()->isMaximized());
        QVERIFY(!w->subWindow()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!w->subWindow()->windowFlags().testFlag(Qt::WindowSystemMenuHint));

        QStringList headers;
        for (int c = 0; c < w->MSFlexGrid1->Cols(); ++c) {
            headers << w->MSFlexGrid1->TextMatrix(0, c);
        }
        QCOMPARE(headers, (QStringList{"序", "印章名称", "高度(cm)", "宽度(cm)", "印章管理部门",
                                       "印章管理岗位", "印章管理人", ""}));
        // Column 7 has an empty header and zero width, so the user never sees it.
        QCOMPARE(w->MSFlexGrid1->ColWidth(7), 0);
        // Heights under 高度, widths under 宽度; departments in order.
        QCOMPARE(gridRows(w), (QStringList{"公章|4|4|01 总公司|P01 总经理|张三",
                                           "财务章|3.5|4|0101 财务部|P02 会计|李四",
                                           "物业章|4|4|0102 物业一部|P04 管理员|王五"}));
        // Column 0 numbers the rows from 1, and the last listed row is current once the window
        // opens.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(3, 0), QStringLiteral("3"));
        QCOMPARE(w->MSFlexGrid1->Row(), 3);

        // Browse mode: the caption is 新增, the name is read-only, and save, delete, both choosers
        // and Frame3 are disabled.
        QCOMPARE(w->Command5->text(), QStringLiteral("新增"));
        QVERIFY(w->Text2->isReadOnly());
        for (QWidget* c : {static_cast<QWidget*>(w->Command6), static_cast<QWidget*>(w->Command7),
                           static_cast<QWidget*>(w->Command1), static_cast<QWidget*>(w->Command2),
                           static_cast<QWidget*>(w->Frame3)}) {
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        }
        QVERIFY(!w->Label2->isVisible());
        QVERIFY(!w->Picture4->isVisible());
        QVERIFY(!w->Picture5->isVisible());
        QVERIFY(!w->List1->isVisible());
        QVERIFY(w->Text5->isReadOnly() && w->Text6->isReadOnly() && w->Text7->isReadOnly());

        // Departments only, ordered by display position, each with the department picture.
        QCOMPARE(w->TreeView1->Count(), 3);
        QCOMPARE(w->TreeView1->NodeAt(1)->Text(), QStringLiteral("01 总公司"));
        QCOMPARE(w->TreeView1->NodeAt(2)->Image(), 1);

        // Command8 closes the window: afterwards no frm印章设置 exists, and nothing was shown to the
        // user on the way.
        w->Command8->click();
        QVERIFY(platform::forms::existing<frm印章设置>() == nullptr);
        QVERIFY(script.messages().isEmpty());
    }

    void emptyRegisterOpensInAddMode() {
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        // With no seals, only the header row is listed, and the window opens in add mode.
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->Command5->text(), QStringLiteral("取消新增"));
        QVERIFY(!w->Text2->isReadOnly());
        QVERIFY(w->Label2->isVisible());
        // In add mode, save and both choosers are on, and delete (Command7) is off.
        QVERIFY(w->Command6->isEnabled() && w->Command1->isEnabled() && w->Command2->isEnabled());
        QVERIFY(!w->Command7->isEnabled());
        // 取消新增 with nothing to show back changes nothing.
        w->Text2->setText(QStringLiteral("草稿"));
        w->Command5->click();
        QCOMPARE(w->Command5->text(), QStringLiteral("取消新增"));
        QCOMPARE(w->Text2->text(), QStringLiteral("草稿"));
        QVERIFY(script.messages().isEmpty());
    }

    void activationMaximisesAgain() {
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        // Another window comes in front of the seal window shown normal.
        MDIForm1& main = MDIForm1::instance();
        main.menuItem(QStringLiteral("文件紧急程度及处理时限设置"))->trigger();
        QMdiSubWindow* other = main.area()->activeSubWindow();
        QVERIFY(other != w->subWindow());
        {
            // Shown normal by code: the user has no way to restore it.
            const QSignalBlocker quiet(main.area());
            w->subWindow()->showNormal();
        }
        // With the other window active, the seal window has to be brought back by its menu item.
        main.area()->setActiveSubWindow(other);
        QVERIFY(!w->subWindow()->isMaximized());
        // Triggering the menu again reuses the open window instead of opening a second one,
        // activates it and maximizes it again.
        main.menuItem(QStringLiteral("印章设置"))->trigger();
        QCOMPARE(platform::forms::existing<frm印章设置>(), w);
        QCOMPARE(main.area()->activeSubWindow(), w->subWindow());
        QVERIFY(w->subWindow()->isMaximized());
    }

    void listingFilters_data() {
        QTest::addColumn<bool>("byDept");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<bool>("byKeeper");
        QTest::addColumn<QString>("keeper");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QStringList>("names");

        // Nothing is ticked, so only live seals show. The two seals whose department or post row
        // is missing show in no row of this data.
        QTest::newRow("live") << false << "" << false << "" << false
                              << QStringList{"公章", "财务章", "物业章"};
        QTest::newRow("live of a department")
            << true << "0101 财务部" << false << "" << false << QStringList{"财务章"};
        QTest::newRow("live of a keeper")
            << false << "" << true << "王五" << false << QStringList{"物业章"};
        // Both filters must hold at once, and 张三 keeps no seal in 财务部, so the list is empty.
        QTest::newRow("live of a department and keeper")
            << true << "0101 财务部" << true << "张三" << false << QStringList{};
        QTest::newRow("all") << false << "" << false << "" << true
                             << QStringList{"公章", "财务章", "旧财务章", "物业章", "档案章"};
        QTest::newRow("all of a department")
            << true << "0101 财务部" << false << "" << true << QStringList{"财务章", "旧财务章"};
        // A bare code still matches the department, and the apostrophe in O'Neil is matched as a
        // letter.
        QTest::newRow("all of a department and keeper")
            << true << "0102" << true << "O'Neil" << true << QStringList{"档案章"};
        QTest::newRow("all of a keeper")
            << false << "" << true << "李四" << true << QStringList{"财务章", "旧财务章"};
        // The keeper matches whatever the letter case.
        QTest::newRow("keeper in other letter case")
            << false << "" << true << "o'neil" << true << QStringList{"档案章"};
        // A ticked department with an empty text matches nothing; the filter is not simply
        // ignored.
        QTest::newRow("ticked department without a text")
            << true << "" << false << "" << true << QStringList{};
        // An apostrophe in the department text matches nothing and brings up no message.
        QTest::newRow("an apostrophe in the department text")
            << true << "01'" << false << "" << true << QStringList{};
    }

    void listingFilters() {
        QFETCH(bool, byDept);
        QFETCH(QString, dept);
        QFETCH(bool, byKeeper);
        QFETCH(QString, keeper);
        QFETCH(bool, stopped);
        QFETCH(QStringList, names);
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        w->Check1->setChecked(byDept);
        w->Text10->setText(dept);
        w->Check2->setChecked(byKeeper);
        w->Text1->setText(keeper);
        w->Check3->setChecked(stopped);
        // Command12 (查询) lists again with the filters as set above.
        QTest::mouseClick(w->Command12, Qt::LeftButton);

        QStringList listed;
        QStringList depts;
        // Rows after the header: the department column must come out sorted, and the names are
        // compared in any order.
        for (int r = 1; r < w->MSFlexGrid1->Rows(); ++r) {
            listed << w->MSFlexGrid1->TextMatrix(r, 1);
            depts << w->MSFlexGrid1->TextMatrix(r, 4);
        }
        QStringList sortedDepts = depts;
        sortedDepts.sort();
        QCOMPARE(depts, sortedDepts);
        listed.sort();
        names.sort();
        QCOMPARE(listed, names);
        // An empty result puts the window in add mode, as an empty register does.
        QCOMPARE(w->Command5->text(),
                 names.isEmpty() ? QStringLiteral("取消新增") : QStringLiteral("新增"));
        QVERIFY(script.messages().isEmpty());
    }

    void stoppedRowsAreRed() {
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        w->Check3->setChecked(true);
        w->Command12->click();
        // CellForeColor reads the current cell, so the lambda moves Row and Col before reading.
        const auto colour = [w](int row, int col) {
            w->MSFlexGrid1->setRow(row);
            w->MSFlexGrid1->setCol(col);
            return w->MSFlexGrid1->CellForeColor();
        };
        for (const QString& name : {QStringLiteral("旧财务章"), QStringLiteral("档案章")}) {
            const int row = seals::rowOf(w, name);
            // The number column keeps no colour of its own (an invalid QColor), while every other
            // column of a stopped row is pure red.
            QVERIFY(!colour(row, 0).isValid());
            for (int c = 1; c < w->MSFlexGrid1->Cols(); ++c) {
                QCOMPARE(colour(row, c), QColor(255, 0, 0));
            }
        }
        // A live seal's cells have no colour set.
        QVERIFY(!colour(seals::rowOf(w, "财务章"), 1).isValid());

        // Unticked, a stopped seal vanishes at the next 查询.
        w->Check3->setChecked(false);
        w->Command12->click();
        QCOMPARE(seals::rowOf(w, "旧财务章"), -1);
    }

    void showingASeal() {
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "财务章");
        QCOMPARE(w->Text2->text(), QStringLiteral("财务章"));
        QCOMPARE(w->Text3->text(), QStringLiteral("3.5"));
        QCOMPARE(w->Text4->text(), QStringLiteral("4"));
        QCOMPARE(w->Text5->text(), QStringLiteral("0101 财务部"));
        QCOMPARE(w->Text6->text(), QStringLiteral("P02 会计"));
        QCOMPARE(w->Text7->text(), QStringLiteral("李四"));
        // List1 holds the department's posts with each holder in brackets. The seal's post is
        // selected, but the list stays closed.
        QCOMPARE(seals::items(w->List1), (QStringList{"P02 会计 [李四]", "P03 出纳 [李四]"}));
        QCOMPARE(w->List1->currentRow(), 0);
        QVERIFY(!w->List1->isVisible());
        // Picture3 takes the picture's own pixel size, here 40 by 30.
        QCOMPARE(w->Picture3->size(), QSize(40, 30));
        QVERIFY(!w->Label2->isVisible());
        QCOMPARE(w->Command5->text(), QStringLiteral("新增"));
        QVERIFY(w->Text2->isReadOnly());
        // A live seal is shown: save, both choosers and delete are on, and Frame3 is off.
        QVERIFY(w->Command6->isEnabled() && w->Command1->isEnabled() && w->Command2->isEnabled());
        QVERIFY(w->Command7->isEnabled());
        QVERIFY(!w->Frame3->isEnabled());
        // The whole row is highlighted.
        QCOMPARE(w->MSFlexGrid1->Row(), seals::rowOf(w, "财务章"));
        QCOMPARE(w->MSFlexGrid1->Col(), 0);
        QCOMPARE(w->MSFlexGrid1->ColSel(), 7);

        w->Check3->setChecked(true);
        w->Command12->click();
        clickSeal(w, "旧财务章");
        // For a stopped seal it is the other way round: delete is off and Frame3 is on.
        QVERIFY(!w->Command7->isEnabled());
        QVERIFY(w->Frame3->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    // The seal's post and keeper, not the previous seal's, when its post is not among its
    // department's posts.
    void postOutsideItsDepartment() {
        addSeal({"财务章", "0101", "P02"});
        addSeal({"借用章", "0101", "P04"});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "财务章");
        clickSeal(w, "借用章");
        QCOMPARE(w->Text6->text(), QStringLiteral("P04 管理员"));
        QCOMPARE(w->Text7->text(), QStringLiteral("王五"));
        // List1 still lists 0101's posts and P04 is not among them, so no item is current (-1).
        QCOMPARE(seals::items(w->List1), (QStringList{"P02 会计 [李四]", "P03 出纳 [李四]"}));
        QCOMPARE(w->List1->currentRow(), -1);
    }

    void badPictureBytesLeaveTheAreaEmpty_data() {
        QTest::addColumn<QVariant>("bytes");
        // A NULL typed as a byte array, not an invalid QVariant.
        QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::QByteArray));
        QTest::newRow("empty") << QVariant(QByteArray(""));
        QTest::newRow("short") << QVariant(QByteArray("BM\x01\x02", 4));
        QTest::newRow("no picture") << QVariant(QByteArray("this is no picture at all"));
        // A real JPEG cut to its first 30 bytes.
        QTest::newRow("cut short") << QVariant(testsupport::pictureBytes({80, 80}, "JPG").left(30));
    }

    void badPictureBytesLeaveTheAreaEmpty() {
        QFETCH(QVariant, bytes);
        addSeal({"好章", "01", "P01", {}, testsupport::pictureBytes({300, 200}, "BMP")});
        addSeal({"坏章", "0101", "P02", {}, bytes});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        // Showing a good picture first proves that the bad bytes clear it instead of leaving the
        // previous one shown.
        clickSeal(w, "好章");
        QVERIFY(!w->Picture3->pixmap().isNull());
        clickSeal(w, "坏章");
        QVERIFY(w->Picture3->pixmap().isNull());
        // An empty area has no scroll bars. The other fields still show, saving stays possible,
        // and no message reports the bad bytes.
        QVERIFY(!w->HScroll1->isVisible() && !w->VScroll1->isVisible());
        QCOMPARE(w->Text2->text(), QStringLiteral("坏章"));
        QVERIFY(w->Command6->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    // The picture's bytes are read only for the seal shown, and no file is written for it.
    void listingLeavesThePicturesAlone() {
        addSeal({"公章", "01", "P01", {}, testsupport::pictureBytes({40, 30}, "BMP")});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        const QStringList before = QDir(platform::tempFolder()).entryList({"*.HRE"});
        clickSeal(w, "公章");
        QCOMPARE(QDir(platform::tempFolder()).entryList({"*.HRE"}), before);
        QCOMPARE(w->Picture3->size(), QSize(40, 30));
    }

    void aRowWhoseSealIsGoneReloads() {
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        // The seal is deleted behind the listing, so its grid row now points at nothing.
        gConn.exec(QStringLiteral("DELETE FROM XZ印章设置 WHERE 名称 = '物业章'"));
        // Clicking the row must show exactly this message. The grid then reloads with the header
        // and the two live seals left, and the edit frame is empty.
        script.expectMessage(QStringLiteral("该印章已不存在，列表将重新读取"));
        clickSeal(w, "物业章");
        QCOMPARE(script.pending(), 0);
        QCOMPARE(seals::rowOf(w, "物业章"), -1);
        QCOMPARE(w->MSFlexGrid1->Rows(), 3);
        QVERIFY(w->Text2->text().isEmpty());
    }

    // A listed seal whose department or post row another user deleted since: shown with the
    // code alone, and still saved and stopped by its ID.
    void aSealWhoseDepartmentOrPostIsGoneIsShown_data() {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("keeper");
        // With the department row gone, Text5 shows the bare code, while the post and its keeper
        // still show.
        QTest::newRow("department") << "DELETE FROM 职能部门new WHERE 职能部门编号 = '0102'"
                                    << "0102"
                                    << "P04 管理员"
                                    << "王五";
        // With the post row gone, Text6 shows the bare code and there is no keeper to show.
        QTest::newRow("post") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P04'"
                              << "0102 物业一部"
                              << "P04"
                              << "";
    }
    void aSealWhoseDepartmentOrPostIsGoneIsShown() {
        QFETCH(QString, deleted);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(QString, keeper);
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        gConn.exec(deleted);
        clickSeal(w, "物业章");
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(w->Text2->text(), QStringLiteral("物业章"));
        QCOMPARE(w->Text5->text(), dept);
        QCOMPARE(w->Text6->text(), post);
        QCOMPARE(w->Text7->text(), keeper);
        QCOMPARE(w->Command5->text(), QStringLiteral("新增"));
        QVERIFY(w->Command7->isEnabled());
        QCOMPARE(w->MSFlexGrid1->Row(), seals::rowOf(w, "物业章"));
        // Text3 is the height. After Command6 the row holds the new height and still has its
        // department and post codes, even though the rows they point to are gone.
        w->Text3->setText(QStringLiteral("6"));
        w->Command6->click();
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(seals::table("SELECT 高度, 部门, 岗位 FROM XZ印章设置 WHERE 名称 = '物业章'"),
                 QStringList{"6|0102|P04"});
    }

    void pictureViewport_data() {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        // Both pictures fit inside the viewport, so no bar shows.
        QTest::newRow("smaller") << QSize(60, 40) << QSize(50, 30) << false << false;
        QTest::newRow("wider") << QSize(60, 40) << QSize(900, 40) << true << false;
        // A tall picture first, then a short one: the vertical bar the first one needed has to go.
        QTest::newRow("taller then shorter") << QSize(60, 900) << QSize(60, 40) << false << false;
        QTest::newRow("wider and taller") << QSize(60, 40) << QSize(900, 900) << true << true;
        // More than 32767 twips: the bar still reaches the picture's right edge.
        QTest::newRow("beyond 16 bits") << QSize(60, 40) << QSize(2600, 40) << true << false;
    }

    void pictureViewport() {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        addSeal({"一号章", "01", "P01", {}, testsupport::pictureBytes(first, "BMP")});
        addSeal({"二号章", "0101", "P02", {}, testsupport::pictureBytes(second, "BMP")});
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "一号章");
        clickSeal(w, "二号章");
        QCOMPARE(w->Picture3->size(), second);
        const QSize view = w->Picture2->size();
        QCOMPARE(w->HScroll1->isVisible(), horizontal);
        QCOMPARE(w->VScroll1->isVisible(), vertical);
        // A picture smaller than Picture2 is centred in it; a larger one starts at the left or top
        // edge (0).
        QCOMPARE(w->Picture3->x(), std::max(0, (view.width() - second.width()) / 2));
        QCOMPARE(w->Picture3->y(), std::max(0, (view.height() - second.height()) / 2));
        const auto tw = [](int px) { return platform::pixelsToTwips(px); };
        if (horizontal) {
            QCOMPARE(w->HScroll1->x(), 0);
            // The horizontal bar runs along the viewport's bottom edge, starting from its left.
            QCOMPARE(w->HScroll1->geometry().bottom(), view.height() - 1);
            QCOMPARE(w->HScroll1->value(), 0);
            // Bar values are in twips. The maximum is the picture's width less the viewport's,
            // each converted to twips before the subtraction.
            QCOMPARE(w->HScroll1->maximum(), tw(second.width()) - tw(view.width()));
            // At its maximum the bar brings the picture's right edge to the viewport's right edge.
            w->HScroll1->setValue(w->HScroll1->maximum());
            QCOMPARE(w->Picture3->x() + second.width(), view.width());
        }
        if (vertical) {
            QCOMPARE(w->VScroll1->y(), 0);
            QCOMPARE(w->VScroll1->geometry().right(), view.width() - 1);
            QCOMPARE(w->VScroll1->maximum(), tw(second.height()) - tw(view.height()));
            w->VScroll1->setValue(w->VScroll1->maximum());
            QCOMPARE(w->Picture3->y() + second.height(), view.height());
        }
    }

    void layoutFollowsTheWindow() {
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        const auto px = [](int twips) { return platform::twipsToPixels(twips); };
        const auto tw = [](int pixels) { return platform::pixelsToTwips(pixels); };
        for (const QSize size : {QSize(1400, 900), QSize(1024, 768), QSize(800, 600)}) {
            MDIForm1::instance().resize(size);
            // Lets the resize of the main window reach the seal window before anything is
            // measured.
            QCoreApplication::processEvents();
            // The status bar sits at the bottom. Picture1 sits just above it, as wide as the
            // window and 4125 twips high.
            QCOMPARE(w->StatusBar1->geometry().bottom(), w->height() - 1);
            QCOMPARE(w->Picture1->geometry().bottom(), w->StatusBar1->y() - 1);
            QCOMPARE(w->Picture1->width(), w->width());
            QCOMPARE(w->Picture1->height(), px(4125));
            // Expected positions are worked in twips and converted back to pixels: Frame2 ends 60
            // twips before Picture1's right edge, and Frame1 stops 45 twips short of Frame2.
            QCOMPARE(w->Frame2->x(), px(tw(w->Picture1->width()) - tw(w->Frame2->width()) - 60));
            QCOMPARE(w->Frame1->width(), px(tw(w->Frame2->x()) - tw(w->Frame1->x()) - 45));
            // The grid ends 45 twips above Picture1 and is 96 twips narrower than the window.
            QCOMPARE(w->MSFlexGrid1->height(),
                     px(tw(w->Picture1->y()) - tw(w->MSFlexGrid1->y()) - 45));
            QCOMPARE(w->MSFlexGrid1->width(), px(tw(w->width()) - 96));
            QCOMPARE(w->Picture2->width(), px(tw(w->Frame1->width()) - 2 * tw(w->Picture2->x())));
            // The edit frame keeps its width and stays inside the window.
            QCOMPARE(w->Frame2->width(), px(7665));
            QVERIFY(w->Frame2->geometry().right() < w->width());
        }
        // Too small for the grid or the picture frame: those steps are skipped.
        const QSize frame1 = w->Frame1->size();
        // At 400 by 300 the layout has no room, so Frame1 keeps its last size and no message
        // appears.
        MDIForm1::instance().resize(400, 300);
        QCoreApplication::processEvents();
        QCOMPARE(w->Frame1->size(), frame1);
        QVERIFY(script.messages().isEmpty());
    }

    void chooserFillsTheSealsDepartment() {
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        clickSeal(w, "财务章");
        // Command1 opens the department chooser, the panel Picture4.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(w->Picture4->isVisible());
        // The panel is centred over the window.
        QCOMPARE(w->Picture4->x(), std::max(0, (w->width() - w->Picture4->width()) / 2));
        // With no node selected, 确定 (Command10) shows a bare message with no title or icon, and
        // the panel stays open.
        w->TreeView1->setSelectedItem(nullptr);
        script.expectMessage(QStringLiteral("请选择部门"));
        w->Command10->click();
        QVERIFY(w->Picture4->isVisible());
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(shown(script).icon, ui::Icon::None);

        // Tree nodes are keyed by '$' followed by the department code.
        w->TreeView1->setSelectedItem(w->TreeView1->Node("$0102"));
        w->Command10->click();
        QVERIFY(!w->Picture4->isVisible());
        QCOMPARE(w->Text5->text(), QStringLiteral("0102 物业一部"));
        // A new department clears the post and keeper, and refills List1 with its posts while the
        // list stays closed.
        QVERIFY(w->Text6->text().isEmpty());
        QVERIFY(w->Text7->text().isEmpty());
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(seals::items(w->List1), (QStringList{"P04 管理员 [王五]", "P05 档案员 [O'Neil]"}));
        // The filter's department box, Text10, is left untouched.
        QVERIFY(w->Text10->text().isEmpty());

        seals::choosePost(w, "P05");
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(w->Text6->text(), QStringLiteral("P05 档案员"));
        QCOMPARE(w->Text7->text(), QStringLiteral("O'Neil"));

        // The list's own "…" takes the filter's department and leaves the seal's alone.
        seals::chooseDepartment(w, w->Command9, "0101");
        QCOMPARE(w->Text10->text(), QStringLiteral("0101 财务部"));
        QCOMPARE(w->Text5->text(), QStringLiteral("0102 物业一部"));

        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // Command11 closes the chooser without changing Text5.
        w->Command11->click();
        QVERIFY(!w->Picture4->isVisible());
        QCOMPARE(w->Text5->text(), QStringLiteral("0102 物业一部"));
    }

    void postsWithoutADepartment() {
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        // Command2 with no department chosen only shows this message, and the post list stays
        // closed.
        script.expectMessage(QStringLiteral("请选择印章管理部门"));
        w->Command2->click();
        QCOMPARE(script.pending(), 0);
        QVERIFY(!w->List1->isVisible());

        // A post with no holder shows empty brackets; the keeper box is emptied.
        gConn.exec(QStringLiteral("UPDATE 岗位信息new SET 工号 = NULL WHERE 岗位代号 = 'P01'"));
        seals::chooseDepartment(w, w->Command1, "01");
        QCOMPARE(seals::items(w->List1), (QStringList{"P01 总经理 []"}));
        // The list drops over the edit frame: the keys move in it, Esc closes it and changes
        // nothing, Enter takes the item as a click does.
        testsupport::openDropDown(w->Command2);
        // Down moves within the open list without choosing anything, so Text6 stays empty.
        QTest::keyClick(w->List1, Qt::Key_Down);
        QVERIFY(w->List1->isVisible());
        QVERIFY(w->Text6->text().isEmpty());
        QTest::keyClick(w->List1, Qt::Key_Escape);
        QVERIFY(!w->List1->isVisible());
        QVERIFY(w->Text6->text().isEmpty());
        // After Esc, focus goes back to the opener, Command2.
        QCOMPARE(QApplication::focusWidget(), w->Command2);
        testsupport::openDropDown(w->Command2);
        w->List1->setCurrentRow(0);
        // Return takes the current item as a click would: the post is filled, and the keeper stays
        // empty because P01 now has no holder.
        QTest::keyClick(w->List1, Qt::Key_Return);
        QCOMPARE(w->Text6->text(), QStringLiteral("P01 总经理"));
        QVERIFY(w->Text7->text().isEmpty());
        QVERIFY(!w->List1->isVisible());
    }

    void choosingThePicture() {
        QTemporaryDir dir;
        const QString jpg =
            seals::writeFile(dir.path(), "seal.jpg", testsupport::pictureBytes({70, 50}, "JPG"));
        // A .jpg file whose bytes are no picture.
        const QString bad = seals::writeFile(dir.path(), "bad.jpg", "no picture in here");
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        QVERIFY(w->Label2->isVisible());

        // The scripted file dialog answers with the good JPEG when Label2 is clicked.
        script.expectFile(jpg);
        QTest::mouseClick(w->Label2, Qt::LeftButton);
        QCOMPARE(script.fileDialogs().size(), 1);
        // One open dialog, not a save dialog, filtered to jpg and bmp; the chosen picture then
        // shows at 70 by 50.
        QCOMPARE(script.fileDialogs().front().filter, QStringLiteral("图片文件 (*.jpg *.bmp)"));
        QVERIFY(!script.fileDialogs().front().save);
        QCOMPARE(w->Picture3->size(), QSize(70, 50));

        // Cancelling leaves the picture as it was.
        script.expectFile(QString());
        QTest::mouseClick(w->Label2, Qt::LeftButton);
        QCOMPARE(w->Picture3->size(), QSize(70, 50));

        // A file that is no picture is reported; picture and path stay.
        script.expectFile(bad).expectMessage(QString());
        QTest::mouseClick(w->Label2, Qt::LeftButton);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(w->Picture3->size(), QSize(70, 50));

        // From the keyboard: Enter on the focused label.
        script.expectFile(QString());
        w->Label2->setFocus();
        QTest::keyClick(w->Label2, Qt::Key_Return);
        // Four dialogs so far: Enter on the label opened the fourth just as a click would.
        QCOMPARE(script.fileDialogs().size(), 4);
    }

    void failuresAreShownAndTheWindowGoesOn() {
        addRegister();
        InteractionScript script;
        frm印章设置* w = seals::openSeals();
        // With the table renamed, the next 查询 cannot read the seals.
        gConn.exec(QStringLiteral("ALTER TABLE XZ印章设置 RENAME TO 印章备份"));
        // The failure must be shown as a message with the table's name, titled 系统提示 and with the
        // information icon, and the program must not be ended.
        script.expectMessage(QStringLiteral("XZ印章设置"));
        w->Command12->click();
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(script.endProgramCalls(), 0);
        gConn.exec(QStringLiteral("ALTER TABLE 印章备份 RENAME TO XZ印章设置"));
        // With the table's name restored, the same button lists the three live seals again: four
        // rows with the header.
        w->Command12->click();
        QCOMPARE(w->MSFlexGrid1->Rows(), 4);
    }
};

QELMORA_TEST_SUITE(TestSealRegister)
#include "tst_seal_register.moc"
