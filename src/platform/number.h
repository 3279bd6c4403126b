#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The console's one number check (IsNumeric): blanks around, an optional sign, digits with an
// optional decimal point, an optional exponent. A comma is read only as a thousands separator:
// between groups of exactly three digits of the whole part, after a first group of one to
// three digits that does not start with 0. Only finite numbers count: "nan", "inf" and a value
// beyond the double range are no numbers.
namespace platform {

std::optional<double> NumberOf(const QString& text);
bool IsNumeric(const QString& text);

// A whole number as an identity or an integer column takes it: blanks around, an optional
// sign and digits only (no separator of any kind), within the 64-bit range.
std::optional<qint64> IntegerOf(const QString& text);

}  // namespace platform
