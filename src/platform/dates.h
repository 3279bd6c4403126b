#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// Dates the user types, and dates as the console stores them ("YYYY-MM-DD" text).
namespace platform {

// A typed date: "YYYY-M-D" or "YYYY/M/D" (month and day with or without their leading zero,
// blanks around allowed) naming a real calendar day. Anything else is no date.
std::optional<QDate> DateOf(const QString& text);
// The reader under every typed date: "YYYY", a separator, month, the same separator, day
// (month and day of one or two digits) naming a real calendar day, the separator one of those
// given. The text is read as it stands: the caller drops the blanks it allows around.
std::optional<QDate> SeparatedDateOf(const QString& text, QStringView separators);
bool IsDate(const QString& text);

// A date as the database returns it: a date or a date and time (SQL Server), or text in the
// forms the console stores: a typed date ("YYYY-MM-DD", "YYYY/MM/DD"), with or without a time
// of day after a blank or a "T". Nothing for NULL or any other value. The one reader of
// stored dates: a date it reads is never lost for want of a form.
std::optional<QDate> StoredDateOf(const QVariant& stored);
// A stored date as the console shows it: "YYYY-MM-DD" when it reads as a date, empty for
// NULL, any other text as stored.
QString StoredDateText(const QVariant& stored);
// What a save writes over a stored date: the stored value when it reads as the date given, so
// that a date the user left keeps its stored form and any time of day; else the date, NULL for
// none.
QVariant DateToStore(const std::optional<QDate>& date, const QVariant& stored);

// "YYYY-MM-DD".
QString IsoDate(const QDate& date);
// A typed date rewritten as "YYYY-MM-DD"; nullopt when it is no date.
std::optional<QString> IsoDateOf(const QString& text);
// Today from the console's clock, as "YYYY-MM-DD".
QString TodayText();

// An end date has come once it is not later than today: a date ending today has ended. Dates
// are compared as "YYYY-MM-DD" texts, read as stored dates are (a time of day is left out);
// an empty end date never comes. A text that is no date is compared as it stands.
bool EndReached(const QString& endDate);

}  // namespace platform
