#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

// The seams through which windows talk to the user and the desktop. Production shows the
// real dialogs; tests install a Script that answers and records every call.
namespace ui {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct MessageCall {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

struct FileDialogCall {
    bool save = false;
    QString title;
    QString filter;
    QString directory;
};

// What answers the calls. Production has one that shows Qt's dialogs.
class Handler {
public:
    virtual ~Handler() = default;
    // A message box, input box, file or font dialog asked for while a database transaction is
    // open; what is its text, prompt or title. Refused by default: throws std::logic_error before
    // anything shows, so that the transaction unwinds and the trap that catches the failure
    // speaks once nothing is held. A box that waits for a person must not keep every other
    // user's writes waiting with it.
    virtual void boxInTransaction(const QString& what);
    virtual Answer message(const MessageCall& call) = 0;
    // Returns the typed text, or an empty text when cancelled.
    virtual QString input(const QString& prompt, const QString& title, const QString& value) = 0;
    // Returns the chosen path, or an empty text when cancelled.
    virtual QString file(const FileDialogCall& call) = 0;
    // Returns false when cancelled.
    virtual bool font(QFont& font) = 0;
    virtual bool openWithProgram(const QString& path) = 0;
    virtual bool openWebAddress(const QString& address) = 0;
    virtual void beep(int frequency, int milliseconds) = 0;
    virtual void endProgram() = 0;
};

// Installs a handler (nullptr restores the production one); returns the previous one.
Handler* setHandler(Handler* handler);

// Each box below answers with its refusal when the window it was asked for closed under it (see
// ModalUp): a question with 否 or 取消, an input or file box with an empty text, the font box with
// false.
Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = {});
// The last-resort trap's box: never refused, since a box refused inside a transaction ends up
// there.
void UntrappedFailureBox(const QString& text, const QString& title);
// A check's refusal: the message with the information icon, titled with the program's name;
// then the focus goes to the control named, if any.
void Refuse(const QString& text, QWidget* focus = nullptr);
// A refusal in a window's own box: its title (untitled when empty, as MsgBox's) and icon, and
// whether the text of the text box that takes the focus is selected, to be typed over.
struct RefuseOptions {
    QString title{};
    Icon icon = Icon::Information;
    bool selectText = false;
};
void Refuse(const QString& text, QWidget* focus, const RefuseOptions& options);
QString InputBox(const QString& prompt, const QString& title = {}, const QString& value = {});
QString GetOpenFileName(const QString& title, const QString& filter, const QString& dir = {});
QString GetSaveFileName(const QString& title, const QString& filter, const QString& dir = {});
bool ChooseFont(QFont& font);
// Opens a document or picture with the desktop's program for its type. Any other type is
// refused with a message and never run. Returns true when it was handed over.
bool OpenWithProgram(const QString& path);
// Opens a web address with the desktop's browser.
bool OpenWebAddress(const QString& address);
void Beep(int frequency = 600, int milliseconds = 50);
// Ends the program at once. Callers return right after it (in tests the call only
// records itself).
void EndProgram();
// Run at EndProgram before the process ends (the shell closes the connection there).
void setEndProgramCleanup(std::function<void()> cleanup);

// Boxes run loops of their own, in which an assistive tool may still press the buttons of the
// windows a box blocks, and so close a window whose handler is waiting for the box, or run
// another window's handler, which may ask a box of its own. A box is asked for the window whose
// handler showed it (the window that took the click, key or press that started the handler)
// and, when that is a modal window, for the windows that opened it. A window closed while a box
// or a modal window is up stays, hidden, until the last of them is gone: the handler goes on
// with its window's controls when its box returns. The boxes asked for it end at once and
// answer with their refusal, the modal windows asked for it end as if cancelled, and until its
// handler has returned to the event loop every further box asked for it answers so at once,
// unshown, and every further modal window is not shown: nothing is written and nothing asked
// for a window that is gone. A box asked for a window still open keeps the user's answer.
//
// While one lives the modal window is up. Like a box, it takes a key only when the key was
// pressed after it appeared: a key held since before presses none of its buttons; the keys
// pressed in it repeat there as they always do, until pressed afresh elsewhere: a key that
// answered a box the window showed, held, repeats nothing there once the box is gone.
class ModalUp {
public:
    explicit ModalUp(QWidget* modal);
    ~ModalUp();
    ModalUp(const ModalUp&) = delete;
    ModalUp& operator=(const ModalUp&) = delete;

    // Asked for a window that is gone, or by a handler of a session that has ended: the modal
    // window is not to be shown.
    bool late() const { return late_; }

private:
    std::unique_ptr<QObject> freshKeys_;
    bool late_ = false;
};
// The session ends (注销), once its windows have closed: every box still up answers with its
// refusal and every modal window still up ends as if cancelled, whoever asked for them (also a
// box a timer showed), and the handlers waiting for them, once they go on, act for a user who is
// gone: until they have returned to the event loop every box they ask answers so at once,
// unshown, and no modal window they open is shown.
void endSession();
// The handler running now acts for this window, whatever started it: for a menu item an assistive
// tool chose, which comes with no click.
void handlerActsFor(QWidget* window);
// A window has closed: deleted at once (deleteLater) when no box or modal window is up, else once
// the last one is gone.
void deleteClosedWindow(QWidget* window);

// The hourglass pointer while an object of this class lives.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};
bool hourglassShown();

// The document and picture types OpenWithProgram may hand to the desktop.
bool isOpenableType(const QString& path);

}  // namespace ui
