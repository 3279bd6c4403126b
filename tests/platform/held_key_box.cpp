// A window whose 删除 has the keyboard focus; Enter on it asks the delete's question in the
// console's own box. Run on a real display, for a test that holds or taps Enter there. It says on
// its standard output, one line each: "ready" once the window has the keyboard, "asked" once the
// question is up, "answered yes" or "answered no" when it is answered; then it ends.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/interaction.h"

namespace {

void say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    QWidget window;
    window.resize(400, 200);
    QPushButton* remove = platform::newButton(&window, QStringLiteral("Command2"),
                                              QStringLiteral("删除"), 600, 600, 1000, 400);
    QObject::connect(remove, &QPushButton::clicked, &window, [] {
        const ui::Answer answer =
            ui::MsgBox(QStringLiteral("是否确认要删除02?"), ui::Buttons::YesNo, ui::Icon::Question);
        say(answer == ui::Answer::Yes ? "answered yes" : "answered no");
        QCoreApplication::quit();
    });
    // With no window manager on the display, nothing else gives a window the keyboard.
    bool ready = false;
    bool asked = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* shown = box != nullptr ? static_cast<QWidget*>(box) : &window;
        if (!shown->isActiveWindow()) {
            shown->activateWindow();
        } else if (box == nullptr && !ready && remove->hasFocus()) {
            ready = true;
            say("ready");
        } else if (box != nullptr && !asked) {
            asked = true;
            say("asked");
        }
    });
    window.show();
    remove->setFocus();
    watch.start();
    return QApplication::exec();
}
