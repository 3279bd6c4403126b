/*
 * Tests the shell's login window and main window against a fixture database copied into the
 * embedded database file, which is where logins open their connection from the settings. init
 * builds the fixture, points the settings at the embedded database, copies the file and clears the
 * session. cleanup closes every window, drops the maintenance file override, closes the shared
 * connection and clears the session again. Helpers fill the login boxes either by setting their
 * text or by a real mouse click, and log in with a chosen post. The tests cover refusals and where
 * the focus lands, post choice, the command-line session string, the maintenance account and its
 * terminal tool, menu gating from group privileges, window opening, and switching user with 注销
 * while windows and questions are still open.
 */
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <thread>
#include "suite.h"

#include "charges/management_projects.h"
#include "controls.h"
#include "earlier_rule.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "open_windows.h"
#include "organization/review_permissions.h"
#include "platform/app_info.h"
#include "platform/form.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/demo_data.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "shell/maintenance_account.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// The items the gating test expects to be enabled when no grant rows exist at all.
const QStringList kAlwaysOn = {"其它模块", "退出系统", "退出",    "注销",
                               "关于",     "关于软件", "联系我们"};

// Every item of the menus, separators left out: 33 in all.
const QStringList kWholeMenu = {"基础信息设置",
                                "票据类型设置",
                                "合同类型设置",
                                "文件类型及名称设置",
                                "印章设置",
                                "会计科目类别设置",
                                "会计科目设置",
                                "收费项目设置",
                                "收费方式设置",
                                "收费年月性质对应科目设置",
                                "增票开票项目设置",
                                "管理项目设置",
                                "房屋性质设置",
                                "文件紧急程度及处理时限设置",
                                "扫码支付接口设置",
                                "电子发票接口设置",
                                "供应商设置",
                                "预算计划体系设置",
                                "流程设置",
                                "报销审批路径设置",
                                "签报流程设置",
                                "奖金类审批流程设置",
                                "系统权限设置",
                                "组策略",
                                "专项权限设置",
                                "非本部门制单人设置",
                                "其它模块",
                                "退出系统",
                                "退出",
                                "注销",
                                "关于",
                                "关于软件",
                                "联系我们"};

// Points the per-user settings at a database: a server name, or none for the embedded one.
void writeSettings(const QString& server) {
    // User, password and database name stay fixed; only the server varies from test to test.
    testsupport::writeDbSettings(server, "sa", "", "demo");
}

// The enabled items by name, sorted.
QStringList enabledItems() {
    // Items are collected by objectName, the same names the grant rows store in FormName and
    // kWholeMenu lists.
    QStringList out;
    for (QAction* a : MDIForm1::instance().menuItems()) {
        if (a->isEnabled() && !a->isSeparator()) {
            out << a->objectName();
        }
    }
    // Sorted, so comparisons do not depend on menu order.
    out.sort();
    return out;
}

// Takes a copy, so the constant lists keep their declared order.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// Adds one privilege row for the group and item, and links the group to the post. The program
// defaults to the running executable, so rows written for another program can also be tested.
void grant(FixtureDb& db, const QString& group, const QString& post, const QString& item,
           const QVariant& popedom, const QString& program = platform::exeName()) {
    // The Memo column holds the program name the row belongs to.
    db.exec("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES (?, ?, ?, ?)",
            {group, item, program, popedom});
    // The group-to-post link is inserted only once, so several grants for the same group and post
    // leave a single link row.
    if (db.conn()
            .query("SELECT ID FROM 岗位权限设置 WHERE 组代号=? AND 岗位代号=?", {group, post})
            .empty()) {
        db.exec("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, ?, 1)",
                {group, post});
    }
}

// A window that refuses to close until told otherwise.
class StubbornForm : public platform::Form {
public:
    // Public, so a test can let the window close later.
    bool mayClose = false;

protected:
    // Returning false refuses the unload, so this window outlasts any attempt to close everything.
    bool Form_QueryUnload() override { return mayClose; }
};

}  // namespace

class TestLoginMain : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

    // The login window of a process started by hand, on the fixture database.
    frmLogin& openLogin() {
        // An empty command line makes the login a manual one, not one from a session string.
        frmLogin::setCommandLine(QString());
        // One instance per form type; Show puts it on screen.
        frmLogin& login = platform::forms::instance<frmLogin>();
        login.Show();
        return login;
    }

    void typeAndOk(frmLogin& login, const QString& user, const QString& password) {
        // Sets the text and clicks directly, without focus changes, for tests where the focus does
        // not matter.
        login.TxtUser->setText(user);
        login.txtPassword->setText(password);
        login.cmdOK->click();
    }

    // As the user does it: the boxes filled, then a click on 登录, which takes the focus.
    void typeAndClickOk(frmLogin& login, const QString& user, const QString& password) {
        // The window must be active so the mouse click moves the focus as a user's click does;
        // checkFocusOn depends on this.
        QApplication::setActiveWindow(&login);
        login.TxtUser->setText(user);
        login.txtPassword->setText(password);
        QTest::mouseClick(login.cmdOK, Qt::LeftButton);
    }

    // After a refusal the focus is on the box to fill, never on a button the next key presses.
    void checkFocusOn(const frmLogin& login, const QString& box) {
        // A null focus widget fails here, before objectName would be called on it.
        QVERIFY(login.focusWidget() != nullptr);
        QCOMPARE(login.focusWidget()->objectName(), box);
    }

    // Logs in as "user|password", taking the first post offered when there are several.
    void logInAs(frmLogin& login, const QString& userAndPassword) {
        // section 1 with no end field takes everything after the first bar, so a password that
        // contains '|' is kept whole.
        typeAndOk(login, userAndPassword.section('|', 0, 0), userAndPassword.section('|', 1));
        // Not logged in, yet the list is showing: the user holds several posts, so the first row
        // is double-clicked. A refused login leaves the list hidden, and nothing more is done.
        if (!login.loggedIn() && !login.List1->isHidden()) {
            emit login.List1->itemDoubleClicked(login.List1->item(0));
        }
    }

    // Logs in as the demo's administrator on a demo database made afresh.
    bool logInToDemo() {
        // The file init copied is removed first, so CreateDemoDatabase writes a new one.
        QFile::remove(EmbeddedDatabaseFile());
        if (!CreateDemoDatabase(EmbeddedDatabaseFile())) {
            return false;
        }
        frmLogin& login = openLogin();
        typeAndOk(login, "1001", "demo");
        return login.loggedIn();
    }

private slots:
    void init() {
        // A new fixture for each test, with its organization rows.
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        // Logins open the connection from the settings: the embedded database is the fixture.
        writeSettings(QString());
        QFile::remove(EmbeddedDatabaseFile());
        // The copy reflects the fixture as it is now; tests that add rows later copy the file
        // again.
        QVERIFY(QFile::copy(db_->file(), EmbeddedDatabaseFile()));
        ClearSession();
    }

    void cleanup() {
        // Windows close before the fixture is dropped and the shared connection is closed.
        testsupport::closeAllWindows();
        // Some tests point the maintenance account at a temporary file; this puts it back.
        maintenance::setFileForTests(QString());
        db_.reset();
        gConn.close();
        QFile::remove(EmbeddedDatabaseFile());
        ClearSession();
    }

    // Each row gives the message expected and the box that must hold the focus afterwards. The
    // blank-user row shows that spaces alone count as empty.
    void refusesEmptyFields_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no user") << ""
                                 << "pw1"
                                 << "用户名不能为空!"
                                 << "TxtUser";
        QTest::newRow("blank user") << "   "
                                    << "pw1"
                                    << "用户名不能为空!"
                                    << "TxtUser";
        QTest::newRow("no password") << "1001"
                                     << ""
                                     << "密码不能为空!"
                                     << "txtPassword";
    }
    void refusesEmptyFields() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        InteractionScript script;
        frmLogin& login = openLogin();
        script.expectMessage(message);
        // A real click, so the focus afterwards is the one the user would see.
        typeAndClickOk(login, user, password);
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QVERIFY(!login.loggedIn());
        // A refusal creates no main window.
        QVERIFY(MDIForm1::existing() == nullptr);
        checkFocusOn(login, focus);
    }

    // The quote-laden rows must be taken as plain text and refused like any other wrong pair.
    void refusesWrongCredentials_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "1001"
                                        << "pw2";
        QTest::newRow("unknown user") << "9999"
                                      << "pw1";
        QTest::newRow("injection as user") << "' OR '1'='1"
                                           << "x";
        QTest::newRow("injection as password") << "1001"
                                               << "' OR '1'='1";
    }
    void refusesWrongCredentials() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        InteractionScript script;
        frmLogin& login = openLogin();
        script.expectMessage("用户名或密码不正确,请重新输入!");
        typeAndClickOk(login, user, password);
        QVERIFY(!login.loggedIn());
        // The user box keeps what was typed, and the focus moves to the password box.
        QCOMPARE(login.TxtUser->text(), user);
        QCOMPARE(gUserID, QString());
        checkFocusOn(login, "txtPassword");
    }

    void onePostLogsInAtOnce() {
        InteractionScript script;
        frmLogin& login = openLogin();
        // Spaces around both fields are trimmed: " 1001 " with "  pw1 " logs in as 1001 with pw1.
        typeAndOk(login, " 1001 ", "  pw1 ");
        QVERIFY(login.loggedIn());
        // The ten session values come in pairs of code and name, in the order SessionValues gives
        // them.
        QCOMPARE(SessionValues(), (QStringList{"1001", "张三", "01", "总公司", "P01", "总经理",
                                               "01", "管理部门", "A", "管理岗"}));
        QVERIFY(MDIForm1::existing() != nullptr);
        // The main window's title starts with a space.
        QCOMPARE(MDIForm1::instance().windowTitle(), QStringLiteral(" 系统设置"));
    }

    void severalPostsWaitForADoubleClick() {
        // This row gives 1002 another post. The file is copied again because init's copy was made
        // before the row existed.
        db_->exec(
            "INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('1002', 'P01', 0)");
        QFile::remove(EmbeddedDatabaseFile());
        QVERIFY(QFile::copy(db_->file(), EmbeddedDatabaseFile()));
        InteractionScript script;
        frmLogin& login = openLogin();
        typeAndOk(login, "1002", "pw2");
        // With several posts the login waits for a choice and is not yet done.
        QVERIFY(!login.loggedIn());
        QVERIFY(!login.List1->isHidden());
        QVERIFY(!login.Label2->isHidden());
        // The list covers the buttons, so it takes the focus from them.
        QCOMPARE(login.focusWidget(), login.List1);
        QStringList items;
        for (int i = 0; i < login.List1->count(); ++i) {
            items << login.List1->item(i)->text();
        }
        items.sort();
        // Each row shows the department and the post, followed by a marker in parentheses; three
        // rows are expected.
        QCOMPARE(items,
                 (QStringList{"总公司 总经理(兼职)", "财务部 会计(主要)", "财务部 出纳(兼职)"}));
        const auto row = login.List1->findItems("财务部 出纳(兼职)", Qt::MatchExactly).front();
        login.List1->setCurrentItem(row);
        // Only a double-click takes a post.
        QTest::keyClick(login.List1, Qt::Key_Return);
        QVERIFY(!login.loggedIn());
        emit login.List1->itemDoubleClicked(row);
        QVERIFY(login.loggedIn());
        // P03 is the post of the chosen row in the fixture.
        QCOMPARE(gPostCode, QStringLiteral("P03"));
        QCOMPARE(gUserName, QStringLiteral("李四"));
    }

    void noCurrentPost_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // 1003 holds no current post in the fixture. Each of the other rows ends 1001's only post
        // in a different way, by writing an end date into one table.
        QTest::newRow("left the company") << ""
                                          << "1003"
                                          << "pw3";
        QTest::newRow("only post stopped")
            << "UPDATE 岗位信息new SET 终止日期='2025-01-01' WHERE 岗位代号='P01'"
            << "1001"
            << "pw1";
        QTest::newRow("assignment ended")
            << "UPDATE 岗位员工new SET 离岗日期='2025-01-01' WHERE 员工代号='1001'"
            << "1001"
            << "pw1";
        QTest::newRow("only post's department stopped")
            << "UPDATE 职能部门new SET 终止日期='2025-01-01' WHERE 职能部门编号='01'"
            << "1001"
            << "pw1";
    }
    void noCurrentPost() {
        QFETCH(QString, setup);
        QFETCH(QString, user);
        QFETCH(QString, password);
        // The setup runs on the embedded copy, because the login reads that file and not db_.
        if (!setup.isEmpty()) {
            gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + EmbeddedDatabaseFile());
            gConn.exec(setup);
            // Closed again, so the login opens its own connection.
            gConn.close();
        }
        InteractionScript script;
        frmLogin& login = openLogin();
        script.expectMessage("对不起，您没有岗位，请选择系统管理员");
        typeAndClickOk(login, user, password);
        // This refusal shows no icon and an empty title, unlike the others.
        QCOMPARE(script.messages().front().icon, ui::Icon::None);
        QCOMPARE(script.messages().front().title, QString());
        QVERIFY(!login.loggedIn());
        QCOMPARE(gUserID, QString());
        // After this refusal the focus goes back to the user box.
        checkFocusOn(login, "TxtUser");
    }

    void failureWhileListingPostsKeepsTheWindow() {
        // 岗位类别 is replaced by a table with one unrelated column, so listing the posts fails.
        gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + EmbeddedDatabaseFile());
        // A table of the wrong shape: opening the file again does not mend it.
        gConn.exec("DROP TABLE 岗位类别");
        gConn.exec("CREATE TABLE 岗位类别 (x INTEGER)");
        gConn.close();
        InteractionScript script;
        frmLogin& login = openLogin();
        // The expected text names the broken table.
        script.expectMessage("岗位类别");
        typeAndClickOk(login, "1001", "pw1");
        // A text-box style message, titled with the program name.
        QCOMPARE(script.messages().front().title, platform::exeName());
        QVERIFY(!login.loggedIn());
        QVERIFY(login.isVisible());
        checkFocusOn(login, "TxtUser");
    }

    void connectionFailureKeepsTheLoginWindow() {
        // A server the test expects the connection to fail on.
        writeSettings(QStringLiteral("127.0.0.1,1"));
        InteractionScript script;
        frmLogin& login = openLogin();
        // Two boxes in order: first the error detail, then the connection notice with its own
        // title.
        script.expectMessage("错误信息：").expectMessage("数据库连接失败!");
        typeAndClickOk(login, "1001", "pw1");
        QCOMPARE(script.messages().at(1).title, QStringLiteral("连接提示"));
        // The failure does not end the program: the login stays up for another try.
        QCOMPARE(script.endProgramCalls(), 0);
        QVERIFY(login.isVisible());
        checkFocusOn(login, "TxtUser");
    }

    // An embedded file whose indexes were built under the earlier comparison rule and whose
    // codes now collide: the login says which, opens nothing and leaves the file as it was.
    void anEmbeddedFileWhoseCodesNowCollideIsNotOpened() {
        QFile::remove(EmbeddedDatabaseFile());
        {
            // The scope closes the earlier-rule file before the login opens it.
            testsupport::EarlierRuleFile earlier(EmbeddedDatabaseFile());
            earlier.exec(
                "INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES ('1001', '张三', 'pw1')");
            // The second code is "01" followed by an ideographic space, the pair that collides
            // under the current rule.
            for (const QString& code : {QStringLiteral("01"), QStringLiteral("01　")}) {
                earlier.exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, 'x')",
                             {code});
            }
        }
        // Reads the whole file, or nothing if it cannot be opened, so the bytes before and after
        // can be compared.
        const auto contents = [] {
            QFile file(EmbeddedDatabaseFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        InteractionScript script;
        frmLogin& login = openLogin();
        // The first message names the file; the second is the usual connection failure.
        script.expectMessage("错误信息：数据库文件 " + EmbeddedDatabaseFile())
            .expectMessage("数据库连接失败!");
        typeAndOk(login, "1001", "pw1");
        // The detail line names the table, the column and both colliding codes.
        QVERIFY(script.messages().front().text.contains(
            "\n表 职能部门new，列 职能部门编号：“01”、“01　”\n"));
        QVERIFY(!login.loggedIn());
        QVERIFY(login.isVisible());
        // The shared connection is left closed.
        QVERIFY(!gConn.isOpen());
        // The file is byte for byte the same: the login did not write to it.
        QVERIFY(contents() == before);
    }

    void maintenanceAccount_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        // The maintenance password is case- and blank-sensitive, unlike the employee login, which
        // trims its fields.
        QTest::newRow("right") << "维护"
                               << "S3cret pass" << true;
        QTest::newRow("wrong case") << "维护"
                                    << "s3cret pass" << false;
        QTest::newRow("blank added") << "维护"
                                     << "S3cret pass " << false;
    }
    void maintenanceAccount() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        // Sets up the account file in dir; the accepted row shows that it takes 维护 with "S3cret
        // pass".
        testsupport::useMaintenanceAccount(dir);
        InteractionScript script;
        frmLogin& login = openLogin();
        if (!accepted) {
            script.expectMessage("用户名或密码不正确");
        }
        typeAndOk(login, user, password);
        QCOMPARE(login.loggedIn(), accepted);
        // An accepted maintenance login puts 超级用户 into gUserID, not the name that was typed.
        QCOMPARE(gUserID, accepted ? QStringLiteral("超级用户") : QString());
        if (accepted) {
            // The maintenance account has every item.
            QCOMPARE(enabledItems(), sorted(kWholeMenu));
        }
    }

    // "--write-maintenance-account": the password never shows on a terminal, and an existing
    // file is replaced only when the user says so on the terminal.
    void maintenanceTool_data() {
        // Rows: whether an account file exists first, whether the tool talks to a terminal, the
        // answer typed to the replace question, and whether the new account ends up written.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file, piped password") << false << false << "" << true;
        QTest::newRow("existing file, no terminal to ask") << true << false << "" << false;
        QTest::newRow("new file, terminal") << false << true << "" << true;
        QTest::newRow("existing file, replaced") << true << true << "y" << true;
        QTest::newRow("existing file, kept") << true << true << "n" << false;
    }
    void maintenanceTool() {
        QFETCH(bool, existing);
        QFETCH(bool, terminal);
        QFETCH(QString, answer);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString file = dir.filePath("maintenance.conf");
        QString error;
        if (existing) {
            // An older account whose survival is checked at the end.
            QVERIFY(maintenance::writeFile(file, "旧", "old pass", &error));
        }
        // Both the tool and matches() use this file for the rest of the test.
        maintenance::setFileForTests(file);
        // The tool's error stream goes to a temporary file and is not checked.
        FILE* err = std::tmpfile();
        int rc = -1;
        QByteArray shown;
        if (terminal) {
            int master = -1;
            int slave = -1;
            // A pseudo-terminal: the tool reads and writes the slave side, and the test drives the
            // master side.
            QCOMPARE(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
            // Duplicated descriptors, so closing the two FILE streams does not close slave, which
            // is closed on its own.
            FILE* in = ::fdopen(::dup(slave), "r");
            FILE* out = ::fdopen(::dup(slave), "w");
            // The tool blocks reading the terminal, so it runs on its own thread while this one
            // answers.
            std::thread tool([&] { rc = maintenance::writeFileTool(file, "维护", in, out, err); });
            // Collects the master's output into shown until the text appears or 10 seconds pass;
            // the 100 ms poll keeps checking the deadline.
            const auto waitFor = [&](const char* text) {
                QDeadlineTimer deadline(10000);
                while (!shown.contains(text) && !deadline.hasExpired()) {
                    pollfd p{master, POLLIN, 0};
                    if (::poll(&p, 1, 100) > 0) {
                        char buffer[256];
                        const ssize_t n = ::read(master, buffer, sizeof buffer);
                        if (n > 0) {
                            shown.append(buffer, n);
                        }
                    }
                }
                return shown.contains(text);
            };
            // Stays true when no prompt is awaited, so the check after join fails only on a prompt
            // that never came.
            bool asked = true;
            if (existing) {
                asked = waitFor("Replace it?");
                // The answer is written even if the prompt was not seen, so the tool is not left
                // blocked.
                const QByteArray line = answer.toUtf8() + "\n";
                QCOMPARE(::write(master, line.constData(), line.size()), line.size());
            }
            // The password is typed only when the tool should write; after an "n" the tool ends
            // without asking for it.
            if (asked && written) {
                asked = waitFor("Password: ");
                // "S3cret pass\n" is 11 characters plus the newline, 12 bytes.
                QCOMPARE(::write(master, "S3cret pass\n", 12), 12);
                asked = asked && waitFor("Wrote");
            }
            // Joined before the streams the thread uses are closed.
            tool.join();
            std::fclose(in);
            std::fclose(out);
            ::close(slave);
            ::close(master);
            // On failure, the message shows everything the terminal displayed.
            QVERIFY2(asked, shown.constData());
        } else {
            // The piped case: the password comes from a memory stream and there is no terminal.
            char password[] = "S3cret pass\n";
            // strlen leaves out the terminating nul, so the stream holds exactly the password
            // line.
            FILE* in = ::fmemopen(password, std::strlen(password), "r");
            FILE* out = std::tmpfile();
            rc = maintenance::writeFileTool(file, "维护", in, out, err);
            std::rewind(out);
            char buffer[512] = {};
            // Reads back up to 512 bytes of the tool's output.
            shown = QByteArray(buffer, static_cast<int>(std::fread(buffer, 1, sizeof buffer, out)));
            std::fclose(in);
            std::fclose(out);
        }
        std::fclose(err);
        // Exit code 0 when the account was written, 1 when it was not.
        QCOMPARE(rc, written ? 0 : 1);
        // Neither a terminal nor a pipe may show the password.
        QVERIFY2(!shown.contains("S3cret"), shown.constData());
        QCOMPARE(maintenance::matches("维护", "S3cret pass"), written);
        // The old account survives only when it existed and was not replaced.
        QCOMPARE(maintenance::matches("旧", "old pass"), existing && !written);
        if (written) {
            // A written account's output names the user and the file.
            QVERIFY2(shown.contains("维护") && shown.contains(file.toUtf8()), shown.constData());
        }
    }

    void noMaintenanceAccountWithoutItsFile() {
        // With no file, no account matches, not even 超级用户 or an empty name with an empty password.
        maintenance::setFileForTests(QStringLiteral("/nonexistent/maintenance.conf"));
        QVERIFY(!maintenance::matches("超级用户", ""));
        QVERIFY(!maintenance::matches("", ""));
    }

    void escapeEndsTheProgram() {
        InteractionScript script;
        frmLogin& login = openLogin();
        QTest::keyClick(&login, Qt::Key_Escape);
        // The script counts the end-program call instead of ending the process.
        QCOMPARE(script.endProgramCalls(), 1);
    }

    void enterMovesToTheNextBox() {
        InteractionScript script;
        frmLogin& login = openLogin();
        QApplication::setActiveWindow(&login);
        // Waits until the window is active, so key events reach the focused box.
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.TxtUser->setFocus();
        QTest::keyClick(login.TxtUser, Qt::Key_Return);
        QVERIFY(login.txtPassword->hasFocus());
        // The label carries the version from the build macro.
        QCOMPARE(login.Label1->text(), QStringLiteral("V" QELMORA_BUILD_MAJOR_MINOR "版"));
    }

    // The keyboard alone: user, Enter, password, Enter, then Enter on the focused button.
    void keyboardLogin_data() {
        QTest::addColumn<bool>("toCancel");
        QTest::newRow("Enter on cmdOK logs in") << false;
        QTest::newRow("Enter on cmdCancel ends the program") << true;
    }
    void keyboardLogin() {
        QFETCH(bool, toCancel);
        InteractionScript script;
        frmLogin& login = openLogin();
        QApplication::setActiveWindow(&login);
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.TxtUser->setFocus();
        QTest::keyClicks(login.TxtUser, "1001");
        QTest::keyClick(login.TxtUser, Qt::Key_Return);
        QVERIFY(login.txtPassword->hasFocus());
        QTest::keyClicks(login.txtPassword, "pw1");
        // One asterisk per character: pw1 shows as three.
        QCOMPARE(login.txtPassword->displayText(), QStringLiteral("***"));
        QTest::keyClick(login.txtPassword, Qt::Key_Return);
        // Return in the password box moves the focus to cmdOK; it does not log in.
        QVERIFY(login.cmdOK->hasFocus());
        if (toCancel) {
            // Tab from cmdOK reaches cmdCancel.
            QTest::keyClick(login.cmdOK, Qt::Key_Tab);
            QVERIFY(login.cmdCancel->hasFocus());
        }
        // Return goes to whichever button holds the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(script.endProgramCalls(), toCancel ? 1 : 0);
        QCOMPARE(gUserID, toCancel ? QString() : QStringLiteral("1001"));
        QCOMPARE(MDIForm1::existing() != nullptr, !toCancel);
    }

    void commandLine_data() {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        // Ten values separated by {}; in the test, 【】 joins them to the connection string.
        const QString ten = "1002{}李四{}0101{}财务部{}P02{}会计{}01{}管理部门{}B{}业务岗";
        const QString invalid = "启动参数中的用户或岗位无效";
        // An extra value after the tenth, and text after a second separator, are both ignored.
        QTest::newRow("valid") << ten + "{}extra"
                               << "【】ignored"
                               << ""
                               << "";
        QTest::newRow("nine values") << "1002{}李四{}0101{}财务部{}P02{}会计{}01{}管理部门{}B"
                                     << ""
                                     << ""
                                     << "启动参数不完整";
        // 1002 does not hold P01 in the fixture, so the session string is refused.
        QTest::newRow("post not held")
            << "1002{}李四{}01{}总公司{}P01{}总经理{}01{}管理部门{}A{}管理岗"
            << ""
            << "" << invalid;
        QTest::newRow("left the company")
            << "1003{}王五{}0101{}财务部{}P02{}会计{}01{}管理部门{}B{}业务岗"
            << ""
            << "" << invalid;
        // The rules of the manual login's posts.
        QTest::newRow("assignment ended")
            << ten << ""
            << "UPDATE 岗位员工new SET 离岗日期='2025-01-01' WHERE 岗位代号='P02'" << invalid;
        QTest::newRow("post stopped")
            << ten << ""
            << "UPDATE 岗位信息new SET 终止日期='2025-01-01' WHERE 岗位代号='P02'" << invalid;
        QTest::newRow("department stopped")
            << ten << ""
            << "UPDATE 职能部门new SET 终止日期='2025-01-01' WHERE 职能部门编号='0101'" << invalid;
        QTest::newRow("post category missing")
            << ten << ""
            << "DELETE FROM 岗位类别 WHERE 岗位类别编号='B'" << invalid;
        QTest::newRow("department missing")
            << ten << ""
            << "DELETE FROM 职能部门new WHERE 职能部门编号='0101'" << invalid;
    }
    void commandLine() {
        QFETCH(QString, session);
        QFETCH(QString, tail);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        if (!setup.isEmpty()) {
            // The setup runs on the fixture itself, because the command line names the fixture's
            // connection string and not the embedded file.
            db_->exec(setup);
        }
        InteractionScript script;
        if (!message.isEmpty()) {
            script.expectMessage(message);
        }
        frmLogin::setCommandLine(session + "【】" + db_->connectionString() + tail);
        frmLogin& login = platform::forms::instance<frmLogin>();
        login.Show();
        if (message.isEmpty()) {
            QVERIFY(MDIForm1::existing() != nullptr);
            QCOMPARE(gUserID, QStringLiteral("1002"));
            QCOMPARE(gPostTypeName, QStringLiteral("业务岗"));
            // A command-line login leaves no login window instance behind.
            QVERIFY(platform::forms::existing<frmLogin>() == nullptr);
        } else {
            QVERIFY(MDIForm1::existing() == nullptr);
            QCOMPARE(gUserID, QString());
            // On refusal the login window stays up for a manual login.
            QVERIFY(login.isVisible());
        }
    }

    // Only the maintenance account's login gets every item, never a user name that reads like it.
    void employeeNumberedLikeTheMaintenanceAccountIsGated_data() {
        QTest::addColumn<bool>("byCommandLine");
        QTest::newRow("manual login") << false;
        QTest::newRow("command line") << true;
    }
    void employeeNumberedLikeTheMaintenanceAccountIsGated() {
        QFETCH(bool, byCommandLine);
        // An employee whose number is the maintenance account's user id.
        db_->exec("INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES ('超级用户', '赵六', 'pw6')");
        db_->exec(
            "INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('超级用户', 'P02', 1)");
        InteractionScript script;
        if (byCommandLine) {
            frmLogin::setCommandLine(
                "超级用户{}赵六{}0101{}财务部{}P02{}会计{}01{}管理部门{}B{}业务岗【】" +
                db_->connectionString());
            platform::forms::instance<frmLogin>().Show();
        } else {
            // The manual path needs the embedded copy to hold the new rows.
            QFile::remove(EmbeddedDatabaseFile());
            QVERIFY(QFile::copy(db_->file(), EmbeddedDatabaseFile()));
            typeAndOk(openLogin(), "超级用户", "pw6");
        }
        QVERIFY(MDIForm1::existing() != nullptr);
        QCOMPARE(gUserID, QStringLiteral("超级用户"));
        QStringList got = enabledItems();
        got.sort();
        QStringList expected = kAlwaysOn;
        expected.sort();
        // Only the always-on items: matching the maintenance account's id does not bring the full
        // menu.
        QCOMPARE(got, expected);
    }

    void commandLineWithoutItsSeparatorShowsTheLogin() {
        InteractionScript script;
        script.expectMessage("启动参数不完整");
        // Without the 【】 separator the string counts as incomplete, and the login window shows.
        frmLogin::setCommandLine("1002{}李四{}0101{}财务部{}P02{}会计{}01{}管理部门{}B{}业务岗");
        frmLogin& login = platform::forms::instance<frmLogin>();
        login.Show();
        QVERIFY(login.isVisible());
    }

    void commandLineWithoutConnectionStringUsesTheSettings() {
        InteractionScript script;
        // Nothing after the separator: the connection comes from the settings, here the embedded
        // database.
        frmLogin::setCommandLine(
            "1001{}张三{}01{}总公司{}P01{}总经理{}01{}管理部门{}A{}管理岗【】");
        platform::forms::instance<frmLogin>().Show();
        QVERIFY(MDIForm1::existing() != nullptr);
        QCOMPARE(gConnString, EmbeddedConnectionString());
    }

    void gating_data() {
        QTest::addColumn<QStringList>("rows");  // "group|item|popedom|program"
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("no grants") << QStringList{} << kAlwaysOn;
        // G1 grants an item that G2 denies, and both groups are linked to P01 by grant; the grant
        // wins.
        QTest::newRow("grant wins over deny")
            << QStringList{"G1|基础信息设置|1", "G1|会计科目设置|1", "G2|会计科目设置|0"}
            << kAlwaysOn + QStringList{"基础信息设置", "会计科目设置"};
        // A granted item is enabled even though its parent menu's item has no grant.
        QTest::newRow("item without its menu")
            << QStringList{"G1|会计科目设置|1"} << kAlwaysOn + QStringList{"会计科目设置"};
        // Rows written for another program name are ignored.
        QTest::newRow("another program's rows")
            << QStringList{"G1|基础信息设置|1|other", "G1|会计科目设置|1|other"} << kAlwaysOn;
        // A denial row can switch off an always-on item: 其它模块 drops out.
        QTest::newRow("deny of an always-enabled item")
            << QStringList{"G1|其它模块|0"}
            << QStringList{"退出系统", "退出", "注销", "关于", "关于软件", "联系我们"};
        // A name with no matching item is ignored without a message.
        QTest::newRow("unknown name") << QStringList{"G1|没有这个菜单|1"} << kAlwaysOn;
    }
    void gating() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, enabled);
        for (const QString& r : rows) {
            const QStringList f = r.split('|');
            // The third field, turned into a number, is the popedom: 1 grants and 0 denies.
            grant(*db_, f[0], "P01", f[1], f[2].toInt(), f.size() > 3 ? f[3] : platform::exeName());
        }
        // The gating reads the post code from the session global, which is set here directly.
        gPostCode = "P01";
        InteractionScript script;
        MDIForm1::instance().权限设置(platform::exeName());
        QCOMPARE(enabledItems(), sorted(enabled));
        // The H69 separator stays hidden.
        QVERIFY(!MDIForm1::instance().menuItem("H69")->isVisible());
        // Separators show no text and the gating leaves the visible ones alone.
        for (const char* name : {"H7", "H8", "H69", "H201706", "H22"}) {
            QAction* separator = MDIForm1::instance().menuItem(name);
            QVERIFY(separator->isSeparator());
            QVERIFY(separator->text().isEmpty());
            // A visible separator stays enabled, and a hidden one is disabled.
            QCOMPARE(separator->isEnabled(), separator->isVisible());
        }
    }

    void gatingStopsAtANullRow() {
        grant(*db_, "G1", "P01", "基础信息设置", 1);
        // A row whose popedom is null.
        grant(*db_, "G1", "P01", "会计科目设置", QVariant());
        gPostCode = "P01";
        InteractionScript script;
        // The null row raises a numbered box titled 提示.
        script.expectMessage("错误号：");
        MDIForm1::instance().权限设置(platform::exeName());
        QCOMPARE(script.messages().front().title, QStringLiteral("提示"));
        // The item of the null row is left disabled.
        QVERIFY(!MDIForm1::instance().menuItem("会计科目设置")->isEnabled());
    }

    void eachWindowOpensOnce() {
        InteractionScript script;
        MDIForm1& main = MDIForm1::instance();
        main.show();
        // 会计科目设置 is triggered twice; the second trigger reuses its window, so three windows
        // result.
        for (const char* item : {"会计科目设置", "组策略", "关于软件", "会计科目设置"}) {
            main.menuItem(item)->trigger();
        }
        QCOMPARE(main.area()->subWindowList().size(), 3);
        // Triggering it again makes its existing window the active one.
        QCOMPARE(main.area()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("frm会计科目设置"));
        // This window opens outside the MDI area, so the sub-window count does not change.
        main.menuItem("专项权限设置")->trigger();
        QCOMPARE(main.area()->subWindowList().size(), 3);
        QVERIFY(platform::forms::existing<frm专项权限设置>()->isVisible());
    }

    void hourglassWhileAWindowOpens_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("hourglass");
        QTest::newRow("with") << "会计科目设置" << true;
        QTest::newRow("without") << "印章设置" << false;
        QTest::newRow("about box") << "关于软件" << false;
    }
    void hourglassWhileAWindowOpens() {
        QFETCH(QString, item);
        QFETCH(bool, hourglass);
        InteractionScript script;
        MDIForm1& main = MDIForm1::instance();
        main.show();
        QList<bool> seen;
        // Records whether the hourglass shows at each activation; only the first activation is
        // compared.
        const auto watch = QObject::connect(main.area(), &QMdiArea::subWindowActivated, main.area(),
                                            [&seen] { seen << ui::hourglassShown(); });
        main.menuItem(item)->trigger();
        QObject::disconnect(watch);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.front(), hourglass);
        // The hourglass is gone once the window is open.
        QVERIFY(!ui::hourglassShown());
    }

    void simpleItems() {
        InteractionScript script;
        MDIForm1& main = MDIForm1::instance();
        // 其它模块 shows this message, 联系我们 opens a link that the script records, and 退出 ends the
        // program, which the script counts.
        script.expectMessage("对不起，您不属于多模块系统。");
        main.menuItem("其它模块")->trigger();
        main.menuItem("联系我们")->trigger();
        QCOMPARE(script.opened().size(), 1);
        QVERIFY(script.opened().front().startsWith("https://"));
        main.menuItem("退出")->trigger();
        QCOMPARE(script.endProgramCalls(), 1);
    }

    void switchUserClosesChildrenAndGates() {
        // Grants for P02, the post 1002 takes below.
        grant(*db_, "G2", "P02", "基础信息设置", 1);
        grant(*db_, "G2", "P02", "会计科目设置", 1);
        QFile::remove(EmbeddedDatabaseFile());
        QVERIFY(QFile::copy(db_->file(), EmbeddedDatabaseFile()));
        InteractionScript script;
        MDIForm1& main = MDIForm1::instance();
        main.show();
        main.menuItem("会计科目设置")->trigger();
        main.menuItem("关于软件")->trigger();
        main.menuItem("专项权限设置")->trigger();
        // A guarded pointer, so the test can see when the window is deleted.
        const QPointer<frm专项权限设置> rights = platform::forms::existing<frm专项权限设置>();
        QVERIFY(rights && rights->isVisible());
        const bool switched = testsupport::whileModal<frmLogin>(
            [&] { main.注销(); },
            [this](frmLogin& login) {
                // The Tag marks this login as a switch of user.
                QCOMPARE(login.Tag, QStringLiteral("切换"));
                typeAndOk(login, "1002", "pw2");
                // Takes the row that mentions 会计 if there is one, otherwise the first row.
                login.List1->setCurrentRow(0);
                for (int i = 0; i < login.List1->count(); ++i) {
                    if (login.List1->item(i)->text().contains("会计")) {
                        login.List1->setCurrentRow(i);
                    }
                }
                emit login.List1->itemDoubleClicked(login.List1->currentItem());
            });
        QVERIFY(switched);
        QCOMPARE(gPostCode, QStringLiteral("P02"));
        // Every sub-window closed during the switch.
        QCOMPARE(main.area()->subWindowList().size(), 0);
        // The rights editor, a window of its own outside the main window, went with them.
        QVERIFY(platform::forms::existing<frm专项权限设置>() == nullptr);
        QVERIFY(!rights || !rights->isVisible());
        // Runs the pending deferred deletes so the closed window is actually destroyed before the
        // pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(rights.isNull());
        // The menu is gated again for P02: its grant is enabled, and items it lacks are not.
        QVERIFY(main.menuItem("会计科目设置")->isEnabled());
        QVERIFY(!main.menuItem("组策略")->isEnabled());
        QVERIFY(!main.menuItem("系统权限设置")->isEnabled());
        QCOMPARE(script.endProgramCalls(), 0);
    }

    // Each login's menus come from that login alone, whoever held them before: a post's
    // denial is not the next user's, and the maintenance account gets every item after 注销 as
    // it does at the start.
    void eachLoginsMenusComeFromItAlone_data() {
        QTest::addColumn<QString>("first");   // "user|password"
        QTest::addColumn<QString>("second");  // the same, after 注销
        QTest::addColumn<QStringList>("enabled");
        const QString zhang = "1001|pw1";
        const QString maintenanceAccount = "维护|S3cret pass";
        // The denial of 其它模块 on P01 does not carry over to 1002, whose enabled items are the
        // always-on list.
        QTest::newRow("a denial is not the next user's") << zhang << "1002|pw2" << kAlwaysOn;
        QTest::newRow("the maintenance account after a user")
            << zhang << maintenanceAccount << kWholeMenu;
        QTest::newRow("a user after the maintenance account")
            << maintenanceAccount << zhang
            << QStringList{"退出系统", "退出",     "注销",         "关于",
                           "关于软件", "联系我们", "基础信息设置", "会计科目设置"};
    }
    void eachLoginsMenusComeFromItAlone() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, enabled);
        grant(*db_, "G1", "P01", "基础信息设置", 1);
        grant(*db_, "G1", "P01", "会计科目设置", 1);
        // A denial, so the rows can show whether it leaks into the next login.
        grant(*db_, "G1", "P01", "其它模块", 0);
        QFile::remove(EmbeddedDatabaseFile());
        QVERIFY(QFile::copy(db_->file(), EmbeddedDatabaseFile()));
        QTemporaryDir dir;
        testsupport::useMaintenanceAccount(dir);
        InteractionScript script;
        frmLogin& login = openLogin();
        logInAs(login, first);
        QVERIFY(login.loggedIn());
        MDIForm1& main = MDIForm1::instance();
        QVERIFY(testsupport::whileModal<frmLogin>([&] { main.注销(); },
                                                  [&](frmLogin& next) { logInAs(next, second); }));
        // The maintenance account shows up as 超级用户.
        QCOMPARE(gUserID, second.startsWith("维护") ? QStringLiteral("超级用户")
                                                    : second.section('|', 0, 0));
        QCOMPARE(enabledItems(), sorted(enabled));
    }

    void switchUserWaitsForAWindowThatStaysOpen() {
        InteractionScript script;
        MDIForm1& main = MDIForm1::instance();
        main.show();
        main.menuItem("会计科目设置")->trigger();
        // This window refuses to close, so 注销 cannot finish.
        auto* stubborn = new StubbornForm;
        stubborn->Show();
        main.注销();
        // No login window is created while the stubborn window stays open.
        QVERIFY(platform::forms::existing<frmLogin>() == nullptr);
        QVERIFY(main.area()->subWindowList().contains(stubborn->subWindow()));
        stubborn->mayClose = true;
        // Once allowed, the window unloads and Unload returns true.
        QVERIFY(stubborn->Unload());
    }

    // 注销 reached through the accessibility interface while a window's question is up: the
    // question ends with its window before the login shows, and what it asked is not done.
    void switchUserEndsTheQuestionOfAClosedWindow() {
        // A row in 设置管理处, so the projects window has a row to select.
        db_->exec(
            "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, GYD_fzrName, 办公地址, 对应部门代号, "
            "商用物业, 接口调用, 结帐差额基数, 开始日期) VALUES ('GX1', '西区', '负责人', '地址', "
            "'0101', 0, 0, 1000, '2026-01-05')");
        grant(*db_, "G1", "P01", "管理项目设置", 1);
        QFile::remove(EmbeddedDatabaseFile());
        QVERIFY(QFile::copy(db_->file(), EmbeddedDatabaseFile()));
        {
            // A script only for the login; it ends before the real question box is used.
            InteractionScript script;
            typeAndOk(openLogin(), "1001", "pw1");
        }
        MDIForm1& main = MDIForm1::instance();
        main.menuItem("管理项目设置")->trigger();
        const QPointer<frm管理处设置> projects = platform::forms::existing<frm管理处设置>();
        QVERIFY(projects);
        // Selects the row the question will be about.
        testsupport::clickRow(projects->Grid6, 1);

        // The question is the desktop's own box, which the switch has to end.
        ui::Handler* script = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([script] { ui::setHandler(script); });
        QPointer<QMessageBox> question;
        bool questionUpAtLogin = true;
        // A zero-interval timer fires inside the question's own event loop and finds the box
        // there.
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, this, [&] {
            question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (question == nullptr) {
                return;
            }
            // Stopped at once, so this runs for the first box only.
            poll.stop();
            // Any other box fails the test instead of waiting for a click.
            ui::setHandler(script);
            // The tool acts in the window first, then chooses the menu item.
            testsupport::pressAccessibly(projects->Command1);
            const auto logIn = [&](frmLogin& login) {
                // Whether the question was still on screen when the login appeared; it must not
                // be.
                questionUpAtLogin = question && question->isVisible();
                // The login's own boxes show and take their answers.
                InteractionScript loginBoxes;
                loginBoxes.expectMessage("用户名或密码不正确,请重新输入!");
                login.TxtUser->setText("1001");
                login.txtPassword->setText("pw2");
                QTest::mouseClick(login.cmdOK, Qt::LeftButton);
                // Every box the login was expected to raise has been answered.
                QCOMPARE(loginBoxes.pending(), 0);
                login.txtPassword->setText("pw1");
                QTest::mouseClick(login.cmdOK, Qt::LeftButton);
            };
            testsupport::whileModal<frmLogin>([&] { main.menuItem("注销")->trigger(); }, logIn);
            // The user then answers what is still on screen.
            if (question && question->isVisible()) {
                // If the question were still up, answering Yes would go ahead with what it asked;
                // the table check below shows that did not happen.
                question->button(QMessageBox::Yes)->click();
            }
        });
        poll.start();
        // The click that raises the question; it returns once the question's loop has ended.
        QTest::mouseClick(projects->Command3D22, Qt::LeftButton);
        poll.stop();
        QVERIFY(!questionUpAtLogin);
        QVERIFY(!question || !question->isVisible());
        QCOMPARE(gUserID, QStringLiteral("1001"));
        // The row is still there, so what the question asked was not done.
        QCOMPARE(testsupport::table("SELECT GYD_DH FROM 设置管理处"), QStringList{"GX1"});
        QCoreApplication::processEvents();
        // Destroys the closed window's deferred deletion, so the guarded pointer becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(projects.isNull());
        QVERIFY(main.area()->subWindowList().isEmpty());
    }

    void switchUserIgnoresTheCommandLine() {
        InteractionScript script;
        // The first login comes from the command line; the switch must ask for a manual login
        // instead of reusing it.
        frmLogin::setCommandLine(
            "1001{}张三{}01{}总公司{}P01{}总经理{}01{}管理部门{}A{}管理岗【】" +
            db_->connectionString());
        platform::forms::instance<frmLogin>().Show();
        MDIForm1& main = MDIForm1::instance();
        QCOMPARE(gUserID, QStringLiteral("1001"));
        const bool switched = testsupport::whileModal<frmLogin>(
            [&] { main.注销(); },
            [this](frmLogin& login) {
                typeAndOk(login, "1002", "pw2");
                emit login.List1->itemDoubleClicked(login.List1->item(0));
            });
        QVERIFY(switched);
        QCOMPARE(gUserID, QStringLiteral("1002"));
    }

    void closeQuestion() {
        InteractionScript script;
        MDIForm1& main = MDIForm1::instance();
        main.show();
        main.menuItem("会计科目设置")->trigger();
        // Answering No keeps the main window, but its sub-windows have already closed.
        script.expectMessage("确认要退出系统吗？", ui::Answer::No);
        main.close();
        QVERIFY(main.isVisible());
        QCOMPARE(main.area()->subWindowList().size(), 0);
        // The close question offers Yes and No.
        QCOMPARE(script.messages().front().buttons, ui::Buttons::YesNo);
        QCOMPARE(script.endProgramCalls(), 0);
        script.expectMessage("确认要退出系统吗？", ui::Answer::Yes);
        main.close();
        // Yes ends the program, which the script counts.
        QCOMPARE(script.endProgramCalls(), 1);
    }

    void demoLoginReachesTheFullMenu() {
        InteractionScript script;
        QVERIFY(logInToDemo());
        // The demo grants are written for the console's own program name.
        MDIForm1::instance().权限设置(QStringLiteral("qelmora-console"));
        QCOMPARE(enabledItems(), sorted(kWholeMenu));
    }

    // Every audit stamp of the demo data reads as the console writes one: the time, and the
    // employee number of whoever wrote the row.
    void theDemoAuditStampsHoldATimeAndAnEmployee() {
        InteractionScript script;
        QVERIFY(logInToDemo());
        const QStringList stamped = testsupport::table(
            "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND EXISTS (SELECT 1 FROM "
            "pragma_table_info(m.name) WHERE lower(name) = 'updatedate') AND EXISTS (SELECT 1 "
            "FROM pragma_table_info(m.name) WHERE lower(name) = 'czydh')");
        // The budget tables must be among the stamped tables.
        for (const QString budget : {"预算体系索引", "预算体系明细表", "公式表"}) {
            QVERIFY2(stamped.contains(budget), qPrintable(budget));
        }
        // These two keep the time as a date-time value, as their windows write it.
        const QStringList dateTimes{"XZ文件附件模板", "设置管理处"};
        // The audit text uses slashes in the date; the date-time form of the two tables above uses
        // dashes.
        static const QRegularExpression auditText(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}$)");
        static const QRegularExpression dateTime(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)");
        const QStringList employees = testsupport::table("SELECT 工号 FROM 员工档案");
        for (const QString& name : stamped) {
            // Quotes the table name, doubling any embedded quote: a"b becomes "a""b".
            const QString quoted =
                QLatin1Char('"') + QString(name).replace('"', "\"\"") + QLatin1Char('"');
            for (const QString& row :
                 testsupport::table("SELECT updatedate, CzyDH FROM " + quoted)) {
                // A row the console never wrote has no stamp at all.
                if (row == "NULL|NULL") {
                    continue;
                }
                const QString time = row.section('|', 0, 0);
                const QRegularExpression& form = dateTimes.contains(name) ? dateTime : auditText;
                QVERIFY2(form.match(time).hasMatch(), qPrintable(name + ": " + row));
                // The writer's number must be an employee in 员工档案.
                QVERIFY2(employees.contains(row.section('|', 1)), qPrintable(name + ": " + row));
            }
        }
        // Logging in and reading the tables raised no message.
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestLoginMain)
#include "tst_login_main.moc"
