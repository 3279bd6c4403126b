#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The console's one number check, with the meaning of the design's IsNumeric: blanks around,
// an optional sign, digits with an optional decimal point and thousands separators in the
// whole part, an optional exponent. Only finite numbers count: "nan", "inf" and a value beyond
// the double range are no numbers.
namespace platform {

std::optional<double> NumberOf(const QString& text);
bool IsNumeric(const QString& text);

// A whole number as an identity or an integer column takes it: blanks around, an optional
// sign and digits only, within the 64-bit range.
std::optional<qint64> IntegerOf(const QString& text);

}  // namespace platform
