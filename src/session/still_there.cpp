#include "session/still_there.h"

#include "session/shared_connection.h"
#include "session/write_under.h"

namespace session {

HeldPredicate HeldBy(const ShownRecord& record) {
    QList<const HeldValue*> held;
    if (record.identity) {
        held << &*record.identity;
    }
    for (const HeldValue& value : record.alsoHolds) {
        held << &value;
    }
    held << &record.key;
    HeldPredicate predicate;
    QStringList terms;
    for (const HeldValue* value : held) {
        // A plain `=` is never true for a NULL, so a NULL held matches only through IS NULL.
        terms << QStringLiteral("(%1 = ? OR (%1 IS NULL AND ? IS NULL))").arg(value->column);
        predicate.params << value->value << value->value;
    }
    predicate.sql = terms.join(QStringLiteral(" AND "));
    return predicate;
}

bool StillThere(const ShownRecord& record) {
    const HeldPredicate held = HeldBy(record);
    return gConn
               .scalar(
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(record.table, held.sql),
                   held.params)
               .toLongLong() > 0;
}

}  // namespace session
