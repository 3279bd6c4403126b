#pragma once

#include <QString>
#include <cstdio>

// The built-in maintenance account. It has no built-in password: its user name and a salted
// PBKDF2-SHA256 hash of its password come from a system-wide file that only an administrator
// can write. Without that file there is no maintenance account.
namespace maintenance {

// The system-wide file: /etc/qelmora/maintenance.conf.
QString defaultFile();
// Tests point the account at a file of their own (an empty text restores the default); the
// check that an administrator owns the file applies to the default file only.
void setFileForTests(const QString& file);

// True when user and password, exactly as typed, are the maintenance account's.
bool matches(const QString& user, const QString& password);

// Writes the account's file (user name, salt, iterations, hash), replacing what it held.
// Returns false with a reason.
bool writeFile(const QString& file, const QString& user, const QString& password, QString* error);

// The tool "--write-maintenance-account FILE USER". The password is read from in, without
// echo when in is a terminal. An existing file is replaced only when the user, asked on the
// terminal, agrees; without a terminal it is left alone. Says on out what it wrote, on err
// why it did not. Returns the exit code.
int writeFileTool(const QString& file, const QString& user, FILE* in, FILE* out, FILE* err);

}  // namespace maintenance
