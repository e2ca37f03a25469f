#include "platform/runtime/date.h"

#include "platform/runtime/clock.h"

#include <cmath>

namespace rt {
namespace {
constexpr qint64 kMsPerDay = 86400000;
const QDate& epoch() {
    static const QDate d(1899, 12, 30);
    return d;
}
}  // namespace

Date Date::fromQDate(const QDate& date) { return fromSerial(double(epoch().daysTo(date))); }

Date Date::fromYmd(int year, int month, int day) { return fromQDate(QDate(year, month, day)); }

Date Date::fromYmdHms(int year, int month, int day, int hour, int minute, int second) {
    return fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

Date Date::fromQDateTime(const QDateTime& dateTime) {
    const double days = double(epoch().daysTo(dateTime.date()));
    const double ms = double(dateTime.time().msecsSinceStartOfDay());
    return fromSerial(days + ms / double(kMsPerDay));
}

Date Date::today() { return fromQDate(currentDateTime().date()); }

Date Date::now() {
    const QDateTime t = currentDateTime();
    const QTime tod = t.time();
    return fromQDateTime(QDateTime(t.date(), QTime(tod.hour(), tod.minute(), tod.second())));
}

Date Date::addDays(int days) const { return fromSerial(serial_ + days); }

Date Date::dateOnly() const { return fromSerial(std::floor(serial_)); }

bool Date::hasTimeOfDay() const { return serial_ != std::floor(serial_); }

QDate Date::toQDate() const { return epoch().addDays(qint64(std::floor(serial_))); }

QDateTime Date::toQDateTime() const {
    const double whole = std::floor(serial_);
    qint64 ms = std::llround((serial_ - whole) * double(kMsPerDay));
    QDate d = epoch().addDays(qint64(whole));
    if (ms >= kMsPerDay) {  // rounding up to the next midnight
        d = d.addDays(1);
        ms = 0;
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

int Date::weekday() const { return toQDate().dayOfWeek() % 7 + 1; }

}  // namespace rt
