#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <functional>

#include "suite.h"

#include "charges/bill_types.h"
#include "contracts/contract_types.h"
#include "controls.h"
#include "document_fixtures.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "group_fixtures.h"
#include "interaction_script.h"
#include "modal.h"
#include "organization/permission_groups.h"
#include "platform/form.h"
#include "platform/interaction.h"
#include "platform/tree_view.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::Box;
using testsupport::click;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

// A window closed while a box its handler showed is up (an assistive tool presses its 退出, which
// the box's own loop serves): the handler goes on with the window's controls when the box
// returns, and writes nothing.
namespace {

// A window whose 确定 asks something, then goes on with its own box, which it finds still
// there (or not).
class Asking : public platform::Form {
public:
    Asking(std::function<void(Asking&)> ask, bool& stayed, Kind kind = Kind::MdiChild)
        : Form(kind), ask_(std::move(ask)) {
        setObjectName(QStringLiteral("Asking"));
        Text1 = new QLineEdit(this);
        Command1 = new QPushButton(QStringLiteral("确定"), this);
        Command1->move(0, 30);
        Command2 = new QPushButton(QStringLiteral("退出"), this);
        Command2->move(0, 60);
        connect(Command1, &QPushButton::clicked, this, [this, &stayed] {
            const QPointer<Asking> self(this);
            ask_(*this);
            stayed = !self.isNull();
            if (stayed) {
                Text1->setText(QStringLiteral("答"));
            }
        });
        connect(Command2, &QPushButton::clicked, this, [this] { Unload(); });
    }

    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    std::function<void(Asking&)> ask_;
};

using WhileUp = std::function<void()>;

// An assistive tool's press of the button, while a box is up.
WhileUp pressing(QAbstractButton* button) {
    return [button] { testsupport::pressAccessibly(button); };
}

// Back in the event loop, as the user's next act finds it: what was posted is delivered, and
// the windows closed meanwhile are deleted.
void backInTheEventLoop() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct BoxCase {
    QString name;
    // The box the handler shows (none for a modal window), answered as would write once
    // `whileUp` has run while it is up.
    std::function<QList<Box>(const WhileUp& whileUp)> boxes;
    // What the handler asks; it counts a write on the answer that writes.
    std::function<void(Asking&, int& writes, const WhileUp& whileUp)> ask;
};

bool yes(const QString& question) {
    return ui::MsgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

QList<BoxCase> boxCases() {
    return {
        {
            QStringLiteral("question"),
            [](const WhileUp& up) {
                return QList<Box>{{QStringLiteral("是否删除?"), ui::Answer::Yes, up}};
            },
            [](Asking&, int& writes, const WhileUp&) {
                writes += yes(QStringLiteral("是否删除?")) ? 1 : 0;
            },
        },
        {
            QStringLiteral("refusal that moves the focus"),
            [](const WhileUp& up) {
                return QList<Box>{{QStringLiteral("请输入数字"), ui::Answer::Ok, up}};
            },
            [](Asking& w, int&, const WhileUp&) {
                ui::Refuse(QStringLiteral("请输入数字"), w.Text1);
            },
        },
        {
            // The handler's next box would ask for the window that is gone: shown to nobody.
            QStringLiteral("question, then another"),
            [](const WhileUp& up) {
                return QList<Box>{{QStringLiteral("是否添加?"), ui::Answer::Yes, up}};
            },
            [](Asking&, int& writes, const WhileUp&) {
                if (!yes(QStringLiteral("是否添加?")) && yes(QStringLiteral("是否删除?"))) {
                    ++writes;
                }
            },
        },
        {
            QStringLiteral("input box"),
            [](const WhileUp& up) {
                return QList<Box>{
                    Box::input(QStringLiteral("请输入模块名称"), QStringLiteral("新模块"), up)};
            },
            [](Asking&, int& writes, const WhileUp&) {
                writes += ui::InputBox(QStringLiteral("请输入模块名称")).isEmpty() ? 0 : 1;
            },
        },
        {
            QStringLiteral("file dialog"),
            [](const WhileUp& up) {
                return QList<Box>{
                    Box::file(QStringLiteral("印章图片"), QStringLiteral("/tmp/印章.png"), up)};
            },
            [](Asking&, int& writes, const WhileUp&) {
                writes +=
                    ui::GetOpenFileName(QStringLiteral("印章图片"), QString()).isEmpty() ? 0 : 1;
            },
        },
        {
            QStringLiteral("font dialog"),
            [](const WhileUp& up) {
                return QList<Box>{Box::chosenFont(QFont(QStringLiteral("宋体"), 20), up)};
            },
            [](Asking&, int& writes, const WhileUp&) {
                QFont font(QStringLiteral("黑体"), 9);
                writes += ui::ChooseFont(font) ? 1 : 0;
                writes += font.pointSize() == 9 ? 0 : 1;
            },
        },
        {
            // A modal window the handler opened: it has no answer, but ends with the window as
            // if cancelled, and the handler goes on after it too.
            QStringLiteral("modal window"),
            [](const WhileUp&) { return QList<Box>{}; },
            [](Asking&, int&, const WhileUp& up) {
                const QPointer<platform::Form> dialog =
                    new platform::Form(platform::Form::Kind::TopLevel);
                testsupport::whileModal([&dialog] { dialog->ShowModal(); },
                                        [&](QWidget&) {
                                            up();
                                            QVERIFY(!dialog || !dialog->isVisible());
                                            // Its loop turns once more.
                                            QCoreApplication::processEvents();
                                        });
            },
        },
        {
            // The question of a modal window the handler opened, asked for the window too,
            // which waits for it: that window stays until the modal window is gone as well.
            QStringLiteral("question of a modal window"),
            [](const WhileUp& up) {
                return QList<Box>{{QStringLiteral("是否保存?"), ui::Answer::Yes, up}};
            },
            [](Asking& w, int& writes, const WhileUp&) {
                const QPointer<Asking> window(&w);
                bool dialogStayed = false;
                auto* dialog = new Asking(
                    [&writes](Asking&) { writes += yes(QStringLiteral("是否保存?")) ? 1 : 0; },
                    dialogStayed, platform::Form::Kind::TopLevel);
                testsupport::whileModal([dialog] { dialog->ShowModal(); },
                                        [&](QWidget&) {
                                            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
                                            QVERIFY(dialogStayed);
                                            // Its loop turns with the question gone.
                                            QCoreApplication::processEvents();
                                            QCoreApplication::sendPostedEvents(
                                                nullptr, QEvent::DeferredDelete);
                                            QVERIFY(window);
                                        });
            },
        },
    };
}

// The desktop's own boxes; each says whether its answer would write.
struct DesktopBoxCase {
    QString name;
    std::function<bool()> ask;
};

QList<DesktopBoxCase> desktopBoxCases() {
    return {
        {QStringLiteral("question"), [] { return yes(QStringLiteral("是否删除?")); }},
        {QStringLiteral("input box"),
         [] {
             return !ui::InputBox(QStringLiteral("请输入模块名称"), {}, QStringLiteral("模块"))
                         .isEmpty();
         }},
        {QStringLiteral("file dialog"),
         [] { return !ui::GetOpenFileName(QStringLiteral("选择印章图片"), QString()).isEmpty(); }},
        {QStringLiteral("font dialog"),
         [] {
             QFont font(QStringLiteral("黑体"), 9);
             return ui::ChooseFont(font);
         }},
    };
}

// Two windows open, each asking its own question; what happens while the first one's is up.
struct TwoWindowsCase {
    QString name;
    // The first window's question and those that come while it is up, in order, each answered 是.
    std::function<QList<Box>(Asking& first, Asking& second)> boxes;
    // What each window's answer wrote (1: the answer was kept), and whether it is still open.
    int firstWrites;
    int secondWrites;
    bool firstOpen;
    bool secondOpen;
};

// The first window's question, answered 是 once the button is pressed while it is up.
Box firstQuestion(QAbstractButton* pressedWhileUp) {
    return {QStringLiteral("是否删除?"), ui::Answer::Yes, pressing(pressedWhileUp)};
}

// The second window's question, likewise.
Box secondQuestion(QAbstractButton* pressedWhileUp) {
    return {QStringLiteral("是否添加?"), ui::Answer::Yes, pressing(pressedWhileUp)};
}

QList<TwoWindowsCase> twoWindowsCases() {
    return {
        {
            QStringLiteral("the other window closed"),
            [](Asking&, Asking& second) { return QList<Box>{firstQuestion(second.Command2)}; },
            1,
            0,
            true,
            false,
        },
        {
            // Its handler runs in the first question's loop: its question is its own.
            QStringLiteral("the other window asks and closes under its question"),
            [](Asking&, Asking& second) {
                return QList<Box>{firstQuestion(second.Command1), secondQuestion(second.Command2)};
            },
            1,
            0,
            true,
            false,
        },
        {
            QStringLiteral("the other window asks, the first closes under its question"),
            [](Asking& first, Asking& second) {
                return QList<Box>{firstQuestion(second.Command1), secondQuestion(first.Command2)};
            },
            0,
            1,
            false,
            true,
        },
    };
}

// ---- The console's windows ----

struct WindowCase {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    std::function<QWidget*()> open;
    // The buttons an assistive tool presses while the box is up, the last one closing the window.
    std::function<QList<QAbstractButton*>(QWidget*)> pressed;
    // The boxes the user's act brings, the last one answered as would write once `whileUp` has
    // run while it is up.
    std::function<QList<Box>(const WhileUp& whileUp)> boxes;
    // Brings the box up as the user does.
    std::function<void(QWidget*)> act;
    // What must stay as it was.
    QString stored;
};

void addBillType(FixtureDb& db, const QString& code) {
    db.exec(
        QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, "
                       "类别, 行数, 无票据编号) VALUES (?, '普通发票', 0, 0, 50, 1000, '发票', "
                       "0, 0)"),
        {code});
}

// The first module of the rights tree picked, then right-clicked.
void rightClickModule(QWidget* window) {
    auto* w = as<frmRole>(window);
    const QPoint first = w->TreeView1->visualItemRect(w->TreeView1->Roots().front()).center();
    QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseClick(w->TreeView1->viewport(), Qt::RightButton, {}, first);
}

QList<WindowCase> windowCases() {
    using Bills = frm票据类型设置;
    using Catalogue = FrmXZ文件类型及名称设置;
    const auto bills = [](FixtureDb& db) {
        addBillType(db, QStringLiteral("01"));
        addBillType(db, QStringLiteral("02"));
    };
    const auto openBills = [] {
        return testsupport::openFromMenu<Bills>(QStringLiteral("票据类型设置"));
    };
    const QString billTypes = QStringLiteral("SELECT * FROM 票据类型 ORDER BY ID");
    const auto openRights = [] {
        return testsupport::openFromMenu<frmRole>(QStringLiteral("组策略"));
    };
    const auto rightsExit = [](QWidget* w) {
        return QList<QAbstractButton*>{as<frmRole>(w)->Command4};
    };
    const QString modules = QStringLiteral("SELECT * FROM ApplicationModule ORDER BY UniqueID");
    return {
        {
            // 取消新增, then 退出, while the number check's box is up.
            QStringLiteral("票据类型设置 请输入数字"),
            bills,
            openBills,
            [](QWidget* w) {
                return QList<QAbstractButton*>{as<Bills>(w)->Command1, as<Bills>(w)->Command4};
            },
            [](const WhileUp& up) {
                return QList<Box>{{QStringLiteral("请输入数字"), ui::Answer::Ok, up}};
            },
            [](QWidget* window) {
                auto* w = as<Bills>(window);
                click(w->Command1);
                w->Text1->setText(QStringLiteral("05"));
                w->Text2->setText(QStringLiteral("类型05"));
                w->Text4->setText(QStringLiteral("abc"));
                click(w->Command2);
            },
            billTypes,
        },
        {
            QStringLiteral("票据类型设置 删除 是"),
            bills,
            openBills,
            [](QWidget* w) { return QList<QAbstractButton*>{as<Bills>(w)->Command4}; },
            [](const WhileUp& up) {
                return QList<Box>{{QStringLiteral("是否确认要删除01?"), ui::Answer::Yes, up}};
            },
            [](QWidget* w) { click(as<Bills>(w)->Command3); },
            billTypes,
        },
        {
            // A check of the window's own, which moves the focus by hand.
            QStringLiteral("文件类型及名称设置 请输入类型编号"),
            testsupport::documentCatalogueFixture,
            [] {
                return testsupport::openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
            },
            [](QWidget* w) {
                return QList<QAbstractButton*>{as<Catalogue>(w)->Command1,
                                               as<Catalogue>(w)->Command8};
            },
            [](const WhileUp& up) {
                return QList<Box>{{QStringLiteral("请输入类型编号"), ui::Answer::Ok, up}};
            },
            [](QWidget* window) {
                auto* w = as<Catalogue>(window);
                testsupport::clickRow(w->MSFlexGrid1, 1);
                click(w->Command1);
                click(w->Command2);
            },
            QStringLiteral("SELECT * FROM XZ文件类型 ORDER BY ID"),
        },
        {
            QStringLiteral("组策略 请输入模块名称"),
            testsupport::addSettingsMenu,
            openRights,
            rightsExit,
            [](const WhileUp& up) {
                return testsupport::answeredYes({QStringLiteral("是否要添加模块或菜单项？"),
                                                 QStringLiteral("是否要添加模块？")})
                       << Box::input(QStringLiteral("请输入模块名称"), QStringLiteral("新模块"),
                                     up);
            },
            rightClickModule,
            modules,
        },
        {
            // Either answer acts: 否 goes on to delete the module, and that question is shown
            // to nobody.
            QStringLiteral("组策略 是否要添加模块或菜单项"),
            testsupport::addSettingsMenu,
            openRights,
            rightsExit,
            [](const WhileUp& up) {
                return QList<Box>{
                    {QStringLiteral("是否要添加模块或菜单项？"), ui::Answer::Yes, up}};
            },
            rightClickModule,
            modules,
        },
    };
}

}  // namespace

class TestClosedUnderBox : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    void cleanup() {
        // Back in the event loop, whatever a failed check left.
        QCoreApplication::processEvents();
        WindowRowSuite::cleanup();
    }

    void windowWritesNothing_data() { testsupport::addCaseRows(windowCases()); }

    void windowWritesNothing() {
        QFETCH(int, index);
        const WindowCase c = windowCases()[index];
        QStringList before;
        testsupport::RowWindow opened(db(), c,
                                      [&] { before = testsupport::table(db(), c.stored); });
        const QPointer<QWidget> window = opened.window();
        QVERIFY(window);
        const QList<QAbstractButton*> pressed = c.pressed(window);
        bool closedWhileUp = false;
        const WhileUp whileUp = [&] {
            for (QAbstractButton* b : pressed) {
                testsupport::pressAccessibly(b);
            }
            closedWhileUp = window.isNull() || !window->isVisible();
        };
        opened.act(c.boxes(whileUp), [&] { c.act(window); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(closedWhileUp);
        QCOMPARE(testsupport::table(db(), c.stored), before);
        backInTheEventLoop();
        QVERIFY(window.isNull());
        QVERIFY(MDIForm1::instance().area()->subWindowList().isEmpty());
    }

    // A box keeps the user's answer when a window closes that did not ask it.
    void otherWindowClosedKeepsTheAnswer_data() { testsupport::addCaseRows(twoWindowsCases()); }

    void otherWindowClosedKeepsTheAnswer() {
        QFETCH(int, index);
        const TwoWindowsCase c = twoWindowsCases()[index];
        testsupport::showMainWindow();
        InteractionScript script;
        int firstWrites = 0;
        int secondWrites = 0;
        // Whether each handler that ran found its window still there when its box returned.
        bool firstStayed = true;
        bool secondStayed = true;
        const QPointer<Asking> second =
            new Asking([&](Asking&) { secondWrites += yes(QStringLiteral("是否添加?")) ? 1 : 0; },
                       secondStayed);
        second->Show();
        const QPointer<Asking> first = new Asking(
            [&](Asking&) { firstWrites += yes(QStringLiteral("是否删除?")) ? 1 : 0; }, firstStayed);
        first->Show();
        testsupport::actAnswering(script, c.boxes(*first, *second),
                                  [&] { QTest::mouseClick(first->Command1, Qt::LeftButton); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(firstWrites, c.firstWrites);
        QCOMPARE(secondWrites, c.secondWrites);
        QVERIFY(firstStayed);
        QVERIFY(secondStayed);
        backInTheEventLoop();
        QCOMPARE(!first.isNull(), c.firstOpen);
        QCOMPARE(!second.isNull(), c.secondOpen);
    }

    // The window that asked is open, another one closes under its question: the user's 是
    // deletes the bill type.
    void billTypeDeletedWhileContractTypesCloses() {
        addBillType(db(), QStringLiteral("01"));
        addBillType(db(), QStringLiteral("T03"));
        InteractionScript script;
        const QPointer<frm合同类型设置> contracts =
            testsupport::openFromMenu<frm合同类型设置>(QStringLiteral("合同类型设置"));
        QVERIFY(contracts);
        auto* bills = testsupport::openFromMenu<frm票据类型设置>(QStringLiteral("票据类型设置"));
        testsupport::clickRow(bills->MSFlexGrid1,
                              testsupport::rowOf(bills->MSFlexGrid1, 1, QStringLiteral("T03")));
        testsupport::actAnswering(script,
                                  {{QStringLiteral("是否确认要删除T03?"), ui::Answer::Yes,
                                    pressing(contracts->Command4)}},
                                  [&] { click(bills->Command3); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(testsupport::table(db(), QStringLiteral("SELECT 票据类型代号 FROM 票据类型")),
                 QStringList{QStringLiteral("01")});
        QCOMPARE(testsupport::column(bills->MSFlexGrid1, 1), QStringList{QStringLiteral("01")});
        backInTheEventLoop();
        QVERIFY(contracts.isNull());
        QCOMPARE(MDIForm1::instance().area()->subWindowList().size(), 1);
    }

    // On the desktop a box ends as its window closes, whatever kind it is: nothing is left on
    // screen for a window that is gone (注销 shows the login over no question of a window).
    void desktopBoxEndsWithItsWindow_data() { testsupport::addCaseRows(desktopBoxCases()); }

    void desktopBoxEndsWithItsWindow() {
        QFETCH(int, index);
        const DesktopBoxCase c = desktopBoxCases()[index];
        testsupport::showMainWindow();
        ui::Handler* script = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([script] { ui::setHandler(script); });
        int writes = 0;
        bool stayed = false;
        const QPointer<Asking> window =
            new Asking([&](Asking&) { writes += c.ask() ? 1 : 0; }, stayed);
        window->Show();
        bool endedWithWindow = false;
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, this, [&] {
            const QPointer<QDialog> box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            poll.stop();
            ui::setHandler(script);
            testsupport::pressAccessibly(window->Command2);
            endedWithWindow = !box || !box->isVisible();
            // Else given up, for the test to go on.
            if (box && box->isVisible()) {
                box->done(QDialog::Rejected);
            }
        });
        poll.start();
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        poll.stop();
        QVERIFY(endedWithWindow);
        QVERIFY(stayed);
        QCOMPARE(writes, 0);
        backInTheEventLoop();
        QVERIFY(window.isNull());
    }

    void anyBoxWritesNothing_data() { testsupport::addCaseRows(boxCases()); }

    void anyBoxWritesNothing() {
        QFETCH(int, index);
        const BoxCase c = boxCases()[index];
        testsupport::showMainWindow();
        QMdiArea& area = *MDIForm1::instance().area();
        InteractionScript script;
        int writes = 0;
        bool closedWhileUp = false;
        bool stayed = false;
        QPointer<Asking> window;
        const WhileUp whileUp = [&] {
            testsupport::pressAccessibly(window->Command2);
            closedWhileUp = window.isNull() || !window->isVisible();
        };
        window = new Asking([&](Asking& w) { c.ask(w, writes, whileUp); }, stayed);
        window->Show();
        testsupport::actAnswering(script, c.boxes(whileUp),
                                  [&] { QTest::mouseClick(window->Command1, Qt::LeftButton); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(closedWhileUp);
        QVERIFY(stayed);
        QCOMPARE(writes, 0);
        QVERIFY(window.isNull() || !window->isAncestorOf(QApplication::focusWidget()));
        backInTheEventLoop();
        QVERIFY(window.isNull());
        QVERIFY(area.subWindowList().isEmpty());
        // Boxes show again and take their answers.
        bool answered = false;
        testsupport::actAnswering(script, testsupport::answeredYes({QStringLiteral("是否删除?")}),
                                  [&answered] { answered = yes(QStringLiteral("是否删除?")); });
        QVERIFY(answered);
    }
};

QELMORA_TEST_SUITE(TestClosedUnderBox)
#include "tst_closed_under_box.moc"
