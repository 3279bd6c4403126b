#include "platform/interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "db/connection.h"
#include "platform/app_info.h"
#include "platform/application.h"

namespace ui {

namespace {

// A box the caller leaves untitled bears the program's name, the same name the windows give
// a box they title with it.
QString boxTitle(const QString& title) {
    return title.isEmpty() ? platform::exeName() : title;
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons buttons) {
    switch (buttons) {
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

Answer answerOf(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Retry:
            return Answer::Retry;
        default:
            return Answer::Ok;
    }
}

std::function<void()>& cleanupHook() {
    static std::function<void()> hook;
    return hook;
}

// While a box is up it takes a key only when the key was pressed after it appeared, and a key's
// release only when it took the press: a key held down since before (Enter that pressed 删除)
// would otherwise answer a question nobody read. No repeat of a key pressed in the box reaches
// it either.
class FreshKeysOnly : public QObject {
public:
    explicit FreshKeysOnly(QWidget* box) : box_(box) { qApp->installEventFilter(this); }
    ~FreshKeysOnly() override { qApp->removeEventFilter(this); }
    FreshKeysOnly(const FreshKeysOnly&) = delete;
    FreshKeysOnly& operator=(const FreshKeysOnly&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || (widget != box_ && !box_->isAncestorOf(widget))) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyRelease) {
            return !pressedHere_.contains(key->key());
        }
        if (platform::Application::isRepeatedPress(*key)) {
            // Taken and dropped: an accepted shortcut check also keeps a button's shortcut quiet.
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress) {
            pressedHere_.insert(key->key());
        }
        return false;
    }

private:
    QWidget* box_;
    QSet<int> pressedHere_;
};

class DesktopHandler : public Handler {
public:
    Answer message(const MessageCall& call) override {
        QMessageBox box(qtIcon(call.icon), boxTitle(call.title), call.text, qtButtons(call.buttons),
                        QApplication::activeWindow());
        const FreshKeysOnly freshKeys(&box);
        return answerOf(box.exec());
    }
    QString input(const QString& prompt, const QString& title, const QString& value) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), boxTitle(title),
                                                   prompt, QLineEdit::Normal, value, &ok);
        return ok ? text : QString();
    }
    QString file(const FileDialogCall& call) override {
        return call.save ? QFileDialog::getSaveFileName(QApplication::activeWindow(), call.title,
                                                        call.directory, call.filter)
                         : QFileDialog::getOpenFileName(QApplication::activeWindow(), call.title,
                                                        call.directory, call.filter);
    }
    bool font(QFont& font) override {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
        if (ok) {
            font = chosen;
        }
        return ok;
    }
    bool openWithProgram(const QString& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    bool openWebAddress(const QString& address) override {
        return QDesktopServices::openUrl(QUrl(address));
    }
    void beep(int, int) override { QApplication::beep(); }
    void endProgram() override {
        if (cleanupHook()) {
            cleanupHook()();
        }
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(0);
    }
};

DesktopHandler desktopHandler;
Handler* current = &desktopHandler;
int hourglassDepth = 0;

// Message, input, file and font boxes up, and modal windows up.
int boxesUp = 0;
int modalsUp = 0;
quint64 windowsClosed = 0;
// A window closed under a box, and the handler that showed the box has not yet returned to the
// event loop.
bool closedUnderBox = false;
// Closed windows waiting for the last box or modal window to go.
QList<QPointer<QWidget>> held;

void deleteHeld() {
    if (boxesUp + modalsUp > 0) {
        return;
    }
    // Deleted once the handler that showed the box has returned to the event loop.
    for (const QPointer<QWidget>& window : std::exchange(held, {})) {
        if (window) {
            window->deleteLater();
        }
    }
}

class BoxUp {
public:
    BoxUp() : closedBefore_(windowsClosed), late_(closedUnderBox) { ++boxesUp; }
    ~BoxUp() {
        if (--boxesUp == 0 && closedUnderBox) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { closedUnderBox = false; }, Qt::QueuedConnection);
        }
        deleteHeld();
    }
    BoxUp(const BoxUp&) = delete;
    BoxUp& operator=(const BoxUp&) = delete;

    // Asked after a window closed under an earlier box: shown to nobody.
    bool late() const { return late_; }
    // The answer is refused.
    bool windowClosed() const { return late_ || windowsClosed != closedBefore_; }

private:
    quint64 closedBefore_;
    bool late_;
};

// The answer that writes nothing.
Answer refusalOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
        case Buttons::RetryCancel:
            break;
    }
    return Answer::Cancel;
}

void refuseInTransaction(const QString& what) {
    if (db::anyTransactionOpen()) {
        current->boxInTransaction(what);
    }
}

Answer showMessage(const MessageCall& call) {
    // A box must not show the hourglass over itself.
    const bool wasBusy = hourglassDepth > 0;
    if (wasBusy) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const Answer a = current->message(call);
    if (wasBusy) {
        QGuiApplication::restoreOverrideCursor();
    }
    return a;
}

}  // namespace

void Handler::boxInTransaction(const QString& what) {
    throw std::logic_error(
        QStringLiteral("程序错误：数据库事务未结束时不能显示对话框（%1）").arg(what).toStdString());
}

Handler* setHandler(Handler* handler) {
    Handler* previous = current;
    current = handler != nullptr ? handler : &desktopHandler;
    return previous == &desktopHandler ? nullptr : previous;
}

ModalUp::ModalUp() {
    ++modalsUp;
}

ModalUp::~ModalUp() {
    --modalsUp;
    deleteHeld();
}

void deleteClosedWindow(QWidget* window) {
    ++windowsClosed;
    if (boxesUp > 0) {
        closedUnderBox = true;
    }
    if (boxesUp + modalsUp == 0) {
        window->deleteLater();
    } else {
        held << window;
    }
}

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    refuseInTransaction(text);
    const BoxUp up;
    const Answer answer =
        up.late() ? Answer::Ok : showMessage(MessageCall{text, title, icon, buttons});
    return up.windowClosed() ? refusalOf(buttons) : answer;
}

void Refuse(const QString& text, QWidget* focus) {
    Refuse(text, focus, {.title = platform::exeName()});
}

void Refuse(const QString& text, QWidget* focus, const RefuseOptions& options) {
    MsgBox(text, Buttons::Ok, options.icon, options.title);
    if (focus == nullptr) {
        return;
    }
    focus->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(focus); box != nullptr && options.selectText) {
        box->selectAll();
    }
}

void UntrappedFailureBox(const QString& text, const QString& title) {
    const BoxUp up;
    showMessage(MessageCall{text, title, Icon::Critical, Buttons::Ok});
}

QString InputBox(const QString& prompt, const QString& title, const QString& value) {
    refuseInTransaction(prompt);
    const BoxUp up;
    const QString typed = up.late() ? QString() : current->input(prompt, title, value);
    return up.windowClosed() ? QString() : typed;
}

namespace {

QString chooseFile(const FileDialogCall& call) {
    refuseInTransaction(call.title);
    const BoxUp up;
    const QString path = up.late() ? QString() : current->file(call);
    return up.windowClosed() ? QString() : path;
}

}  // namespace

QString GetOpenFileName(const QString& title, const QString& filter, const QString& dir) {
    return chooseFile(FileDialogCall{false, title, filter, dir});
}

QString GetSaveFileName(const QString& title, const QString& filter, const QString& dir) {
    return chooseFile(FileDialogCall{true, title, filter, dir});
}

bool ChooseFont(QFont& font) {
    refuseInTransaction(QStringLiteral("字体"));
    const BoxUp up;
    QFont chosen = font;
    if (up.late() || !current->font(chosen) || up.windowClosed()) {
        return false;
    }
    font = chosen;
    return true;
}

bool isOpenableType(const QString& path) {
    static const QStringList allowed = {
        QStringLiteral("txt"),  QStringLiteral("rtf"), QStringLiteral("doc"),
        QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("xlsx"),
        QStringLiteral("pdf"),  QStringLiteral("bmp"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("png"),
        QStringLiteral("htm"),  QStringLiteral("html")};
    return allowed.contains(QFileInfo(path).suffix().toLower());
}

bool OpenWithProgram(const QString& path) {
    if (!isOpenableType(path)) {
        MsgBox(QStringLiteral("出于安全考虑，不能打开此类型的文件：%1")
                   .arg(QFileInfo(path).fileName()),
               Buttons::Ok, Icon::Exclamation);
        return false;
    }
    return current->openWithProgram(path);
}

bool OpenWebAddress(const QString& address) {
    return current->openWebAddress(address);
}

void Beep(int frequency, int milliseconds) {
    current->beep(frequency, milliseconds);
}

void EndProgram() {
    current->endProgram();
}

void setEndProgramCleanup(std::function<void()> cleanup) {
    cleanupHook() = std::move(cleanup);
}

Hourglass::Hourglass() {
    ++hourglassDepth;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass() {
    --hourglassDepth;
    QGuiApplication::restoreOverrideCursor();
}

bool hourglassShown() {
    return hourglassDepth > 0;
}

}  // namespace ui
