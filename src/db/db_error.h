#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database provider: its own error number and message.
// The message never carries the connection string.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()),
          number_(number),
          description_(description) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// A unique key or index refused the row: SQLite's primary-key and unique constraints, SQL
// Server's unique index and primary key.
inline bool isDuplicateKey(const DbError& e) {
    switch (e.number()) {
        case 1555:
        case 2067:
        case 2601:
        case 2627:
            return true;
        default:
            return false;
    }
}

}  // namespace db
