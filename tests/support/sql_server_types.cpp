// The SQLite ODBC driver, with its columns' types reported as SQL Server's driver reports them.
// The SQLite driver calls every number SQL_DOUBLE and a DECIMAL a text; SQL Server's calls
// NUMERIC, DECIMAL and MONEY exact (their digits), FLOAT and REAL approximate. Loaded as the
// driver: every other call reaches the SQLite driver, which this module links.
#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <array>
#include <cstring>

namespace {

using DescribeColumn = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                     SQLSMALLINT*, SQLULEN*, SQLSMALLINT*, SQLSMALLINT*);

struct Kind {
    const char* declared;
    SQLSMALLINT type;
};

// By the start of the column's declared type, as the SQLite driver reads it.
constexpr std::array<Kind, 5> kKinds{{
    {"numeric", SQL_NUMERIC},
    {"decimal", SQL_DECIMAL},
    {"money", SQL_DECIMAL},
    {"float", SQL_FLOAT},
    {"real", SQL_REAL},
}};

SQLSMALLINT sqlServerType(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type) {
    std::array<char, 64> declared{};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttribute(statement, column, SQL_DESC_TYPE_NAME, declared.data(),
                                       static_cast<SQLSMALLINT>(declared.size()), &length,
                                       nullptr))) {
        return type;
    }
    for (const Kind& kind : kKinds) {
        if (strncasecmp(declared.data(), kind.declared, std::strlen(kind.declared)) == 0) {
            return kind.type;
        }
    }
    return type;
}

}  // namespace

extern "C" SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT statement, SQLUSMALLINT column, SQLCHAR* name,
                                            SQLSMALLINT nameSize, SQLSMALLINT* nameLength,
                                            SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits,
                                            SQLSMALLINT* nullable) {
    static const auto driver = reinterpret_cast<DescribeColumn>(dlsym(RTLD_NEXT, "SQLDescribeCol"));
    if (driver == nullptr) {
        return SQL_ERROR;
    }
    const SQLRETURN result =
        driver(statement, column, name, nameSize, nameLength, type, size, digits, nullable);
    if (SQL_SUCCEEDED(result) && type != nullptr) {
        *type = sqlServerType(statement, column, *type);
    }
    return result;
}
