#include "session/write_under.h"

#include "session/shared_connection.h"
#include "session/still_there.h"

namespace session {

ShownRecord CaptureByCode(const QString& table, const QString& idColumn, const QString& codeColumn,
                          const QVariant& code) {
    const QVariant id = gConn.scalar(
        QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ?").arg(idColumn, table, codeColumn),
        {code});
    return {table, {idColumn, id.isNull() ? QVariant(qint64(0)) : id}, {codeColumn, code}};
}

WriteUnder WriteUnderRecords(const QList<ShownRecord>& records, const std::function<Wrote()>& write,
                             qsizetype* gone) {
    db::Transaction transaction(gConn);
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!StillThere(records[i])) {
            if (gone != nullptr) {
                *gone = i;
            }
            return WriteUnder::RecordGone;
        }
    }
    switch (write()) {
        case Wrote::Refused:
            return WriteUnder::Refused;
        case Wrote::RowGone:
            return WriteUnder::RowGone;
        case Wrote::Yes:
            break;
    }
    transaction.commit();
    return WriteUnder::Written;
}

WriteUnder WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write) {
    return WriteUnderRecords({record}, write);
}

bool ReadUnderRecord(const ShownRecord& record, const std::function<void()>& read) {
    db::Transaction transaction(gConn);
    const bool there = StillThere(record);
    if (there) {
        read();
    }
    // Nothing was written: a commit leaves a transaction this one joined as it was.
    transaction.commit();
    return there;
}

bool WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write,
                      const NotWritten& answers) {
    switch (WriteUnderRecord(record, write)) {
        case WriteUnder::Written:
            return true;
        case WriteUnder::RecordGone:
            answers.recordGone();
            break;
        case WriteUnder::RowGone:
            answers.rowGone();
            break;
        case WriteUnder::Refused:
            answers.refused();
            break;
    }
    return false;
}

bool DeleteWithRows(const ShownRecord& record, const QString& rowsTable,
                    const QString& rowsCodeColumn, const std::function<void()>& gone) {
    return WriteUnderRecord(
        record,
        [&] {
            gConn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                           .arg(record.table, record.identity.column),
                       {record.identity.value});
            gConn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NOT EXISTS (SELECT 1 FROM "
                                      "%3 WHERE %4 = ?)")
                           .arg(rowsTable, rowsCodeColumn, record.table, record.code.column),
                       {record.code.value, record.code.value});
            return Wrote::Yes;
        },
        {.recordGone = gone, .rowGone = gone, .refused = gone});
}

}  // namespace session
