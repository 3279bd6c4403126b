#include "budget/budget_date.h"

#include "platform/dates.h"
#include "platform/text.h"

namespace budget {

std::optional<QDate> BudgetDateOf(const QString& text) {
    return platform::SeparatedDateOf(platform::Trim(text), u"-/.");
}

QString BudgetDateText(const QDate& date) {
    return platform::IsoDate(date);
}

}  // namespace budget
