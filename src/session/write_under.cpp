#include "session/write_under.h"

#include "session/shared_connection.h"
#include "session/still_there.h"

namespace session {

ShownRecord CaptureByCode(const QString& table, const QString& idColumn, const QString& codeColumn,
                          const QVariant& code) {
    const QVariant id = gConn.scalar(
        QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ?").arg(idColumn, table, codeColumn),
        {code});
    return {.table = table,
            .identity = HeldValue{idColumn, id.isNull() ? QVariant(qint64(0)) : id},
            .key = {codeColumn, code}};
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

bool ReadUnderRecord(const ShownRecord& record, const std::function<void()>& read,
                     const Answer& unlist) {
    try {
        return ReadUnderRecord(record, read);
    } catch (...) {
        unlist();
        throw;
    }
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

bool WriteUnderRecord(const ShownRecord& record, const std::function<bool()>& writeRow,
                      const RowNotWritten& answers) {
    const WriteUnder outcome = WriteUnderRecord(record, [&] { return WroteRow(writeRow()); });
    if (outcome == WriteUnder::RecordGone) {
        answers.recordGone();
    } else if (outcome == WriteUnder::RowGone) {
        answers.rowGone();
    }
    return outcome == WriteUnder::Written;
}

bool WriteUnderRecord(const ShownRecord& record, const std::function<Wrote()>& write,
                      const RefusedOrGone& answers) {
    switch (WriteUnderRecord(record, write)) {
        case WriteUnder::Written:
            return true;
        case WriteUnder::Refused:
            answers.refused();
            break;
        // A write with no row of its own reports none gone; were it to, its record is no longer
        // as shown either.
        case WriteUnder::RowGone:
        case WriteUnder::RecordGone:
            answers.recordGone();
            break;
    }
    return false;
}

void DeleteShownRow(const ShownRecord& record) {
    const HeldPredicate held = HeldBy(record);
    gConn.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(record.table, held.sql), held.params);
}

void DeleteFiledRows(const ShownRecord& record, const QString& table, const QString& codeColumn) {
    gConn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NOT EXISTS (SELECT 1 FROM %3 WHERE "
                              "%4 = ?)")
                   .arg(table, codeColumn, record.table, record.key.column),
               {record.key.value, record.key.value});
}

bool DeleteWithRows(const ShownRecord& record, const QList<FiledRows>& rows, const Answer& gone) {
    return DeleteWithRows(record, rows, {.refuses = [] { return false; }, .refused = gone}, gone);
}

bool DeleteWithRows(const ShownRecord& record, const QList<FiledRows>& rows,
                    const DeleteRefusal& refusal, const Answer& gone) {
    return WriteUnderRecord(
        record,
        [&] {
            if (refusal.refuses()) {
                return Wrote::Refused;
            }
            DeleteShownRow(record);
            for (const FiledRows& filed : rows) {
                DeleteFiledRows(record, filed.table, filed.codeColumn);
            }
            return Wrote::Yes;
        },
        RefusedOrGone{.recordGone = gone, .refused = refusal.refused});
}

}  // namespace session
