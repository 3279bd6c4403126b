#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "suite.h"

#include "accounts/account_picker.h"
#include "accounts/expense_categories.h"
#include "budget/adjustment_categories.h"
#include "budget_fixtures.h"
#include "charges/bill_types.h"
#include "charges/management_projects.h"
#include "contract_fixtures.h"
#include "contracts/contract_types.h"
#include "contracts/supplier_categories.h"
#include "contracts/suppliers.h"
#include "controls.h"
#include "document_fixtures.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/app_info.h"
#include "platform/form.h"
#include "platform/interaction.h"
#include "session/grid_export.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "shell/maintenance_account.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::chooseAccessibly;
using testsupport::click;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using testsupport::openFromMenu;

// 注销 ends the signed-out user's session whole: before the login shows, every window of it is
// gone (modal windows as if cancelled, boxes with their refusal) and nothing of it is written;
// while the login is up nothing else of the console acts, whatever reaches it.
namespace {

// The database moves to the console's own embedded file, which the settings name, so that a
// login opens it again.
void onTheEmbeddedFile(FixtureDb& db) {
    testsupport::writeDbSettings(QString(), QStringLiteral("sa"), QString(),
                                 QStringLiteral("demo"));
    gConn.close();
    QFile::remove(EmbeddedDatabaseFile());
    QVERIFY(QFile::copy(db.file(), EmbeddedDatabaseFile()));
    gConnString = EmbeddedConnectionString();
    gConn.open(gConnString);
}

// Every row of every table, named by its table.
QStringList everyTable() {
    QStringList out;
    for (const QString& name : testsupport::table(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        const QString quoted =
            QLatin1Char('"') + QString(name).replace('"', "\"\"") + QLatin1Char('"');
        for (const QString& row : testsupport::table(QStringLiteral("SELECT * FROM ") + quoted)) {
            out << name + QStringLiteral(": ") + row;
        }
    }
    out.sort();
    return out;
}

// The windows on screen, by name.
QString windowsShown() {
    QStringList out;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            out << w->objectName();
        }
    }
    out.sort();
    return out.join(QLatin1Char(' '));
}

const QString kAtTheLogin = QStringLiteral("MDIForm1 frmLogin");
const QString kAfterTheLogin = QStringLiteral("MDIForm1");

// Back in the event loop, as the user's next act finds it: the windows closed meanwhile are
// deleted.
void backInTheEventLoop() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void logIn(frmLogin& login, const QString& user, const QString& password) {
    login.TxtUser->setText(user);
    login.txtPassword->setText(password);
    click(login.cmdOK);
}

// 注销 chosen as an assistive tool chooses it, past whatever window is modal; `atLogin` runs
// once the login shows, and logs in.
bool signOut(const std::function<void(frmLogin&)>& atLogin) {
    return testsupport::whileModal<frmLogin>(
        [] { chooseAccessibly(MDIForm1::instance().menuItem(QStringLiteral("注销"))); }, atLogin);
}

// Logs in as "user|password", taking the first post offered when there are several.
void logInAs(frmLogin& login, const QString& userAndPassword) {
    logIn(login, userAndPassword.section('|', 0, 0), userAndPassword.section('|', 1));
    if (!login.loggedIn() && !login.List1->isHidden()) {
        emit login.List1->itemDoubleClicked(login.List1->item(0));
    }
}

void grant(FixtureDb& db, const QString& post, const QStringList& items) {
    for (const QString& item : items) {
        db.exec(QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) "
                               "VALUES ('G1', ?, ?, 1)"),
                {item, platform::exeName()});
    }
    db.exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('G1', ?, 1)"),
            {post});
}

void supplierCategories(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES "
                       "('01', '物资', 1, 0), ('02', '服务', 0, 1)"));
}

const QString kCategories =
    QStringLiteral("SELECT 供方类别编号, 类别名称 FROM 供方类别 ORDER BY ID");

// A window a child window opens outside the main window, up at 注销.
struct OpenedWindowRow {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the child window as the user does.
    std::function<QWidget*()> open;
    // The child window's button that opens the row's window.
    std::function<QAbstractButton*(QWidget*)> opener;
    // A modal window (the opener's handler waits for it), or one that stays open beside it.
    bool modal;
    // What the user changes in it and has not saved, if anything.
    std::function<void(QWidget&)> unsaved = {};
};

QList<OpenedWindowRow> openedWindowRows() {
    using Catalogue = FrmXZ文件类型及名称设置;
    const auto catalogue = [] {
        auto* w = openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
        testsupport::clickRow(w->MSFlexGrid1, 1);
        testsupport::clickRow(w->MSFlexGrid2, 2);
        return w;
    };
    const auto contractTypes = [] {
        auto* w = openFromMenu<frm合同类型设置>(QStringLiteral("合同类型设置"));
        testsupport::clickRow(w->MSFlexGrid1, 1);
        return w;
    };
    return {
        {
            .name = QStringLiteral("供应商设置 供应商类别设置"),
            .fixture = supplierCategories,
            .open = [] { return openFromMenu<frm供应商设置>(QStringLiteral("供应商设置")); },
            .opener = [](QWidget* w) { return as<frm供应商设置>(w)->Command14; },
            .modal = true,
            .unsaved =
                [](QWidget& w) {
                    auto* d = as<frmKC供应商类别设置>(&w);
                    click(d->Command1);
                    d->Text1->setText(QStringLiteral("C9"));
                },
        },
        {
            .name = QStringLiteral("预算计划体系设置 预算调整科目类别设置"),
            .fixture = testsupport::budgetSystemS1,
            .open = testsupport::openBudgetTab(4),
            .opener = [](QWidget* w) { return as<Frm预算计划体系设置>(w)->Command19; },
            .modal = true,
            .unsaved =
                [](QWidget& w) {
                    auto* d = as<frm预算调整科目类别设置>(&w);
                    click(d->Command1);
                    d->Text1[0]->setText(QStringLiteral("cd"));
                },
        },
        {
            .name = QStringLiteral("合同类型设置 会计科目浏览"),
            .fixture = testsupport::contractTypeHT01,
            .open = contractTypes,
            .opener = [](QWidget* w) { return as<frm合同类型设置>(w)->Command5; },
            .modal = true,
        },
        {
            .name = QStringLiteral("合同类型设置 合同类型使用部门"),
            // Open to the departments it lists only.
            .fixture =
                [](FixtureDb& db) {
                    testsupport::contractTypeHT01(db);
                    db.exec(QStringLiteral("UPDATE 合同类型 SET 公用 = 0"));
                },
            .open = contractTypes,
            .opener = [](QWidget* w) { return as<frm合同类型设置>(w)->Command11; },
            .modal = true,
            .unsaved = [](QWidget& w) { click(as<UsingDeptDialog>(&w)->Command1); },
        },
        {
            .name = QStringLiteral("文件类型及名称设置 用印设置"),
            .fixture = testsupport::documentCatalogueFixture,
            .open = catalogue,
            .opener = [](QWidget* w) { return as<Catalogue>(w)->Command12; },
            .modal = true,
        },
        {
            .name = QStringLiteral("文件类型及名称设置 文件模板设置"),
            .fixture = testsupport::documentCatalogueFixture,
            .open = catalogue,
            .opener = [](QWidget* w) { return as<Catalogue>(w)->Command13; },
            .modal = true,
        },
        {
            .name = QStringLiteral("会计科目类别设置 会计科目浏览"),
            .fixture =
                [](FixtureDb& db) {
                    db.addOrganization();
                    db.exec(
                        QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('办公费用', 0)"));
                },
            .open =
                [] {
                    auto* w = openFromMenu<frm会计科目类别设置>(QStringLiteral("会计科目类别设置"));
                    testsupport::clickCell(w->MSFlexGrid1, 1, 2);
                    return w;
                },
            .opener = [](QWidget* w) { return as<frm会计科目类别设置>(w)->Command2; },
            .modal = false,
        },
        {
            .name = QStringLiteral("管理项目设置 输出至Excel"),
            .fixture =
                [](FixtureDb& db) {
                    db.addOrganization();
                    db.exec(QStringLiteral(
                        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 商用物业, "
                        "接口调用, 结帐差额基数, 开始日期) VALUES ('GX1', '西区', '0101', 0, 0, "
                        "1000, '2026-01-05')"));
                },
            .open = [] { return openFromMenu<frm管理处设置>(QStringLiteral("管理项目设置")); },
            .opener = [](QWidget* w) { return as<frm管理处设置>(w)->Command3D8; },
            .modal = false,
        },
    };
}

// Keys as the keyboard sends them, each event with the time it came.
class Keyboard {
public:
    void press(QWidget* to, Qt::Key key) { send(to, QEvent::KeyPress, key, at_ += 80); }
    void release(QWidget* to, Qt::Key key) { send(to, QEvent::KeyRelease, key, at_ += 80); }
    void tap(QWidget* to, Qt::Key key) {
        press(to, key);
        release(to, key);
    }
    // The repeats of a key held down, to the window's focused control, as X11 sends them: a
    // release and a press of one time stamp, neither flagged as a repeat.
    void repeat(QWidget* window, Qt::Key key, int times) {
        for (int i = 0; i < times; ++i) {
            at_ += 30;
            send(window->focusWidget(), QEvent::KeyRelease, key, at_);
            send(window->focusWidget(), QEvent::KeyPress, key, at_);
        }
    }

private:
    static void send(QWidget* to, QEvent::Type type, Qt::Key key, quint64 at) {
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\b");
        QKeyEvent event(type, key, Qt::NoModifier, text);
        event.setTimestamp(at);
        QApplication::sendEvent(to, &event);
    }

    quint64 at_ = 1000;
};

}  // namespace

class TestSignOut : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    void cleanup() {
        WindowRowSuite::cleanup();
        QFile::remove(EmbeddedDatabaseFile());
    }

    // The window is gone before the login shows, and nothing of it is written, by the signed-out
    // user or by the next one.
    void aWindowAChildWindowOpenedEndsFirst_data() { testsupport::addCaseRows(openedWindowRows()); }
    void aWindowAChildWindowOpenedEndsFirst() {
        QFETCH(int, index);
        const OpenedWindowRow row = openedWindowRows()[index];
        testsupport::RowWindow opened(db(), row, [this] { onTheEmbeddedFile(db()); });
        QWidget* child = opened.window();
        QVERIFY(child != nullptr);
        QPointer<QWidget> window;
        QStringList before;
        QString shownAtLogin;
        QStringList storedAtLogin;
        const auto upAtSignOut = [&](QWidget& w) {
            window = &w;
            if (row.unsaved) {
                row.unsaved(w);
            }
            before = everyTable();
            QVERIFY(signOut([&](frmLogin& login) {
                shownAtLogin = windowsShown();
                storedAtLogin = everyTable();
                logIn(login, QStringLiteral("1001"), QStringLiteral("pw1"));
            }));
        };
        if (row.modal) {
            QVERIFY(testsupport::whileModal([&] { click(row.opener(child)); }, upAtSignOut));
        } else {
            click(row.opener(child));
            // The one window of the console outside the main window.
            QWidget* beside = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && dynamic_cast<platform::Form*>(w) != nullptr) {
                    beside = w;
                }
            }
            QVERIFY(beside != nullptr);
            upAtSignOut(*beside);
        }
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(shownAtLogin, kAtTheLogin);
        QCOMPARE(storedAtLogin, before);
        QCOMPARE(gUserID, QStringLiteral("1001"));
        backInTheEventLoop();
        QVERIFY(window.isNull());
        QCOMPARE(windowsShown(), kAfterTheLogin);
        QCOMPARE(everyTable(), before);
    }

    // 张三 has the category editor of 供应商设置 up and signs out; 李四, who has no right to
    // 供应商设置, logs in: the editor went before the login showed, and 李四 finds nothing of it
    // to add a category through.
    void theNextUserFindsNothingOfTheSignedOutUsersEditor() {
        supplierCategories(db());
        grant(db(), QStringLiteral("P01"),
              {QStringLiteral("基础信息设置"), QStringLiteral("供应商设置")});
        onTheEmbeddedFile(db());
        InteractionScript script;
        frmLogin::setCommandLine(QString());
        frmLogin& first = platform::forms::instance<frmLogin>();
        first.Show();
        logIn(first, QStringLiteral("1001"), QStringLiteral("pw1"));
        MDIForm1& main = MDIForm1::instance();
        main.menuItem(QStringLiteral("供应商设置"))->trigger();
        const QPointer<frm供应商设置> suppliers = platform::forms::existing<frm供应商设置>();
        QVERIFY(suppliers);
        const QStringList categories = testsupport::table(kCategories);
        QPointer<frmKC供应商类别设置> editor;
        bool editorAtLogin = true;
        QStringList categoriesAtLogin;
        QVERIFY(testsupport::whileModal<frmKC供应商类别设置>(
            [&] { click(suppliers->Command14); },
            [&](frmKC供应商类别设置& d) {
                editor = &d;
                click(d.Command1);
                d.Text1->setText(QStringLiteral("C9"));
                d.Text2->setText(QStringLiteral("工程"));
                QVERIFY(signOut([&](frmLogin& login) {
                    editorAtLogin = editor && editor->isVisible();
                    categoriesAtLogin = testsupport::table(kCategories);
                    logIn(login, QStringLiteral("1002"), QStringLiteral("pw2"));
                    emit login.List1->itemDoubleClicked(login.List1->item(0));
                }));
                // 李四 adds the category through whatever is still on screen.
                if (editor && editor->isVisible()) {
                    testsupport::pressAccessibly(editor->Command2);
                }
            }));
        QVERIFY(!editorAtLogin);
        QCOMPARE(categoriesAtLogin, categories);
        QCOMPARE(gUserID, QStringLiteral("1002"));
        backInTheEventLoop();
        QVERIFY(editor.isNull());
        QVERIFY(suppliers.isNull());
        QCOMPARE(windowsShown(), kAfterTheLogin);
        QVERIFY(!main.menuItem(QStringLiteral("供应商设置"))->isEnabled());
        QCOMPARE(testsupport::table(kCategories), categories);
        QVERIFY(script.messages().isEmpty());
    }

    // While the login is up no menu item acts, chosen by an assistive tool or triggered as the
    // menu does: 票据类型设置 opens nothing, so bill type 01 cannot be deleted; and none of the
    // other items opens a window, shows a box, opens the web site or ends the program.
    void noMenuItemActsWhileTheLoginIsUp_data() {
        QTest::addColumn<bool>("assistive");
        QTest::newRow("an assistive tool's press") << true;
        QTest::newRow("the menu's own trigger") << false;
    }
    void noMenuItemActsWhileTheLoginIsUp() {
        QFETCH(bool, assistive);
        db().addOrganization();
        db().exec(QStringLiteral(
            "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, "
            "行数, 无票据编号) VALUES ('01', '普通发票', 0, 0, 50, 1000, '发票', 0, 0)"));
        onTheEmbeddedFile(db());
        const QStringList before = everyTable();
        InteractionScript script;
        testsupport::showMainWindow();
        MDIForm1& main = MDIForm1::instance();
        const auto choose = [assistive](QAction* item) {
            if (assistive) {
                chooseAccessibly(item);
            } else {
                item->trigger();
            }
            QCoreApplication::processEvents();
        };
        bool billsOpened = true;
        QStringList storedAfterBills;
        QString shown;
        const bool signedOut = signOut([&](frmLogin& login) {
            choose(main.menuItem(QStringLiteral("票据类型设置")));
            auto* bills = platform::forms::existing<frm票据类型设置>();
            billsOpened = bills != nullptr;
            // The user deletes the bill type the window shows, through whatever opened.
            if (bills != nullptr) {
                script.expectMessage(QStringLiteral("是否确认要删除01?"), ui::Answer::Yes);
                testsupport::pressAccessibly(bills->Command3);
            }
            storedAfterBills = everyTable();
            for (QAction* item : main.menuItems()) {
                if (!item->isSeparator() && item->menu() == nullptr &&
                    item->objectName() != QStringLiteral("注销")) {
                    choose(item);
                }
            }
            shown = windowsShown();
            logIn(login, QStringLiteral("1001"), QStringLiteral("pw1"));
        });
        QCOMPARE(storedAfterBills, before);
        QVERIFY(!billsOpened);
        QVERIFY(signedOut);
        QCOMPARE(shown, kAtTheLogin);
        QVERIFY(main.area()->subWindowList().isEmpty());
        QCOMPARE(script.endProgramCalls(), 0);
        QVERIFY(script.opened().isEmpty());
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(everyTable(), before);
    }

    // A box that no act of a window asked for (a timer's) is up at 注销: it is gone before the
    // login shows and answers with its refusal; the handler that asked it asks nothing more of
    // the next user and shows no modal window to them. Once that handler is back in the event
    // loop, boxes are the next user's.
    void aBoxNoWindowAskedForEndsWithItsRefusal() {
        db().addOrganization();
        onTheEmbeddedFile(db());
        testsupport::showMainWindow();
        InteractionScript script;
        // The question is the desktop's own box, which 注销 has to end.
        ui::Handler* scripted = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([scripted] { ui::setHandler(scripted); });
        ui::Answer answer = ui::Answer::Yes;
        bool modalShown = false;
        bool asked = false;
        QTimer::singleShot(0, qApp, [&] {
            answer = ui::MsgBox(QStringLiteral("是否删除?"), ui::Buttons::YesNo);
            if (answer != ui::Answer::Yes) {
                ui::MsgBox(QStringLiteral("是否添加?"), ui::Buttons::YesNo);
                auto* next = new platform::Form(platform::Form::Kind::TopLevel);
                // Shown, it would be seen and closed once its loop turns.
                QTimer::singleShot(0, next, [&modalShown, next] {
                    modalShown = next->isVisible();
                    next->Unload();
                });
                next->ShowModal();
            }
            asked = true;
        });
        bool boxAtLogin = true;
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, this, [&] {
            const QPointer<QMessageBox> box =
                qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            poll.stop();
            // Any further box fails the test instead of waiting for a click.
            ui::setHandler(scripted);
            QVERIFY(signOut([&](frmLogin& login) {
                boxAtLogin = box && box->isVisible();
                logIn(login, QStringLiteral("1001"), QStringLiteral("pw1"));
            }));
            // The user then answers what is still on screen.
            if (box && box->isVisible()) {
                box->button(QMessageBox::Yes)->click();
            }
        });
        poll.start();
        QTRY_VERIFY(asked);
        QVERIFY(!boxAtLogin);
        QCOMPARE(answer, ui::Answer::No);
        QVERIFY(!modalShown);
        QCOMPARE(gUserID, QStringLiteral("1001"));

        backInTheEventLoop();
        ui::Answer later = ui::Answer::No;
        script.expectMessage(QStringLiteral("是否保存?"), ui::Answer::Yes);
        QTimer::singleShot(0, qApp, [&later] {
            later = ui::MsgBox(QStringLiteral("是否保存?"), ui::Buttons::YesNo);
        });
        QTRY_COMPARE(later, ui::Answer::Yes);
    }

    // Two switches, to the row's logins: while the login is up the main window and every menu
    // item are out of reach; after each login the main window is the new user's, who can sign
    // out again, end the program and reach the about items.
    void eachSwitchLeavesTheConsoleToTheNextLogin_data() {
        QTest::addColumn<QStringList>("logins");  // "user|password", one for each switch
        QTest::newRow("employees")
            << QStringList{QStringLiteral("1002|pw2"), QStringLiteral("1001|pw1")};
        const QString maintenanceAccount = QStringLiteral("维护|S3cret pass");
        QTest::newRow("the maintenance account")
            << QStringList{maintenanceAccount, maintenanceAccount};
    }
    void eachSwitchLeavesTheConsoleToTheNextLogin() {
        QFETCH(QStringList, logins);
        QTemporaryDir dir;
        testsupport::useMaintenanceAccount(dir);
        const auto forget = qScopeGuard([] { maintenance::setFileForTests(QString()); });
        db().addOrganization();
        onTheEmbeddedFile(db());
        InteractionScript script;
        frmLogin::setCommandLine(QString());
        frmLogin& first = platform::forms::instance<frmLogin>();
        first.Show();
        logIn(first, QStringLiteral("1001"), QStringLiteral("pw1"));
        MDIForm1& main = MDIForm1::instance();
        const QStringList kept = {QStringLiteral("退出系统"), QStringLiteral("退出"),
                                  QStringLiteral("注销"),     QStringLiteral("关于"),
                                  QStringLiteral("关于软件"), QStringLiteral("联系我们")};
        const auto enabledOf = [&main](const QStringList& names) {
            QStringList out;
            for (const QString& name : names) {
                if (main.menuItem(name)->isEnabled()) {
                    out << name;
                }
            }
            return out;
        };
        QStringList every;
        for (const QAction* item : main.menuItems()) {
            every << item->objectName();
        }
        for (const QString& next : logins) {
            backInTheEventLoop();
            bool mainAtLogin = true;
            QStringList itemsAtLogin;
            QVERIFY2(signOut([&](frmLogin& login) {
                         mainAtLogin = main.isEnabled();
                         itemsAtLogin = enabledOf(every);
                         logInAs(login, next);
                     }),
                     qPrintable(next));
            QVERIFY(!mainAtLogin);
            QCOMPARE(itemsAtLogin, QStringList());
            QVERIFY(main.isEnabled());
            QCOMPARE(enabledOf(kept), kept);
        }
        QVERIFY(script.messages().isEmpty());
    }

    // Return held down on the menu's 注销: the login shows and the repeats press nothing there,
    // nor move its focus. The keys pressed in the login act as they always do: a held Backspace
    // repeats, and the user logs in with the keyboard alone.
    void aReturnHeldAtSignOutPressesNothingOnTheLogin() {
        db().addOrganization();
        onTheEmbeddedFile(db());
        InteractionScript script;
        testsupport::showMainWindow();
        MDIForm1& main = MDIForm1::instance();
        auto* quit = main.findChild<QMenu*>(QStringLiteral("退出系统Menu"));
        QVERIFY(quit != nullptr);
        quit->popup(main.mapToGlobal(QPoint(10, 10)));
        quit->setActiveAction(main.menuItem(QStringLiteral("注销")));
        Keyboard keys;
        QString focusAfterRepeats;
        QString afterBackspace;
        bool loggedIn = false;
        QVERIFY(testsupport::whileModal<frmLogin>(
            [&] { keys.press(quit, Qt::Key_Return); },
            [&](frmLogin& login) {
                QApplication::setActiveWindow(&login);
                QCOMPARE(login.focusWidget(), login.TxtUser);
                keys.repeat(&login, Qt::Key_Return, 20);
                focusAfterRepeats = login.focusWidget()->objectName();
                keys.release(login.focusWidget(), Qt::Key_Return);
                QTest::keyClicks(login.TxtUser, QStringLiteral("10"));
                keys.press(login.TxtUser, Qt::Key_Backspace);
                keys.repeat(&login, Qt::Key_Backspace, 1);
                keys.release(login.TxtUser, Qt::Key_Backspace);
                afterBackspace = login.TxtUser->text();
                QTest::keyClicks(login.TxtUser, QStringLiteral("1001"));
                keys.tap(login.TxtUser, Qt::Key_Return);
                QTest::keyClicks(login.txtPassword, QStringLiteral("pw1"));
                keys.tap(login.txtPassword, Qt::Key_Return);
                keys.press(login.cmdOK, Qt::Key_Return);
                keys.release(&login, Qt::Key_Return);
                loggedIn = login.loggedIn();
            }));
        QCOMPARE(focusAfterRepeats, QStringLiteral("TxtUser"));
        QCOMPARE(afterBackspace, QString());
        QVERIFY(loggedIn);
        QCOMPARE(gUserID, QStringLiteral("1001"));
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestSignOut)
#include "tst_sign_out.moc"
