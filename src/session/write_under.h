#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace session {

// The record a window shows, captured once when the window shows it: its table, its identity
// (0 when it shows none) and the code that rows of other tables are filed under. The table and
// column names are the caller's constants. A window keeps this value and hands it to every
// write of rows filed under the record; it never reads the identity again by code.
struct ShownRecord {
    QString table;
    QString idColumn;
    QVariant id;
    QString codeColumn;
    QVariant code;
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
// record is still stored under its code (StillThere): a record removed, or removed and added
// again by another console, gains nothing. Nothing is kept unless the write wrote. The
// transaction is over when this returns, so the caller may speak. With a record gone, `gone`
// receives its place in `records`.
WriteUnder WriteUnderRecords(const QList<ShownRecord>& records, const std::function<Wrote()>& write,
                             qsizetype* gone = nullptr);
WriteUnder WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write);

// What a window does, after the transaction, when its write did not land.
struct NotWritten {
    // Says "…已不存在，列表将重新读取" and reads the list again.
    std::function<void()> recordGone;
    // The row written to is gone; required where the write can answer RowGone.
    std::function<void()> rowGone = {};
    // The window's own refusal, said after the transaction.
    std::function<void()> refused = {};
};

// WriteUnderRecord, then the answer for a write that did not land; true when written.
bool WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write,
                      const NotWritten& answers);

}  // namespace session
