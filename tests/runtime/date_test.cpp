// Date values: the clock, arithmetic at month and year ends, the stored form, reading dates.
#include "platform/runtime/date.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/datetext.h"
#include "tests/common/locale.h"

#include <gtest/gtest.h>

namespace {

using rt::Date;

class FixedClock : public ::testing::Test {
protected:
    // Captures the instant by value, so every call to the clock afterwards returns that same
    // moment until it is replaced.
    void fix(const QDateTime& t) {
        rt::setClock([t] { return t; });
    }
    // An empty function puts the real clock back, as ClockCanBeRestored checks; without this a
    // fixed time would leak into later tests.
    void TearDown() override { rt::setClock({}); }
};

TEST_F(FixedClock, TodayIsMidnightAndNowIsWholeSeconds) {
    // The 876 ms show that now() drops the fraction rather than rounding: 9.876 s stays 9 s, not
    // 10.
    fix(QDateTime(QDate(2012, 3, 7), QTime(18, 5, 9, 876)));
    EXPECT_EQ(Date::today(), Date::fromYmd(2012, 3, 7));
    EXPECT_FALSE(Date::today().hasTimeOfDay());
    EXPECT_EQ(Date::now(), Date::fromYmdHms(2012, 3, 7, 18, 5, 9));
    EXPECT_EQ(rt::dateText(Date::now()), "3/7/2012 6:05:09 PM");
}

TEST_F(FixedClock, ClockCanBeRestored) {
    fix(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
    EXPECT_EQ(Date::today(), Date::fromYmd(1999, 1, 1));
    rt::setClock({});
    EXPECT_EQ(Date::today(), Date::fromQDate(QDate::currentDate()));
}

// Covers month ends, leap years (2012 and 2000 have Feb 29, 1900 and 2011 do not), negative and
// zero steps, and multi-month jumps. For example, Jan 31 plus 30 days is Mar 1 in 2012.
TEST(DateArithmetic, AddDaysAcrossMonthAndYearEnds) {
    const struct {
        QDate from;
        int days;
        QDate to;
    } cases[] = {
        {{2012, 12, 31}, 1, {2013, 1, 1}}, {{2013, 1, 1}, -1, {2012, 12, 31}}, {{2011, 2, 28}, 1, {2011, 3, 1}},
        {{2012, 2, 28}, 1, {2012, 2, 29}}, {{2012, 2, 29}, 1, {2012, 3, 1}},   {{2000, 2, 28}, 1, {2000, 2, 29}},
        {{1900, 2, 28}, 1, {1900, 3, 1}},  {{2012, 4, 30}, 1, {2012, 5, 1}},   {{2012, 1, 31}, 30, {2012, 3, 1}},
        {{2012, 3, 7}, 365, {2013, 3, 7}}, {{2012, 3, 7}, 0, {2012, 3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " + " + std::to_string(c.days));
        // Checks the result both as a Date and converted back to QDate, so the two views cannot
        // drift apart.
        EXPECT_EQ(Date::fromQDate(c.from).addDays(c.days), Date::fromQDate(c.to));
        EXPECT_EQ(Date::fromQDate(c.from).addDays(c.days).toQDate(), c.to);
    }
    // the time of day rides along
    const Date evening = Date::fromYmdHms(2012, 12, 31, 18, 5, 9);
    // addDays keeps the time of day: 18:05:09 on Dec 31 plus one day is 18:05:09 on Jan 1.
    EXPECT_EQ(evening.addDays(1), Date::fromYmdHms(2013, 1, 1, 18, 5, 9));
    EXPECT_EQ(evening.dateOnly(), Date::fromYmd(2012, 12, 31));
}

// Weekdays count from 1 for Sunday to 7 for Saturday. 1899-12-30, serial day 0, falls on a
// Saturday.
TEST(DateArithmetic, PartsAndWeekday) {
    const struct {
        QDate date;
        int weekday;
    } cases[] = {
        {{2012, 3, 4}, 1},                                           // Sunday
        {{2012, 3, 5}, 2},   {{2012, 3, 7}, 4}, {{2012, 3, 10}, 7},  // Saturday
        {{1899, 12, 30}, 7},
    };
    for (const auto& c : cases) {
        const Date d = Date::fromQDate(c.date);
        EXPECT_EQ(d.weekday(), c.weekday) << c.date.toString().toStdString();
        EXPECT_EQ(d.year(), c.date.year());
        EXPECT_EQ(d.month(), c.date.month());
        EXPECT_EQ(d.day(), c.date.day());
    }
    // The serial counts days from 1899-12-30. The fraction is the time of day, so 18:00 adds 0.75
    // to 40975.
    EXPECT_EQ(Date::fromYmd(1899, 12, 30).serial(), 0.0);
    EXPECT_EQ(Date::fromYmd(2012, 3, 7).serial(), 40975.0);
    EXPECT_DOUBLE_EQ(Date::fromYmdHms(2012, 3, 7, 18, 0, 0).serial(), 40975.75);
}

// The Julian day is the serial plus 2415018.5. For example, 2000-01-01 is serial 36526, and 36526
// + 2415018.5 = 2451544.5.
TEST(StoredForm, JulianDayRoundTripIsExact) {
    EXPECT_EQ(Date::fromYmd(1899, 12, 30).julianDay(), 2415018.5);
    EXPECT_EQ(Date::fromYmd(2000, 1, 1).julianDay(), 2451544.5);
    const Date cases[] = {
        Date::fromYmd(2012, 3, 7),
        Date::fromYmdHms(2012, 3, 7, 18, 5, 9),
        Date::fromYmdHms(2012, 12, 31, 23, 59, 59),
        Date::fromYmdHms(2013, 1, 1, 0, 0, 1),
        Date::fromYmdHms(1950, 6, 15, 12, 0, 0),
        Date::fromYmdHms(2099, 2, 28, 7, 7, 7),
        Date::fromQDateTime(QDateTime(QDate(2012, 3, 7), QTime(9, 30, 15, 123))),
    };
    for (const Date& d : cases) {
        SCOPED_TRACE(rt::dateText(d).toStdString());
        const Date back = Date::fromJulianDay(d.julianDay());
        EXPECT_EQ(back, d);
        EXPECT_EQ(back.toQDateTime(), d.toQDateTime());
        // A date with no time keeps that state through the round trip, so midnight read back stays
        // date-only.
        EXPECT_EQ(back.hasTimeOfDay(), d.hasTimeOfDay());
    }
    // every second of one day survives the trip
    const Date day = Date::fromYmd(2012, 3, 7);
    // Samples the day every 7 seconds, about 12,343 points. For example, s = 3661 gives 1:01:01.
    for (int s = 0; s < 86400; s += 7) {
        const Date d = Date::fromYmdHms(2012, 3, 7, s / 3600, s / 60 % 60, s % 60);
        ASSERT_EQ(Date::fromJulianDay(d.julianDay()), d) << s;
        ASSERT_EQ(Date::fromJulianDay(d.julianDay()).dateOnly(), day) << s;
    }
}

TEST(StoredForm, ReadsValuesComputedElsewhere) {
    // what the database engine gives for 2012-03-07 18:05:09, off in the last bits
    const double jd = 2455994.253576389;
    const Date d = Date::fromJulianDay(jd);
    EXPECT_EQ(d, Date::fromYmdHms(2012, 3, 7, 18, 5, 9));
    // 1e-9 of a day is about 86 microseconds before midnight. The value must still read as Mar 7,
    // not Mar 6.
    EXPECT_EQ(Date::fromJulianDay(2455993.5 - 1e-9), Date::fromYmd(2012, 3, 7));
    EXPECT_EQ(Date::fromJulianDay(2455993.5 - 1e-9).toQDate(), QDate(2012, 3, 7));
}

TEST(StoredForm, QtConversions) {
    const QDateTime t(QDate(2012, 3, 7), QTime(18, 5, 9, 250));
    EXPECT_EQ(Date::fromQDateTime(t).toQDateTime(), t);
    EXPECT_EQ(Date::fromQDateTime(t).timeOfDay(), QTime(18, 5, 9, 250));
    // a hair before midnight names the next day consistently
    const Date late = Date::fromSerial(40975.0 - 1e-10);
    EXPECT_EQ(late.toQDate(), QDate(2012, 3, 7));
    EXPECT_EQ(late.toQDateTime().date(), QDate(2012, 3, 7));
    EXPECT_EQ(late.day(), 7);
}

// expected is only compared when ok is true.
struct ParseCase {
    const char* text;
    bool ok;
    Date expected;
};

// Two-digit years pivot at 30: "29" means 2029 and "30" means 1930. A time needs minutes or an
// AM/PM mark ("6PM" passes, "6" fails), and 12:00:00 AM parses to a date with no time.
TEST(ParseDate, ByTheShortDateRules) {
    const ParseCase cases[] = {
        {"3/7/2012", true, Date::fromYmd(2012, 3, 7)},
        {"03/07/2012", true, Date::fromYmd(2012, 3, 7)},
        {" 3/7/2012 ", true, Date::fromYmd(2012, 3, 7)},
        {"12/31/2012", true, Date::fromYmd(2012, 12, 31)},
        {"2/29/2012", true, Date::fromYmd(2012, 2, 29)},
        {"3/7/12", true, Date::fromYmd(2012, 3, 7)},
        {"3/7/29", true, Date::fromYmd(2029, 3, 7)},
        {"3/7/30", true, Date::fromYmd(1930, 3, 7)},
        {"3/7/99", true, Date::fromYmd(1999, 3, 7)},
        {"3-7-2012", true, Date::fromYmd(2012, 3, 7)},
        {"2012-03-07", true, Date::fromYmd(2012, 3, 7)},
        {"3/7/2012 6:05:09 PM", true, Date::fromYmdHms(2012, 3, 7, 18, 5, 9)},
        {"3/7/2012 6:05 pm", true, Date::fromYmdHms(2012, 3, 7, 18, 5, 0)},
        {"3/7/2012 12:00:00 AM", true, Date::fromYmd(2012, 3, 7)},
        {"3/7/2012 12:30 PM", true, Date::fromYmdHms(2012, 3, 7, 12, 30, 0)},
        {"3/7/2012 18:05", true, Date::fromYmdHms(2012, 3, 7, 18, 5, 0)},
        {"3/7/2012 6PM", true, Date::fromYmdHms(2012, 3, 7, 18, 0, 0)},
        {"", false, {}},
        {"   ", false, {}},
        {"garbage", false, {}},
        {"2/30/2012", false, {}},
        {"2/29/2011", false, {}},
        {"13/1/2012", false, {}},
        {"0/1/2012", false, {}},
        {"3/7", false, {}},
        {"3/7/2012x", false, {}},
        {"3/7/2012 25:00", false, {}},
        {"3/7/2012 6:61", false, {}},
        {"3/7/2012 13:00 PM", false, {}},
        {"3/7/2012 6", false, {}},
        {"3/7/201", false, {}},
        {"3//2012", false, {}},
        {"3/7/2012 6:05 PM extra", false, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Serial -1 is a sentinel that no case produces, so a failed parse can be shown to leave
        // the output alone.
        Date got = Date::fromSerial(-1);
        EXPECT_EQ(rt::parseDate(QString::fromUtf8(c.text), &got), c.ok);
        if (c.ok) EXPECT_EQ(got, c.expected) << rt::dateText(got).toStdString();
        else EXPECT_EQ(got, Date::fromSerial(-1));  // untouched on failure
    }
}

// Whatever dateText writes, parseDate must read back exactly. Noon and one second past midnight
// test the 12-hour clock edges.
TEST(ParseDate, ReadsItsOwnTexts) {
    for (const Date& d : {Date::fromYmd(2012, 3, 7), Date::fromYmdHms(2012, 12, 31, 23, 59, 59),
                          Date::fromYmdHms(2013, 1, 1, 0, 0, 1), Date::fromYmdHms(2012, 3, 7, 12, 0, 0)}) {
        Date got;
        ASSERT_TRUE(rt::parseDate(rt::dateText(d), &got)) << rt::dateText(d).toStdString();
        EXPECT_EQ(got, d);
    }
}

}  // namespace

namespace {

using test::LocaleFor;

TEST(ParseDate, ReadsItsOwnTextsInLocalesThatWriteWords) {
    // The C locale writes "7 Mar 2012"; the others write figures in their own order.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        // Each pass runs with one of three locales in effect, so dateText and parseDate both see
        // it.
        LocaleFor scope(locale);
        SCOPED_TRACE(locale.name().toStdString());
        for (const Date& d : {Date::fromYmd(2026, 12, 20), Date::fromYmdHms(2012, 3, 7, 18, 5, 9)}) {
            Date got = Date::fromSerial(-1);
            ASSERT_TRUE(rt::parseDate(rt::dateText(d), &got)) << rt::dateText(d).toStdString();
            EXPECT_EQ(got, d);
        }
        Date untouched = Date::fromSerial(-1);
        // An unknown month word fails in every locale.
        EXPECT_FALSE(rt::parseDate(QStringLiteral("7 Smarch 2012"), &untouched));
        // A short date followed by a bare hour fails here too, as "3/7/2012 6" does in the default
        // cases.
        EXPECT_FALSE(rt::parseDate(rt::shortDateText(Date::fromYmd(2012, 3, 7)) + QStringLiteral(" 6"), &untouched));
        // Neither failed call wrote to its output.
        EXPECT_EQ(untouched, Date::fromSerial(-1));
    }
}

}  // namespace
