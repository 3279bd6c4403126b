#pragma once

#include <QString>
#include <QVariantList>
#include <utility>

#include "db/connection.h"
#include "fixture_db.h"
#include "session/shared_connection.h"

namespace testsupport {

// Another console on the fixture's database that writes once, just before the shared
// connection runs the first statement beginning with a given text: between that statement and
// the ones before it (or, told After, between it and the next one). It waits for no lock: a write
// that the window's transaction holds off fails at once and stays undone.
class WriteBetween {
public:
    // The statement after which the other console writes: once it has run, just before the
    // shared connection's next statement, whatever that is.
    struct After {
        QString statement;
    };
    // The statement before which the other console writes, at the statement's run-th run: a
    // statement that a window runs again, such as the check of its record before a write and
    // again before it lists.
    struct Before {
        QString statement;
        int run = 1;
    };

    WriteBetween(FixtureDb& db, QString before, QString sql, QVariantList params = {})
        : WriteBetween(db, std::move(before), false, 1, std::move(sql), std::move(params)) {}
    WriteBetween(FixtureDb& db, After after, QString sql, QVariantList params = {})
        : WriteBetween(db, std::move(after.statement), true, 1, std::move(sql), std::move(params)) {
    }
    WriteBetween(FixtureDb& db, Before before, QString sql, QVariantList params = {})
        : WriteBetween(db, std::move(before.statement), false, before.run, std::move(sql),
                       std::move(params)) {}

    ~WriteBetween() {
        gConn.setStatementObserver({});
        other_.close();
    }

    WriteBetween(const WriteBetween&) = delete;
    WriteBetween& operator=(const WriteBetween&) = delete;

    // Whether the other console's write came at its place, and whether it went in.
    bool ran() const { return ran_; }
    bool written() const { return written_; }

private:
    WriteBetween(FixtureDb& db, QString statement, bool after, int run, QString sql,
                 QVariantList params)
        : statement_(std::move(statement)), sql_(std::move(sql)), params_(std::move(params)) {
        other_.setLoginTimeout(0);
        other_.open(db.connectionString());
        gConn.setStatementObserver(
            [this, after, run](const QString& statement, const QVariantList&) {
                if (ran_) {
                    return;
                }
                if (!armed_) {
                    if (!statement.startsWith(statement_) || ++runs_ < run) {
                        return;
                    }
                    armed_ = true;
                    if (after) {
                        return;
                    }
                }
                ran_ = true;
                try {
                    other_.exec(sql_, params_);
                    written_ = true;
                } catch (const db::DbError&) {
                    written_ = false;
                }
            });
    }

    QString statement_;
    QString sql_;
    QVariantList params_;
    db::Connection other_;
    int runs_ = 0;
    bool armed_ = false;
    bool ran_ = false;
    bool written_ = false;
};

}  // namespace testsupport
