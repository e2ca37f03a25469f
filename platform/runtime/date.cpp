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

// Built from the parts, not through a local QDateTime, which would move a time that
// falls into a daylight-saving gap.
Date Date::fromYmdHms(int year, int month, int day, int hour, int minute, int second) {
    const double days = double(epoch().daysTo(QDate(year, month, day)));
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000;
    return fromSerial(days + double(ms) / double(kMsPerDay));
}

Date Date::fromQDateTime(const QDateTime& dateTime) {
    const double days = double(epoch().daysTo(dateTime.date()));
    const double ms = double(dateTime.time().msecsSinceStartOfDay());
    return fromSerial(days + ms / double(kMsPerDay));
}

Date Date::fromJulianDay(double jd) {
    const double serial = jd - kJulianOffset;
    if (!std::isfinite(serial)) return fromSerial(serial);
    // The same sum fromQDateTime forms, so equal times give bit-equal values.
    double whole = std::floor(serial);
    qint64 ms = std::llround((serial - whole) * double(kMsPerDay));
    if (ms >= kMsPerDay) {
        whole += 1;
        ms = 0;
    }
    return fromSerial(whole + double(ms) / double(kMsPerDay));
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

// Through split, so that a time a hair before midnight names the same day everywhere.
QDate Date::toQDate() const {
    QDate d;
    QTime t;
    split(&d, &t);
    return d;
}

void Date::split(QDate* date, QTime* time) const {
    const double whole = std::floor(serial_);
    qint64 ms = std::llround((serial_ - whole) * double(kMsPerDay));
    QDate d = epoch().addDays(qint64(whole));
    if (ms >= kMsPerDay) {  // rounding up to the next midnight
        d = d.addDays(1);
        ms = 0;
    }
    *date = d;
    *time = QTime::fromMSecsSinceStartOfDay(int(ms));
}

QTime Date::timeOfDay() const {
    QDate d;
    QTime t;
    split(&d, &t);
    return t;
}

QDateTime Date::toQDateTime() const {
    QDate d;
    QTime t;
    split(&d, &t);
    return QDateTime(d, t);
}

int Date::weekday() const { return toQDate().dayOfWeek() % 7 + 1; }

}  // namespace rt
