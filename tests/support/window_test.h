#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "fixture_db.h"
#include "session/shared_connection.h"

// What the window tests share.
namespace testsupport {

// Every row of a statement, its values joined by "|", NULL written as "NULL".
inline QStringList table(db::Connection& conn, const QString& sql,
                         const QVariantList& params = {}) {
    QStringList out;
    for (const db::Row& row : conn.query(sql, params)) {
        QStringList values;
        for (int i = 0; i < row.columnCount(); ++i) {
            values << (row.isNull(i) ? QStringLiteral("NULL") : row.text(i));
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList table(const QString& sql, const QVariantList& params = {}) {
    return table(gConn, sql, params);
}

inline QStringList table(FixtureDb& db, const QString& sql, const QVariantList& params = {}) {
    return table(db.conn(), sql, params);
}

}  // namespace testsupport
