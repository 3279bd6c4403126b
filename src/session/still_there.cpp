#include "session/still_there.h"

#include "session/shared_connection.h"

namespace session {

bool StillThere(const QString& table, const QString& idColumn, const QVariant& id,
                const QString& codeColumn, const QVariant& code) {
    return gConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                           .arg(table, idColumn, codeColumn),
                       {id, code})
               .toLongLong() > 0;
}

}  // namespace session
