/*
 * Runs a test's steps against a modal window from inside the loop that shows it, then makes sure
 * that window goes away so the code that opened it returns. A zero-interval timer polls, during
 * `open`, for a modal window other than the one already active. It runs the steps once, then
 * unloads the window when it is still shown or the test failed. Unloading after a failure installs
 * a record-only script for the duration, so boxes raised while closing neither fail again nor
 * wait.
 */
#include "modal.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "interaction_script.h"
#include "platform/form.h"

namespace testsupport {

namespace {

void unload(QWidget& window, bool quietly) {
    // Lives only for this call; its destructor gives the handler back to the outer script.
    std::optional<InteractionScript> quiet;
    if (quietly) {
        quiet.emplace().setFailOnUnexpected(false);
    }
    // Unload or close may delete the window, so it is reached afterwards only through the guard.
    const QPointer<QWidget> guard(&window);
    if (auto* form = dynamic_cast<platform::Form*>(&window)) {
        form->Unload();
    } else {
        window.close();
    }
    // Hidden, a modal window ends its loop whether it agreed to close or not.
    if (guard && guard->isVisible()) {
        guard->hide();
    }
}

}  // namespace

bool whileModal(const std::function<void()>& open, const std::function<void(QWidget&)>& steps) {
    // A modal window already up before `open` is not taken as the new one.
    const QWidget* before = QApplication::activeModalWidget();
    bool shown = false;
    // Waits for the window in the loop that `open` runs for it.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || window == before) {
            return;
        }
        // Stopped before the steps, so a window they open themselves is never picked up as
        // another.
        poll.stop();
        shown = true;
        const QPointer<QWidget> guard(window);
        steps(*window);
        const bool failed = QTest::currentTestFailed();
        // A window the steps closed is left alone unless the test failed, in which case it is
        // unloaded quietly anyway.
        if (guard && (guard->isVisible() || failed)) {
            unload(*guard, failed);
        }
    });
    poll.start();
    open();
    // Stops polling when `open` returns without any new modal window having shown.
    poll.stop();
    if (!shown) {
        QTest::qFail("no modal window showed", __FILE__, __LINE__);
        return false;
    }
    return !QTest::currentTestFailed();
}

}  // namespace testsupport
