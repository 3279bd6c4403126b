#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "suite.h"

#include "platform/controls.h"
#include "platform/placement.h"

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void controlsAreNamedAndPlacedInTwips() {
        QWidget window;
        QLineEdit* box = platform::newTextBox(&window, QStringLiteral("Text1(0)"), 960, 60, 2145);
        QCOMPARE(box->objectName(), QStringLiteral("Text1(0)"));
        QCOMPARE(box->geometry(), QRect(64, 4, 143, 22));
        QCheckBox* check = platform::newCheckBox(&window, QStringLiteral("Check1"),
                                                 QStringLiteral("终止"), 0, 450, 1500);
        QCOMPARE(check->text(), QStringLiteral("终止"));
        QCOMPARE(platform::heightOf(check), platform::kCheckBoxHeight);
    }

    void aFocusedButtonTakesEnter() {
        QWidget window;
        QPushButton* b = platform::newButton(&window, QStringLiteral("Command1"),
                                             QStringLiteral("新增"), 60, 60, 735, 435);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        b->setFocus();
        QSignalSpy clicked(b, &QPushButton::clicked);
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    void aLabelNamesItsBox() {
        QWidget window;
        QLabel* l = platform::newLabel(&window, QStringLiteral("组 编 号"), 60, 105, 900, 255);
        QLineEdit* box = platform::newTextBox(&window, QStringLiteral("Text1"), 960, 60, 2145);
        platform::labelFor(l, box);
        QCOMPARE(l->buddy(), box);
        QCOMPARE(box->accessibleName(), QStringLiteral("组 编 号"));
    }
};

QELMORA_TEST_SUITE(TestControls)

#include "tst_controls.moc"
