/*
 * Tests the session layer's trap helpers. Trap runs a body under a chosen ErrorBox and returns
 * false when the body fails. TrapText does the same with the text box, and TrapClicks and
 * TrapTextClicks run a button's click handler inside such a trap. Each test tells
 * InteractionScript which message to expect before the body runs, then checks the text, title,
 * icon and buttons that were shown. A local helper raises a database error, a standard exception
 * or a thrown int, so each box's wording is checked against every kind of failure. The last test
 * checks the order of events on the shared connection: the body's transaction has already rolled
 * back when the box appears.
 */
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "suite.h"

#include "db/db_error.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/app_info.h"
#include "session/shared_connection.h"
#include "session/trap.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// The four kinds of failure a body can raise; NotAnException throws an int, which carries neither
// a number nor a message of its own.
enum class Failing { Database, BadIndex, Other, NotAnException };

// Throws on every path: each case throws its own value, and the trailing throw covers a value
// outside the enumeration, so the function keeps its noreturn promise.
[[noreturn]] void fail(Failing kind) {
    switch (kind) {
        case Failing::Database:
            throw db::DbError(2627, QStringLiteral("违反了唯一约束"));
        case Failing::BadIndex:
            throw std::out_of_range("Invalid property array index");
        case Failing::Other:
            throw std::runtime_error("磁盘已满");
        case Failing::NotAnException:
            throw 42;
    }
    throw 0;
}

}  // namespace

class TrapTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the index of a box in the test's boxes array (6 means TrapText, which takes
    // no box), the failure to raise, and the exact text, title and icon expected.
    void aFailureIsShownInTheNamedBox_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<Failing>("failing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<ui::Icon>("icon");
        // The text box's title when none is given; the array's ErrorBox::Text is built with the
        // same name.
        const QString program = platform::exeName();
        // The numbered box puts the error number and the description on two lines joined by CRLF,
        // under the title it was built with.
        QTest::newRow("numbered, database failure")
            << 0 << Failing::Database << "错误号：2627\r\n错误描述：违反了唯一约束"
            << "提示" << ui::Icon::Information;
        QTest::newRow("text alone, bad index")
            << 1 << Failing::BadIndex << "Invalid property array index" << program
            << ui::Icon::Information;
        // A standard exception has no error number, so NumberText shows 0, a space, then the
        // exception's text.
        QTest::newRow("number and text, other failure")
            << 2 << Failing::Other << "0 磁盘已满" << program << ui::Icon::Information;
        // ErrMsg shows the database number followed by the procedure name it was built with, with
        // an empty title and no icon.
        QTest::newRow("procedure name") << 3 << Failing::Database << "2627 cmdSave_Click"
                                        << "" << ui::Icon::None;
        // A thrown int has no text, so the numbered box falls back to number 0 and a fixed
        // description.
        QTest::newRow("numbered, not an exception")
            << 4 << Failing::NotAnException << "错误号：0\r\n错误描述：未知错误"
            << "" << ui::Icon::Information;
        // NumberedLine keeps both parts on one line, with no break between the number and the
        // description label.
        QTest::newRow("numbered on one line")
            << 5 << Failing::Database << "错误号：2627描述：违反了唯一约束"
            << "系统提示" << ui::Icon::Information;
        QTest::newRow("trap with the text box, other failure")
            << 6 << Failing::Other << "磁盘已满" << program << ui::Icon::Information;
    }
    void aFailureIsShownInTheNamedBox() {
        QFETCH(int, box);
        QFETCH(Failing, failing);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(ui::Icon, icon);
        // The order must match the rows' box column, from 0 to 5.
        const ErrorBox boxes[] = {ErrorBox::Numbered(QStringLiteral("提示")),
                                  ErrorBox::Text(platform::exeName()),
                                  ErrorBox::NumberText(),
                                  ErrorBox::ErrMsg(QStringLiteral("cmdSave_Click")),
                                  ErrorBox::Numbered(),
                                  ErrorBox::NumberedLine(QStringLiteral("系统提示"))};
        InteractionScript script;
        // The expectation has to be in place before the body runs: the script answers the box in
        // place of a user.
        script.expectMessage(text);
        bool rest = false;
        // rest records whether anything after the throw ran; the failure leaves the body, so it
        // must stay false.
        const auto body = [&] {
            fail(failing);
            rest = true;
        };
        // Row 6 is past the end of the array and is the one case routed to TrapText.
        const bool ran = box < 6 ? Trap(boxes[box], body) : TrapText(body);
        QVERIFY(!ran);
        QVERIFY(!rest);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().text, text);
        QCOMPARE(script.messages().front().title, title);
        QCOMPARE(script.messages().front().icon, icon);
        // Every box here offers only the OK button.
        QCOMPARE(script.messages().front().buttons, ui::Buttons::Ok);
    }

    void eachClickRunsTheHandlerInItsTrap_data() {
        QTest::addColumn<bool>("textBox");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // The numbered box with a standard exception: number 0, then the exception's text on the
        // next line.
        QTest::newRow("the box named") << false << "错误号：0\r\n错误描述：磁盘已满"
                                       << "提示";
        QTest::newRow("the text box") << true << "磁盘已满" << platform::exeName();
    }
    // Every click runs the handler, and the failure of each shows in the box.
    void eachClickRunsTheHandlerInItsTrap() {
        QFETCH(bool, textBox);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QPushButton button;
        int runs = 0;
        // The handler counts its runs and fails every time, so each click must raise a box of its
        // own.
        const auto handler = [&runs] {
            ++runs;
            fail(Failing::Other);
        };
        if (textBox) {
            TrapTextClicks(&button, handler);
        } else {
            TrapClicks(&button, ErrorBox::Numbered(QStringLiteral("提示")), handler);
        }
        InteractionScript script;
        // Two clicks, so two messages are expected, in order.
        script.expectMessage(text).expectMessage(text);
        button.click();
        button.click();
        // A failing run does not disconnect the handler: the second click runs it again.
        QCOMPARE(runs, 2);
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(script.messages().back().text, text);
        QCOMPARE(script.messages().back().title, title);
        QCOMPARE(script.messages().back().icon, ui::Icon::Information);
    }

    void aBodyThatEndsShowsNothing() {
        InteractionScript script;
        int steps = 0;
        // A body that completes makes Trap return true and shows nothing.
        QVERIFY(Trap(ErrorBox::Numbered(), [&] { ++steps; }));
        // A body that returns early has not failed.
        QVERIFY(Trap(ErrorBox::Text(), [&] {
            // By the second Trap, steps is already 1, so this body returns at once; the check
            // below shows the count stays at 1.
            if (steps == 1) {
                return;
            }
            ++steps;
        }));
        QCOMPARE(steps, 1);
        QVERIFY(script.messages().isEmpty());
    }

    // The box comes after the body's transaction has rolled back: nothing is held while the
    // user reads it.
    void theBodysTransactionIsOverWhenTheBoxShows() {
        FixtureDb fixture;
        // One row to delete, so its presence can be counted while the box is up.
        gConn.exec(QStringLiteral("INSERT INTO [Group] (GroupID, GroupName) VALUES ('G1', 'A')"));
        InteractionScript script;
        int rowsWhileShown = -1;
        // Read on the same connection, the delete would still show while it was open.
        script.expectMessage(QStringLiteral("no_such_table"), ui::Answer::Ok, [&] {
            rowsWhileShown = gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM [Group]")).toInt();
        });
        // The body deletes, then fails on a missing table, so commit is never reached.
        QVERIFY(!Trap(ErrorBox::Text(), [] {
            db::Transaction t(gConn);
            gConn.exec(QStringLiteral("DELETE FROM [Group]"));
            gConn.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            t.commit();
        }));
        // 1 shows that the delete had already rolled back before the box appeared.
        QCOMPARE(rowsWhileShown, 1);
        // A new transaction stands on its own.
        db::Transaction t(gConn);
        gConn.exec(QStringLiteral("DELETE FROM [Group]"));
        t.commit();
        // After the rollback the connection accepts a new transaction; its committed delete leaves
        // 0 rows.
        QCOMPARE(gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM [Group]")).toInt(), 0);
    }
};

QELMORA_TEST_SUITE(TrapTest)
#include "tst_trap.moc"
