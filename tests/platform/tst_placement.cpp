/*
 * Checks the platform placement helpers that position child widgets in twips. The test data fixes
 * 15 twips to a pixel, and any part of a pixel is dropped. The tests cover placing a widget and
 * reading it back, setters that each move one edge, negative sizes that throw
 * platform::RefusedSize and leave the geometry unchanged, and runResizeSteps, which skips only the
 * step that hit a refused size.
 */
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "platform/placement.h"
#include "suite.h"

using platform::RefusedSize;

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placesInTwips_data() {
        QTest::addColumn<QList<int>>("twips");
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<QList<int>>("readBack");
        QTest::newRow("whole pixels") << QList<int>{150, 300, 1500, 450} << QRect(10, 20, 100, 30)
                                      << QList<int>{150, 300, 1500, 450};
        // 164 twips divided by 15 is about 10.9 and becomes 10 pixels, so reading back gives 150
        // and not 164.
        QTest::newRow("part of a pixel is dropped")
            << QList<int>{164, 314, 1514, 464} << QRect(10, 20, 100, 30)
            << QList<int>{150, 300, 1500, 450};
        // Negative positions are allowed: -300 twips is -20 pixels, and a size of 0 is allowed
        // too.
        QTest::newRow("left of and above the parent, no size")
            << QList<int>{-300, -150, 0, 0} << QRect(-20, -10, 0, 0)
            << QList<int>{-300, -150, 0, 0};
    }
    void placesInTwips() {
        QFETCH(QList<int>, twips);
        QFETCH(QRect, pixels);
        QFETCH(QList<int>, readBack);
        QWidget parent;
        auto* control = new QWidget(&parent);
        // The arguments are left, top, width and height in twips; 150, 300, 1500 and 450 become
        // the rectangle (10, 20, 100, 30).
        platform::place(control, twips[0], twips[1], twips[2], twips[3]);
        QCOMPARE(control->geometry(), pixels);
        QCOMPARE((QList<int>{platform::leftOf(control), platform::topOf(control),
                             platform::widthOf(control), platform::heightOf(control)}),
                 readBack);
    }

    void eachSetterMovesOneEdge() {
        QWidget parent;
        auto* control = new QWidget(&parent);
        platform::place(control, 150, 150, 1500, 1500);
        // Each setter changes one value and keeps the rest: 300 twips moves the left edge to 20
        // pixels and the size stays 100 by 100.
        platform::setLeft(control, 300);
        QCOMPARE(control->geometry(), QRect(20, 10, 100, 100));
        platform::setTop(control, 450);
        QCOMPARE(control->geometry(), QRect(20, 30, 100, 100));
        platform::setWidth(control, 3000);
        QCOMPARE(control->geometry(), QRect(20, 30, 200, 100));
        platform::setHeight(control, 0);
        QCOMPARE(control->geometry(), QRect(20, 30, 200, 0));
    }

    void negativeSizesAreRefused_data() {
        QTest::addColumn<int>("call");
        QTest::newRow("place, width") << 0;
        QTest::newRow("place, height") << 1;
        QTest::newRow("setWidth") << 2;
        QTest::newRow("setHeight") << 3;
    }
    void negativeSizesAreRefused() {
        QFETCH(int, call);
        QWidget parent;
        auto* control = new QWidget(&parent);
        platform::place(control, 150, 150, 1500, 1500);
        // The call column picks one refused call. Each is wrapped in a lambda so
        // QVERIFY_THROWS_EXCEPTION can run it.
        const auto refused = [&] {
            switch (call) {
                case 0:
                    platform::place(control, 300, 300, -15, 1500);
                    break;
                case 1:
                    platform::place(control, 300, 300, 1500, -15);
                    break;
                case 2:
                    platform::setWidth(control, -1);
                    break;
                default:
                    platform::setHeight(control, -1);
            }
        };
        QVERIFY_THROWS_EXCEPTION(RefusedSize, refused());
        // After the throw the widget keeps the rectangle (10, 10, 100, 100) set before, so a
        // refused size leaves the position alone as well.
        QCOMPARE(control->geometry(), QRect(10, 10, 100, 100));
    }

    void aResizeSkipsOnlyTheRefusedStep() {
        QWidget parent;
        auto* a = new QWidget(&parent);
        auto* b = new QWidget(&parent);
        auto* c = new QWidget(&parent);
        for (QWidget* w : {a, b, c}) {
            platform::place(w, 0, 0, 1500, 1500);
        }
        platform::runResizeSteps({
            [&] { platform::setHeight(a, 300); },
            // Ends at the refused size: what came before it stands, what follows never runs.
            [&] {
                platform::setTop(b, 150);
                platform::setHeight(b, -15);
                platform::setLeft(b, 900);
            },
            [&] { platform::setWidth(c, 600); },
        });
        // a's height of 300 twips gives 20 pixels, and c's width of 600 twips gives 40, so the
        // steps after b's refused one still run.
        QCOMPARE(a->geometry(), QRect(0, 0, 100, 20));
        // Only b's top change to 10 pixels stands: its height stays 100 and setLeft never runs, so
        // its left edge stays at 0.
        QCOMPARE(b->geometry(), QRect(0, 10, 100, 100));
        QCOMPARE(c->geometry(), QRect(0, 0, 40, 100));

        // Any other failure is the caller's to trap, and ends the resize.
        bool after = false;
        // A std::runtime_error from a step goes through runResizeSteps to the caller, and the step
        // after it never runs, so after stays false.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 platform::runResizeSteps({
                                     [] { throw std::runtime_error("no such control"); },
                                     [&] { after = true; },
                                 }));
        QVERIFY(!after);
    }
};

QELMORA_TEST_SUITE(PlacementTest)
#include "tst_placement.moc"
