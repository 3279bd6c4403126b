#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "db/connection_string.h"
#include "db/db_error.h"
#include "db/rows.h"

class QSqlQuery;

namespace db {

// The row a forward read stands on; valid only while the callback that receives it runs.
class CurrentRow {
public:
    int columnCount() const { return columns_.count(); }
    QVariant value(int i) const;
    // Throws DbError when the result has no such column.
    QVariant value(const QString& name) const;
    bool isNull(int i) const;
    // NULL reads as an empty text.
    QString text(int i) const { return value(i).toString(); }
    QString text(const QString& name) const { return value(name).toString(); }

private:
    friend class Connection;
    CurrentRow(const QSqlQuery& query, const Columns& columns) : query_(query), columns_(columns) {}
    const QSqlQuery& query_;
    const Columns& columns_;
};

// One database connection. Every statement binds its values; failures raise DbError
// with the provider's number and message.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (or reopens) on one of the console's connection strings. An embedded database
    // file that is new receives the schema.
    void open(const QString& connectionString);
    void close();
    bool isOpen() const;
    Engine engine() const { return engine_; }

    // Seconds a connection attempt may take; 30 unless changed.
    void setLoginTimeout(int seconds) { loginTimeout_ = seconds; }

    Rows query(const QString& sql, const QVariantList& params = {});
    // Reads a result row by row, forward only, keeping none of it: each row is handed to the
    // callback while it is current. An exception from the callback ends the read and passes on.
    void forEach(const QString& sql, const QVariantList& params,
                 const std::function<void(const CurrentRow&)>& each);
    // The first column of the first row, or a null value when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a statement; returns the rows it changed.
    qint64 exec(const QString& sql, const QVariantList& params = {});
    // Runs an INSERT into a table with an identity column; returns the new identity.
    qint64 insert(const QString& sql, const QVariantList& params = {});
    // Runs a script of statements separated by ";" at line ends, in one transaction.
    void runScript(const QString& script);

    QSqlDatabase database() const;

private:
    friend class Transaction;
    void requireOpen() const;
    QVariant bindable(const QVariant& value) const;
    void prepareAndRun(class QSqlQuery& q, const QString& sql, const QVariantList& params);

    QString name_;
    Engine engine_ = Engine::SQLite;
    int loginTimeout_ = 30;
    bool inTransaction_ = false;
    bool registered_ = false;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// Splits a script into statements at ";" ending a line (outside quotes); "--" comments dropped.
QStringList splitScript(const QString& script);

}  // namespace db
