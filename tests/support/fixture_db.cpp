/*
 * Builds a throwaway SQLite database for tests in a temporary folder. The fixture either becomes
 * the console's shared connection (gConn together with its connection string) or keeps a
 * connection of its own, and conn() returns whichever was chosen. exec and addOrganization write
 * rows through that connection. The destructor closes it before the folder is removed.
 * writeDbSettings separately rewrites the per-user database settings file.
 */
#include "fixture_db.h"

#include <QFile>
#include <QSettings>
#include <stdexcept>

#include "platform/settings.h"

#include "session/shared_connection.h"

namespace testsupport {

// file_ is built from dir_.path() in the initializer list. This works because dir_ is declared
// before file_ and so is constructed first.
FixtureDb::FixtureDb(bool shared)
    : file_(dir_.path() + QStringLiteral("/fixture.db")), shared_(shared) {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    if (shared_) {
        // The string is stored before the connection opens, so a reopening of gConn finds the same
        // file.
        gConnString = connectionString();
        gConn.open(gConnString);
    } else {
        own_.open(connectionString());
    }
}

FixtureDb::~FixtureDb() {
    // The shared string is cleared as well as closing gConn, so nothing later reopens a file whose
    // folder is about to be deleted.
    if (shared_) {
        gConn.close();
        gConnString.clear();
    } else {
        own_.close();
    }
}

db::Connection& FixtureDb::conn() {
    return shared_ ? gConn : own_;
}

QString FixtureDb::connectionString() const {
    return QStringLiteral("Provider=SQLite;Data Source=") + file_;
}

QString FixtureDb::odbcConnectionString(OdbcTypes types) const {
    // Both drivers open the same file. The choice only changes how the driver reports column
    // types, and the console's SQL Server functions come from the extension named by LoadExt.
    const QString driver = types == OdbcTypes::SqlServer
                               ? QStringLiteral(QELMORA_SQL_SERVER_TYPES_DRIVER)
                               : QStringLiteral(QELMORA_SQLITE_ODBC_DRIVER);
    return QStringLiteral("Driver=%1;Database=%2;LoadExt=%3")
        .arg(driver, file_, QStringLiteral(QELMORA_SQLITE_EXT));
}

void FixtureDb::shareOverOdbc() {
    // Replaces the shared string with the ODBC one and opens gConn on it. Any later reopening then
    // also takes the ODBC path.
    gConnString = odbcConnectionString();
    gConn.open(gConnString);
}

FixtureDb& FixtureDb::exec(const QString& sql, const QVariantList& params) {
    // Untyped NULLs among the parameters are given a type first, because the connection refuses
    // them otherwise.
    conn().exec(sql, typedNulls(params));
    return *this;
}

FixtureDb& FixtureDb::addOrganization() {
    // Departments 0101 and 0102 sit under 01. Employee 1002 holds two posts, P02 as the main one
    // and P03 not. Employee 1003 has a leave date and no post.
    conn().runScript(QStringLiteral(R"(
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门');
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('02', '业务部门');
INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('A', '管理岗');
INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('B', '业务岗');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置) VALUES ('01', '总公司', '01', 1, 1);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置) VALUES ('0101', '财务部', '01', 2, 2);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置) VALUES ('0102', '物业一部', '02', 3, 3);
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2020-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2020-01-01');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P01', '总经理', '01', 'A', '1001');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P02', '会计', '0101', 'B', '1002');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P03', '出纳', '0101', 'B', '1002');
INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES ('1001', '张三', 'pw1');
INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES ('1002', '李四', 'pw2');
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES ('1003', '王五', 'pw3', '2024-06-30');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期) VALUES ('1001', 'P01', 1, '2020-01-01');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期) VALUES ('1002', 'P02', 1, '2020-01-01');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期) VALUES ('1002', 'P03', 0, '2021-01-01');
)"));
    return *this;
}

// Takes its argument by value and returns the changed copy. Valid values are left as they are, and
// only invalid QVariants become null QString-typed values.
QVariantList typedNulls(QVariantList values) {
    for (QVariant& v : values) {
        if (!v.isValid()) {
            v = QVariant(QMetaType::fromType<QString>());
        }
    }
    return values;
}

QString writeDbSettings(const QString& server, const QString& user, const QString& password,
                        const QString& database) {
    const QString file = platform::settingsFile(QStringLiteral("Qelmora2011"));
    // The old file is removed first, so keys left by an earlier test cannot survive next to the
    // four written here.
    QFile::remove(file);
    QSettings s(file, QSettings::IniFormat);
    s.setValue(QStringLiteral("DBConfig/Svr"), server);
    s.setValue(QStringLiteral("DBConfig/UID"), user);
    s.setValue(QStringLiteral("DBConfig/PWD"), password);
    s.setValue(QStringLiteral("DBConfig/DBname"), database);
    return file;
}

}  // namespace testsupport
