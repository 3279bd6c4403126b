#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

// The one clock every rule that compares with today reads; tests set it.
namespace platform {

QDateTime now();
QDate today();
// nullptr (an empty function) restores the system clock.
void setClock(std::function<QDateTime()> clock);

}  // namespace platform
