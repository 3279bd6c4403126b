#pragma once

#include <QString>

#include "db/connection.h"

// The one connection every window uses, and the connection string it was opened with.
inline db::Connection gConn;
inline QString gConnString;

// Opens gConn anew on gConnString. A failure shows "错误信息：" and the provider's message
// (never the connection string) and returns false.
bool OpenConnection();
// Closes gConn and opens it again on gConnString; failures pass to the caller.
void ReopenConnection();

// The connection string from the per-user settings (application "Qelmora2011", section
// "DBConfig"): the SQL Server form when a server is named, else the embedded database in
// the user's data folder. The password is used only from a settings file that its owner
// alone can read; otherwise the user is told and the password is left out.
QString ConnectionStringFromSettings();
// The embedded database file and its connection string.
QString EmbeddedDatabaseFile();
QString EmbeddedConnectionString();
