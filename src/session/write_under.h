#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <concepts>
#include <functional>
#include <type_traits>

namespace session {

// A column of the shown row and the value it held when the window showed it, as read (a NULL
// stays a null value). The column is the caller's constant, a column and never an expression.
struct HeldValue {
    QString column;
    QVariant value;
};

// The record a window shows, captured once when the window shows it: the values its row must
// still hold. `identity` tells the row apart: its identity column (0 when the window shows
// none), or for a table without one a column read with the code. `code` is what rows of other
// tables are filed under. A window keeps this value and hands it to every write of rows filed
// under the record; it never reads the identity again by code.
struct ShownRecord {
    QString table;
    HeldValue identity;
    HeldValue code;
};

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

// Runs a read of rows filed under the record's code in one transaction with the check that the
// record's row still holds what the window captured: the rows under a code another record holds
// now are never listed as the window's. False, and nothing read, when the record is gone; the
// transaction is over when this returns, so the caller may speak.
bool ReadUnderRecord(const ShownRecord& record, const std::function<void()>& read);

// One answer of a window to a write that did not land. It has no empty form, so a NotWritten
// that leaves an answer out does not compile.
class Answer {
public:
    template <std::invocable F>
    requires(!std::same_as<std::remove_cvref_t<F>, Answer>) Answer(F answer)
        : answer_(std::move(answer)) {}
    void operator()() const { answer_(); }

private:
    std::function<void()> answer_;
};

// What a window does, after the transaction, when its write did not land; every answer is
// given, by name. A write that cannot answer one is given what would be true if it did: what
// is gone, and the list read again.
struct NotWritten {
    // Says "…已不存在，列表将重新读取" and reads the list again.
    Answer recordGone;
    // The row written to is gone.
    Answer rowGone;
    // The window's own refusal, said after the transaction.
    Answer refused;
};

// WriteUnderRecord, then the answer for a write that did not land; true when written.
bool WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write,
                      const NotWritten& answers);

// Deletes the record a window shows, by its identity, with the rows filed under its code, in
// one transaction and only while the record is still as shown; the rows stay while another
// record still holds the code. `gone` runs after the transaction when the record was gone.
// True when deleted. The table and column names are the caller's constants.
bool DeleteWithRows(const ShownRecord& record, const QString& rowsTable,
                    const QString& rowsCodeColumn, const std::function<void()>& gone);

}  // namespace session
