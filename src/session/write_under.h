#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace session {

// The record a window shows, as it read it: its table, its identity (0 when it shows none) and
// the code that rows of other tables are filed under. The table and column names are the
// caller's constants.
struct ShownRecord {
    QString table;
    QString idColumn;
    QVariant id;
    QString codeColumn;
    QVariant code;
};

enum class WriteUnder { Written, RecordGone, NotWritten };

// Runs a write of rows filed under the record's code in one transaction, only while the record
// is still stored under that code (StillThere): a record removed, or removed and added again by
// another console, gains nothing. The write answers whether it wrote; nothing is kept unless it
// did. The transaction is over when this returns, so the caller may speak.
WriteUnder WriteUnderRecord(const ShownRecord& record, const std::function<bool()>& write);

}  // namespace session
