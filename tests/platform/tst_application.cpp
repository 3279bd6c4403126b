#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "suite.h"

#include "platform/app_info.h"
#include "platform/form.h"
#include "platform/interaction.h"

namespace {

QImage pictureOf(const QIcon& icon) {
    return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// What the application object gives every window and box.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void untitledBoxesBearTheProgramName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("input");
        QTest::newRow("message without a title") << QString() << false;
        QTest::newRow("message titled with the program name") << platform::exeName() << false;
        QTest::newRow("input box without a title") << QString() << true;
    }
    // The real boxes, as the desktop shows them: one program name whether a window leaves a
    // box untitled or titles it with the name.
    void untitledBoxesBearTheProgramName() {
        QFETCH(QString, title);
        QFETCH(bool, input);
        ui::Handler* script = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([script] { ui::setHandler(script); });
        QString shown;
        QTimer closer;
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = box->windowTitle();
                closer.stop();
                box->reject();
            }
        });
        closer.start();
        if (input) {
            ui::InputBox(QStringLiteral("名称"), title);
        } else {
            ui::MsgBox(QStringLiteral("已保存"), ui::Buttons::Ok, ui::Icon::Information, title);
        }
        QCOMPARE(shown, platform::exeName());
        QVERIFY(!shown.isEmpty());
    }

    void windowsShowTheConsoleIcon() {
        const QImage console = pictureOf(QIcon(QStringLiteral(":/platform/console_icon.png")));
        QVERIFY(!console.isNull());
        QCOMPARE(pictureOf(QApplication::windowIcon()), console);
        QMdiArea area;
        platform::setMdiHost(&area);
        const auto noHost = qScopeGuard([] { platform::setMdiHost(nullptr); });
        auto* child = new platform::Form;
        child->Show();
        QCOMPARE(pictureOf(child->subWindow()->windowIcon()), console);
        QVERIFY(child->Unload());
        platform::Form window(platform::Form::Kind::TopLevel);
        QCOMPARE(pictureOf(window.windowIcon()), console);
    }
};

QELMORA_TEST_SUITE(TestApplication)

#include "tst_application.moc"
