#pragma once

#include <QList>
#include <QString>
#include <QVariant>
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
};

// Each operation is all or nothing: it runs in a transaction of its own, or joins the one the
// caller has open on the connection. False means that the list no longer is as the caller saw
// it; nothing was written, and a caller's open transaction is then bound to roll back.

// Gives the step its neighbour's number and the neighbour the step's. Each row changes only
// while it still holds the number expected of it.
bool SwapStepNumbers(db::Connection& conn, const StepList& list, qint64 stepId, qint64 stepNumber,
                     qint64 neighbourId, qint64 neighbourNumber);

// Deletes the step, which holds number k, and lowers every greater number of the list by one,
// stopped steps included; when another step of the list, stopped or not, still holds k, no
// number is lowered.
bool RenumberFollowingSteps(db::Connection& conn, const StepList& list, qint64 stepId, qint64 k);

// Gives the step, which holds number `from`, the number `to`. The neighbour, when there is one,
// takes `from` only while it holds `to`, and otherwise keeps its number: so a step leaves a
// group of equal numbers and joins the next one, its old companions staying where they are.
bool MoveStepNumber(db::Connection& conn, const StepList& list, qint64 stepId, qint64 from,
                    qint64 to, std::optional<qint64> neighbourId);

// Numbers the steps 1..n in the order given.
bool RewriteStepOrder(db::Connection& conn, const StepList& list, const QList<qint64>& stepIds);

}  // namespace session
