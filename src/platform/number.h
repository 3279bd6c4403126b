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

// The number NumberOf takes, as the digits an exact numeric column (NUMERIC, DECIMAL, MONEY)
// stores, which a double would cut to 15 to 17: without blanks, thousands separators or "+",
// with a 0 before a leading point and none closing it ("1,234.50" gives "1234.50", "-.5" gives
// "-0.5", "5." gives "5"). A number
// written with an exponent is read through a double and written out in full ("1.5e3" gives
// "1500").
std::optional<QString> DecimalOf(const QString& text);

// The same rounded half away from zero to a number of decimals, each written ("2.005" to two
// gives "2.01", "7" gives "7.00").
std::optional<QString> FixedDecimalOf(const QString& text, int places);

// A whole number as an identity or an integer column takes it: blanks around, an optional
// sign and digits only (no separator of any kind), within the 64-bit range.
std::optional<qint64> IntegerOf(const QString& text);

}  // namespace platform
