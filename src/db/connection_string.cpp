#include "db/connection_string.h"

#include "db/db_error.h"

namespace db {

QMap<QString, QString> parseConnectionString(const QString& text) {
    QMap<QString, QString> out;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        const int eq = static_cast<int>(text.indexOf(QLatin1Char('='), i));
        if (eq < 0) {
            break;
        }
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        int j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' ')) {
            ++j;
        }
        QString value;
        const QChar open = j < n ? text.at(j) : QChar();
        if (open == QLatin1Char('\'') || open == QLatin1Char('"') || open == QLatin1Char('{')) {
            const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
            ++j;
            while (j < n) {
                if (text.at(j) == close) {
                    // A doubled closing character stands for itself.
                    if (j + 1 < n && text.at(j + 1) == close) {
                        value += close;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            while (j < n && text.at(j) != QLatin1Char(';')) {
                ++j;
            }
        } else {
            const int semi = static_cast<int>(text.indexOf(QLatin1Char(';'), j));
            const int end = semi < 0 ? n : semi;
            value = text.mid(j, end - j).trimmed();
            j = end;
        }
        if (!key.isEmpty()) {
            out.insert(key, value);
        }
        i = j + 1;
    }
    return out;
}

QString odbcValue(const QString& value) {
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
        value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) ||
        value != value.trimmed()) {
        QString escaped = value;
        escaped.replace(QLatin1String("}"), QLatin1String("}}"));
        return QLatin1Char('{') + escaped + QLatin1Char('}');
    }
    return value;
}

namespace {

QString sqlServerOdbc(const QMap<QString, QString>& keys) {
    QString server =
        keys.value(QStringLiteral("data source"), keys.value(QStringLiteral("server")));
    QString port;
    // "host,port" is the SQL Server client's way of naming a port.
    const int comma = static_cast<int>(server.indexOf(QLatin1Char(',')));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    QString s = QStringLiteral("DRIVER={FreeTDS};SERVER=") + odbcValue(server);
    if (!port.isEmpty()) {
        s += QStringLiteral(";PORT=") + odbcValue(port);
    }
    s += QStringLiteral(";DATABASE=") +
         odbcValue(
             keys.value(QStringLiteral("initial catalog"), keys.value(QStringLiteral("database"))));
    s += QStringLiteral(";UID=") +
         odbcValue(keys.value(QStringLiteral("user id"), keys.value(QStringLiteral("uid"))));
    s += QStringLiteral(";PWD=") +
         odbcValue(keys.value(QStringLiteral("password"), keys.value(QStringLiteral("pwd"))));
    s += QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
    return s;
}

}  // namespace

ConnectionTarget translateConnectionString(const QString& text) {
    const QMap<QString, QString> keys = parseConnectionString(text);
    const QString provider = keys.value(QStringLiteral("provider")).toLower();
    ConnectionTarget t;
    if (provider.startsWith(QLatin1String("sqloledb")) ||
        provider.startsWith(QLatin1String("sqlncli")) ||
        provider.startsWith(QLatin1String("msoledbsql"))) {
        t.engine = Engine::SqlServer;
        t.driver = QStringLiteral("QODBC");
        t.databaseName = sqlServerOdbc(keys);
        return t;
    }
    if (provider == QLatin1String("sqlite")) {
        const QString file = keys.value(QStringLiteral("data source"));
        if (file.isEmpty()) {
            throw DbError(-1, QStringLiteral("连接字符串没有指定数据库文件"));
        }
        t.engine = Engine::SQLite;
        t.driver = QStringLiteral("QSQLITE");
        t.databaseName = file;
        return t;
    }
    if ((provider.isEmpty() || provider == QLatin1String("msdasql")) &&
        (keys.contains(QStringLiteral("driver")) || keys.contains(QStringLiteral("dsn")))) {
        QString odbc = text;
        if (!provider.isEmpty()) {
            // Drop the provider attribute; the rest is the driver's own.
            QString rebuilt;
            for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
                if (it.key() == QLatin1String("provider")) {
                    continue;
                }
                rebuilt += it.key() + QLatin1Char('=') + odbcValue(it.value()) + QLatin1Char(';');
            }
            odbc = rebuilt;
        }
        t.engine = Engine::Odbc;
        t.driver = QStringLiteral("QODBC");
        t.databaseName = odbc;
        return t;
    }
    throw DbError(-1, QStringLiteral("不支持的数据库连接方式"));
}

}  // namespace db
