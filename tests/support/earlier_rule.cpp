/*
 * Creates a SQLite file the way older console files were written: the schema's collation name is
 * bound to an earlier text comparison, the schema script is run, and the test can then insert
 * rows. The constructor opens the handle and registers the collation before any schema statement
 * runs. This order matters because tables and indexes that declare the collation need it to exist
 * when they are created. exec runs each statement to completion, and the destructor closes the
 * handle, which finishes the file.
 */
#include "earlier_rule.h"

#include <sqlite3.h>

#include <QFile>
#include <stdexcept>

#include "db/collation.h"
#include "db/connection.h"

namespace testsupport {

namespace {

// Only the byte 0x20 is dropped. Tabs and the full-width space U+3000 are kept, and an all-blank
// string becomes length 0.
int withoutTrailingBlanks(const unsigned char* s, int n) {
    while (n > 0 && s[n - 1] == ' ') {
        --n;
    }
    return n;
}

// Only A–Z are folded. Bytes from 0x80 up, which include every multi-byte UTF-8 letter, are left
// as they are.
unsigned char asciiFold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The rule as it was: the bytes in order, ASCII letters folded, trailing blanks ignored.
int earlierRule(void*, int n1, const void* p1, int n2, const void* p2) {
    // Example: "Ab  " against "aB" trims to lengths 2 and 2, folds to equal bytes and returns 0.
    // "ab" against "abc" agrees over the shorter length and returns −1 because 2 < 3.
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    n1 = withoutTrailingBlanks(a, n1);
    n2 = withoutTrailingBlanks(b, n2);
    for (int i = 0; i < n1 && i < n2; ++i) {
        const unsigned char x = asciiFold(a[i]);
        const unsigned char y = asciiFold(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

}  // namespace

EarlierRuleFile::EarlierRuleFile(const QString& file) {
    // The collation is registered for UTF-8 text under db::kCollationName, so any schema column
    // declared with that name compares by earlierRule.
    if (sqlite3_open_v2(file.toUtf8().constData(), &handle_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_create_collation(handle_, db::kCollationName, SQLITE_UTF8, nullptr, earlierRule) !=
            SQLITE_OK) {
        sqlite3_close(handle_);
        throw std::runtime_error("cannot write a file under the earlier rule");
    }
    // Test files need no safety against a power cut; the setting stays with this handle.
    exec(QStringLiteral("PRAGMA synchronous = OFF"));
    QFile schema(QStringLiteral(":/db/schema/sqlite.sql"));
    if (!schema.open(QIODevice::ReadOnly)) {
        sqlite3_close(handle_);
        throw std::runtime_error("the schema script is missing");
    }
    // db::splitScript turns the script into single statements, since exec prepares only one
    // statement at a time.
    for (const QString& statement : db::splitScript(QString::fromUtf8(schema.readAll()))) {
        exec(statement);
    }
}

EarlierRuleFile::~EarlierRuleFile() {
    sqlite3_close(handle_);
}

EarlierRuleFile& EarlierRuleFile::exec(const QString& sql, const QStringList& values) {
    sqlite3_stmt* statement = nullptr;
    // The −1 length makes SQLite read the SQL up to its terminating zero.
    int rc = sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < values.size(); ++i) {
        // Parameters are numbered from 1. SQLITE_TRANSIENT makes SQLite copy the text, which is
        // needed because each toUtf8() buffer is a temporary that is gone after this call.
        rc = sqlite3_bind_text(statement, i + 1, values.at(i).toUtf8().constData(), -1,
                               SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    // The statement is finalized before the result is checked, so a throw below does not leave it
    // open. The error message is still read from the handle.
    sqlite3_finalize(statement);
    // A statement that produces a row stops at SQLITE_ROW, not SQLITE_DONE, so it also throws.
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(std::string(sqlite3_errmsg(handle_)) + ": " + sql.toStdString());
    }
    return *this;
}

}  // namespace testsupport
