#pragma once

#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace testsupport {

// Runs a test's steps while a modal window is up, and sees that the window is gone afterwards.
// `open` brings the window up and returns once it is gone again (a menu item, a button, a
// ShowModal). As soon as a new modal window shows, `steps` runs with it. Whatever the steps
// leave behind, passed or failed, the window is then unloaded (one that refuses is hidden), so
// `open` returns and a failed check never leaves the test waiting for a click. Boxes shown
// while unloading after a failure are answered quietly.
// Returns false when no modal window showed or a check failed:
//     const bool switched = testsupport::whileModal<frmLogin>(
//         [&] { main.注销(); },
//         [](frmLogin& login) {
//             login.TxtUser->setText("1002");
//             ...
//         });
//     QVERIFY(switched);
bool whileModal(const std::function<void()>& open, const std::function<void(QWidget&)>& steps);

// The same with the window as its class; a modal window of another class fails the test.
template <class W>
bool whileModal(const std::function<void()>& open,
                const std::function<void(std::type_identity_t<W>&)>& steps) {
    return whileModal(open, [&steps](QWidget& window) {
        W* typed = dynamic_cast<W*>(&window);
        if (typed == nullptr) {
            QTest::qFail(qPrintable(QStringLiteral("the modal window %1 is of another class")
                                        .arg(window.objectName())),
                         __FILE__, __LINE__);
            return;
        }
        steps(*typed);
    });
}

}  // namespace testsupport
