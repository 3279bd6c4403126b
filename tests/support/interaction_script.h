#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/interaction.h"

namespace testsupport {

// Answers the windows' message boxes and dialogs from a queue and records every call.
// A box nobody queued an answer for fails the running test (unless told to record only) and
// ends the modal window it came from. A box asked for while a transaction is open fails the
// test in every mode, and is then answered as if none were open.
class InteractionScript : public ui::Handler {
public:
    InteractionScript();
    ~InteractionScript() override;
    InteractionScript(const InteractionScript&) = delete;
    InteractionScript& operator=(const InteractionScript&) = delete;

    // Queues the answer to the next message box; its text must contain textPart.
    InteractionScript& expectMessage(const QString& textPart, ui::Answer answer = ui::Answer::Ok);
    // Runs actions while the next message box is up, then answers it. They run in a loop of the
    // box's own, as a box shown to a person runs one: what they post (a click pressed through
    // the accessibility interface, a window's deferred delete) is delivered before the answer.
    InteractionScript& expectMessage(const QString& textPart, ui::Answer answer,
                                     std::function<void()> whileShown);
    // The answers of the other boxes, after the actions run while they are up, as for a message
    // box.
    InteractionScript& expectInput(const QString& answer, std::function<void()> whileShown = {});
    InteractionScript& expectFile(const QString& path, std::function<void()> whileShown = {});
    // The same, for an input box whose prompt, or a file dialog whose title, contains the part.
    InteractionScript& expectInputFor(const QString& promptPart, const QString& answer,
                                      std::function<void()> whileShown = {});
    InteractionScript& expectFileFor(const QString& titlePart, const QString& path,
                                     std::function<void()> whileShown = {});
    InteractionScript& expectFont(bool accept, const QFont& chosen = {},
                                  std::function<void()> whileShown = {});

    // Recorded calls, in order.
    const QList<ui::MessageCall>& messages() const { return messages_; }
    QStringList messageTexts() const;
    const QList<ui::FileDialogCall>& fileDialogs() const { return fileDialogs_; }
    // The fonts the font box opened with.
    const QList<QFont>& offeredFonts() const { return offeredFonts_; }
    // Files handed to their programs and web addresses opened, in order.
    const QStringList& opened() const { return opened_; }
    const QStringList& inputPrompts() const { return inputPrompts_; }
    int beeps() const { return beeps_; }
    int endProgramCalls() const { return endProgramCalls_; }

    // Calls nobody expected (recorded whether or not they fail the test).
    const QStringList& unexpected() const { return unexpected_; }
    void setFailOnUnexpected(bool fail) { failOnUnexpected_ = fail; }
    // Answers still queued.
    int pending() const { return static_cast<int>(queue_.size()); }

    void boxInTransaction(const QString& what) override;
    ui::Answer message(const ui::MessageCall& call) override;
    QString input(const QString& prompt, const QString& title, const QString& value) override;
    QString file(const ui::FileDialogCall& call) override;
    bool font(QFont& font) override;
    bool openWithProgram(const QString& path) override;
    bool openWebAddress(const QString& address) override;
    void beep(int frequency, int milliseconds) override;
    void endProgram() override;

private:
    enum class Kind { Message, Input, File, Font };
    struct Step {
        explicit Step(Kind k, QString m = {}) : kind(k), match(std::move(m)) {}
        Kind kind;
        QString match;
        ui::Answer answer = ui::Answer::Ok;
        QString text;
        QFont font;
        bool accept = true;
        std::function<void()> whileShown;
    };
    bool take(Kind kind, const QString& what, Step& step);
    static void runWhileShown(const Step& step);
    void fail(const QString& what);

    ui::Handler* previous_ = nullptr;
    std::deque<Step> queue_;
    QList<ui::MessageCall> messages_;
    QList<ui::FileDialogCall> fileDialogs_;
    QList<QFont> offeredFonts_;
    QStringList opened_;
    QStringList inputPrompts_;
    QStringList unexpected_;
    int beeps_ = 0;
    int endProgramCalls_ = 0;
    bool failOnUnexpected_ = true;
};

// Box i of those the script has seen (-1 the last); an empty call when there is none, so that
// a missing box fails the comparison instead of the run.
inline ui::MessageCall shown(const InteractionScript& script, int i = -1) {
    const QList<ui::MessageCall>& all = script.messages();
    const int at = i < 0 ? all.size() + i : i;
    return at >= 0 && at < all.size() ? all.at(at) : ui::MessageCall{};
}

}  // namespace testsupport
