/*
 * Stands in for the program's box and dialog handler, answering each box from a queue of steps
 * filled by the expect calls, in the order they were queued. Each handler call first records what
 * it was asked, then `take` checks the queue's front against the box's kind and text. On a match,
 * the step's actions run in a nested event loop before its answer is returned. On a mismatch,
 * `fail` records the call and answers with a refusing default. The constructor installs the script
 * as the handler and the destructor puts back the one it replaced, so scripts nest.
 */
#include "interaction_script.h"

#include <QApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testsupport {

namespace {

// Indexed by the value of Kind, so this array must list the names in Kind's order.
const char* kindName(int kind) {
    static const char* names[] = {"message box", "input box", "file dialog", "font dialog"};
    return names[kind];
}

}  // namespace

InteractionScript::InteractionScript() {
    // Kept so that a script made inside another, such as a quiet one while unloading, gives
    // control back to the outer one.
    previous_ = ui::setHandler(this);
}

InteractionScript::~InteractionScript() {
    ui::setHandler(previous_);
    // In record-only mode, leftover answers are not a failure; `pending()` still reports them.
    if (!queue_.empty() && failOnUnexpected_) {
        QTest::qFail(
            qPrintable(QStringLiteral("%1 queued answer(s) never used; first waits for: %2")
                           .arg(queue_.size())
                           .arg(queue_.front().match)),
            __FILE__, __LINE__);
    }
}

InteractionScript& InteractionScript::expectMessage(const QString& textPart, ui::Answer answer) {
    return expectMessage(textPart, answer, {});
}

InteractionScript& InteractionScript::expectMessage(const QString& textPart, ui::Answer answer,
                                                    std::function<void()> whileShown) {
    Step s(Kind::Message, textPart);
    s.answer = answer;
    s.whileShown = std::move(whileShown);
    queue_.push_back(std::move(s));
    return *this;
}

InteractionScript& InteractionScript::expectInput(const QString& answer,
                                                  std::function<void()> whileShown) {
    return expectInputFor({}, answer, std::move(whileShown));
}

InteractionScript& InteractionScript::expectInputFor(const QString& promptPart,
                                                     const QString& answer,
                                                     std::function<void()> whileShown) {
    Step s(Kind::Input, promptPart);
    s.text = answer;
    s.whileShown = std::move(whileShown);
    queue_.push_back(std::move(s));
    return *this;
}

// Static, since it touches only the step: the caller's queue has already given it up.
void InteractionScript::runWhileShown(const Step& step) {
    if (!step.whileShown) {
        return;
    }
    QEventLoop loop;
    // A zero timer fires only once `loop.exec()` runs, so the actions see the same nested loop a
    // shown box would run.
    QTimer::singleShot(0, &loop, [&] {
        // Quit after what the actions posted, also when a check among them failed.
        const auto quit = qScopeGuard(
            [&] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
        step.whileShown();
    });
    loop.exec();
}

InteractionScript& InteractionScript::expectFile(const QString& path,
                                                 std::function<void()> whileShown) {
    return expectFileFor({}, path, std::move(whileShown));
}

InteractionScript& InteractionScript::expectFileFor(const QString& titlePart, const QString& path,
                                                    std::function<void()> whileShown) {
    Step s(Kind::File, titlePart);
    s.text = path;
    s.whileShown = std::move(whileShown);
    queue_.push_back(std::move(s));
    return *this;
}

InteractionScript& InteractionScript::expectFont(bool accept, const QFont& chosen,
                                                 std::function<void()> whileShown) {
    Step s(Kind::Font);
    s.accept = accept;
    s.font = chosen;
    s.whileShown = std::move(whileShown);
    queue_.push_back(std::move(s));
    return *this;
}

QStringList InteractionScript::messageTexts() const {
    QStringList out;
    for (const auto& m : messages_) {
        out << m.text;
    }
    return out;
}

void InteractionScript::fail(const QString& what) {
    unexpected_ << what;
    // Hiding the active modal window lets a window's own loop end when no answer will come. That
    // happens only when the test fails; a record-only script just notes the call.
    if (failOnUnexpected_) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1").arg(what)), __FILE__, __LINE__);
        // The modal window the box came from stops waiting for a click nobody will make:
        // hidden, it ends its loop and the test goes on to its end.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->hide();
        }
    }
}

void InteractionScript::boxInTransaction(const QString& what) {
    // A fault of the window whatever the test expects of its boxes, so never only recorded.
    unexpected_ << QStringLiteral("box \"%1\" while a transaction is open").arg(what);
    QTest::qFail(qPrintable(unexpected_.last()), __FILE__, __LINE__);
}

// Only the front step may match, so answers are used strictly in queue order. A mismatch leaves
// the queue untouched, and the step stays for a later box.
bool InteractionScript::take(Kind kind, const QString& what, Step& step) {
    // A message box's text, an input box's prompt, a file dialog's title: each holds the part
    // its answer was queued for.
    if (queue_.empty() || queue_.front().kind != kind || !what.contains(queue_.front().match)) {
        // For example, an input box arriving while a message box "Saved" is queued reads:
        // unexpected input box "<prompt>" (expected message box "Saved").
        QString expected =
            queue_.empty()
                ? QStringLiteral("nothing")
                : QStringLiteral("%1 \"%2\"")
                      .arg(QLatin1String(kindName(static_cast<int>(queue_.front().kind))),
                           queue_.front().match);
        fail(QStringLiteral("%1 \"%2\" (expected %3)")
                 .arg(QLatin1String(kindName(static_cast<int>(kind))), what, expected));
        return false;
    }
    // Moved out, so `step` takes the callable and the text, and the queue no longer holds them.
    step = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

ui::Answer InteractionScript::message(const ui::MessageCall& call) {
    messages_ << call;
    // A placeholder, since Step has no default constructor; it is filled by `take` only on a
    // match.
    Step step(Kind::Message);
    if (!take(Kind::Message, call.text, step)) {
        // Without a match, the box gets its least committing answer: No when it offers Yes and No,
        // otherwise Ok.
        return call.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
    }
    runWhileShown(step);
    return step.answer;
}

QString InteractionScript::input(const QString& prompt, const QString&, const QString&) {
    inputPrompts_ << prompt;
    Step step(Kind::Input);
    if (!take(Kind::Input, prompt, step)) {
        return {};
    }
    runWhileShown(step);
    return step.text;
}

QString InteractionScript::file(const ui::FileDialogCall& call) {
    fileDialogs_ << call;
    Step step(Kind::File);
    if (!take(Kind::File, call.title, step)) {
        return {};
    }
    runWhileShown(step);
    return step.text;
}

bool InteractionScript::font(QFont& font) {
    // Recorded before any change, so this holds the font the box opened with.
    offeredFonts_ << font;
    Step step(Kind::Font);
    if (!take(Kind::Font, QStringLiteral("font"), step)) {
        return false;
    }
    runWhileShown(step);
    // A refused font box leaves the caller's font as it was.
    if (step.accept) {
        font = step.font;
    }
    return step.accept;
}

// Nothing is started; the path or address is only noted, and the call reports success.
bool InteractionScript::openWithProgram(const QString& path) {
    opened_ << path;
    return true;
}

bool InteractionScript::openWebAddress(const QString& address) {
    opened_ << address;
    return true;
}

void InteractionScript::beep(int, int) {
    ++beeps_;
}

void InteractionScript::endProgram() {
    ++endProgramCalls_;
}

}  // namespace testsupport
