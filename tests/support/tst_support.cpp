#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "interaction_script.h"
#include "modal.h"
#include "platform/form.h"
#include "platform/interaction.h"
#include "suite.h"

using testsupport::InteractionScript;
using testsupport::whileModal;

namespace {

// A top-level window with a button that asks a question.
class Dialog : public platform::Form {
public:
    Dialog() : Form(Kind::TopLevel), ask(new QPushButton(QStringLiteral("询问"), this)) {
        setObjectName(QStringLiteral("Dialog"));
        connect(ask, &QPushButton::clicked, this, [] { ui::MsgBox(QStringLiteral("确定吗？")); });
    }
    QPushButton* ask;
    bool mayClose = true;

protected:
    bool Form_QueryUnload() override { return mayClose; }
};

void deleteLeftovers() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestModalSupport : public QObject {
    Q_OBJECT

private slots:
    void stepsRunWhileTheWindowIsUp_data() {
        QTest::addColumn<bool>("form");
        QTest::newRow("window of the console") << true;
        QTest::newRow("Qt dialog") << false;
    }
    void stepsRunWhileTheWindowIsUp() {
        QFETCH(bool, form);
        QPointer<QWidget> window = form ? static_cast<QWidget*>(new Dialog) : new QDialog;
        const auto open = [&] {
            if (auto* f = dynamic_cast<Dialog*>(window.data())) {
                f->ShowModal();
            } else {
                static_cast<QDialog*>(window.data())->exec();
            }
        };
        bool seen = false;
        QVERIFY(whileModal(open, [&](QWidget& shown) {
            seen = &shown == window && shown.isVisible() && shown.isModal();
        }));
        QVERIFY(seen);
        QVERIFY(!window->isVisible());
        if (form) {
            deleteLeftovers();
            QVERIFY(window.isNull());
        } else {
            delete window;
        }
    }

    void aFailedStepStillUnloadsTheWindow() {
        QPointer<Dialog> dialog(new Dialog);
        bool afterTheCheck = false;
        QEXPECT_FAIL("", "the step fails on purpose", Abort);
        const bool passed = whileModal<Dialog>([&] { dialog->ShowModal(); },
                                               [&](Dialog&) {
                                                   QVERIFY(false);
                                                   afterTheCheck = true;
                                               });
        QVERIFY(passed);
        QVERIFY(!afterTheCheck);
        deleteLeftovers();
        QVERIFY(dialog.isNull());
    }

    void aWindowThatRefusesToCloseIsHidden() {
        auto* dialog = new Dialog;
        dialog->mayClose = false;
        QVERIFY(whileModal<Dialog>([&] { dialog->ShowModal(); }, [](Dialog&) {}));
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog->isLoaded());
        dialog->mayClose = true;
        QVERIFY(dialog->Unload());
        deleteLeftovers();
    }

    void noModalWindowFailsTheTest() {
        bool stepsRan = false;
        QEXPECT_FAIL("", "nothing opens a window", Continue);
        QVERIFY(!whileModal([] {}, [&](QWidget&) { stepsRan = true; }));
        QVERIFY(!stepsRan);
    }

    void anUnexpectedBoxEndsTheModalLoop() {
        InteractionScript script;
        auto* dialog = new Dialog;
        QTimer::singleShot(0, dialog->ask, &QPushButton::click);
        QEXPECT_FAIL("", "nobody expects the box", Continue);
        dialog->ShowModal();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(script.unexpected(), QStringList{"message box \"确定吗？\" (expected nothing)"});
        QVERIFY(dialog->Unload());
        deleteLeftovers();
    }
};

QELMORA_TEST_SUITE(TestModalSupport)
#include "tst_support.moc"
