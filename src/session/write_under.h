#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <concepts>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace session {

// A column of the shown row and the value it held when the window showed it, as read (a NULL
// stays a null value). The column is the caller's constant, a column and never an expression.
struct HeldValue {
    QString column;
    QVariant value;
};

// The record a window shows, captured once when the window shows it: the values its row must
// still hold, each named for what it is. A window keeps this value and hands it to every write
// of rows filed under the record; it never reads the identity again by code.
struct ShownRecord {
    QString table;
    // The row's identity column and the identity read with it (0 when the window shows none);
    // empty for a table without one.
    std::optional<HeldValue> identity = {};
    // Further values the row must still hold as shown: what tells apart the row of a table
    // without an identity (a name read with the code), or a flag the record is shown for.
    QList<HeldValue> alsoHolds = {};
    // The value the window knows the record by, as read: its code, or its name where the table
    // has no code (a payment method, an urgency level), or what a row is kept for (a grant's
    // post). The row must still hold it too. Rows of other tables filed under the record are
    // listed, written and deleted under this value.
    HeldValue key;

    // The identity read with the row: 0 when the window shows no record, or its table has none.
    qint64 id() const { return identity ? identity->value.toLongLong() : 0; }
};

// The record of a table with an identity column, as read with its row.
inline ShownRecord RecordWithId(const QString& table, HeldValue identity, HeldValue key) {
    return {.table = table, .identity = std::move(identity), .key = std::move(key)};
}

// Captures the record a window is opened for by its code, once, when it shows it: the identity
// stored under that code now (0 when none is).
ShownRecord CaptureByCode(const QString& table, const QString& idColumn, const QString& codeColumn,
                          const QVariant& code);

// What a write of rows under a record did: wrote them; refused (the window's own check said
// no, and the window says why); or found the row it writes to gone.
enum class Wrote { Yes, Refused, RowGone };

// A write aimed at one row: written, or that row is gone.
inline Wrote WroteRow(bool written) {
    return written ? Wrote::Yes : Wrote::RowGone;
}

enum class WriteUnder { Written, Refused, RowGone, RecordGone };

// Runs a write of rows filed under the records' codes in one transaction, only while every
// record's row still holds what the window captured (StillThere): a record removed, or removed
// and added again by another console, gains nothing. Nothing is kept unless the write wrote. The
// transaction is over when this returns, so the caller may speak. With a record gone, `gone`
// receives its place in `records`.
WriteUnder WriteUnderRecords(const QList<ShownRecord>& records, const std::function<Wrote()>& write,
                             qsizetype* gone = nullptr);
WriteUnder WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write);

// What a window gives the piece to run: it has no empty form (an aggregate that leaves it out
// does not compile, and an empty std::function is refused where it is made), and it takes only
// what returns R, so that a check is never taken for an answer, nor an answer for a check.
template <typename R>
class Given {
public:
    template <std::invocable F>
    requires(!std::same_as<std::remove_cvref_t<F>, Given> &&
             std::same_as<std::invoke_result_t<F>, R>) Given(F given)
        : given_(std::move(given)) {
        if (!given_) {
            throw std::invalid_argument("session: an answer or a check needs something to do");
        }
    }
    R operator()() const { return given_(); }

private:
    std::function<R()> given_;
};

// One answer of a window to a write that did not land.
using Answer = Given<void>;
// A check the design makes before a write or delete, run in the database inside its
// transaction: true refuses.
using Check = Given<bool>;

// Runs a read of rows filed under the record's code in one transaction, after the check that the
// record's row still holds what the window captured. False, and nothing read, when it does not:
// a record removed, or removed and added again under its code, before the check lists nothing.
// The transaction is over when this returns, so the caller may speak.
// On SQLite the check and the read see one snapshot: the rows read are those filed under the code
// while the record was there as captured. On SQL Server's default READ COMMITTED each statement
// sees what is committed when it runs and holds nothing after it: another console can remove the
// record, or remove it and add another under its code, between the check and the read's
// statements, and the read then lists that one's rows. Writes check again in their own
// transaction.
// The read shows no box and traps none of its failures: a failure ends the transaction and goes
// on to the caller, whose trap says it once the transaction is over.
bool ReadUnderRecord(const ShownRecord& record, const std::function<void()>& read);

// ReadUnderRecord for a read that fills what the window shows: when the check or the read fails,
// `unlist` runs once the transaction is over and leaves the window as for a record gone, with
// nothing of that record or of the one shown before; the failure then goes on to the caller.
bool ReadUnderRecord(const ShownRecord& record, const std::function<void()>& read,
                     const Answer& unlist);

// What a window does, after the transaction, when its write did not land; every answer is
// given, by name.
struct NotWritten {
    // Says "…已不存在，列表将重新读取" and reads the list again.
    Answer recordGone;
    // The row written to is gone.
    Answer rowGone;
    // The window's own refusal, said after the transaction.
    Answer refused;
};

// The answers of a write aimed at one row, which the window never refuses.
struct RowNotWritten {
    Answer recordGone;
    Answer rowGone;
};

// The answers of a write that may refuse but has no row of its own to find gone: an insert
// filed under the record, a write to the record's own row, a delete the window checks first.
struct RefusedOrGone {
    Answer recordGone;
    Answer refused;
};

// WriteUnderRecord, then the answer for a write that did not land; true when written. The
// write's result says which answers it can need: a write that returns nothing lands whenever the
// record is there, one that returns a bool writes one row that may be gone, and one that returns
// Wrote may also refuse.
bool WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write,
                      const NotWritten& answers);
bool WriteUnderRecord(const ShownRecord& record, const std::function<bool()>& writeRow,
                      const RowNotWritten& answers);
// A write that returns Wrote::Yes or Wrote::Refused.
bool WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write,
                      const RefusedOrGone& answers);
template <std::invocable F>
requires std::same_as < std::invoke_result_t<F>,
void > bool WriteUnderRecord(const ShownRecord& record, F&& write, const Answer& recordGone) {
    const WriteUnder outcome = WriteUnderRecord(record, [&] {
        write();
        return Wrote::Yes;
    });
    if (outcome == WriteUnder::RecordGone) {
        recordGone();
    }
    return outcome == WriteUnder::Written;
}

// Inside a write under the record: deletes the record's own row, the one that still holds every
// value the window captured.
void DeleteShownRow(const ShownRecord& record);
// Inside a write under the record: deletes the rows filed under its code in `table`, kept while
// another row of the record's table holds that code. The names are the caller's constants.
void DeleteFiledRows(const ShownRecord& record, const QString& table, const QString& codeColumn);

// Where rows filed under a record's code are kept.
struct FiledRows {
    QString table;
    QString codeColumn;
};

// Deletes the record a window shows with the rows filed under its code, in one transaction and
// only while the record is still as shown; the rows stay while another record still holds the
// code. `gone` runs after the transaction when the record was gone. True when deleted.
bool DeleteWithRows(const ShownRecord& record, const QList<FiledRows>& rows, const Answer& gone);

// The same for a delete the design checks first (children, rows filed under the record): the
// check reads the database inside the delete's transaction; when it refuses, nothing is deleted
// and `refused` speaks after the transaction.
struct DeleteRefusal {
    Check refuses;
    Answer refused;
};
bool DeleteWithRows(const ShownRecord& record, const QList<FiledRows>& rows,
                    const DeleteRefusal& refusal, const Answer& gone);

}  // namespace session
