#include "platform/interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "platform/app_info.h"
#include "platform/application.h"
#include "platform/form.h"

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

// A box or modal window up, innermost last.
struct Up {
    explicit Up(QList<QPointer<QWidget>> askedFor, QWidget* modalWindow = nullptr)
        : askers(std::move(askedFor)), modal(modalWindow) {}

    // The windows it was asked for: the window whose handler showed it and, when that is a modal
    // window, the windows that one was opened for. It answers with its refusal when one of them
    // closes.
    QList<QPointer<QWidget>> askers;
    // The window a ModalUp stands for.
    QPointer<QWidget> modal;
    // What shows a box on the desktop, so that it can end with its window.
    QPointer<QDialog> dialog;
    bool refused = false;
};
std::vector<Up> ups;

// The handler that runs at a depth of boxes and modal windows up (0: none up).
struct Acting {
    // The window that took the last act that starts a handler at that depth. A box up does not
    // stop an assistive tool from pressing another window's buttons, and that window's handler
    // runs in the box's loop, one depth deeper.
    QPointer<QWidget> window;
    // Made when the session ended while the handler waited for the box or modal window above
    // it, and deleted once the handler has returned to the event loop: till then it acts for a
    // user who is gone.
    QPointer<QObject> ofEndedSession;
};
QList<Acting> handlerAt;

// Windows closed while a box or modal window asked for them was up, until deleted: their
// handler has not yet returned to the event loop.
QList<QPointer<QWidget>> closedUnder;

// Closed windows waiting for the last box or modal window to go.
QList<QPointer<QWidget>> held;

// The acts that start a handler: the user's input; a press made through the accessibility
// interface, whose button clicks a moment later from a timer of its own; a call a window queued
// for itself. Other timers and queued calls (a clock, a list laying itself out) start none, and
// leave the window of the last act as it was.
bool startsHandler(const QObject* receiver, QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Drop:
            return receiver->isWidgetType();
        case QEvent::Timer:
            return qobject_cast<const QAbstractButton*>(receiver) != nullptr;
        case QEvent::MetaCall:
            return dynamic_cast<const platform::Form*>(receiver) != nullptr;
        default:
            return false;
    }
}

// The window an object's handlers act for: the console's window it belongs to (also through a
// drop-down or a box it parents, or the frame a child window sits in), else its top-level
// widget; none for an object outside every widget.
QWidget* ownerOf(QObject* object) {
    QWidget* top = nullptr;
    QWidget* form = nullptr;
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr) {
            continue;
        }
        top = w;
        if (dynamic_cast<platform::Form*>(w) != nullptr) {
            form = w;
        } else if (auto* frame = qobject_cast<QMdiSubWindow*>(w);
                   frame != nullptr && dynamic_cast<platform::Form*>(frame->widget()) != nullptr) {
            form = frame->widget();
        }
    }
    return form != nullptr ? form : top;
}

void setHandlerWindow(QWidget* window) {
    const auto depth = static_cast<qsizetype>(ups.size());
    if (handlerAt.size() <= depth) {
        handlerAt.resize(depth + 1);
    }
    handlerAt[depth] = Acting{.window = window, .ofEndedSession = {}};
}

class HandlerWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* owner = startsHandler(watched, event->type()) ? ownerOf(watched) : nullptr;
        if (owner != nullptr) {
            setHandlerWindow(owner);
        }
        return false;
    }
};

void watchHandlers() {
    QCoreApplication::instance()->installEventFilter(
        new HandlerWatch(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchHandlers)

namespace {

// What a box or modal window shown now is asked for.
QList<QPointer<QWidget>> askers() {
    const auto depth = static_cast<qsizetype>(ups.size());
    QWidget* window = depth < handlerAt.size() ? handlerAt[depth].window.data() : nullptr;
    if (window == nullptr) {
        return {};
    }
    QList<QPointer<QWidget>> out{window};
    // A modal window's handler acts for the window that opened it, which waits for it.
    for (auto up = ups.rbegin(); up != ups.rend(); ++up) {
        if (up->modal == window) {
            out << up->askers;
            break;
        }
    }
    return out;
}

bool askedForAny(const QList<QPointer<QWidget>>& askers, const QList<QPointer<QWidget>>& windows) {
    return std::any_of(askers.begin(), askers.end(),
                       [&windows](const QPointer<QWidget>& w) { return w && windows.contains(w); });
}

// A box or modal window shown now is shown to nobody: it is asked for a window that closed
// under a box or modal window, or by a handler of a session that has ended.
bool askedTooLate(const QList<QPointer<QWidget>>& askers) {
    const auto depth = static_cast<qsizetype>(ups.size());
    return askedForAny(askers, closedUnder) ||
           (depth < handlerAt.size() && !handlerAt[depth].ofEndedSession.isNull());
}

void deleteHeld() {
    if (!ups.empty()) {
        return;
    }
    // Deleted once the handler that showed the box has returned to the event loop.
    for (const QPointer<QWidget>& window : std::exchange(held, {})) {
        if (window) {
            window->deleteLater();
        }
    }
}

std::size_t pushUp(Up up) {
    closedUnder.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
    ups.push_back(std::move(up));
    return ups.size() - 1;
}

void popUp() {
    ups.pop_back();
    const auto depth = static_cast<qsizetype>(ups.size());
    // The loop of the box or window that ended runs no more handlers.
    if (handlerAt.size() > depth + 1) {
        handlerAt.resize(depth + 1);
    }
    // The handler that waited for it goes on; of an ended session, it stays so until it has
    // returned to the event loop.
    if (depth < handlerAt.size() && handlerAt[depth].ofEndedSession) {
        handlerAt[depth].ofEndedSession->deleteLater();
    }
    deleteHeld();
}

// Ends a modal window as its close box does, nothing written. One that will not close is
// hidden, which ends its loop all the same.
void endModal(QWidget* window) {
    const QPointer<QWidget> modal(window);
    if (auto* form = dynamic_cast<platform::Form*>(window)) {
        form->Unload();
    } else {
        window->close();
    }
    if (modal && modal->isVisible()) {
        modal->hide();
    }
}

// Ends boxes with their refusal and modal windows as cancelled.
void endUps(const QList<QPointer<QDialog>>& boxes, const QList<QPointer<QWidget>>& modals) {
    for (const QPointer<QDialog>& dialog : boxes) {
        if (dialog) {
            dialog->done(QDialog::Rejected);
        }
    }
    for (const QPointer<QWidget>& modal : modals) {
        if (modal) {
            endModal(modal);
        }
    }
}

// Runs the dialog that shows the innermost box, which ends with the window it was asked for.
int execBox(QDialog& dialog) {
    if (!ups.empty()) {
        ups.back().dialog = &dialog;
    }
    return dialog.exec();
}

// While a box or modal window is up it takes a key only when the key was pressed after it
// appeared, and a key's release only when it took the press: a key held down since before (Enter
// that pressed 删除, or 注销) would otherwise answer a question nobody read, or press a button of a
// window nobody has looked at yet. A box takes no repeat of a key pressed in it either; a window
// takes the repeats of its own keys (a held arrow or Backspace does what it always does there),
// a key being its own while its last fresh press was made there.
class FreshKeysOnly : public QObject {
public:
    enum class Repeats { None, OfItsOwnKeys };

    explicit FreshKeysOnly(QWidget* box, Repeats repeats = Repeats::None)
        : box_(box), repeats_(repeats) {
        qApp->installEventFilter(this);
    }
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
        if (widget == nullptr) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (widget != box_ && !box_->isAncestorOf(widget)) {
            // Pressed afresh elsewhere (in a box this window showed), the key is held from there:
            // its repeats, once they come here, are not this window's own.
            if (type == QEvent::KeyPress && !platform::Application::isRepeatedPress(*key)) {
                pressedHere_.remove(key->key());
            }
            return false;
        }
        if (type == QEvent::KeyRelease) {
            return !pressedHere_.contains(key->key());
        }
        if (platform::Application::isRepeatedPress(*key) &&
            !(repeats_ == Repeats::OfItsOwnKeys && pressedHere_.contains(key->key()))) {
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
    Repeats repeats_;
    QSet<int> pressedHere_;
};

class DesktopHandler : public Handler {
public:
    Answer message(const MessageCall& call) override {
        QMessageBox box(qtIcon(call.icon), boxTitle(call.title), call.text, qtButtons(call.buttons),
                        QApplication::activeWindow());
        const FreshKeysOnly freshKeys(&box);
        return answerOf(execBox(box));
    }
    QString input(const QString& prompt, const QString& title, const QString& value) override {
        QInputDialog box(QApplication::activeWindow());
        box.setWindowTitle(boxTitle(title));
        box.setLabelText(prompt);
        box.setTextValue(value);
        return execBox(box) == QDialog::Accepted ? box.textValue() : QString();
    }
    QString file(const FileDialogCall& call) override {
        QFileDialog box(QApplication::activeWindow(), call.title, call.directory, call.filter);
        if (call.save) {
            box.setAcceptMode(QFileDialog::AcceptSave);
        } else {
            box.setFileMode(QFileDialog::ExistingFile);
        }
        return execBox(box) == QDialog::Accepted ? box.selectedFiles().value(0) : QString();
    }
    bool font(QFont& font) override {
        QFontDialog box(font, QApplication::activeWindow());
        if (execBox(box) != QDialog::Accepted) {
            return false;
        }
        font = box.selectedFont();
        return true;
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

// Held to the end of the box that needs it.
class BoxUp {
public:
    // A box asked for the window whose handler runs now.
    BoxUp();
    // A box asked for these windows (none: a box no window's closing refuses), shown whatever
    // closed or ended.
    explicit BoxUp(QList<QPointer<QWidget>> askers);
    ~BoxUp();
    BoxUp(const BoxUp&) = delete;
    BoxUp& operator=(const BoxUp&) = delete;

    // Asked for a window that closed under a box or modal window asked for it, and whose handler
    // has not yet returned to the event loop: shown to nobody.
    bool late() const { return late_; }
    // The answer is refused: a window it was asked for has closed.
    bool windowClosed() const;

private:
    std::size_t at_ = 0;
    bool late_ = false;
};

BoxUp::BoxUp() {
    QList<QPointer<QWidget>> asked = askers();
    late_ = askedTooLate(asked);
    at_ = pushUp(Up(std::move(asked)));
}

BoxUp::BoxUp(QList<QPointer<QWidget>> askers) : at_(pushUp(Up(std::move(askers)))), late_(false) {}

BoxUp::~BoxUp() {
    popUp();
}

bool BoxUp::windowClosed() const {
    return late_ || ups[at_].refused;
}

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

ModalUp::ModalUp(QWidget* modal)
    : freshKeys_(std::make_unique<FreshKeysOnly>(modal, FreshKeysOnly::Repeats::OfItsOwnKeys)) {
    QList<QPointer<QWidget>> asked = askers();
    late_ = askedTooLate(asked);
    pushUp(Up(std::move(asked), modal));
}

ModalUp::~ModalUp() {
    popUp();
}

void handlerActsFor(QWidget* window) {
    setHandlerWindow(window);
}

void deleteClosedWindow(QWidget* window) {
    if (ups.empty()) {
        window->deleteLater();
        return;
    }
    held << window;
    // Its boxes end at once, refused, and its modal windows as cancelled, innermost first; the
    // rest stay up.
    QList<QPointer<QDialog>> boxes;
    QList<QPointer<QWidget>> modals;
    for (auto up = ups.rbegin(); up != ups.rend(); ++up) {
        if (!up->askers.contains(window)) {
            continue;
        }
        up->refused = true;
        if (!closedUnder.contains(window)) {
            closedUnder << window;
        }
        boxes << up->dialog;
        modals << up->modal;
    }
    endUps(boxes, modals);
}

void endSession() {
    QList<QPointer<QDialog>> boxes;
    QList<QPointer<QWidget>> modals;
    for (auto up = ups.rbegin(); up != ups.rend(); ++up) {
        up->refused = true;
        boxes << up->dialog;
        modals << up->modal;
    }
    // The handlers waiting for them, the one that runs now excepted.
    const auto depth = static_cast<qsizetype>(ups.size());
    if (handlerAt.size() < depth) {
        handlerAt.resize(depth);
    }
    for (qsizetype d = 0; d < depth; ++d) {
        if (!handlerAt[d].ofEndedSession) {
            handlerAt[d].ofEndedSession = new QObject(qApp);
        }
    }
    endUps(boxes, modals);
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
    // Asked for no window: a failure is shown whatever closed.
    const BoxUp up(QList<QPointer<QWidget>>{});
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
