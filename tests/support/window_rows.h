#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <concepts>
#include <functional>
#include <memory>

#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/interaction.h"

// The one driver of the tables whose rows each open a window on a fixture of their own: a row
// writes its fixture, opens its window as the user does, answers the boxes the user's acts show,
// and compares what the user then sees and what the tables hold.
namespace testsupport {

// A suite of such rows: each row on a fresh database, 张三 signed in and the clock stopped; every
// window closed after it. A suite that must do more around a row declares its own init or
// cleanup and calls these.
class WindowRowSuite : public QObject {
    Q_OBJECT

protected:
    FixtureDb& db() { return *db_; }

protected slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<FixtureDb> db_;
};

// A row that opens a window: the rows of its fixture, and the window opened on them as the user
// opens it, null when it does not show what the row needs.
template <typename Row>
concept OpensAWindow = requires(const Row& row, FixtureDb& db) {
    row.fixture(db);
    { row.open() } -> std::convertible_to<QWidget*>;
};

// A box the user's act shows, the user's answer, and what is done while it is up: a message box
// by a part of its text, an input box by a part of its prompt, a file dialog by a part of its
// title, or a font dialog, the next of its kind.
struct Box {
    enum class Kind { Message, Input, File, Font };

    // A message box's text; the text typed into an input box, the file a file dialog chooses.
    QString text = {};
    ui::Answer answer = ui::Answer::Ok;
    std::function<void()> whileShown = {};
    Kind kind = Kind::Message;
    // The font a font dialog chooses, taken with 确定.
    QFont font = {};
    // A part of an input box's prompt, of a file dialog's title.
    QString prompt = {};

    static Box input(const QString& prompt, const QString& typed,
                     std::function<void()> whileShown = {});
    static Box file(const QString& title, const QString& path,
                    std::function<void()> whileShown = {});
    static Box chosenFont(const QFont& font, std::function<void()> whileShown = {});
};

// Boxes of these texts, each answered 是 (an information box takes it as 确定).
QList<Box> answeredYes(const QStringList& texts);

// Queues the boxes' answers, in order.
void expectBoxes(InteractionScript& script, const QList<Box>& boxes);

// The user's act, with the boxes it shows answered in order: each of them comes, and no other.
// The caller checks QTest::currentTestFailed() before going on.
void actAnswering(InteractionScript& script, const QList<Box>& boxes,
                  const std::function<void()>& act);

// A row's window on its fixture, opened under a script that answers its boxes: a box nobody
// expects, also one the opening shows, fails the row.
class RowWindow {
public:
    // `fixed` runs between the fixture and the opening: to read what the tables held before
    // the window saw them.
    template <OpensAWindow Row>
    RowWindow(FixtureDb& db, const Row& row, const std::function<void()>& fixed = {}) {
        row.fixture(db);
        if (fixed) {
            fixed();
        }
        window_ = row.open();
    }

    QWidget* window() const { return window_; }
    InteractionScript& script() { return script_; }

    // The user's act in the window, as actAnswering runs it.
    void act(const QList<Box>& boxes, const std::function<void()>& act) {
        actAnswering(script_, boxes, act);
    }

private:
    InteractionScript script_;
    QWidget* window_ = nullptr;
};

// What the user sees of a window once a row's acts are over, as a text the row reads from it,
// and what a table holds, as the "ID:number" pairs of a statement: compared together, so that a
// failure shows both.
struct Seen {
    QString shown;
    QString stored;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen seenIn(QWidget* w, const std::function<QString(QWidget*)>& shown, const QString& steps);

// How a comparison of what was seen reports it.
char* toString(const Seen& seen);

}  // namespace testsupport
