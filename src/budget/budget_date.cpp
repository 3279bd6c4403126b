#include "budget/budget_date.h"

#include <QRegularExpression>

#include "platform/text.h"

namespace budget {

std::optional<QDate> BudgetDateOf(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})([-/.])([0-9]{1,2})\\2([0-9]{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(platform::Trim(text));
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

QString BudgetDateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace budget
