#include "platform/clock.h"

namespace platform {

namespace {

std::function<QDateTime()>& source() {
    static std::function<QDateTime()> clock;
    return clock;
}

}  // namespace

QDateTime now() {
    return source() ? source()() : QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

void setClock(std::function<QDateTime()> clock) {
    source() = std::move(clock);
}

}  // namespace platform
