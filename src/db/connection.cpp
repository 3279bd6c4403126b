#include "db/connection.h"

#include <sqlite3.h>

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QTime>
#include <charconv>

#include "db/collation.h"
#include "db/schema.h"
#include "db/sqlite_functions.h"

namespace db {

namespace {

QAtomicInt connectionCounter;
// Connections with a transaction open.
QAtomicInt connectionsInTransaction;

int errorNumber(const QSqlError& e) {
    const QByteArray digits = e.nativeErrorCode().toLatin1();
    int n = 0;
    const auto [end, failure] = std::from_chars(digits.cbegin(), digits.cend(), n);
    return failure == std::errc() && end == digits.cend() ? n : -1;
}

QString errorText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) {
        t = e.driverText().trimmed();
    }
    return t.isEmpty() ? QStringLiteral("数据库操作失败") : t;
}

}  // namespace

bool anyTransactionOpen() {
    return connectionsInTransaction.loadRelaxed() > 0;
}

DbError errorOf(const QSqlError& e) {
    return DbError(errorNumber(e), errorText(e));
}

namespace {

[[noreturn]] void raise(const QSqlError& e) {
    throw errorOf(e);
}

std::shared_ptr<const Columns> columnsOf(const QSqlQuery& q) {
    const QSqlRecord record = q.record();
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        // A name ends at its first NUL: an ODBC driver that gives a name's length in bytes
        // hands the characters after it over too.
        QString name = record.fieldName(i);
        const qsizetype nul = name.indexOf(QChar(u'\0'));
        if (nul >= 0) {
            name.truncate(nul);
        }
        names << name;
    }
    return std::make_shared<const Columns>(names);
}

// ODBC's codes of the approximate number types.
constexpr int kSqlFloat = 6;
constexpr int kSqlReal = 7;
constexpr int kSqlDouble = 8;

// Exact digits as the embedded database writes the same number: no zeros closing the
// fraction, no point after a whole number, a 0 before a leading point, no sign on zero. An
// exponent, which some drivers write, stays as it is.
QString plainDecimal(const QString& digits) {
    qsizetype exponent = digits.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (exponent < 0) {
        exponent = digits.size();
    }
    QString mantissa = digits.left(exponent);
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        qsizetype end = mantissa.size();
        while (end > point + 1 && mantissa.at(end - 1) == QLatin1Char('0')) {
            --end;
        }
        mantissa.truncate(end == point + 1 ? point : end);
        // ".00" and "-.5" as a driver may write them.
        const qsizetype first = mantissa.startsWith(QLatin1Char('-')) ? 1 : 0;
        if (mantissa.size() == first || mantissa.at(first) == QLatin1Char('.')) {
            mantissa.insert(first, QLatin1Char('0'));
        }
    }
    if (mantissa == QLatin1String("-0")) {
        mantissa.remove(0, 1);
    }
    return mantissa.append(QStringView(digits).mid(exponent));
}

}  // namespace

Reading readingOf(const QSqlField& field) {
    switch (field.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return field.typeID() == kSqlFloat || field.typeID() == kSqlReal ||
                           field.typeID() == kSqlDouble
                       ? Reading::ApproximateNumber
                       : Reading::ExactNumber;
        case QMetaType::QByteArray:
            return Reading::Bytes;
        default:
            return Reading::Plain;
    }
}

QVariant readValue(const QVariant& value, Reading reading) {
    if (value.isNull()) {
        return reading == Reading::Bytes ? QVariant(QMetaType::fromType<QByteArray>())
                                         : QVariant(QMetaType::fromType<QString>());
    }
    if (value.typeId() != QMetaType::QString) {
        return value;
    }
    switch (reading) {
        case Reading::ExactNumber:
            return plainDecimal(value.toString().trimmed());
        case Reading::ApproximateNumber:
            return QLocale::c().toDouble(value.toString().trimmed());
        default:
            return value;
    }
}

std::vector<Reading> Connection::readingsOf(const QSqlQuery& q) const {
    std::vector<Reading> readings;
    if (engine_ != Engine::SQLite) {
        const QSqlRecord record = q.record();
        readings.reserve(static_cast<size_t>(record.count()));
        for (int i = 0; i < record.count(); ++i) {
            readings.push_back(readingOf(record.field(i)));
        }
    }
    return readings;
}

QVariant CurrentRow::value(int i) const {
    return readings_.empty() ? query_.value(i)
                             : readValue(query_.value(i), readings_.at(static_cast<size_t>(i)));
}

QVariant CurrentRow::value(const QString& name) const {
    return value(columns_.require(name));
}

bool CurrentRow::isNull(int i) const {
    return query_.isNull(i);
}

Connection::Connection()
    : name_(QStringLiteral("qelmora-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {}

Connection::~Connection() {
    close();
}

void Connection::open(const QString& connectionString) {
    close();
    const ConnectionTarget target = translateConnectionString(connectionString);
    const bool embedded = target.engine == Engine::SQLite;
    if (embedded && !QFileInfo::exists(target.databaseName)) {
        createEmbeddedFile(target.databaseName);
    }
    openTarget(target);
    if (embedded) {
        try {
            rebuildIndexesUnderTheRule(target.databaseName);
        } catch (...) {
            close();
            throw;
        }
        // A file made by an earlier version gets the tables added since.
        createSchema(*this);
    }
}

namespace {

QString quotedName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A unique index (a UNIQUE column, a primary key, a unique index): its table, and its columns
// each with the collation the index compares it by.
struct UniqueKey {
    QString table;
    QString index;
    QStringList columns;
    QStringList collations;
    // On columns alone, without a WHERE clause.
    bool plain = true;
};

// Every unique key of the file that compares text under the rule. A key on an expression or with
// a WHERE clause is left out: the rebuild's own failure names its table and column.
std::vector<UniqueKey> uniqueKeysUnderTheRule(Connection& c) {
    const Rows columns = c.query(QStringLiteral(
        "SELECT m.name, l.name, x.name, x.coll, x.cid, l.partial "
        "FROM sqlite_master AS m, pragma_index_list(m.name) AS l, pragma_index_xinfo(l.name) AS x "
        "WHERE m.type = 'table' AND l.\"unique\" = 1 AND x.key = 1 "
        "ORDER BY m.name, l.name, x.seqno"));
    std::vector<UniqueKey> keys;
    for (const Row& column : columns) {
        if (keys.empty() || keys.back().index != column.text(1)) {
            keys.push_back({column.text(0), column.text(1), {}, {}, column.toInt(5) == 0});
        }
        UniqueKey& key = keys.back();
        key.plain = key.plain && column.toInt(4) >= 0;
        key.columns << column.text(2);
        key.collations << column.text(3);
    }
    std::erase_if(keys, [](const UniqueKey& key) {
        return !key.plain ||
               !key.collations.contains(QLatin1String(kCollationName), Qt::CaseInsensitive);
    });
    return keys;
}

// The values of each unique key that compare equal under the rule, a line per group of them.
// Read from the tables alone: their indexes are ordered by another rule.
QStringList collisionsUnderTheRule(Connection& c) {
    QStringList lines;
    for (const UniqueKey& key : uniqueKeysUnderTheRule(c)) {
        QStringList names;
        QStringList present;
        QStringList grouped;
        QStringList matched;
        for (qsizetype i = 0; i < key.columns.size(); ++i) {
            const QString column = quotedName(key.columns.at(i));
            const QString collate = QStringLiteral(" COLLATE ") + quotedName(key.collations.at(i));
            names << column;
            // A unique key takes any number of NULLs.
            present << column + QStringLiteral(" IS NOT NULL");
            grouped << column + collate;
            matched << column + QStringLiteral(" = ?") + collate;
        }
        const QString select = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM ") + quotedName(key.table) +
                               QStringLiteral(" NOT INDEXED WHERE ");
        const Rows groups =
            c.query(select + present.join(QStringLiteral(" AND ")) + QStringLiteral(" GROUP BY ") +
                    grouped.join(QStringLiteral(", ")) + QStringLiteral(" HAVING COUNT(*) > 1"));
        for (const Row& group : groups) {
            QVariantList values;
            for (int i = 0; i < group.columnCount(); ++i) {
                values << group.value(i);
            }
            QStringList shown;
            for (const Row& row : c.query(select + matched.join(QStringLiteral(" AND ")), values)) {
                QStringList parts;
                for (int i = 0; i < row.columnCount(); ++i) {
                    parts << QStringLiteral("“%1”").arg(row.text(i));
                }
                shown << (parts.size() == 1 ? parts.front()
                                            : QStringLiteral("（%1）").arg(parts.join(u'，')));
            }
            lines << QStringLiteral("表 %1，列 %2：%3")
                         .arg(key.table, key.columns.join(u'、'), shown.join(u'、'));
        }
    }
    return lines;
}

// Groups named in one message; a box must fit the screen.
constexpr qsizetype kCollisionsShown = 10;

}  // namespace

// The version lives in the file's header (PRAGMA user_version, which nothing else here uses):
// it is written in the rebuild's own transaction, goes with the file wherever it is copied, and
// adds no table to a schema the suite's other programs share. A file without it reads 0: built
// before the version was recorded, under an earlier rule.
void Connection::rebuildIndexesUnderTheRule(const QString& file) {
    if (scalar(QStringLiteral("PRAGMA user_version")).toInt() == kCollationVersion) {
        return;
    }
    try {
        Transaction rebuild(*this);
        // The first statement of the transaction: it waits for another console's write lock.
        exec(QStringLiteral("REINDEX ") + QLatin1String(kCollationName));
        recordCollationVersion();
        rebuild.commit();
    } catch (const DbError& failure) {
        // Rolled back: nothing of the rebuild or the version reached the file.
        const QStringList collisions = collisionsUnderTheRule(*this);
        if (collisions.isEmpty()) {
            throw;
        }
        QString shown = collisions.mid(0, kCollisionsShown).join(u'\n');
        if (collisions.size() > kCollisionsShown) {
            shown += QStringLiteral("\n……共 %1 组").arg(collisions.size());
        }
        throw DbError(
            failure.number(),
            QStringLiteral("数据库文件 %1 的索引是按旧的文本比较规则建立的，须按现行规则重建后才能"
                           "使用。现行规则不分大小写、全角半角、平假名与片假名，并忽略末尾的空格"
                           "和全角空格。以下各组值在现行规则下相同，而所在的列不许有重复的值，因此"
                           "没有重建，文件未作任何改动：\n%2\n请修改每组中的值，使它们不再相同"
                           "（方法见 README 中“旧数据库文件中相同的值”一节），然后再打开此文件。")
                .arg(QFileInfo(file).absoluteFilePath(), shown));
    }
}

void Connection::recordCollationVersion() {
    // A pragma takes no bound value; the number is the program's own constant.
    exec(QStringLiteral("PRAGMA user_version = %1").arg(kCollationVersion));
}

void Connection::openTarget(const ConnectionTarget& target) {
    engine_ = target.engine;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, name_);
        registered_ = true;
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            registered_ = false;
            throw DbError(-1, QStringLiteral("数据库驱动 %1 不可用").arg(target.driver));
        }
        configureDatabase(db, target, loginTimeout_);
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            registered_ = false;
            raise(e);
        }
        if (target.engine == Engine::SQLite) {
            const QVariant handle = db.driver()->handle();
            sqlite3* h = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                             ? *static_cast<sqlite3* const*>(handle.constData())
                             : nullptr;
            if (h == nullptr || registerSqliteDialect(h) != SQLITE_OK) {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name_);
                registered_ = false;
                throw DbError(-1, QStringLiteral("无法准备嵌入式数据库"));
            }
        }
    }
}

void configureDatabase(QSqlDatabase& db, const ConnectionTarget& target, int loginTimeout) {
    db.setDatabaseName(target.databaseName);
    if (target.driver == QLatin1String("QODBC")) {
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeout));
        // The driver's default hands NUMERIC, DECIMAL and MONEY over as doubles, which keep 15
        // to 17 digits: an 18-digit number or a large amount would come back altered.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    } else {
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(loginTimeout * 1000));
    }
}

bool Connection::createEmbeddedFile(const QString& file,
                                    const std::function<void(Connection&)>& fill) {
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    // Built under another name in the same folder (mode 0600), renamed when complete: a
    // failure or a crash half-way leaves no file that a later start would take as ready.
    QTemporaryFile building(folder + QStringLiteral("/.") + info.fileName() +
                            QStringLiteral(".XXXXXX"));
    if (!building.open()) {
        throw DbError(-1, QStringLiteral("无法创建数据库文件：%1").arg(building.errorString()));
    }
    building.close();
    {
        Connection c;
        c.openTarget({Engine::SQLite, QStringLiteral("QSQLITE"), building.fileName()});
        createSchema(c);
        c.recordCollationVersion();
        if (fill) {
            fill(c);
        }
        c.close();
    }
    if (!QFile::rename(building.fileName(), file)) {
        if (QFileInfo::exists(file)) {
            // Another start created it meanwhile; that one stands.
            return false;
        }
        throw DbError(-1, QStringLiteral("无法创建数据库文件：%1").arg(file));
    }
    building.setAutoRemove(false);
    return true;
}

void Connection::close() {
    // A connection never opened touches nothing: the shared one is destroyed after Qt's own
    // connection list at the end of the process.
    if (!registered_) {
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name_);
    registered_ = false;
    if (transactionDepth_ > 0) {
        connectionsInTransaction.fetchAndSubRelaxed(1);
    }
    transactionDepth_ = 0;
    rollbackOnly_ = false;
    ++generation_;
}

bool Connection::isOpen() const {
    return registered_ && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(name_, false);
}

void Connection::requireOpen() const {
    if (!isOpen()) {
        throw DbError(-1, QStringLiteral("数据库连接未打开"));
    }
}

void Connection::requireIdle() const {
    requireOpen();
    if (reading_ > 0) {
        throw DbError(-1, QStringLiteral("查询结果尚未读完，同一数据库连接上不能执行新的语句"));
    }
}

QVariant bindValue(Engine engine, const QVariant& value) {
    if (engine == Engine::SqlServer || value.isNull()) {
        return value;
    }
    // The embedded database keeps dates as ISO text.
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        default:
            return value;
    }
}

QString sqlServerInsertBatch(const QString& insert) {
    // One batch, so SCOPE_IDENTITY() sees the insert's own scope.
    return QStringLiteral("SET NOCOUNT ON; ") + insert +
           QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS BIGINT)");
}

void Connection::prepareAndRun(QSqlQuery& q, const QString& sql, const QVariantList& params) {
    for (qsizetype i = 0; i < params.size(); ++i) {
        // ODBC binds a NULL of no type as binary, which SQL Server refuses for every text,
        // number or date column; SQLite would take it, hiding the fault.
        if (!params.at(i).isValid()) {
            throw DbError(
                -1, QStringLiteral("程序错误：语句的第 %1 个参数是没有类型的空值").arg(i + 1));
        }
    }
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        raise(q.lastError());
    }
    for (const QVariant& p : params) {
        q.addBindValue(bindValue(engine_, p));
    }
    if (observer_) {
        observer_(sql, q.boundValues());
    }
    if (!q.exec()) {
        raise(q.lastError());
    }
}

Rows Connection::query(const QString& sql, const QVariantList& params) {
    requireIdle();
    QSqlQuery q(database());
    prepareAndRun(q, sql, params);
    auto columns = columnsOf(q);
    const int n = columns->count();
    const std::vector<Reading> readings = readingsOf(q);
    std::vector<Row> rows;
    while (q.next()) {
        std::vector<QVariant> values;
        values.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            values.push_back(readings.empty()
                                 ? q.value(i)
                                 : readValue(q.value(i), readings[static_cast<size_t>(i)]));
        }
        rows.emplace_back(columns, std::move(values));
    }
    if (q.lastError().isValid()) {
        raise(q.lastError());
    }
    return Rows(columns, std::move(rows));
}

void Connection::forEach(const QString& sql, const QVariantList& params,
                         const std::function<void(const CurrentRow&)>& each) {
    requireIdle();
    QSqlQuery q(database());
    prepareAndRun(q, sql, params);
    const auto columns = columnsOf(q);
    const std::vector<Reading> readings = readingsOf(q);
    const CurrentRow row(q, *columns, readings);
    {
        ++reading_;
        const auto readDone = qScopeGuard([this] { --reading_; });
        while (q.next()) {
            each(row);
        }
    }
    if (q.lastError().isValid()) {
        raise(q.lastError());
    }
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    const Rows rows = query(sql, params);
    if (rows.empty() || rows.columnCount() == 0) {
        return {};
    }
    return rows.front().value(0);
}

qint64 Connection::exec(const QString& sql, const QVariantList& params) {
    requireIdle();
    QSqlQuery q(database());
    prepareAndRun(q, sql, params);
    return q.numRowsAffected();
}

bool Connection::execOne(const QString& sql, const QVariantList& params) {
    // -1, a count the driver cannot tell, is no proof that the row is gone.
    return exec(sql, params) != 0;
}

qint64 Connection::insert(const QString& sql, const QVariantList& params) {
    requireIdle();
    QSqlQuery q(database());
    if (engine_ == Engine::SqlServer) {
        prepareAndRun(q, sqlServerInsertBatch(sql), params);
        while (!q.isSelect() && q.nextResult()) {
        }
        if (q.next()) {
            return q.value(0).toLongLong();
        }
        throw DbError(-1, QStringLiteral("新记录的标识无法读取"));
    }
    prepareAndRun(q, sql, params);
    QVariant id = q.lastInsertId();
    if (!id.isValid()) {
        QSqlQuery last(database());
        if (last.exec(QStringLiteral("SELECT last_insert_rowid()")) && last.next()) {
            id = last.value(0);
        }
    }
    if (!id.isValid()) {
        throw DbError(-1, QStringLiteral("新记录的标识无法读取"));
    }
    return id.toLongLong();
}

void Connection::runScript(const QString& script) {
    runStatements(splitScript(script));
}

void Connection::runStatements(const QStringList& statements) {
    Transaction t(*this);
    for (const QString& statement : statements) {
        exec(statement);
    }
    t.commit();
}

Transaction::Transaction(Connection& connection)
    : connection_(connection), generation_(connection.generation_) {
    connection_.requireIdle();
    if (connection_.transactionDepth_ == 0) {
        QSqlDatabase db = connection_.database();
        if (!db.transaction()) {
            raise(db.lastError());
        }
        connection_.rollbackOnly_ = false;
        outermost_ = true;
        connectionsInTransaction.fetchAndAddRelaxed(1);
    }
    ++connection_.transactionDepth_;
}

Transaction::~Transaction() {
    if (done_ || !current()) {
        return;
    }
    if (outermost_) {
        if (connection_.isOpen()) {
            connection_.database().rollback();
        }
    } else {
        connection_.rollbackOnly_ = true;
    }
    end();
}

bool Transaction::current() const {
    return connection_.generation_ == generation_;
}

void Transaction::end() {
    done_ = true;
    if (--connection_.transactionDepth_ == 0) {
        connectionsInTransaction.fetchAndSubRelaxed(1);
    }
}

void Transaction::commit() {
    if (done_) {
        return;
    }
    if (!current()) {
        done_ = true;
        throw DbError(-1, QStringLiteral("数据库连接已关闭，事务未能提交"));
    }
    if (!outermost_) {
        end();
        return;
    }
    connection_.requireIdle();
    QSqlDatabase db = connection_.database();
    if (connection_.rollbackOnly_) {
        db.rollback();
        end();
        throw DbError(-1, QStringLiteral("事务中的一步未能完成，全部修改已撤销"));
    }
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        db.rollback();
        end();
        raise(e);
    }
    end();
}

QStringList splitScript(const QString& script) {
    QStringList out;
    QString current;
    bool quoted = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw;
        if (!quoted) {
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1String("--")) || t.isEmpty()) {
                continue;
            }
        }
        for (QChar c : line) {
            if (c == QLatin1Char('\'')) {
                quoted = !quoted;
            }
        }
        current += line + QLatin1Char('\n');
        if (!quoted && line.trimmed().endsWith(QLatin1Char(';'))) {
            QString statement = current.trimmed();
            statement.chop(1);
            if (!statement.trimmed().isEmpty()) {
                out << statement;
            }
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) {
        out << current.trimmed();
    }
    return out;
}

}  // namespace db
