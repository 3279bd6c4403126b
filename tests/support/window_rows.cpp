/*
 * Sets up and tears down each window row's environment, builds the boxes a row expects, and runs a
 * user act against them. Each box's answer is queued on the InteractionScript by kind. The act
 * then runs, and the check passes only if every queued answer was used and exactly as many new
 * boxes appeared.
 */
#include "window_rows.h"

#include <QTest>

#include "session/shared_connection.h"
#include "window_test.h"

namespace testsupport {

void WindowRowSuite::init() {
    // The fixture must exist before startWindowTest, which points the shared connection string at
    // it.
    db_ = std::make_unique<FixtureDb>();
    startWindowTest(*db_);
}

void WindowRowSuite::cleanup() {
    // This resets db_ to null, so db() is usable only between init and cleanup.
    endWindowTest(db_);
}

Box Box::input(const QString& prompt, const QString& typed, std::function<void()> whileShown) {
    return {
        .text = typed, .whileShown = std::move(whileShown), .kind = Kind::Input, .prompt = prompt};
}

Box Box::file(const QString& title, const QString& path, std::function<void()> whileShown) {
    return {.text = path, .whileShown = std::move(whileShown), .kind = Kind::File, .prompt = title};
}

Box Box::chosenFont(const QFont& font, std::function<void()> whileShown) {
    return {.whileShown = std::move(whileShown), .kind = Kind::Font, .font = font};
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
        switch (box.kind) {
            case Box::Kind::Message:
                script.expectMessage(box.text, box.answer, box.whileShown);
                break;
            case Box::Kind::Input:
                script.expectInputFor(box.prompt, box.text, box.whileShown);
                break;
            case Box::Kind::File:
                script.expectFileFor(box.prompt, box.text, box.whileShown);
                break;
            case Box::Kind::Font:
                // Only an Ok answer takes the chosen font; any other answer passes false.
                script.expectFont(box.answer == ui::Answer::Ok, box.font, box.whileShown);
                break;
        }
    }
}

namespace {

// Every box the script has seen, of whatever kind.
qsizetype boxesSeen(const InteractionScript& script) {
    return script.messages().size() + script.inputPrompts().size() + script.fileDialogs().size() +
           script.offeredFonts().size();
}

}  // namespace

void actAnswering(InteractionScript& script, const QList<Box>& boxes,
                  const std::function<void()>& act) {
    // Counting first ignores boxes from earlier acts on the same script: with 2 messages already
    // seen and 1 box expected, the total after the act must be 3.
    const qsizetype before = boxesSeen(script);
    expectBoxes(script, boxes);
    act();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(boxesSeen(script) - before, boxes.size());
}

Seen seenIn(QWidget* w, const std::function<QString(QWidget*)>& shown, const QString& steps) {
    // The stored pairs are read through the shared connection gConn, so startWindowTest must have
    // run.
    return {shown(w), numberPairs(gConn, steps)};
}

char* toString(const Seen& seen) {
    // QTest::toString returns a heap copy that the test framework frees after printing a failed
    // comparison.
    return QTest::toString(QStringLiteral("shown %1, stored %2").arg(seen.shown, seen.stored));
}

}  // namespace testsupport
