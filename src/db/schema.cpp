#include "db/schema.h"

#include <QFile>

#include "db/connection.h"

namespace db {

void createSchema(Connection& connection) {
    QFile file(QStringLiteral(":/db/schema/sqlite.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw DbError(-1, QStringLiteral("数据库结构脚本缺失"));
    }
    connection.runScript(QString::fromUtf8(file.readAll()));
}

}  // namespace db
