#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include "db/connection.h"

namespace testsupport {

// A fresh embedded database with the whole schema, in a folder of its own that goes away
// with the fixture. By default it becomes the console's shared connection (gConn).
class FixtureDb {
public:
    explicit FixtureDb(bool shared = true);
    ~FixtureDb();
    FixtureDb(const FixtureDb&) = delete;
    FixtureDb& operator=(const FixtureDb&) = delete;

    db::Connection& conn();
    QString file() const { return file_; }
    QString connectionString() const;
    // How an ODBC connection's driver reports its columns' types: as SQL Server's driver does
    // (exact NUMERIC, DECIMAL and MONEY; FLOAT and REAL approximate), or as the SQLite driver
    // does (every number SQL_DOUBLE, a DECIMAL a text).
    enum class OdbcTypes { SqlServer, SQLite };
    // The same file through the SQLite ODBC driver, with the console's SQL Server functions
    // loaded: the console's ODBC path, on which exact numbers arrive as their digits.
    QString odbcConnectionString(OdbcTypes types = OdbcTypes::SqlServer) const;
    // Makes the shared connection, and every reopening of it, take the ODBC path.
    void shareOverOdbc();
    QString folder() const { return dir_.path(); }

    // Runs one statement for the fixture's rows; a NULL among the values may have no type.
    FixtureDb& exec(const QString& sql, const QVariantList& params = {});

    // A small organization: categories, departments with superiors, posts, employees.
    FixtureDb& addOrganization();

private:
    QTemporaryDir dir_;
    QString file_;
    bool shared_;
    db::Connection own_;
};

// A fixture row's values as the connection takes them: a NULL of no type, which the connection
// refuses from every window, becomes a NULL text, which the embedded database stores alike.
QVariantList typedNulls(QVariantList values);

// Rewrites the per-user database settings (section "DBConfig"); returns the file.
QString writeDbSettings(const QString& server, const QString& user, const QString& password,
                        const QString& database);

}  // namespace testsupport
