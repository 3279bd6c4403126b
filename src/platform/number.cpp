#include "platform/number.h"

#include <QLocale>
#include <QRegularExpression>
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
    const double value = QLocale::c().toDouble(QString(plain).remove(QLatin1Char(',')), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool IsNumeric(const QString& text) {
    return NumberOf(text).has_value();
}

std::optional<qint64> IntegerOf(const QString& text) {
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
