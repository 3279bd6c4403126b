/*
 * Checks the db layer end to end with Qt Test: turning OLE DB style connection strings into Qt
 * driver targets, creating and upgrading database files whose indexes depend on the comparison
 * rule, binding and reading values per engine, the TSQL collation, forward reads, transactions and
 * error texts. Each case starts from a fresh FixtureDb made in init(), which holds table t, and
 * cleanup() tears it down. Cases with an "engine" column run the same steps either on the
 * fixture's embedded SQLite connection or on a second Connection that reaches the same data
 * through ODBC, chosen by on(). Cases about older files build them with EarlierRuleFile in a
 * temporary folder and compare the file's SHA-256 before and after an open to show that nothing
 * was written.
 */
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSqlField>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "suite.h"

#include "db/collation.h"
#include "db/connection.h"
#include "earlier_rule.h"
#include "fixture_db.h"

using db::Connection;
using db::DbError;
using testsupport::FixtureDb;

// Registers the enum and the fixture's ODBC type choice with Qt's meta-type system, which
// QTest::addColumn and QFETCH need in order to carry them as data columns.
Q_DECLARE_METATYPE(db::Engine)
Q_DECLARE_METATYPE(testsupport::FixtureDb::OdbcTypes)

namespace {

// The owner, group and other bits of a file's mode.
QFile::Permissions modeOf(const QString& path) {
    // Qt also reports the running user's access, in the 0x0700 bits. Masking those out leaves only
    // the owner (0x7000), group (0x0070) and other (0x0007) bits, so a comparison with ReadOwner |
    // WriteOwner means mode 0600 whoever runs the suite.
    return QFile::permissions(path) & QFile::Permissions(0x7077);
}

// Gives the SHA-256 of the whole file, or an empty array when the file cannot be opened. Two equal
// hashes taken around an open show that the open changed no byte.
QByteArray hashOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// Statements for a file: each the SQL, then the texts bound to it.
using Statements = QList<QStringList>;

// Shared by the older-file cases. It adds a department code and a name to a table whose code
// column has a unique index, so codes that today's rule calls equal are refused on insert.
const QString kAddDepartment =
    QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)");

}  // namespace

// Holds the Qt Test cases for db::Connection and its helpers. Each private slot is one case, and a
// slot ending in _data feeds rows to the slot of the same name without that suffix.
class TestDb : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> fixture_;
    // Created only when a case first asks for "odbc", and reset in cleanup(), so each case or data
    // row gets at most one ODBC connection.
    std::unique_ptr<Connection> odbc_;

    // The connection a data-driven case runs on.
    Connection& on(const QString& engine) {
        // Any engine name other than "odbc" gets the fixture's own embedded connection.
        if (engine == QLatin1String("odbc")) {
            if (!odbc_) {
                odbc_ = std::make_unique<Connection>();
                // Opens with the fixture's ODBC connection string, so both engines see the same
                // data and the schema made in init().
                odbc_->open(fixture_->odbcConnectionString());
            }
            return *odbc_;
        }
        return fixture_->conn();
    }

    // Adds a single "engine" column with one row per engine, for cases that take no other data.
    static void bothEngines() {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("odbc") << QStringLiteral("odbc");
    }

private slots:
    // Qt Test calls init() before every case and every data row, so each one starts with a new
    // fixture and an empty table t. The name column uses the TSQL collation, so comparisons and
    // ORDER BY on it follow the rule that the collation cases check.
    void init() {
        fixture_ = std::make_unique<FixtureDb>(false);
        // "exact" keeps a number's digits as SQL Server's DECIMAL does, and the ODBC driver
        // reports it as NUMERIC.
        fixture_->exec(QStringLiteral(
            "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE TSQL, "
            "data BLOB, day TEXT, exact NUMERIC TEXT)"));
    }
    // odbc_ is reset first so that the ODBC connection to the fixture's data closes before the
    // fixture itself is destroyed.
    void cleanup() {
        odbc_.reset();
        fixture_.reset();
    }

    // Each row gives an input string, the Qt driver it must map to, and pieces that the resulting
    // databaseName must contain, in any order.
    void translatesConnectionStrings_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QStringList>("contains");
        // An OLE DB provider string becomes a FreeTDS ODBC string. The single quotes around values
        // are dropped, the catalog and the source become DATABASE and SERVER, and a protocol
        // version and a client character set are added.
        QTest::newRow("oledb")
            << QStringLiteral(
                   "Provider=SQLOLEDB.1;Password=s3cret;Persist Security Info=False;User ID=sa;"
                   "Initial Catalog='物业';Data Source='db.local'")
            << "QODBC"
            << QStringList{"DRIVER={FreeTDS}", "SERVER=db.local", "DATABASE=物业",      "UID=sa",
                           "PWD=s3cret",       "TDS_Version=7.4", "ClientCharset=UTF-8"};
        // A "host,port" data source splits in two: 'h,1533' gives SERVER=h;PORT=1533.
        QTest::newRow("port") << QStringLiteral(
                                     "Provider=SQLOLEDB.1;Password=;User ID=sa;Initial "
                                     "Catalog='x';Data Source='h,1533'")
                              << "QODBC" << QStringList{"SERVER=h;PORT=1533"};
        // Inside OLE DB double quotes a doubled quote stands for one quote, so the password reads
        // a;b"c. ODBC needs braces around a value that holds a semicolon, which gives PWD={a;b"c}.
        QTest::newRow("password with semicolon")
            << QStringLiteral(
                   "Provider=SQLOLEDB.1;Password=\"a;b\"\"c\";User ID=u;"
                   "Initial Catalog='x';Data Source='h'")
            << "QODBC" << QStringList{"PWD={a;b\"c}"};
        // The SQLite provider maps to QSQLITE, with the path as the database name and its space
        // kept.
        QTest::newRow("sqlite") << QStringLiteral("Provider=SQLite;Data Source=/tmp/a b.db")
                                << "QSQLITE" << QStringList{"/tmp/a b.db"};
        // A string that already names an ODBC driver goes to QODBC unchanged.
        QTest::newRow("odbc as is") << QStringLiteral("Driver=SQLite3;Database=/tmp/x.db")
                                    << "QODBC" << QStringList{"Driver=SQLite3;Database=/tmp/x.db"};
    }
    // Only containment is checked, so the order of the generated pairs and any extra keys do not
    // matter.
    void translatesConnectionStrings() {
        QFETCH(QString, input);
        QFETCH(QString, driver);
        QFETCH(QStringList, contains);
        const db::ConnectionTarget t = db::translateConnectionString(input);
        QCOMPARE(t.driver, driver);
        for (const QString& part : contains) {
            QVERIFY2(t.databaseName.contains(part), qPrintable(t.databaseName));
        }
    }

    // The password part of a string with an unknown provider must not appear in the error's
    // description.
    void refusesUnknownProviderWithoutEchoingIt() {
        try {
            db::translateConnectionString(QStringLiteral("Provider=Oracle;Password=topsecret"));
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(!e.description().contains(QLatin1String("topsecret")));
        }
    }

    void newFileGetsSchemaOnce() {
        // The fixture's file is new, so the schema's tables exist and hold no rows.
        QVERIFY(fixture_->conn().query(QStringLiteral("SELECT * FROM 员工档案")).empty());
        // Its indexes are built under today's comparison rule, and it says so.
        QCOMPARE(fixture_->conn().scalar(QStringLiteral("PRAGMA user_version")).toInt(),
                 db::kCollationVersion);
        // A second Connection opened on the same string must still find this row, so a later open
        // does not build the schema again over the data.
        fixture_->exec(QStringLiteral("INSERT INTO 员工档案 (工号, 姓名) VALUES ('1', 'a')"));
        Connection again;
        again.open(fixture_->connectionString());
        QCOMPARE(again.scalar(QStringLiteral("SELECT count(*) FROM 员工档案")).toInt(), 1);
    }

    // A file an earlier version made lacks the tables added since: opening it adds them and
    // keeps what the file held.
    void olderFileGetsTheTablesItLacks() {
        // This row must survive the open that adds the missing table.
        fixture_->exec(QStringLiteral("INSERT INTO 员工档案 (工号, 姓名) VALUES ('1', 'a')"));
        // Dropping [Group] makes the fixture's file look like one written before that table
        // existed. The brackets quote a name that is an SQL keyword.
        fixture_->exec(QStringLiteral("DROP TABLE [Group]"));
        Connection again;
        // Opening the file adds [Group] back, empty, and leaves the row in 员工档案 in place.
        again.open(fixture_->connectionString());
        QCOMPARE(again.scalar(QStringLiteral("SELECT count(*) FROM 员工档案")).toInt(), 1);
        QCOMPARE(again.scalar(QStringLiteral("SELECT count(*) FROM [Group]")).toInt(), 0);
    }

    // A file written under the earlier comparison rule holds its indexes in that rule's order,
    // where today's rule finds neither カ02 nor キ02. Opened, its indexes are rebuilt under
    // today's rule before anything reads it, and the file records today's rule.
    void aFileBuiltUnderTheEarlierRuleIsRebuilt() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("earlier.db"));
        const QStringList codes{"か01", "き01", "く01", "カ02", "キ02", "ク02"};
        {
            // The writer lives in its own scope, so the file is closed before Connection opens it.
            testsupport::EarlierRuleFile earlier(file);
            for (const QString& code : codes) {
                earlier.exec(kAddDepartment, {code, code + QStringLiteral("部")});
            }
            // Equal under today's rule, in an index that takes both.
            for (const QString& code : {QStringLiteral("01"), QStringLiteral("01　")}) {
                earlier.exec(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 起始日期) "
                                            "VALUES (?, '2020-01-01')"),
                             {code});
            }
        }
        Connection c;
        c.open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        QStringList check;
        // integrity_check returns the single row "ok" only when the rebuilt indexes agree with the
        // table's rows.
        for (const db::Row& row : c.query(QStringLiteral("PRAGMA integrity_check"))) {
            check << row.text(0);
        }
        QCOMPARE(check, QStringList{"ok"});
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), db::kCollationVersion);
        // An index lookup must find each of the six codes, including カ02 and キ02, which the
        // earlier order hid.
        for (const QString& code : codes) {
            const db::Rows found = c.query(
                QStringLiteral("SELECT 职能部门名称 FROM 职能部门new WHERE 职能部门编号 = ?"),
                {code});
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.front().text(0), code + QStringLiteral("部"));
        }
        // Each of these equals a stored code under today's rule: カ02 itself, か02 as its hiragana
        // form, and half-width ｷ01 as き01. The unique index must refuse all three.
        for (const QString& taken :
             {QStringLiteral("カ02"), QStringLiteral("か02"), QStringLiteral("ｷ01")}) {
            QVERIFY_THROWS_EXCEPTION(DbError, c.exec(kAddDepartment, {taken, QStringLiteral("x")}));
        }
        // The non-unique index keeps both rows, and a lookup by "01" also finds the one with the
        // trailing ideographic space.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM 上级部门new WHERE 职能部门编号 = ?"),
                          {QStringLiteral("01")})
                     .toInt(),
                 2);
    }

    // Once a file records today's rule, opening it again rebuilds nothing and writes nothing:
    // consoles that share the file open it at every login.
    void aFileOfTodaysRuleIsOpenedAsItIs_data() {
        // "earlier" chooses whether the file starts out new or is made under the earlier rule and
        // then rebuilt by the first open.
        QTest::addColumn<bool>("earlier");
        QTest::newRow("made new") << false;
        QTest::newRow("rebuilt from the earlier rule") << true;
    }
    void aFileOfTodaysRuleIsOpenedAsItIs() {
        QFETCH(bool, earlier);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("console.db"));
        if (earlier) {
            // A temporary EarlierRuleFile writes one department and closes at the end of the
            // statement.
            testsupport::EarlierRuleFile(file).exec(kAddDepartment, {"カ01", "a"});
        }
        const QString connectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
        {
            // The first open, in its own scope, does any rebuild and records the version. It
            // closes before the file is hashed.
            Connection first;
            first.open(connectionString);
            QCOMPARE(first.scalar(QStringLiteral("PRAGMA user_version")).toInt(),
                     db::kCollationVersion);
        }
        const QByteArray before = hashOf(file);
        Connection again;
        again.open(connectionString);
        // The lookup by hiragana か01 finds katakana カ01 only in the rebuilt file, which holds that
        // row. A new file's table is empty.
        QCOMPARE(again
                     .query(QStringLiteral(
                                "SELECT 职能部门名称 FROM 职能部门new WHERE 职能部门编号 = ?"),
                            {QStringLiteral("か01")})
                     .size(),
                 earlier ? 1 : 0);
        // Closed before hashing, so the comparison sees the file as it was left on disk.
        again.close();
        QCOMPARE(hashOf(file), before);
        // Hidden files are listed too, so a leftover journal or write-ahead file would show up
        // next to console.db.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"console.db"});
    }

    // Values of a unique key that today's rule calls equal: the rebuild would break the key, so
    // the file is not opened, and not changed; the refusal names each group of values.
    void aFileWhoseUniqueValuesNowCollideIsLeftAsItWas_data() {
        // Each row gives the statements to run on an earlier-rule file, and the exact lines the
        // refusal must use to name its colliding groups.
        QTest::addColumn<Statements>("statements");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("trailing ideographic space")
            << Statements{{kAddDepartment, "01", "财务部"},
                          {kAddDepartment, "01　", "办公室"},
                          {kAddDepartment, "02", "工程部"}}
            << QStringList{"表 职能部门new，列 职能部门编号：“01”、“01　”"};
        // カ02 and か02 collide, while か01 and キ02 stand alone, so only one group is named.
        QTest::newRow("kana type")
            << Statements{{kAddDepartment, "か01", "a"},
                          {kAddDepartment, "カ02", "b"},
                          {kAddDepartment, "キ02", "c"},
                          {kAddDepartment, "か02", "d"}}
            << QStringList{"表 职能部门new，列 职能部门编号：“カ02”、“か02”"};
        // Collisions in two tables give two lines, with the 岗位类别 line first even though its rows
        // were written second.
        QTest::newRow("two tables, a primary key among them")
            << Statements{{"INSERT INTO 职能部门类别 (部门类别代号) VALUES (?)", "ht"},
                          {"INSERT INTO 职能部门类别 (部门类别代号) VALUES (?)", "ＨＴ"},
                          {"INSERT INTO 岗位类别 (岗位类别编号) VALUES (?)", "P01"},
                          {"INSERT INTO 岗位类别 (岗位类别编号) VALUES (?)", "Ｐ01"}}
            << QStringList{"表 岗位类别，列 岗位类别编号：“P01”、“Ｐ01”",
                           "表 职能部门类别，列 部门类别代号：“ht”、“ＨＴ”"};
        // Rows with a NULL in the key never collide.
        QTest::newRow("two columns")
            << Statements{{"CREATE TABLE 对照 (甲 TEXT COLLATE TSQL, 乙 TEXT COLLATE TSQL, "
                           "UNIQUE (甲, 乙))"},
                          {"INSERT INTO 对照 (甲, 乙) VALUES (?, ?)", "a", "ｂ"},
                          {"INSERT INTO 对照 (甲, 乙) VALUES (?, ?)", "A", "b"},
                          {"INSERT INTO 对照 (甲) VALUES (?)", "c"},
                          {"INSERT INTO 对照 (甲) VALUES (?)", "Ｃ"}}
            << QStringList{"表 对照，列 甲、乙：（“a”，“ｂ”）、（“A”，“b”）"};
        // Codes 01, 02, ... each beside its full-width twin; a box names ten groups at most.
        const auto groups = [](int count, const char* name) {
            // Each code adds two statements, the ASCII code and its full-width twin, which today's
            // rule calls equal.
            Statements statements;
            QStringList named;
            for (int i = 1; i <= count; ++i) {
                // Pads to two digits with a leading zero: 7 gives "07".
                const QString code = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
                QString wide;
                for (const QChar digit : code) {
                    // Full-width digits sit at a fixed offset from the ASCII digits, so "07"
                    // becomes "０７".
                    wide += QChar(digit.unicode() - u'0' + u'０');
                }
                statements << QStringList{kAddDepartment, code, "a"}
                           << QStringList{kAddDepartment, wide, "b"};
                // Only the first ten groups are expected by name.
                if (i <= 10) {
                    named << QStringLiteral("表 职能部门new，列 职能部门编号：“%1”、“%2”")
                                 .arg(code, wide);
                }
            }
            if (count > 10) {
                // Past ten groups, one closing line gives the total. For 12 groups that is ten
                // named lines and then "……共 12 组", eleven lines in all.
                named << QStringLiteral("……共 %1 组").arg(count);
            }
            QTest::newRow(name) << statements << named;
        };
        // Exactly ten groups: every group is named and there is no total line.
        groups(10, "as many groups as a box holds");
        groups(12, "more groups than a box holds");
    }
    void aFileWhoseUniqueValuesNowCollideIsLeftAsItWas() {
        QFETCH(Statements, statements);
        QFETCH(QStringList, named);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("earlier.db"));
        {
            testsupport::EarlierRuleFile earlier(file);
            for (const QStringList& statement : statements) {
                // front() is the SQL and the rest are its bound texts. Statements with no values,
                // such as the CREATE TABLE, bind nothing.
                earlier.exec(statement.front(), statement.mid(1));
            }
        }
        const QByteArray before = hashOf(file);
        Connection c;
        QString refusal;
        // The open is expected to fail. If it succeeds, refusal stays empty and the line checks
        // below fail.
        try {
            c.open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        } catch (const DbError& e) {
            refusal = e.description();
        }
        const QStringList lines = refusal.split(u'\n');
        // The refusal holds the named lines plus two more: a first line that names the file, and
        // one line after the groups that is not compared.
        QVERIFY2(lines.size() == named.size() + 2, qPrintable(refusal));
        QVERIFY2(lines.front().contains(file), qPrintable(refusal));
        // The group lines must match exactly, in order.
        QCOMPARE(lines.mid(1, named.size()), named);
        // A refused open leaves the connection closed.
        QVERIFY(!c.isOpen());
        // Byte for byte: no rebuild, no version, no journal left behind.
        QCOMPARE(hashOf(file), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.db"});
    }

    // A new embedded file is built whole or not at all, readable by its owner alone (its
    // folder, the user's data folder, is the owner's alone too: see the folder tests).
    void embeddedFileIsCreatedWholeOrNotAtAll_data() {
        // Each row decides whether the fill step succeeds or throws part-way through.
        QTest::addColumn<bool>("fillFails");
        QTest::newRow("complete") << false;
        QTest::newRow("failure half-way") << true;
    }
    void embeddedFileIsCreatedWholeOrNotAtAll() {
        QFETCH(bool, fillFails);
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString file = dir.filePath(QStringLiteral("console.db"));
        // fill runs on the new file's connection. With fillFails set, a second statement hits a
        // missing table and throws DbError out of createEmbeddedFile.
        const auto fill = [fillFails](Connection& c) {
            c.exec(QStringLiteral("INSERT INTO 员工档案 (工号, 姓名) VALUES ('1', 'a')"));
            if (fillFails) {
                c.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            }
        };
        if (fillFails) {
            QVERIFY_THROWS_EXCEPTION(DbError, Connection::createEmbeddedFile(file, fill));
        } else {
            // Returns true when it made the file.
            QVERIFY(Connection::createEmbeddedFile(file, fill));
        }
        QCOMPARE(QFileInfo::exists(file), !fillFails);
        // Nothing half-built is left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), fillFails ? 0 : 1);
        if (!fillFails) {
            // Only the owner may read and write the new file: mode 0600 after the mask in modeOf.
            QCOMPARE(modeOf(file), QFile::ReadOwner | QFile::WriteOwner);
            Connection c;
            c.open(QStringLiteral("Provider=SQLite;Data Source=") + file);
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM 员工档案")).toInt(), 1);
            c.close();
            // A file that is already there is not replaced, and the call returns false.
            QVERIFY(!Connection::createEmbeddedFile(file, fill));
        }
    }

    void valuesRoundTrip_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("value");
        for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("odbc")}) {
            // Quotes, LIKE wildcards, text that looks like SQL, CJK text, and a semicolon with
            // comment dashes. Bound as parameters, they must come back unchanged on both engines.
            for (const QString& v : {QStringLiteral("O'Brien"), QStringLiteral("100%_off"),
                                     QStringLiteral("物业管理处"), QStringLiteral("' OR '1'='1"),
                                     QStringLiteral("a\"b;--c")}) {
                QTest::newRow(qPrintable(engine + ": " + v)) << engine << v;
            }
        }
    }
    void valuesRoundTrip() {
        QFETCH(QString, engine);
        QFETCH(QString, value);
        Connection& c = on(engine);
        // insert returns the new row's ID, which keys the reads below.
        const qint64 id = c.insert(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {value});
        QCOMPARE(c.scalar(QStringLiteral("SELECT name FROM t WHERE ID=?"), {id}).toString(), value);
        QCOMPARE(c.query(QStringLiteral("SELECT ID FROM t WHERE name=?"), {value}).size(), 1);
        // exec returns the count of rows it changed, and exactly one row matches each time.
        QCOMPARE(c.exec(QStringLiteral("UPDATE t SET name=? WHERE name=?"), {value + value, value}),
                 1);
        QCOMPARE(c.exec(QStringLiteral("DELETE FROM t WHERE name=?"), {value + value}), 1);
        // The table ends up empty, so no statement wrote more than the one row.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    }

    void identitiesAreReadBack_data() { bothEngines(); }
    void identitiesAreReadBack() {
        QFETCH(QString, engine);
        Connection& c = on(engine);
        const qint64 first = c.insert(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {"a"});
        const qint64 second = c.insert(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {"b"});
        // IDs are handed out in sequence, and insert reports each one as it was assigned.
        QCOMPARE(second, first + 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT name FROM t WHERE ID=?"), {second}).toString(),
                 QStringLiteral("b"));
    }

    void blobsRoundTrip_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("size");
        for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("odbc")}) {
            // Sizes cover empty, small, either side of 2048, and 5 MiB.
            for (int size : {0, 7, 2048, 2049, 5 * 1024 * 1024}) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(engine).arg(size)))
                    << engine << size;
            }
        }
    }
    void blobsRoundTrip() {
        QFETCH(QString, engine);
        QFETCH(int, size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i) {
            // Each position gets its own byte. Because 131 is odd, any 256 consecutive positions
            // take every byte value once: i = 0 gives 7 and i = 1 gives 138.
            bytes[i] = static_cast<char>((i * 131 + 7) % 256);
        }
        // If the zero-size array is null, it is replaced by an empty non-null one, so the row
        // sends an empty blob value rather than a null array.
        if (bytes.isNull()) {
            bytes = QByteArray("", 0);
        }
        Connection& c = on(engine);
        const qint64 id = c.insert(QStringLiteral("INSERT INTO t (data) VALUES (?)"), {bytes});
        const QVariant back = c.scalar(QStringLiteral("SELECT data FROM t WHERE ID=?"), {id});
        // The size is compared on its own first, so a truncated read fails and shows its length.
        QCOMPARE(back.toByteArray().size(), size);
        QVERIFY(back.toByteArray() == bytes);
    }

    void lenHasSqlServerMeaning_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("odbc")}) {
            const auto row = [&](const char* name, const QVariant& v, const QVariant& e) {
                QTest::newRow(qPrintable(engine + ": " + name)) << engine << v << e;
            };
            // LEN drops trailing blanks: "abc   " gives 3.
            row("trailing blanks", QStringLiteral("abc   "), 3);
            // Trailing blanks of the other width count, although comparisons ignore them.
            row("trailing ideographic spaces", QStringLiteral("ab\u3000\u3000"), 4);
            // Leading blanks count: "  ab" gives 4.
            row("leading blanks count", QStringLiteral("  ab"), 4);
            row("empty", QStringLiteral(""), 0);
            // A string made only of blanks gives 0.
            row("blanks only", QStringLiteral("   "), 0);
            row("chinese", QStringLiteral("财务部 "), 3);
            // A number is measured by its text: 1234 gives 4.
            row("number", 1234, 4);
            // A NULL typed as a string gives NULL back, not 0.
            row("null", QVariant(QMetaType::fromType<QString>()), QVariant());
        }
    }
    void lenHasSqlServerMeaning() {
        QFETCH(QString, engine);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QVariant got = on(engine).scalar(QStringLiteral("SELECT len(?)"), {value});
        // Nullness is compared separately, because a null QVariant's toInt() gives 0 and would
        // otherwise pass for the empty string.
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull()) {
            QCOMPARE(got.toInt(), expected.toInt());
        }
    }

    void collationIgnoresCaseAndTrailingBlanks_data() { bothEngines(); }
    void collationIgnoresCaseAndTrailingBlanks() {
        QFETCH(QString, engine);
        Connection& c = on(engine);
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('Admin')"));
        // 'admin' differs only in case, and 'ADMIN  ' also has trailing blanks, so both find the
        // stored 'Admin'.
        for (const QString& probe : {QStringLiteral("admin"), QStringLiteral("ADMIN  ")}) {
            QCOMPARE(c.query(QStringLiteral("SELECT ID FROM t WHERE name=?"), {probe}).size(), 1);
        }
        // A leading blank counts, so ' admin' finds nothing.
        QCOMPARE(c.query(QStringLiteral("SELECT ID FROM t WHERE name=?"), {" admin"}).size(), 0);
        // The schema's keys follow the same rule: a code differing only in case is taken.
        c.exec(QStringLiteral(
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('ab', 'x')"));
        // 'AB ' equals 'ab' under the rule, so the unique code column refuses it.
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            c.exec(QStringLiteral(
                "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('AB ', 'y')")));
    }

    // As SQL Server's default Chinese collation (Chinese_PRC_CI_AS): width, kana type and letter
    // case count for nothing, accents (a kana's voicing marks, a small kana) and any other
    // character do. The comparisons made in memory follow the same rule.
    void collationFoldsWidthKanaAndCase_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<bool>("equal");
        for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("odbc")}) {
            // Builds one row per engine with the texts decoded from UTF-8, named "engine: case".
            const auto row = [&](const char* name, const char* stored, const char* probe,
                                 bool equal) {
                QTest::newRow(qPrintable(engine + ": " + name))
                    << engine << QString::fromUtf8(stored) << QString::fromUtf8(probe) << equal;
            };
            row("full-width code", "HT01", "ＨＴ０１", true);
            row("full-width lower case", "HT01", "ｈｔ０１", true);
            // Trailing blanks are ignored on both sides, full-width letters fold to ASCII, and
            // case folds: "ht01  " equals "ＨＴ０１ ".
            row("full-width with trailing blanks", "ht01  ", "ＨＴ０１ ", true);
            row("full-width punctuation", "A-1(2)", "Ａ－１（２）", true);
            row("full-width braces, bar and tilde", "{a|b}~", "｛ａ｜ｂ｝～", true);
            row("full-width yen sign", "¥5", "￥５", true);
            row("full-width cent and pound signs", "¢£", "￠￡", true);
            // An ideographic space inside the text folds to an ASCII space.
            row("ideographic space inside", "A B", "ａ　ｂ", true);
            row("trailing ideographic space", "HT01", "HT01　", true);
            row("trailing blanks of both widths", "HT01", "ＨＴ０１ 　 ", true);
            // Only trailing blanks are ignored, so a leading ideographic space makes the texts
            // differ.
            row("leading ideographic space counts", "HT01", "　HT01", false);
            row("accented capital", "É", "é", true);
            row("Greek", "ΣΑΣ", "σας", true);
            row("Cyrillic", "ДОМ", "дом", true);
            // Accents count while case does not: "É" equals "é", but "e" differs from "é".
            row("accent counts", "e", "é", false);
            row("full-width E is no é", "é", "Ｅ", false);
            row("full-width capital is no accented one", "É", "Ｅ", false);
            row("hiragana as katakana", "ア01", "あ01", true);
            row("half-width katakana", "ア01", "ｱ01", true);
            row("half-width katakana punctuation", "「ア・イ」", "｢ｱ･ｲ｣", true);
            // A half-width katakana followed by its half-width voiced mark folds to the single
            // voiced katakana, so ｶﾞ equals ガ.
            row("half-width katakana with its voiced mark", "ガ", "ｶﾞ", true);
            row("half-width katakana with its semi-voiced mark", "パン", "ﾊﾟﾝ", true);
            row("half-width vu", "ヴ", "ｳﾞ", true);
            row("hiragana with the spacing voiced mark", "ガ", "か゛", true);
            row("hiragana with the combining voiced mark", "が", "か\u3099", true);
            // A voiced mark makes the kana differ from the plain one: ｶﾞ is not カ.
            row("voiced mark counts", "カ", "ｶﾞ", false);
            row("semi-voiced mark is no voiced one", "バ", "ﾊﾟ", false);
            // A voiced mark after a kana that cannot take one stays a separate mark, so ｱﾞ equals
            // ア゛ but not ア.
            row("voiced mark after a kana that takes none", "ア゛", "ｱﾞ", true);
            row("voiced mark after a kana that takes none counts", "ア", "ｱﾞ", false);
            // A small kana is a different character: ｯ is not ツ.
            row("small kana counts", "ツ", "ｯ", false);
            row("hiragana iteration marks", "ヽヾ", "ゝゞ", true);
            row("iteration mark with the half-width voiced mark", "ヾ", "ヽﾞ", true);
            // Half-width Hangul letters fold to their full-width forms.
            row("half-width Hangul letters", "\u3131\u314F", "\uFFA1\uFFC2", true);
            row("Chinese with trailing blanks", "财务部", "财务部  ", true);
            row("other Chinese", "财务部", "财务处", false);
            row("leading blank counts", "HT01", " ＨＴ０１", false);
        }
    }
    // Four checks must agree with the expected answer: the SQL comparison, compareCollated in both
    // argument orders, equality of collationKey, and the unique index on the code column.
    void collationFoldsWidthKanaAndCase() {
        QFETCH(QString, engine);
        QFETCH(QString, stored);
        QFETCH(QString, probe);
        QFETCH(bool, equal);
        Connection& c = on(engine);
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {stored});
        QCOMPARE(c.query(QStringLiteral("SELECT ID FROM t WHERE name=?"), {probe}).size(),
                 equal ? 1 : 0);
        QCOMPARE(db::compareCollated(stored, probe) == 0, equal);
        QCOMPARE(db::compareCollated(probe, stored) == 0, equal);
        QCOMPARE(db::collationKey(stored) == db::collationKey(probe), equal);
        // The schema's keys follow the same rule.
        c.exec(
            QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, 'x')"),
            {stored});
        // Equal values collide in the unique index, while unequal ones are both accepted.
        if (equal) {
            QVERIFY_THROWS_EXCEPTION(
                DbError,
                c.exec(QStringLiteral(
                           "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, 'y')"),
                       {probe}));
        } else {
            c.exec(QStringLiteral(
                       "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, 'y')"),
                   {probe});
        }
    }

    // Sorted by the folded text, the same order however the rows were written and whether the
    // database or the console sorts.
    void collationOrdersByFoldedText_data() { bothEngines(); }
    void collationOrdersByFoldedText() {
        QFETCH(QString, engine);
        Connection& c = on(engine);
        // The expected order of the folded texts. For example, "ｂ" folds to "b" and comes before
        // "B0", which folds to "b0", because a prefix sorts first. The trailing blank of "a2 " is
        // ignored, so a2 sits between a1 and a3.
        const QStringList sorted{"Ａ1", "a2 ", "ａ3", "ｂ", "B0", "e",   "é",
                                 "ε",   "ｱ1",  "あ2", "カ", "ｶﾞ", "が1", "财务部"};
        QStringList written = sorted;
        std::reverse(written.begin(), written.end());
        // The texts are written out of order: after the reverse and the rotation by 4 the list
        // starts あ2, ｱ1, ε, é, e and ends 财务部, が1, ｶﾞ, カ.
        std::rotate(written.begin(), written.begin() + 4, written.end());
        for (const QString& name : written) {
            c.exec(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {name});
        }
        QStringList read;
        for (const db::Row& r : c.query(QStringLiteral("SELECT name FROM t ORDER BY name"))) {
            read << r.text(0);
        }
        QCOMPARE(read, sorted);
        // Sorting in memory with compareCollated must give the same list that ORDER BY gave.
        std::sort(written.begin(), written.end(),
                  [](const QString& a, const QString& b) { return db::compareCollated(a, b) < 0; });
        QCOMPARE(written, sorted);
    }

    // Texts made of pieces that fold alike or nearly so, broken UTF-8 among them: the comparison
    // skips runs of identical bytes and steps back into a character only where the texts part
    // (and to the kana before a voicing mark), and must still give the order of the texts' keys,
    // the same in UTF-8 and in UTF-16, and one order over all texts (else SQLite's indexes and
    // sorts go wrong).
    void collationIsOneOrderOverAllTexts() {
        // The pieces include ASCII letters, full-width forms, accented letters, a space and an
        // ideographic space, a CJK character, four-byte sequences, and the two bytes of the é
        // piece each on its own, so some texts are broken UTF-8.
        const QList<QByteArray> pieces{
            "a", "A", "\xEF\xBC\xA1", "\xEF\xBD\x81", "\xC3\xA9", "\xC3\x89", "e", " ",
            "\xE3\x80\x80", "\xE8\xB4\xA2", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xC3", "\xA9",
            // ｶ カ ガ か ﾞ ﾟ ゛ and the combining voiced mark
            "\xEF\xBD\xB6", "\xE3\x82\xAB", "\xE3\x82\xAC", "\xE3\x81\x8B", "\xEF\xBE\x9E",
            "\xEF\xBE\x9F", "\xE3\x82\x9B", "\xE3\x82\x99"};
        // A fixed seed, so every run draws the same 400 texts.
        quint32 seed = 7;
        const auto random = [&seed](quint32 below) {
            // A linear congruential step. The low bits of such a generator repeat with short
            // periods, so the draw uses the bits from 8 up.
            seed = seed * 1664525U + 1013904223U;
            return (seed >> 8) % below;
        };
        std::vector<QByteArray> texts;
        for (int i = 0; i < 400; ++i) {
            QByteArray text;
            // Each text gets 0 to 4 pieces, so empty texts are among those drawn.
            for (quint32 n = random(5); n > 0; --n) {
                text += pieces.at(static_cast<qsizetype>(random(pieces.size())));
            }
            texts.push_back(text);
        }
        // Compares the raw bytes with their byte lengths, which works for texts that are not valid
        // UTF-8.
        const auto compare = [](const QByteArray& a, const QByteArray& b) {
            return db::compareCollated(
                reinterpret_cast<const unsigned char*>(a.constData()), static_cast<int>(a.size()),
                reinterpret_cast<const unsigned char*>(b.constData()), static_cast<int>(b.size()));
        };
        // Reduces a comparison to -1, 0 or 1, so results of any size can be matched with each
        // other.
        const auto sign = [](auto v) { return (v > 0) - (v < 0); };
        // The characters of a text's key, one by one.
        const auto key = [](const QByteArray& text) {
            return db::collationKey(QString::fromUtf8(text)).toUcs4();
        };
        // After a stable sort by compare, a consistent order must agree with the sorted positions
        // of every pair.
        std::stable_sort(
            texts.begin(), texts.end(),
            [&compare](const QByteArray& a, const QByteArray& b) { return compare(a, b) < 0; });
        // Every ordered pair of the 400 texts, including each text with itself: 160000
        // comparisons.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QByteArray& a = texts[i];
            for (std::size_t j = 0; j < texts.size(); ++j) {
                const QByteArray& b = texts[j];
                const int order = sign(compare(a, b));
                // Swapping the arguments must flip the sign.
                QCOMPARE(sign(compare(b, a)), -order);
                // A text later in the sorted list is never less than an earlier one, and a text
                // compares equal to itself.
                QVERIFY2(j < i   ? order >= 0
                         : j > i ? order <= 0
                                 : order == 0,
                         a.toHex() + " / " + b.toHex());
                // The UTF-16 and key checks run only when both texts decode as valid UTF-8.
                if (QUtf8StringView(a).isValidUtf8() && QUtf8StringView(b).isValidUtf8()) {
                    QCOMPARE(sign(db::compareCollated(QString::fromUtf8(a), QString::fromUtf8(b))),
                             order);
                    const QList<uint> x = key(a);
                    const QList<uint> y = key(b);
                    // QList's < compares the two keys' code points lexicographically, and the byte
                    // comparison must give that same order.
                    QCOMPARE(order, x < y ? -1 : (y < x ? 1 : 0));
                }
            }
        }
    }

    void forEachHandsOverRowByRow_data() { bothEngines(); }
    void forEachHandsOverRowByRow() {
        QFETCH(QString, engine);
        Connection& c = on(engine);
        for (const QVariant& name : {QVariant(QStringLiteral("a")),
                                     QVariant(QMetaType::fromType<QString>()), QVariant("c")}) {
            c.exec(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {name});
        }
        QStringList seen;
        // Binding 1 selects every row, because the IDs start at 1.
        c.forEach(
            QStringLiteral("SELECT ID, name FROM t WHERE ID >= ? ORDER BY ID"), {1},
            [&seen](const db::CurrentRow& row) {
                QCOMPARE(row.columnCount(), 2);
                // Column lookup by name ignores case: "NAME" finds the column name.
                seen << (row.isNull(1) ? QStringLiteral("NULL") : row.text(QStringLiteral("NAME")));
            });
        QCOMPARE(seen, (QStringList{"a", "NULL", "c"}));
        // Asking a row for an unknown column name throws DbError out of forEach.
        QVERIFY_THROWS_EXCEPTION(
            DbError, c.forEach(QStringLiteral("SELECT name FROM t"), {},
                               [](const db::CurrentRow& row) { row.value(QStringLiteral("x")); }));
        // A statement that fails throws before any callback runs.
        QVERIFY_THROWS_EXCEPTION(DbError, c.forEach(QStringLiteral("SELECT x FROM nowhere"), {},
                                                    [](const db::CurrentRow&) {}));
    }

    void forEachFinishesTheReadWhenTheCallbackThrows() {
        Connection& c = fixture_->conn();
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('a'), ('b')"));
        int calls = 0;
        // The callback's own exception leaves forEach unchanged, as a std::runtime_error and not
        // as a DbError.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.forEach(QStringLiteral("SELECT name FROM t"),
                                                               {}, [&calls](const db::CurrentRow&) {
                                                                   ++calls;
                                                                   throw std::runtime_error("stop");
                                                               }));
        // The read stops at the first row.
        QCOMPARE(calls, 1);
        // A read still open would keep the table locked.
        c.exec(QStringLiteral("DROP TABLE t"));
    }

    // One open result per connection, as SQL Server through FreeTDS allows: whatever a forEach's
    // callback starts on the same connection is refused and ends the read, writing nothing; once
    // the read is over, by its end or by a throw, statements run again.
    void aStatementDuringAForwardReadIsRefused_data() {
        QTest::addColumn<QString>("statement");
        for (const char* name : {"query", "scalar", "exec", "execOne", "insert", "forEach",
                                 "transaction", "runStatements", "commit"}) {
            // One row per kind of work the callback may try on the same connection.
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void aStatementDuringAForwardReadIsRefused() {
        QFETCH(QString, statement);
        Connection& c = fixture_->conn();
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('a'), ('b')"));
        const QString add = QStringLiteral("INSERT INTO t (name) VALUES ('x')");
        // The copy's pattern: read and write inside one transaction.
        db::Transaction outer(c);
        const QHash<QString, std::function<void()>> statements{
            {"query", [&] { c.query(QStringLiteral("SELECT name FROM t")); }},
            {"scalar", [&] { c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")); }},
            {"exec", [&] { c.exec(add); }},
            {"execOne", [&] { (void)c.execOne(QStringLiteral("UPDATE t SET name = 'y'")); }},
            {"insert", [&] { c.insert(add); }},
            {"forEach",
             [&] { c.forEach(QStringLiteral("SELECT name FROM t"), {}, [](const auto&) {}); }},
            {"transaction",
             [&] {
                 db::Transaction inner(c);
                 c.exec(add);
                 inner.commit();
             }},
            {"runStatements", [&] { c.runStatements({add}); }},
            {"commit", [&] { outer.commit(); }},
        };
        // Looks up the work to try by the row's name.
        const std::function<void()>& start = statements[statement];
        const QString select = QStringLiteral("SELECT name FROM t ORDER BY ID");
        int seen = 0;
        QString refusal;
        try {
            // If start() is not refused, the logic_error ends the read and leaves refusal empty,
            // which fails the comparison below.
            c.forEach(select, {}, [&](const db::CurrentRow&) {
                ++seen;
                start();
                // Rows the statement adds would keep the read going.
                throw std::logic_error("not refused");
            });
        } catch (const DbError& e) {
            refusal = e.description();
        } catch (const std::logic_error&) {
        }
        // The exact text of the refusal: the result has not been read through, so no new statement
        // can run on this connection.
        QCOMPARE(refusal, QStringLiteral("查询结果尚未读完，同一数据库连接上不能执行新的语句"));
        // The refusal ended the read after its first row.
        QCOMPARE(seen, 1);
        // Rows a and b still carry those names, so the update to 'y' did not run before the
        // refusal.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE name IN ('a', 'b')")),
                 QVariant(2));
        // A callback that leaves the refusal aside reads to the end.
        seen = 0;
        // This time the callback checks for the refusal itself and lets it go, so the read goes on
        // to both rows.
        c.forEach(select, {}, [&](const db::CurrentRow&) {
            ++seen;
            QVERIFY_THROWS_EXCEPTION(DbError, start());
        });
        QCOMPARE(seen, 2);
        // With no read open, the same statement runs.
        start();
        outer.commit();
    }

    // The benchmark replays what the observer saw: the statement and the values as bound.
    void observerSeesEachStatementWithItsBoundValues() {
        Connection& c = fixture_->conn();
        QList<QPair<QString, QVariantList>> seen;
        // The observer sees each statement with its values as bound, after the engine's
        // conversions.
        c.setStatementObserver([&seen](const QString& sql, const QVariantList& bound) {
            seen.append({sql, bound});
        });
        const QString insert = QStringLiteral("INSERT INTO t (name, day) VALUES (?, ?)");
        const QString select = QStringLiteral("SELECT name FROM t WHERE day = ? AND ID > ?");
        c.insert(insert, {QStringLiteral("a"), QDate(2026, 3, 9)});
        c.forEach(select, {QDate(2026, 3, 9), true}, [](const db::CurrentRow&) {});
        // An empty function stops the observing, so the query after it is not recorded.
        c.setStatementObserver({});
        c.query(select, {QDate(2026, 3, 9), 0});
        // Two entries are recorded: the insert and the forEach.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].first, insert);
        // On SQLite the date is bound as ISO text.
        QCOMPARE(seen[0].second, (QVariantList{QStringLiteral("a"), QStringLiteral("2026-03-09")}));
        QCOMPARE(seen[1].first, select);
        // true is bound as the integer 1.
        QCOMPARE(seen[1].second, (QVariantList{QStringLiteral("2026-03-09"), 1}));
    }

    void datesAreIsoText() {
        Connection& c = fixture_->conn();
        const qint64 id =
            c.insert(QStringLiteral("INSERT INTO t (day) VALUES (?)"), {QDate(2026, 3, 9)});
        // A QDate is stored as "yyyy-MM-dd".
        QCOMPARE(c.scalar(QStringLiteral("SELECT day FROM t WHERE ID=?"), {id}).toString(),
                 QStringLiteral("2026-03-09"));
        c.exec(QStringLiteral("UPDATE t SET day=? WHERE ID=?"),
               {QDateTime(QDate(2026, 3, 9), QTime(7, 5, 1)), id});
        // A QDateTime is stored with a space between date and time, not a "T".
        QCOMPARE(c.scalar(QStringLiteral("SELECT day FROM t WHERE ID=?"), {id}).toString(),
                 QStringLiteral("2026-03-09 07:05:01"));
    }

    // SQL Server receives dates as dates (never as text in one locale's format); the embedded
    // database stores ISO text.
    void valuesAreBoundAsTheEngineStoresThem_data() {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("bound");
        const QDate day(2026, 3, 9);
        const QDateTime moment(day, QTime(7, 5, 1));
        const QVariant nullDate(QMetaType(QMetaType::QDate));
        QTest::newRow("sql server: date")
            << db::Engine::SqlServer << QVariant(day) << QVariant(day);
        QTest::newRow("sql server: date and time")
            << db::Engine::SqlServer << QVariant(moment) << QVariant(moment);
        // A null QDate stays a null of type QDate on both engines.
        QTest::newRow("sql server: null date") << db::Engine::SqlServer << nullDate << nullDate;
        QTest::newRow("sql server: truth")
            << db::Engine::SqlServer << QVariant(true) << QVariant(true);
        QTest::newRow("sqlite: date")
            << db::Engine::SQLite << QVariant(day) << QVariant(QStringLiteral("2026-03-09"));
        QTest::newRow("sqlite: date and time") << db::Engine::SQLite << QVariant(moment)
                                               << QVariant(QStringLiteral("2026-03-09 07:05:01"));
        QTest::newRow("sqlite: null date") << db::Engine::SQLite << nullDate << nullDate;
        // SQLite gets true as the integer 1.
        QTest::newRow("sqlite: truth") << db::Engine::SQLite << QVariant(true) << QVariant(1);
    }
    void valuesAreBoundAsTheEngineStoresThem() {
        QFETCH(db::Engine, engine);
        QFETCH(QVariant, value);
        QFETCH(QVariant, bound);
        const QVariant got = db::bindValue(engine, value);
        // The meta type is compared on its own, so a value with the right content but the wrong
        // type fails.
        QCOMPARE(got.metaType(), bound.metaType());
        QCOMPARE(got.isNull(), bound.isNull());
        QCOMPARE(got, bound);
    }

    // A NULL of no type goes to SQL Server as binary, which no text, number or date column
    // takes; SQLite takes it. Every statement refuses it on both engines, before it runs.
    void anUntypedNullIsRefused_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("statement");
        for (const char* engine : {"sqlite", "odbc"}) {
            for (const char* statement : {"exec", "insert", "query", "forEach"}) {
                // Row names come out like "odbc: forEach", one for each engine and statement kind.
                QTest::addRow("%s: %s", engine, statement) << engine << statement;
            }
        }
    }
    void anUntypedNullIsRefused() {
        QFETCH(QString, engine);
        QFETCH(QString, statement);
        Connection& c = on(engine);
        // Binds the given value as the single parameter of either the insert or the select,
        // depending on the row's statement.
        const auto run = [&](const QVariant& name) {
            const QString insert = QStringLiteral("INSERT INTO t (name, day) VALUES ('x', ?)");
            const QString select = QStringLiteral("SELECT name FROM t WHERE day = ?");
            if (statement == QLatin1String("exec")) {
                c.exec(insert, {name});
            } else if (statement == QLatin1String("insert")) {
                c.insert(insert, {name});
            } else if (statement == QLatin1String("query")) {
                c.query(select, {name});
            } else {
                c.forEach(select, {name}, [](const db::CurrentRow&) {});
            }
        };
        QString refusal;
        try {
            // QVariant() carries no type at all.
            run(QVariant());
        } catch (const DbError& e) {
            refusal = e.description();
        }
        // The message reads: program error, the statement's parameter 1 is a null with no type.
        QCOMPARE(refusal, QStringLiteral("程序错误：语句的第 1 个参数是没有类型的空值"));
        // Nothing was inserted, because the refusal comes before the statement runs.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
        // The same NULL typed as the column's values runs.
        run(QVariant(QMetaType::fromType<QString>()));
    }

    // Connections open with the policy of their engine: on ODBC the driver hands exact numbers
    // (NUMERIC, DECIMAL, MONEY) over as their digits, where its default, a double, turns an
    // 18-digit number into 1e+17.
    void connectionsAreSetUpForTheirEngine_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<int>("policy");
        QTest::addColumn<QString>("options");
        // Provider strings for SQL Server get high precision, so exact numbers arrive as text.
        QTest::newRow("sql server")
            << QStringLiteral(
                   "Provider=SQLOLEDB.1;Password=;User ID=sa;Initial Catalog='x';Data Source='h'")
            << int(QSql::HighPrecision) << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=30");
        QTest::newRow("odbc as is")
            << QStringLiteral("Driver=SQLite3;Database=/tmp/x.db") << int(QSql::HighPrecision)
            << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=30");
        // The embedded engine keeps the low-precision policy, and its timeout becomes a busy
        // timeout.
        QTest::newRow("embedded") << QStringLiteral("Provider=SQLite;Data Source=/tmp/x.db")
                                  << int(QSql::LowPrecisionDouble)
                                  << QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000");
    }
    void connectionsAreSetUpForTheirEngine() {
        QFETCH(QString, connectionString);
        QFETCH(int, policy);
        QFETCH(QString, options);
        const db::ConnectionTarget target = db::translateConnectionString(connectionString);
        const QString name = QStringLiteral("set-up probe");
        {
            QSqlDatabase handle = QSqlDatabase::addDatabase(target.driver, name);
            // 30 is the timeout given in seconds. For ODBC it becomes SQL_ATTR_LOGIN_TIMEOUT=30,
            // and for SQLite it becomes QSQLITE_BUSY_TIMEOUT=30000, counted in milliseconds.
            db::configureDatabase(handle, target, 30);
            QCOMPARE(int(handle.numericalPrecisionPolicy()), policy);
            QCOMPARE(handle.connectOptions(), options);
            QCOMPARE(handle.databaseName(), target.databaseName);
        }
        // Qt's removeDatabase is called only after the scope above has destroyed the handle, so no
        // copy of the connection is still in use.
        QSqlDatabase::removeDatabase(name);
    }

    // Exact numbers read through ODBC keep every digit, written as the embedded database writes
    // the same number, whether read whole or row by row.
    void exactNumbersArriveWhole_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("read");
        const auto row = [](const char* name, const char* stored, const char* read) {
            QTest::newRow(name) << QVariant(QString::fromLatin1(stored))
                                << QString::fromLatin1(read);
        };
        // 18 digits, which a double would round.
        row("18 digits", "100000000000000001", "100000000000000001");
        row("amount beyond a double", "99999999999999.99", "99999999999999.99");
        row("amount", "12345678901234.56", "12345678901234.56");
        // Closing zeros after the point are dropped: "100.00" reads "100".
        row("closing zeros", "100.00", "100");
        // A missing leading zero is added: ".50" reads "0.5".
        row("leading point", ".50", "0.5");
        row("negative", "-12.30", "-12.3");
        // Every zero, signed or not, reads "0".
        row("negative zero", "-0.00", "0");
        row("zero without a leading zero", ".00", "0");
        row("negative zero without a leading zero", "-.00", "0");
        // The zero before the exponent is dropped: "1.0e+20" reads "1e+20".
        row("exponent", "1.0e+20", "1e+20");
        // A null reads back as a null QString.
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << QString();
    }
    void exactNumbersArriveWhole() {
        QFETCH(QVariant, stored);
        QFETCH(QString, read);
        Connection& c = on(QStringLiteral("odbc"));
        // stored is bound as text into the exact column.
        const qint64 id = c.insert(QStringLiteral("INSERT INTO t (exact) VALUES (?)"), {stored});
        const QString select = QStringLiteral("SELECT exact FROM t WHERE ID = ?");
        QVariant each;
        // forEach reads row by row through CurrentRow, while scalar reads the whole result, and
        // both must give the same text.
        c.forEach(select, {id}, [&each](const db::CurrentRow& r) { each = r.value(0); });
        for (const QVariant& got : {c.scalar(select, {id}), each}) {
            // The value is always a QString and never a double, so no digit is lost.
            QCOMPARE(got.metaType(), QMetaType::fromType<QString>());
            QCOMPARE(got.isNull(), stored.isNull());
            QCOMPARE(got.toString(), read);
        }
    }

    // What SQL Server's driver hands over, as the console reads it: exact numbers as their
    // digits, float and real (and another driver's double) as doubles (their text would carry the
    // binary noise of 17 digits), and every NULL as a null text, which reads as an empty one, a
    // binary column's as a null byte array.
    void valuesAreReadAsTheDriverHandsThemOver_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sqlType");
        QTest::addColumn<QVariant>("handed");
        QTest::addColumn<QVariant>("read");
        // Constants named after the ODBC SQL types NUMERIC, DECIMAL, FLOAT, REAL and DOUBLE, which
        // the field reports as its sqlType.
        const int numeric = 2;
        const int decimal = 3;
        const int floating = 6;
        const int real = 7;
        const int doublePrecision = 8;
        const auto text = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
        // 18 digits stay as text.
        QTest::newRow("numeric") << int(QMetaType::Double) << numeric << text("100000000000000001")
                                 << text("100000000000000001");
        // Money arrives as a decimal, and its trailing zeros are dropped: "1234.5600" gives
        // "1234.56".
        QTest::newRow("money") << int(QMetaType::Double) << decimal << text("1234.5600")
                               << text("1234.56");
        QTest::newRow("decimal, whole")
            << int(QMetaType::Double) << decimal << text("7.00") << text("7");
        // A driver may write a value below 1 without its leading zero.
        for (const char* zero : {".00", ".0", "-.00", "-0"}) {
            QTest::newRow(qPrintable(QStringLiteral("zero as %1").arg(QLatin1String(zero))))
                << int(QMetaType::Double) << decimal << text(zero) << text("0");
        }
        // "-.50" becomes "-0.5": a zero goes in after the sign, and the trailing zero is dropped.
        QTest::newRow("below 1, negative")
            << int(QMetaType::Double) << decimal << text("-.50") << text("-0.5");
        // Only zeros after a point and before any exponent close the fraction.
        QTest::newRow("exponent") << int(QMetaType::Double) << numeric << text("1.0e+20")
                                  << text("1e+20");
        // No zero follows the point before the exponent, so the text stays as it was handed over,
        // the exponent's 0 included.
        QTest::newRow("exponent of zero")
            << int(QMetaType::Double) << numeric << text("2.5e0") << text("2.5e0");
        // The trailing zero before the capital E is dropped, and the E is kept as it was.
        QTest::newRow("exponent, capital")
            << int(QMetaType::Double) << numeric << text("1.50E-3") << text("1.5E-3");
        // "100" has no point, so its zeros are digits and stay.
        QTest::newRow("whole number's zeros")
            << int(QMetaType::Double) << numeric << text("100") << text("100");
        // Float and real arrive as doubles, so the 17-digit text reads as the double 0.1.
        QTest::newRow("float") << int(QMetaType::Double) << floating << text("0.10000000000000001")
                               << QVariant(0.1);
        QTest::newRow("real") << int(QMetaType::Double) << real << text("3.5") << QVariant(3.5);
        QTest::newRow("double") << int(QMetaType::Double) << doublePrecision << text("1.0e+20")
                                << QVariant(1e20);
        // A null of any number type reads as a null QString.
        QTest::newRow("null number") << int(QMetaType::Double) << numeric << QVariant()
                                     << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("null integer")
            << int(QMetaType::Int) << 4 << QVariant(QMetaType::fromType<int>())
            << QVariant(QMetaType::fromType<QString>());
        // Only a binary column keeps its null as a null QByteArray.
        QTest::newRow("null binary")
            << int(QMetaType::QByteArray) << -4 << QVariant(QMetaType::fromType<QByteArray>())
            << QVariant(QMetaType::fromType<QByteArray>());
        QTest::newRow("integer") << int(QMetaType::Int) << 4 << QVariant(12) << QVariant(12);
    }
    void valuesAreReadAsTheDriverHandsThemOver() {
        QFETCH(int, type);
        QFETCH(int, sqlType);
        QFETCH(QVariant, handed);
        QFETCH(QVariant, read);
        // readingOf chooses how to read a value from the field's Qt type and its ODBC type code
        // together.
        QSqlField field(QStringLiteral("x"), QMetaType(type));
        field.setSqlType(sqlType);
        const QVariant got = db::readValue(handed, db::readingOf(field));
        QCOMPARE(got.metaType(), read.metaType());
        QCOMPARE(got.isNull(), read.isNull());
        QCOMPARE(got, read);
        // Also compared as text, the form in which the console shows the value.
        QCOMPARE(got.toString(), read.toString());
    }

    // Approximate and exact numbers read through ODBC and saved back stay the numbers they
    // were, whether the driver reports REAL, FLOAT and NUMERIC as SQL Server's does or, as the
    // SQLite driver does, all as SQL_DOUBLE; the drivers write 1e20 as "1.0e+20".
    void numbersMakeTheRoundTripThroughOdbc_data() {
        QTest::addColumn<FixtureDb::OdbcTypes>("types");
        QTest::addColumn<double>("number");
        const std::pair<const char*, FixtureDb::OdbcTypes> drivers[] = {
            {"sql server's types", FixtureDb::OdbcTypes::SqlServer},
            {"sqlite's types", FixtureDb::OdbcTypes::SQLite}};
        for (const auto& [name, types] : drivers) {
            // Each driver's type report gets three numbers: 1e20, which the drivers write as
            // "1.0e+20", the small 1e-10, and zero. That makes six rows.
            for (const double number : {1e20, 1e-10, 0.0}) {
                QTest::addRow("%s, %g", name, number) << types << number;
            }
        }
    }
    void numbersMakeTheRoundTripThroughOdbc() {
        QFETCH(FixtureDb::OdbcTypes, types);
        QFETCH(double, number);
        // r, f and n are declared REAL, FLOAT and NUMERIC, the three kinds of number the drivers
        // report.
        fixture_->exec(QStringLiteral(
            "CREATE TABLE amounts (ID INTEGER PRIMARY KEY, r REAL, f FLOAT, n NUMERIC)"));
        // Written through the embedded connection, with the same number in all three columns.
        fixture_->exec(QStringLiteral("INSERT INTO amounts (r, f, n) VALUES (?, ?, ?)"),
                       {number, number, number});
        const QString select = QStringLiteral("SELECT r, f, n FROM amounts");
        // Reads every column of every row through forEach into one list.
        const auto numbers = [&select](Connection& c) {
            QVariantList values;
            c.forEach(select, {}, [&values](const db::CurrentRow& r) {
                for (int i = 0; i < r.columnCount(); ++i) {
                    values << r.value(i);
                }
            });
            return values;
        };
        Connection odbc;
        // The ODBC connection string decides which type codes the driver reports.
        odbc.open(fixture_->odbcConnectionString(types));
        const QVariantList read = numbers(odbc);
        for (const QVariant& value : read) {
            QVERIFY2(!value.toString().isEmpty(), "a number reads blank");
            QCOMPARE(value.toDouble(), number);
        }
        // The values read through ODBC are written back through ODBC, and the embedded connection
        // then reads them. Each must still equal the number.
        odbc.exec(QStringLiteral("UPDATE amounts SET r = ?, f = ?, n = ?"), read);
        for (const QVariant& value : numbers(fixture_->conn())) {
            QCOMPARE(value.toDouble(), number);
        }
    }

    // An ODBC driver writes a float's text with the C library, in the process's numeric
    // locale; under a locale with a decimal comma the console still reads what it wrote.
    void floatsReadUnderACommaLocale() {
        // Made here: a machine may have no such locale installed.
        QTemporaryDir locales;
        // The temporary folder holds both the locale's source and the compiled locale.
        QVERIFY(locales.isValid());
        QFile source(locales.filePath(QStringLiteral("comma.src")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        // A locale source with only an LC_NUMERIC section: the decimal point is U+002C, the comma,
        // and there is no thousands separator.
        source.write(
            "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\n"
            "grouping -1\nEND LC_NUMERIC\n");
        source.close();
        QProcess localedef;
        // localedef -c writes the locale despite warnings, -i names the source, and the last
        // argument is the output folder.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-c"), QStringLiteral("-i"), source.fileName(),
                         locales.filePath(QStringLiteral("comma"))});
        // It warns of the categories left out, and says so in its exit code.
        if (!localedef.waitForFinished(60000) ||
            !QFileInfo::exists(locales.filePath(QStringLiteral("comma/LC_NUMERIC")))) {
            // The file check stands in for the exit code, which reports the warnings.
            QSKIP("localedef cannot make a locale with a decimal comma on this machine");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL would override LC_NUMERIC, so it is removed.
        environment.remove(QStringLiteral("LC_ALL"));
        // LOCPATH makes the C library look for the locale "comma" in the temporary folder.
        environment.insert(QStringLiteral("LOCPATH"), locales.path());
        environment.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("comma"));
        // offscreen lets the probe create its application object without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        // Runs the program built as QELMORA_DRIVER_TEXT_PROBE with the environment above.
        probe.start(QStringLiteral(QELMORA_DRIVER_TEXT_PROBE), {});
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitCode(), 0);
        // The expected line has three fields: the comma that the environment's locale asks for,
        // the text that the C library wrote with a point inside the console's process, and 0.1,
        // the number the console reads from that text.
        QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed(),
                 QStringLiteral(", 0.10000000000000001 0.1"));
    }

    void sqlServerInsertReadsItsIdentityInTheSameBatch() {
        // SET NOCOUNT ON keeps the insert from sending a row count ahead of the results. The
        // SELECT of SCOPE_IDENTITY() returns the new identity as a BIGINT in the same round trip.
        QCOMPARE(db::sqlServerInsertBatch(QStringLiteral("INSERT INTO t (name) VALUES (?)")),
                 QStringLiteral("SET NOCOUNT ON; INSERT INTO t (name) VALUES (?); "
                                "SELECT CAST(SCOPE_IDENTITY() AS BIGINT)"));
    }

    void transactionRollsBackOnFailure_data() { bothEngines(); }
    void transactionRollsBackOnFailure() {
        QFETCH(QString, engine);
        Connection& c = on(engine);
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('keep')"));
        try {
            // The failing insert throws before commit, so destroying tx must undo the DELETE.
            db::Transaction tx(c);
            c.exec(QStringLiteral("DELETE FROM t"));
            c.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            tx.commit();
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(!e.description().isEmpty());
        }
        // 'keep' is still the only row.
        QCOMPARE(c.scalar(QStringLiteral("SELECT name FROM t")).toString(), QStringLiteral("keep"));
        {
            // A committed transaction does delete.
            db::Transaction tx(c);
            c.exec(QStringLiteral("DELETE FROM t"));
            tx.commit();
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    }

    void nestedTransactionsAreAllOrNothing_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerFails");
        QTest::addColumn<QStringList>("kept");
        for (const char* engine : {"sqlite", "odbc"}) {
            const QString e = QString::fromLatin1(engine);
            QTest::newRow(qPrintable(e + ": both commit"))
                << e << true << false << QStringList{"keep", "outer", "inner", "after"};
            // An inner commit inside an outer transaction is only provisional, and the outer's
            // failure undoes it as well.
            QTest::newRow(qPrintable(e + ": outer fails after the inner commit"))
                << e << true << true << QStringList{"keep"};
            // If the inner step fails and its caller goes on, the outer commit throws and keeps
            // nothing except the row written before.
            QTest::newRow(qPrintable(e + ": inner fails, outer goes on"))
                << e << false << false << QStringList{"keep"};
        }
    }
    void nestedTransactionsAreAllOrNothing() {
        QFETCH(QString, engine);
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerFails);
        QFETCH(QStringList, kept);
        Connection& c = on(engine);
        const QString insert = QStringLiteral("INSERT INTO t (name) VALUES (?)");
        c.exec(insert, {QStringLiteral("keep")});
        // A shared step with its own transaction, run inside a window's.
        const auto step = [&] {
            // When the step throws, inner is destroyed without a commit.
            db::Transaction inner(c);
            c.exec(insert, {QStringLiteral("inner")});
            if (!innerCommits) {
                throw std::runtime_error("step failed");
            }
            inner.commit();
        };
        bool commitFailed = false;
        try {
            db::Transaction outer(c);
            c.exec(insert, {QStringLiteral("outer")});
            try {
                step();
            } catch (const std::runtime_error&) {
                // The caller carries on regardless; its commit must not keep half the work.
            }
            c.exec(insert, {QStringLiteral("after")});
            if (outerFails) {
                c.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            }
            outer.commit();
        } catch (const DbError&) {
            commitFailed = true;
        }
        // The outer commit fails whenever the inner step did not commit or a statement failed.
        QCOMPARE(commitFailed, !innerCommits || outerFails);
        const auto names = [&] {
            QStringList out;
            // Reads the names in insert order, which is the order that kept lists them in.
            for (const db::Row& row : c.query(QStringLiteral("SELECT name FROM t ORDER BY ID"))) {
                out << row.text(0);
            }
            return out;
        };
        QCOMPARE(names(), kept);

        // The connection is back to no transaction: the next one stands on its own.
        {
            // A new transaction commits normally, so the failure above left no state behind on the
            // connection.
            db::Transaction next(c);
            c.exec(insert, {QStringLiteral("next")});
            next.commit();
        }
        QCOMPARE(names(), kept + QStringList{"next"});
    }

    // A window that reopens the connection leaves its old transaction behind: ending it later
    // must not disturb the transactions of the new connection.
    void aTransactionOutlivingItsConnectionTouchesNothing() {
        Connection& c = fixture_->conn();
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('keep')"));
        {
            // stale begins on the first connection, and the open then replaces that connection.
            db::Transaction stale(c);
            c.open(fixture_->connectionString());
            // fresh belongs to the reopened connection. Leaving the block destroys fresh first and
            // stale after it.
            db::Transaction fresh(c);
            c.exec(QStringLiteral("DELETE FROM t"));
        }
        // The delete was never committed, and the end of stale did not commit it either.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
        {
            // No commit again: destruction rolls back and the row stays.
            db::Transaction next(c);
            c.exec(QStringLiteral("DELETE FROM t"));
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
    }

    // The count of open transactions, which holds back every box while it is up, follows the
    // connection: closed, reopened or lost under an open transaction, a connection leaves none
    // counted, another connection's transaction still counts, and the next one counts again.
    void theOpenTransactionCountFollowsTheConnection_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("beside");
        for (const char* end :
             {"close", "reopen", "failed reopen", "lost, rolled back", "lost, committed"}) {
            // Five ways to end the connection while its transaction is open.
            QTest::newRow(end) << QString::fromLatin1(end) << false;
        }
        // The same close, while another Connection on the same file holds a transaction that must
        // still be counted.
        QTest::newRow("close beside another connection's transaction")
            << QStringLiteral("close") << true;
    }
    void theOpenTransactionCountFollowsTheConnection() {
        QFETCH(QString, end);
        QFETCH(bool, beside);
        Connection& c = fixture_->conn();
        Connection other;
        other.open(fixture_->connectionString());
        std::optional<db::Transaction> otherTransaction;
        if (beside) {
            // emplace begins the other transaction, only for the beside row.
            otherTransaction.emplace(other);
        }
        {
            db::Transaction t(c);
            c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
            QVERIFY(db::anyTransactionOpen());
            if (end == QLatin1String("close")) {
                c.close();
            } else if (end == QLatin1String("reopen")) {
                c.open(fixture_->connectionString());
            } else if (end == QLatin1String("failed reopen")) {
                // Opening a path in a folder that does not exist fails, and the failed open still
                // ends the old connection's transaction in the count.
                QVERIFY_THROWS_EXCEPTION(
                    DbError, c.open(QStringLiteral("Provider=SQLite;Data Source=") +
                                    fixture_->folder() + QStringLiteral("/missing/x.db")));
            } else {
                // Closes the underlying QSqlDatabase behind the Connection's back.
                c.database().close();
                if (end == QLatin1String("lost, committed")) {
                    // A commit on the lost connection throws.
                    QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
                }
            }
            // For the lost cases the count is checked only after t is destroyed, below.
            if (!end.startsWith(QLatin1String("lost"))) {
                QCOMPARE(db::anyTransactionOpen(), beside);
            }
        }
        QCOMPARE(db::anyTransactionOpen(), beside);
        if (otherTransaction) {
            otherTransaction->commit();
            otherTransaction.reset();
            // Once the other transaction commits, no transaction is counted.
            QVERIFY(!db::anyTransactionOpen());
        }
        c.open(fixture_->connectionString());
        // The insert made inside t was never committed, however the connection ended.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
        {
            db::Transaction next(c);
            // A new transaction counts while it lives, and none is counted once it is destroyed.
            QVERIFY(db::anyTransactionOpen());
        }
        QVERIFY(!db::anyTransactionOpen());
    }

    void execOneTellsWhetherTheRowWasThere_data() { bothEngines(); }
    void execOneTellsWhetherTheRowWasThere() {
        QFETCH(QString, engine);
        Connection& c = on(engine);
        // insert also takes a statement with no bound values.
        const qint64 id = c.insert(QStringLiteral("INSERT INTO t (name) VALUES ('a')"));
        const QString update = QStringLiteral("UPDATE t SET name=? WHERE ID=?");
        const QString remove = QStringLiteral("DELETE FROM t WHERE ID=?");
        // true: the one row was updated.
        QVERIFY(c.execOne(update, {QStringLiteral("b"), id}));
        // id + 1 matches no row, and the name stays "b".
        QVERIFY(!c.execOne(update, {QStringLiteral("c"), id + 1}));
        QCOMPARE(c.scalar(QStringLiteral("SELECT name FROM t")).toString(), QStringLiteral("b"));
        QVERIFY(c.execOne(remove, {id}));
        // The second delete finds nothing.
        QVERIFY(!c.execOne(remove, {id}));
        // Updating a row that was deleted reports false.
        QVERIFY(!c.execOne(update, {QStringLiteral("d"), id}));
    }

    void failuresCarryProviderNumberAndText() {
        Connection& c = fixture_->conn();
        try {
            c.query(QStringLiteral("SELECT x FROM nowhere"));
            QFAIL("no error");
        } catch (const DbError& e) {
            // The description carries the driver's text, which names the missing table.
            QVERIFY2(e.description().contains(QLatin1String("nowhere")),
                     qPrintable(e.description()));
            QCOMPARE(e.number(), 1);  // SQLITE_ERROR
        }
        Connection closed;
        // A Connection that was never opened throws on query.
        QVERIFY_THROWS_EXCEPTION(DbError, closed.query(QStringLiteral("SELECT 1")));
        // Asking a row for a missing column throws.
        QVERIFY_THROWS_EXCEPTION(DbError, fixture_->conn()
                                              .query(QStringLiteral("SELECT 1"))
                                              .front()
                                              .value(QStringLiteral("missing")));
    }

    void unreachableServerFailsWithoutShowingTheString_data() {
        QTest::addColumn<bool>("silent");
        // The port is closed again before connecting, so the connection is refused.
        QTest::newRow("refused") << false;
        // The server keeps listening but never reads, so the connection is made and no reply
        // comes.
        QTest::newRow("accepts but never answers") << true;
    }
    void unreachableServerFailsWithoutShowingTheString() {
        QFETCH(bool, silent);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 port = server.serverPort();
        if (!silent) {
            server.close();
        }
        Connection c;
        // A 2-second login timeout bounds the wait in the silent case.
        c.setLoginTimeout(2);
        const QString cs = QStringLiteral(
                               "Provider=SQLOLEDB.1;Password=Pa55word!;Persist Security Info=False;"
                               "User ID=sa;Initial Catalog='demo';Data Source='127.0.0.1,%1'")
                               .arg(port);
        try {
            c.open(cs);
            QFAIL("connected");
        } catch (const DbError& e) {
            QVERIFY(!e.description().isEmpty());
            // The password from the string must not appear in the error.
            QVERIFY(!e.description().contains(QLatin1String("Pa55word!")));
        }
        QVERIFY(!c.isOpen());
    }

    void splitsScripts() {
        // The comment line is dropped, the semicolon and newline inside the quoted text do not
        // split it, the blank line gives no statement, and the last statement needs no semicolon.
        const QStringList s = db::splitScript(
            QStringLiteral("-- comment\nINSERT INTO t VALUES ('a;\nb');\n\nSELECT 1;\nSELECT 2"));
        QCOMPARE(s, (QStringList{"INSERT INTO t VALUES ('a;\nb')", "SELECT 1", "SELECT 2"}));
    }
};

QELMORA_TEST_SUITE(TestDb)
#include "tst_db.moc"
