#include "documents/document_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScreen>

#include "platform/twips.h"

DocumentDialog::DocumentDialog(const QString& name, const QString& caption, int clientWidth,
                               int clientHeight)
    : Form(Kind::TopLevel) {
    setObjectName(name);
    setCaption(caption);
    // Owned by the main window, the dialog stays out of the task bar.
    if (QMdiArea* host = platform::mdiHost()) {
        setParent(host->window());
    }
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(clientWidth), platform::twipsToPixels(clientHeight));
}

void DocumentDialog::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    }
}

void DocumentDialog::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!event->spontaneous()) {
        Form_Activate();
    }
}

void DocumentDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Unload();
        return;
    }
    Form::keyPressEvent(event);
}
