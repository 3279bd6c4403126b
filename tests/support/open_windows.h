#pragma once

#include <QCoreApplication>

#include "interaction_script.h"
#include "platform/form.h"
#include "shell/main_window.h"

namespace testsupport {

// Closes every window a test left open, the main window included, answering whatever the
// windows ask on the way.
inline void closeAllWindows() {
    InteractionScript quiet;
    quiet.setFailOnUnexpected(false);
    for (platform::Form* f : platform::forms::all()) {
        f->Unload();
    }
    delete MDIForm1::existing();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace testsupport
