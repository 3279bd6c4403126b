#include "db/schema.h"

#include <QFile>
#include <QRegularExpression>

#include "db/connection.h"

namespace db {

namespace {

// The script's statements, each made to skip what the file already has.
QStringList schemaStatements() {
    QFile file(QStringLiteral(":/db/schema/sqlite.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw DbError(-1, QStringLiteral("数据库结构脚本缺失"));
    }
    static const QRegularExpression create(
        QStringLiteral("^CREATE( UNIQUE)? (TABLE|INDEX) (?!IF NOT EXISTS)"),
        QRegularExpression::MultilineOption);
    QString script = QString::fromUtf8(file.readAll());
    script.replace(create, QStringLiteral("CREATE\\1 \\2 IF NOT EXISTS "));
    return splitScript(script);
}

}  // namespace

void createSchema(Connection& connection) {
    // Read and split once: windows that reopen the connection run the check on every opening.
    static const QStringList statements = schemaStatements();
    connection.runStatements(statements);
}

}  // namespace db
