#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace session {

// Where an ordered list of steps lives: the table, its identity and number columns and, when
// the table holds several lists, the column naming the list with the value of this one. The
// names are the caller's constants; every value is bound.
struct StepList {
    QString table;
    QString idColumn;
    QString numberColumn;
    QString ownerColumn;
    QVariant owner;
    // The condition a row of the list meets to be listed, on the table's own columns (the
    // caller's constant): a row the window does not list, such as a stopped subject, is no part
    // of the order it rewrites. Empty when the window lists every row.
    QString listedWhen = {};
};

// The condition of a list whose window lists a step only while its department (部门编号) and its
// post (岗位编号) are there, as a listing that joins 职能部门new and 岗位信息new does.
QString DepartmentAndPostThere(const QString& table);

// A row of a list as the window listed it: its identity and the number it held then, none for a
// NULL.
struct ListedStep {
    qint64 id;
    std::optional<qint64> number;
};

// The number a row was listed with, from the value read.
inline std::optional<qint64> ListedNumber(const QVariant& stored) {
    return stored.isNull() ? std::nullopt : std::optional<qint64>(stored.toLongLong());
}

// Each operation is all or nothing: it runs in a transaction of its own, or joins the one the
// caller has open on the connection. False means that the list no longer is as the caller saw
// it; nothing was written, and a caller's open transaction is then bound to roll back.
// Every row is given as listed, with the number the window listed it with, never one read
// afresh: a number the console derives from its list is written only while each listed row it
// relies on still holds the number it was listed with.

// Gives the step its neighbour's listed number and the neighbour the step's, each only while it
// still holds the number it was listed with.
bool SwapStepNumbers(db::Connection& conn, const StepList& list, const ListedStep& step,
                     const ListedStep& neighbour);

// Deletes the step while it holds the number it was listed with, and lowers every greater number
// of the list by one, stopped steps included; when another step of the list, stopped or not,
// still holds that number, or the step was listed without one, no number is lowered.
bool RenumberFollowingSteps(db::Connection& conn, const StepList& list, const ListedStep& step);

// Gives the step the number `to`, one from the number it was listed with. The neighbour, when
// there is one, takes the step's number when it was listed with `to`, and otherwise keeps its
// number: so a step leaves a group of equal numbers and joins the next one, its old companions
// staying where they are. Either way the neighbour must still hold the number it was listed with.
bool MoveStepNumber(db::Connection& conn, const StepList& list, const ListedStep& step, qint64 to,
                    const std::optional<ListedStep>& neighbour);

// Numbers the listed rows 1..n in the order given, each row given with the number it was listed
// with, and only while the list is as the window listed it: every row still holds that number,
// and no row has joined the list or left it. Steps of one number are numbered apart.
bool RewriteStepOrder(db::Connection& conn, const StepList& list, const QList<ListedStep>& order);

// A listed step and the number it is to take, none for a NULL.
struct PlacedStep {
    ListedStep step;
    std::optional<qint64> number;
};

// Gives each step the number asked, each only while it still holds the number it was listed
// with: a move that writes the rows' positions rather than swapping the numbers they hold.
bool PlaceSteps(db::Connection& conn, const StepList& list, const QList<PlacedStep>& steps);

// How a new row placed after the listed ones is numbered.
enum class Appended {
    // Its place in the list (their count + 1), or one above the highest listed number where that
    // is higher (the numbers skip, so a listed row may hold the count + 1 itself).
    AtPlace,
    // One above the highest listed number, 1 when none is numbered: rows sharing a number leave
    // no gap after them.
    AfterHighest,
    // Their count + 1, whatever numbers they hold: a list whose numbers the user may type.
    AtCount,
    // AtPlace, raised above every number a row of the list that the window does not list holds
    // (a step whose post is gone): for a list whose numbers never repeat.
    AfterUnlisted,
};

class ProposedStep;

// The number for a new row after the rows of the list as the window listed them.
ProposedStep ProposeStep(db::Connection& conn, const StepList& list,
                         const QList<ListedStep>& listed, Appended rule = Appended::AtPlace);

// Runs `write` with the proposed number only while the listing it was proposed from stands:
// every listed row still holds the number it was listed with, no row has joined the list or left
// it, and the rule still gives that number (no row the window does not list has taken it). A row
// another console added or renumbered meanwhile could hold the number.
bool WriteProposed(db::Connection& conn, const ProposedStep& proposal,
                   const std::function<void(qint64 number)>& write);

// The number a window proposes for a new row, one with the listing it was proposed from: the
// list, its rows as listed and the rule. Only WriteProposed writes it, and only while that
// listing stands, so a proposal is never checked against a list read since; a window that reads
// its list again during an add proposes anew or ends the add.
class ProposedStep {
public:
    qint64 number() const { return number_; }

private:
    ProposedStep(const StepList& list, const QList<ListedStep>& listed, Appended rule,
                 qint64 number)
        : list_(list), listed_(listed), rule_(rule), number_(number) {}

    friend ProposedStep ProposeStep(db::Connection& conn, const StepList& list,
                                    const QList<ListedStep>& listed, Appended rule);
    friend bool WriteProposed(db::Connection& conn, const ProposedStep& proposal,
                              const std::function<void(qint64 number)>& write);

    StepList list_;
    QList<ListedStep> listed_;
    Appended rule_;
    qint64 number_;
};

// Whether the row of that identity is still listed, whatever its number: after an operation said
// false, it tells a row renumbered meanwhile from one gone.
bool StillListed(db::Connection& conn, const StepList& list, qint64 id);

// Whether a row the window lists holds the value in the column (the caller's constant, compared
// under its collation): a check the design makes against the window's list before a write, made
// in the table inside the write's transaction.
bool ListedRowHolds(db::Connection& conn, const StepList& list, const QString& column,
                    const QVariant& value);

}  // namespace session
