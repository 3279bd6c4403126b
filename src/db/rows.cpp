#include "db/rows.h"

#include "db/db_error.h"

namespace db {

Columns::Columns(QStringList names) : names_(std::move(names)) {}

int Columns::indexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        // Names of different lengths never match: case folds one UTF-16 unit to one.
        if (names_.at(i).size() == name.size() &&
            names_.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int Columns::require(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0) {
        throw DbError(-1, QStringLiteral("结果中没有列 %1").arg(name));
    }
    return i;
}

Row::Row(std::shared_ptr<const Columns> columns, std::vector<QVariant> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

const QVariant& Row::value(const QString& name) const {
    return values_.at(static_cast<size_t>(columns_->require(name)));
}

bool Row::toBool(const QString& name) const {
    const QVariant& v = value(name);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.toLongLong() != 0;
    }
    return v.toLongLong() != 0;
}

}  // namespace db
