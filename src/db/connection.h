#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

#include "db/connection_string.h"
#include "db/db_error.h"
#include "db/rows.h"

class QSqlError;
class QSqlField;
class QSqlQuery;

namespace db {

// A failure the provider reported, as the console raises it: the provider's number (-1 when
// it gives none) and its message.
DbError errorOf(const QSqlError& e);

// How the values of a result column are taken from the driver, so that both engines hand the
// same values over: exact numbers (NUMERIC, DECIMAL, MONEY), which ODBC hands over as their
// digits, keep them; approximate ones (float, real, double) are doubles.
enum class Reading : quint8 { Plain, ExactNumber, ApproximateNumber, Bytes };
Reading readingOf(const QSqlField& field);
// A value as the console reads it: NULL as a null text (a null byte array for binary columns),
// an exact number written as the embedded database writes the same value ("100.00" reads
// "100", ".50" reads "0.5", ".00" reads "0"), an approximate one as a double.
QVariant readValue(const QVariant& value, Reading reading);

// The row a forward read stands on; valid only while the callback that receives it runs.
class CurrentRow {
public:
    int columnCount() const { return columns_.count(); }
    QVariant value(int i) const;
    // Throws DbError when the result has no such column.
    QVariant value(const QString& name) const;
    bool isNull(int i) const;
    // Index of a column by name; throws DbError when the result has no such column.
    int column(const QString& name) const { return columns_.require(name); }
    // NULL reads as an empty text.
    QString text(int i) const { return value(i).toString(); }
    QString text(const QString& name) const { return value(name).toString(); }

private:
    friend class Connection;
    CurrentRow(const QSqlQuery& query, const Columns& columns, const std::vector<Reading>& readings)
        : query_(query), columns_(columns), readings_(readings) {}
    const QSqlQuery& query_;
    const Columns& columns_;
    // One per column; none on the embedded database, whose values need no taking.
    const std::vector<Reading>& readings_;
};

// One database connection. Every statement binds its values; failures raise DbError
// with the provider's number and message. A statement started while a forEach on the
// connection is still reading, a transaction's start and commit included, is refused with
// DbError: SQL Server through FreeTDS allows one open result per connection, and SQLite, which
// allows more, would hide the fault.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (or reopens) on one of the console's connection strings. A missing embedded
    // database file is created with the schema first; an existing one gets the tables it lacks.
    // An embedded file whose indexes were built under another version of the comparison rule
    // (db/collation.h) has them rebuilt first, in one transaction. Where two values of a unique
    // index now compare equal, the file is left as it was, the connection stays closed and the
    // DbError names the table, the columns and the values.
    void open(const QString& connectionString);
    void close();
    bool isOpen() const;
    Engine engine() const { return engine_; }

    // Seconds a connection attempt may take; 30 unless changed.
    void setLoginTimeout(int seconds) { loginTimeout_ = seconds; }

    Rows query(const QString& sql, const QVariantList& params = {});
    // Reads a result row by row, forward only, keeping none of it: each row is handed to the
    // callback while it is current. An exception from the callback ends the read and passes on.
    // The callback runs no statement on this connection; read the rows whole to write after.
    void forEach(const QString& sql, const QVariantList& params,
                 const std::function<void(const CurrentRow&)>& each);
    // The first column of the first row, or a null value when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a statement; returns the rows it changed.
    qint64 exec(const QString& sql, const QVariantList& params = {});
    // Runs an UPDATE or DELETE aimed at one row; false when it wrote none, that is when the
    // row is gone.
    [[nodiscard]] bool execOne(const QString& sql, const QVariantList& params = {});
    // Runs an INSERT into a table with an identity column; returns the new identity.
    qint64 insert(const QString& sql, const QVariantList& params = {});
    // Runs a script of statements separated by ";" at line ends, in one transaction.
    void runScript(const QString& script);
    // Runs statements already split, in one transaction.
    void runStatements(const QStringList& statements);

    QSqlDatabase database() const;

    // Sees every statement the connection runs, with the values bound to it, before it runs;
    // none by default. For measuring what a window reads.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& bound)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

    // Creates an embedded database file whole or not at all: the schema, then what fill adds.
    // The file is readable by its owner alone. Returns false, leaving the file alone, when it
    // exists already.
    static bool createEmbeddedFile(const QString& file,
                                   const std::function<void(Connection&)>& fill = {});

private:
    friend class Transaction;
    void openTarget(const ConnectionTarget& target);
    void rebuildIndexesUnderTheRule(const QString& file);
    void recordCollationVersion();
    void requireOpen() const;
    // requireOpen, and no forEach still reading.
    void requireIdle() const;
    void prepareAndRun(class QSqlQuery& q, const QString& sql, const QVariantList& params);
    std::vector<Reading> readingsOf(const QSqlQuery& q) const;

    QString name_;
    Engine engine_ = Engine::SQLite;
    int loginTimeout_ = 30;
    bool registered_ = false;
    // Transactions open on the connection, the outermost included.
    int transactionDepth_ = 0;
    // forEach reads still going.
    int reading_ = 0;
    // An inner transaction ended without its commit: the outermost rolls back.
    bool rollbackOnly_ = false;
    // Changes when the connection closes, so that a transaction outliving it touches nothing.
    int generation_ = 0;
    StatementObserver observer_;
};

// Rolls back unless committed. A transaction begun while another is open on the connection
// joins it: all or nothing for the outermost. An inner commit leaves the work to the
// outermost; an inner transaction that ends without its commit makes the outermost roll back,
// and the outermost's commit then fails.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    bool current() const;
    void end();

    Connection& connection_;
    int generation_;
    bool outermost_ = false;
    bool done_ = false;
};

// Sets a database handle up for the target before it opens: the connection time-out and, on
// ODBC, the high-precision policy, under which exact numbers arrive as their digits.
void configureDatabase(QSqlDatabase& db, const ConnectionTarget& target, int loginTimeout);

// Whether a transaction is open on any connection of the process. Nothing that waits for a
// person (a message box, an input box, a file dialog) may start then: the transaction's locks
// would hold every other user's writes for as long as the box waits.
bool anyTransactionOpen();

// The value bound for a parameter: the embedded database keeps dates as ISO text and truth
// values as 0 or 1; SQL Server receives dates, times and truth values as they are.
QVariant bindValue(Engine engine, const QVariant& value);

// The batch that inserts a row on SQL Server and reads its identity back in the same scope.
QString sqlServerInsertBatch(const QString& insert);

// Splits a script into statements at ";" ending a line (outside quotes); "--" comments dropped.
QStringList splitScript(const QString& script);

}  // namespace db
