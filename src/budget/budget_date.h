#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The dates the budget window takes: year, month and day as "YYYY-MM-DD", "YYYY/MM/DD" or
// "YYYY.MM.DD" (one separator throughout), month and day of one or two digits, blanks around
// ignored, and a day the calendar has.
namespace budget {

std::optional<QDate> BudgetDateOf(const QString& text);
// The date as the budget tables store it: "YYYY-MM-DD".
QString BudgetDateText(const QDate& date);

}  // namespace budget
