/*
 * Lets a QDateEdit show a stored date value and hand that value back untouched unless the user
 * changes the date. kNoDate, the picker's minimum, is shown blank and reads back as a null QDate.
 * held_ keeps the last stored value, and any dateChanged clears it.
 */
#include "platform/stored_date_picker.h"

#include <QDateEdit>

#include "platform/dates.h"

namespace platform {

StoredDatePicker::StoredDatePicker(QDateEdit* picker) : QObject(picker), picker_(picker) {
    picker_->setMinimumDate(kNoDate);
    picker_->setSpecialValueText(QStringLiteral(" "));
    connect(picker_, &QDateEdit::dateChanged, this, [this] { held_.reset(); });
}

void StoredDatePicker::showStored(const QVariant& stored) {
    const std::optional<QDate> date = StoredDateOf(stored);
    const bool shows = date && *date > kNoDate && *date <= picker_->maximumDate();
    picker_->setDate(shows ? *date : kNoDate);
    // This is set after setDate, whose dateChanged signal would otherwise clear it at once.
    held_ = stored;
}

void StoredDatePicker::showDate(const QDate& date) {
    picker_->setDate(date);
    held_.reset();
}

QVariant StoredDatePicker::value() const {
    if (held_) {
        return *held_;
    }
    const QDate date = picker_->date();
    return date == kNoDate ? QVariant(QMetaType::fromType<QDate>()) : QVariant(date);
}

}  // namespace platform
