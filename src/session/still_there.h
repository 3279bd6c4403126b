#pragma once

namespace session {

struct ShownRecord;

// Whether the row of the record a window shows still holds every value the window captured:
// rows filed under its code are written only then, so that a record removed, or removed and
// added again under its code by another console, gains nothing. Each value is compared with
// its column as the database compares them (the column's own collation, a NULL matching a
// NULL), so both engines answer alike. Called inside the write's transaction.
bool StillThere(const ShownRecord& record);

}  // namespace session
