#pragma once

#include <QString>
#include <QVariant>

namespace session {

// Whether the record a window shows, read with this identity, still holds this code: rows
// filed under the code are written only then, so that a record removed, or removed and added
// again under its code by another console, gains nothing. Called inside the write's
// transaction. The table and column names are the caller's constants; the values are bound.
bool StillThere(const QString& table, const QString& idColumn, const QVariant& id,
                const QString& codeColumn, const QVariant& code);

}  // namespace session
