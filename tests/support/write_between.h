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
// the ones before it. It waits for no lock: a write that the window's transaction holds off
// fails at once and stays undone.
class WriteBetween {
public:
    WriteBetween(FixtureDb& db, QString before, QString sql, QVariantList params = {})
        : before_(std::move(before)), sql_(std::move(sql)), params_(std::move(params)) {
        other_.setLoginTimeout(0);
        other_.open(db.connectionString());
        gConn.setStatementObserver([this](const QString& statement, const QVariantList&) {
            if (ran_ || !statement.startsWith(before_)) {
                return;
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

    ~WriteBetween() {
        gConn.setStatementObserver({});
        other_.close();
    }

    WriteBetween(const WriteBetween&) = delete;
    WriteBetween& operator=(const WriteBetween&) = delete;

    // Whether the statement came, and whether the other console's write went in before it.
    bool ran() const { return ran_; }
    bool written() const { return written_; }

private:
    QString before_;
    QString sql_;
    QVariantList params_;
    db::Connection other_;
    bool ran_ = false;
    bool written_ = false;
};

}  // namespace testsupport
