/*
 * Reads dates the user types and dates the database returns into QDate, and writes them back as
 * "YYYY-MM-DD" text. SeparatedDateOf is the one text parser. DateOf trims the text and allows '-'
 * or '/' as the separator. StoredDateOf turns a stored QVariant into a date, and passes text
 * through DateOf once any time of day is cut off. StoredDateText, DateToStore and EndReached all
 * build on StoredDateOf, and IsoDate does every formatting.
 */
#include "platform/dates.h"

#include <QRegularExpression>

#include "platform/clock.h"

namespace platform {

std::optional<QDate> SeparatedDateOf(const QString& text, QStringView separators) {
    // The backreference \2 makes the second separator repeat the first, so "YYYY-M/D" never
    // matches. The pattern accepts any non-digit as the separator; the allowed set is checked
    // after the match.
    static const QRegularExpression shape(
        QStringLiteral("^([0-9]{4})([^0-9])([0-9]{1,2})\\2([0-9]{1,2})$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch() || !separators.contains(m.capturedView(2))) {
        return std::nullopt;
    }
    // QDate rejects days that do not exist, such as day 31 of month 4 or month 13. Either one
    // returns nullopt.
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

std::optional<QDate> StoredDateOf(const QVariant& stored) {
    if (stored.isNull()) {
        return std::nullopt;
    }
    QDate date;
    switch (stored.typeId()) {
        case QMetaType::QDate:
            date = stored.toDate();
            break;
        case QMetaType::QDateTime:
            date = stored.toDateTime().date();
            break;
        case QMetaType::QString: {
            // Group 1 is everything before the first blank or 'T'. The optional tail is
            // hours:minutes, then optional seconds with up to seven fractional digits, so
            // "YYYY/MM/DD 9:05:00.123" reads as its date part.
            static const QRegularExpression shape(QStringLiteral(
                "^([^ T]+)(?:[ T][0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:\\.[0-9]{1,7})?)?)?$"));
            const QRegularExpressionMatch m = shape.match(stored.toString().trimmed());
            return m.hasMatch() ? DateOf(m.captured(1)) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
    // A QVariant of date or date-time type that holds an invalid value still reads as no date.
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

QString StoredDateText(const QVariant& stored) {
    const std::optional<QDate> date = StoredDateOf(stored);
    return date ? IsoDate(*date) : stored.toString();
}

QVariant DateToStore(const std::optional<QDate>& date, const QVariant& stored) {
    if (!date) {
        // Returns a null value typed as QDate rather than an untyped null.
        return QVariant(QMetaType::fromType<QDate>());
    }
    // The optionals compare by day. A stored value that reads as the same day is returned whole,
    // time of day included. A different or unreadable stored value is replaced by the bare QDate.
    return StoredDateOf(stored) == date ? stored : QVariant(*date);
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
    const QString end = endDate.trimmed();
    if (end.isEmpty()) {
        return false;
    }
    // The text goes through the stored-date reader, so a time of day is dropped. Zero-padded ISO
    // texts then compare as strings in calendar order.
    const std::optional<QDate> date = StoredDateOf(end);
    return (date ? IsoDate(*date) : end) <= TodayText();
}

}  // namespace platform
