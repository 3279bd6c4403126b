#pragma once

#include <QString>
#include <QVariantList>

namespace session {

struct ShownRecord;

// Whether the row of the record a window shows still holds every value the window captured:
// rows filed under its code are written only then, so that a record removed, or removed and
// added again under its code by another console, gains nothing. Each value is compared with
// its column under the column's own collation (so both engines answer alike), a NULL matching a
// NULL. Called inside the write's transaction.
bool StillThere(const ShownRecord& record);

// The condition a row meets while it holds every value the window captured, and its parameters:
// what StillThere counts, and what a delete of the shown record removes.
struct HeldPredicate {
    QString sql;
    QVariantList params;
};
HeldPredicate HeldBy(const ShownRecord& record);

}  // namespace session
