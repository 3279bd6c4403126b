/*
 * Parses console text into numbers. NumberOf matches the trimmed text against one pattern before
 * converting it in the C locale, and IsNumeric, DecimalOf and FixedDecimalOf all rest on its
 * verdict. DecimalOf rewrites the accepted text rather than the double, so every digit survives.
 * FixedDecimalOf then rounds those digits as a string. IntegerOf keeps its own stricter pattern
 * and its own range check.
 */
#include "platform/number.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace platform {

std::optional<double> NumberOf(const QString& text) {
    // A comma only parts the whole digits in thousands: "1,000" and "12,345.6", never "0,6"
    // or "1,00", which a decimal comma or a slip would otherwise turn into 6 or 100.
    static const QRegularExpression shape(QStringLiteral(
        "^[+-]?(([1-9]\\d{0,2}(,\\d{3})+|\\d+)(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString plain = text.trimmed();
    if (!shape.match(plain).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // Commas are dropped only after the pattern has placed them, and the C locale reads '.' as the
    // point whatever the user's locale.
    const double value = QLocale::c().toDouble(QString(plain).remove(QLatin1Char(',')), &ok);
    // Together these checks refuse a value beyond the double range.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool IsNumeric(const QString& text) {
    return NumberOf(text).has_value();
}

std::optional<QString> DecimalOf(const QString& text) {
    const std::optional<double> value = NumberOf(text);
    if (!value) {
        return std::nullopt;
    }
    QString plain = text.trimmed().remove(QLatin1Char(','));
    // An exponent leaves no digit string to keep, so the double is written out in full with its
    // shortest exact digits.
    if (plain.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        return QLocale::c().toString(*value, 'f', QLocale::FloatingPointShortest);
    }
    if (plain.startsWith(QLatin1Char('+'))) {
        plain.remove(0, 1);
    }
    const qsizetype first = plain.startsWith(QLatin1Char('-')) ? 1 : 0;
    // The pattern puts a digit or a point after any sign, so this index is always inside the text;
    // "-.5" becomes "-0.5".
    if (plain.at(first) == QLatin1Char('.')) {
        plain.insert(first, QLatin1Char('0'));
    }
    if (plain.endsWith(QLatin1Char('.'))) {
        plain.chop(1);
    }
    return plain;
}

std::optional<QString> FixedDecimalOf(const QString& text, int places) {
    const std::optional<QString> decimal = DecimalOf(text);
    if (!decimal) {
        return std::nullopt;
    }
    const bool negative = decimal->startsWith(QLatin1Char('-'));
    const QString digits = negative ? decimal->mid(1) : *decimal;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // Only the first dropped digit decides: "2.005" to two places has fraction "005", and its '5'
    // sets up.
    const bool up = fraction.size() > places && fraction.at(places) >= QLatin1Char('5');
    fraction = fraction.left(places).leftJustified(places, QLatin1Char('0'));
    // Whole and kept decimals as one row of digits, so that a carry runs through both.
    QString kept = whole + fraction;
    // The carry runs leftwards: "9.995" to two keeps "999", which turns to "000" and gains a
    // leading '1', giving "10.00".
    for (qsizetype i = kept.size() - 1; up; --i) {
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            break;
        }
        const bool carry = kept.at(i) == QLatin1Char('9');
        kept[i] = carry ? QLatin1Char('0') : QChar(kept.at(i).unicode() + 1);
        if (!carry) {
            break;
        }
    }
    QString out = kept.left(kept.size() - places);
    if (places > 0) {
        out += QLatin1Char('.') + kept.right(places);
    }
    // A negative number that rounds to all zeros, such as "-0.004" to two, is written without its
    // sign as "0.00".
    const bool zero =
        std::all_of(kept.cbegin(), kept.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    return negative && !zero ? QLatin1Char('-') + out : out;
}

std::optional<qint64> IntegerOf(const QString& text) {
    // No separator, point or exponent: "1,000" and "1e3" are refused.
    static const QRegularExpression shape(QStringLiteral("^[+-]?[0-9]+$"));
    const QString plain = text.trimmed();
    if (!shape.match(plain).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = QLocale::c().toLongLong(plain, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

}  // namespace platform
