#pragma once
// A date value with time of day, counted in days from 30 December 1899
// (whole part: the day, fraction: the time of day), local time without zone.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>

namespace rt {

class Date {
public:
    constexpr Date() = default;
    static constexpr Date fromSerial(double serial) {
        Date d;
        d.serial_ = serial;
        return d;
    }
    static Date fromYmd(int year, int month, int day);
    static Date fromYmdHms(int year, int month, int day, int hour, int minute, int second);
    static Date fromQDate(const QDate& date);
    static Date fromQDateTime(const QDateTime& dateTime);  // milliseconds kept
    // The stored form of the database: a Julian day number. The value is taken to the
    // nearest millisecond, so a date stored with seconds comes back equal to itself.
    static Date fromJulianDay(double jd);

    // Today at midnight and now to the whole second, by the process clock.
    static Date today();
    static Date now();

    constexpr double serial() const { return serial_; }
    constexpr double julianDay() const { return serial_ + kJulianOffset; }

    Date addDays(int days) const;
    Date dateOnly() const;  // midnight of the same day
    bool hasTimeOfDay() const;

    QDate toQDate() const;
    QTime timeOfDay() const;        // to the millisecond
    QDateTime toQDateTime() const;  // local time
    int year() const { return toQDate().year(); }
    int month() const { return toQDate().month(); }
    int day() const { return toQDate().day(); }
    int weekday() const;  // 1 = Sunday .. 7 = Saturday

    friend constexpr bool operator==(Date a, Date b) { return a.serial_ == b.serial_; }
    friend constexpr auto operator<=>(Date a, Date b) { return a.serial_ <=> b.serial_; }

    static constexpr double kJulianOffset = 2415018.5;  // Julian day of 30 December 1899, 00:00

private:
    void split(QDate* date, QTime* time) const;
    double serial_ = 0.0;
};

}  // namespace rt
