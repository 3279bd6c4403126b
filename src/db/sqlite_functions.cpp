// SQL Server's meaning of len() and of text comparison, for the embedded engine.
// Built twice: into the database layer, and as a loadable extension for the
// SQLite ODBC driver (LoadExt=...), so both ways to the same file behave alike.
#ifdef QELMORA_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>

#include "db/sqlite_functions.h"
#endif

#include "db/collation.h"

namespace {

int trimmedLength(const unsigned char* s, int n) {
    while (n > 0 && s[n - 1] == ' ') {
        --n;
    }
    return n;
}

// len(): characters without the trailing blanks; NULL stays NULL.
void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* s = sqlite3_value_text(argv[0]);
    const int n = trimmedLength(s, sqlite3_value_bytes(argv[0]));
    sqlite3_int64 chars = 0;
    for (int i = 0; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            ++chars;
        }
    }
    sqlite3_result_int64(ctx, chars);
}

// isnull(a, b): b when a is NULL.
void isnullFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// As SQL Server's default collation compares text (db/collation.h).
int compareText(void*, int n1, const void* p1, int n2, const void* p2) {
    return db::compareCollated(static_cast<const unsigned char*>(p1), n1,
                               static_cast<const unsigned char*>(p2), n2);
}

int registerAll(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(db, "len", 1, flags, nullptr, lenFunction, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function(db, "isnull", 2, flags, nullptr, isnullFunction, nullptr,
                                     nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_collation(db, db::kCollationName, SQLITE_UTF8, nullptr, compareText);
    }
    return rc;
}

}  // namespace

#ifdef QELMORA_SQLITE_EXTENSION
extern "C" int sqlite3_extension_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return registerAll(db);
}
#else
namespace db {
int registerSqliteDialect(sqlite3* handle) {
    return registerAll(handle);
}
}  // namespace db
#endif
