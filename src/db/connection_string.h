#pragma once

#include <QMap>
#include <QString>

namespace db {

enum class Engine { SQLite, SqlServer, Odbc };

// What Qt needs to open a connection described by one of the console's connection strings.
struct ConnectionTarget {
    Engine engine = Engine::SQLite;
    QString driver;        // Qt driver name: QSQLITE or QODBC
    QString databaseName;  // file path (SQLite) or ODBC connection string
};

// Splits "key=value;key='value';..." into keys (lower case) and values; quotes around a
// value are removed.
QMap<QString, QString> parseConnectionString(const QString& text);

// Translates:
//   Provider=SQLOLEDB...;User ID=..;Password=..;Initial Catalog=..;Data Source=..
//       -> FreeTDS over ODBC (TDS 7.4, UTF-8)
//   Provider=SQLite;Data Source=<file> -> the embedded engine
//   Driver=... or Provider=MSDASQL;Driver=... -> that ODBC connection as it stands
// Throws DbError for anything else; the message never repeats the string.
ConnectionTarget translateConnectionString(const QString& text);

// Quotes an ODBC attribute value when it holds characters with a meaning of their own.
QString odbcValue(const QString& value);

}  // namespace db
