#pragma once

#include <QDate>
#include <QObject>
#include <QVariant>
#include <optional>

class QDateEdit;

namespace platform {

// A date picker over a date column. What the picker cannot show (NULL, a day outside its
// range, a text that is no date) shows blank; the value stored is written back as it was
// stored until the user picks a date, so that a save never changes a date the user left.
class StoredDatePicker : public QObject {
public:
    // The picker's first day, shown blank, stands for no date.
    inline static const QDate kNoDate{1900, 1, 1};

    // Lives as long as the picker.
    explicit StoredDatePicker(QDateEdit* picker);

    // Shows a stored value and holds it for the save.
    void showStored(const QVariant& stored);
    // Shows a date of the window's own (today for a new record); nothing is held.
    void showDate(const QDate& date);
    // What a save writes: the value held; else NULL when blank, the date shown otherwise.
    QVariant value() const;

private:
    QDateEdit* picker_;
    std::optional<QVariant> held_;
};

}  // namespace platform
