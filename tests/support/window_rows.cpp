#include "window_rows.h"

#include <QTest>

#include "session/shared_connection.h"
#include "window_test.h"

namespace testsupport {

void WindowRowSuite::init() {
    db_ = std::make_unique<FixtureDb>();
    startWindowTest(*db_);
}

void WindowRowSuite::cleanup() {
    endWindowTest(db_);
}

QList<Box> answeredYes(const QStringList& texts) {
    QList<Box> boxes;
    for (const QString& text : texts) {
        boxes << Box{text, ui::Answer::Yes};
    }
    return boxes;
}

void expectBoxes(InteractionScript& script, const QList<Box>& boxes) {
    for (const Box& box : boxes) {
        script.expectMessage(box.text, box.answer, box.whileShown);
    }
}

void RowWindow::act(const QList<Box>& boxes, const std::function<void()>& act) {
    const qsizetype before = script_.messages().size();
    expectBoxes(script_, boxes);
    act();
    QCOMPARE(script_.pending(), 0);
    QCOMPARE(script_.messages().size() - before, boxes.size());
}

Seen seenIn(QWidget* w, const std::function<QString(QWidget*)>& shown, const QString& steps) {
    return {shown(w), numberPairs(gConn, steps)};
}

char* toString(const Seen& seen) {
    return QTest::toString(QStringLiteral("shown %1, stored %2").arg(seen.shown, seen.stored));
}

}  // namespace testsupport
