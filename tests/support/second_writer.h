#pragma once

#include <QString>
#include <QVariantList>

#include "db/connection.h"
#include "session/shared_connection.h"

namespace testsupport {

// Another console's write, made on a connection of its own just before the shared connection
// runs its first statement starting with `before`: what a window checks and then writes must
// hold against it. The other console waits for no lock: a locked database refuses its write.
class SecondWriter {
public:
    SecondWriter(QString connectionString, QString before, QString sql, QVariantList params)
        : connectionString_(std::move(connectionString)),
          before_(std::move(before)),
          sql_(std::move(sql)),
          params_(std::move(params)) {
        gConn.setStatementObserver([this](const QString& statement, const QVariantList&) {
            if (!tried_ && statement.startsWith(before_)) {
                tried_ = true;
                write();
            }
        });
    }
    ~SecondWriter() { gConn.setStatementObserver({}); }
    SecondWriter(const SecondWriter&) = delete;
    SecondWriter& operator=(const SecondWriter&) = delete;

    // The shared connection reached the statement.
    bool tried() const { return tried_; }
    // The other console's write went through.
    bool wrote() const { return wrote_; }

private:
    void write() {
        db::Connection other;
        other.setLoginTimeout(0);
        other.open(connectionString_);
        try {
            other.exec(sql_, params_);
            wrote_ = true;
        } catch (const db::DbError&) {
            wrote_ = false;
        }
    }

    QString connectionString_;
    QString before_;
    QString sql_;
    QVariantList params_;
    bool tried_ = false;
    bool wrote_ = false;
};

}  // namespace testsupport
