#pragma once

struct sqlite3;

namespace db {

// Registers len(), isnull() and the collation TSQL on an open SQLite handle.
int registerSqliteDialect(sqlite3* handle);

}  // namespace db
