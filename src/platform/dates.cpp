#include "platform/dates.h"

#include <QRegularExpression>

#include "platform/clock.h"

namespace platform {

std::optional<QDate> SeparatedDateOf(const QString& text, QStringView separators) {
    static const QRegularExpression shape(
        QStringLiteral("^([0-9]{4})([^0-9])([0-9]{1,2})\\2([0-9]{1,2})$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch() || !separators.contains(m.capturedView(2))) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

std::optional<QDate> DateOf(const QString& text) {
    return SeparatedDateOf(text.trimmed(), u"-/");
}

bool IsDate(const QString& text) {
    return DateOf(text).has_value();
}

QString IsoDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> IsoDateOf(const QString& text) {
    const std::optional<QDate> date = DateOf(text);
    if (!date) {
        return std::nullopt;
    }
    return IsoDate(*date);
}

QString TodayText() {
    return IsoDate(today());
}

bool EndReached(const QString& endDate) {
    // A stored date may carry a time of day after a blank.
    const QString end = endDate.trimmed().section(QLatin1Char(' '), 0, 0);
    if (end.isEmpty()) {
        return false;
    }
    return IsoDateOf(end).value_or(end) <= TodayText();
}

}  // namespace platform
