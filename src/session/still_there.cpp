#include "session/still_there.h"

#include "session/shared_connection.h"
#include "session/write_under.h"

namespace session {

namespace {

// The column on the left, so that its collation decides; takes the held value twice.
QString holds(const QString& column) {
    return QStringLiteral("(%1 = ? OR (%1 IS NULL AND ? IS NULL))").arg(column);
}

}  // namespace

bool StillThere(const ShownRecord& record) {
    const HeldValue& identity = record.identity;
    const HeldValue& code = record.code;
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3")
                           .arg(record.table, holds(identity.column), holds(code.column)),
                       {identity.value, identity.value, code.value, code.value})
               .toLongLong() > 0;
}

}  // namespace session
