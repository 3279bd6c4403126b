#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

// Column names shared by every row of one result.
class Columns {
public:
    explicit Columns(QStringList names);
    int count() const { return static_cast<int>(names_.size()); }
    const QString& name(int i) const { return names_.at(i); }
    // Index of a column by name, compared without regard to case; -1 when absent.
    int indexOf(const QString& name) const;
    // The same, throwing DbError when the column is absent.
    int require(const QString& name) const;

private:
    QStringList names_;
};

class Row {
public:
    Row(std::shared_ptr<const Columns> columns, std::vector<QVariant> values);

    int columnCount() const { return columns_->count(); }
    const QString& columnName(int i) const { return columns_->name(i); }

    const QVariant& value(int i) const { return values_.at(static_cast<size_t>(i)); }
    // Throws DbError when the result has no such column.
    const QVariant& value(const QString& name) const;
    bool isNull(int i) const { return value(i).isNull(); }
    bool isNull(const QString& name) const { return value(name).isNull(); }

    // Conveniences: NULL reads as an empty text, 0 or false.
    QString text(int i) const { return value(i).toString(); }
    QString text(const QString& name) const { return value(name).toString(); }
    qint64 toInt(int i) const { return value(i).toLongLong(); }
    qint64 toInt(const QString& name) const { return value(name).toLongLong(); }
    bool toBool(const QString& name) const;
    QByteArray bytes(const QString& name) const { return value(name).toByteArray(); }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<QVariant> values_;
};

// A whole result read into memory; the statement is finished when it is returned.
class Rows {
public:
    Rows() = default;
    Rows(std::shared_ptr<const Columns> columns, std::vector<Row> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    int size() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    const Row& at(int i) const { return rows_.at(static_cast<size_t>(i)); }
    const Row& operator[](int i) const { return at(i); }
    const Row& front() const { return rows_.front(); }
    std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
    std::vector<Row>::const_iterator end() const { return rows_.end(); }
    int columnCount() const { return columns_ ? columns_->count() : 0; }
    QString columnName(int i) const { return columns_->name(i); }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<Row> rows_;
};

}  // namespace db
