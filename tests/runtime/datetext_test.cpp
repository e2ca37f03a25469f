// The system's date and time formats from the locale, a date's texts in them, and
// reading a date back.
#include "platform/runtime/datetext.h"
#include "fixeddates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using test::kEvening;
using test::kMarch7;

// The expected texts are US-style patterns (month first, a 12-hour clock with AM/PM), so this test
// passes only while the default locale in force gives them.
TEST(SystemFormats, ReadFromTheLocale) {
    EXPECT_EQ(rt::shortDateFormat(), "M/d/yyyy");
    EXPECT_EQ(rt::longDateFormat(), "dddd, MMMM d, yyyy");
    EXPECT_EQ(rt::timeFormat(), "h:mm:ss AP");
}

TEST(SystemFormats, FollowTheDefaultLocale) {
    // A default-constructed QLocale holds the current default. Every result is taken while German
    // is the default, and the saved locale is put back before any check runs, so the tests that
    // follow see it whatever the outcome.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString shortFmt = rt::shortDateFormat();
    const QString timeFmt = rt::timeFormat();
    // Number formatting and reading follow the default locale too: under German rules "." groups
    // and "," points, so "1.234,5" reads as 1234.5 and the pattern's "," and "." come out swapped.
    const QString cost = rt::format(1234.5, "#,##0.00");
    double d = 0;
    const bool parsed = rt::parseNumber("1.234,5", &d);
    QLocale::setDefault(saved);
    EXPECT_EQ(shortFmt, "dd.MM.yyyy");
    EXPECT_EQ(timeFmt, "HH:mm:ss");
    EXPECT_EQ(cost, "1.234,50");
    EXPECT_TRUE(parsed);
    EXPECT_DOUBLE_EQ(d, 1234.5);
}

TEST(SystemFormats, AShortDateWithMonthNamesReadsBack) {
    const QLocale saved;
    QLocale::setDefault(QLocale::c());  // its short form is "d MMM yyyy"
    const QString shortFmt = rt::shortDateFormat();
    const QString text = rt::shortDateText(rt::Date::fromYmd(2027, 1, 20));
    rt::Date back;
    // The text holds the abbreviated month name, so this round trip only succeeds if parseDate
    // reads "Jan" back as month 1 under the same default locale.
    const bool parsed = rt::parseDate(text, &back);
    QLocale::setDefault(saved);
    EXPECT_EQ(shortFmt, "d MMM yyyy");
    EXPECT_EQ(text, "20 Jan 2027");
    EXPECT_TRUE(parsed);
    EXPECT_EQ(back, rt::Date::fromYmd(2027, 1, 20));
}

// One date with the text that each of the four text functions should give for it; dateText also
// labels the case in failures.
struct DateTextCase {
    rt::Date date;
    const char* shortText;
    const char* longText;
    const char* timeText;
    const char* dateText;
};

// dateText leaves out whatever part is zero. kMarch7 is at midnight, so it gives the date alone.
// Serial 0.75 has day part 0 (12/30/1899), so it gives the time alone: 0.75 of 24 hours is 18:00,
// or 6:00:00 PM.
TEST(SystemFormats, DateAndTimeTexts) {
    const DateTextCase cases[] = {
        {kMarch7, "3/7/2012", "Wednesday, March 7, 2012", "12:00:00 AM", "3/7/2012"},
        {kEvening, "3/7/2012", "Wednesday, March 7, 2012", "6:05:09 PM", "3/7/2012 6:05:09 PM"},
        {rt::Date::fromYmdHms(2013, 1, 1, 0, 0, 1), "1/1/2013", "Tuesday, January 1, 2013", "12:00:01 AM",
         "1/1/2013 12:00:01 AM"},
        {rt::Date::fromYmdHms(2012, 12, 31, 12, 30, 0), "12/31/2012", "Monday, December 31, 2012", "12:30:00 PM",
         "12/31/2012 12:30:00 PM"},
        // 2:30 on the spring-forward night does not exist on the local clock; a date value has no zone
        {rt::Date::fromYmdHms(2012, 3, 11, 2, 30, 0), "3/11/2012", "Sunday, March 11, 2012", "2:30:00 AM",
         "3/11/2012 2:30:00 AM"},
        // a time of day alone
        {rt::Date::fromSerial(0.75), "12/30/1899", "Saturday, December 30, 1899", "6:00:00 PM", "6:00:00 PM"},
    };
    for (const DateTextCase& c : cases) {
        SCOPED_TRACE(c.dateText);
        EXPECT_EQ(rt::shortDateText(c.date), c.shortText);
        EXPECT_EQ(rt::longDateText(c.date), c.longText);
        EXPECT_EQ(rt::timeText(c.date), c.timeText);
        EXPECT_EQ(rt::dateText(c.date), c.dateText);
    }
}

TEST(SystemFormats, TimeRoundsToTheNearestSecond) {
    // The time 23:59:59.700 rounds up to the next whole second, which is midnight. The date text
    // uses that rounded value as well, so the day rolls over from 12/31/2012 to 1/1/2013.
    const rt::Date almostMidnight = rt::Date::fromQDateTime(QDateTime(QDate(2012, 12, 31), QTime(23, 59, 59, 700)));
    EXPECT_EQ(rt::timeText(almostMidnight), "12:00:00 AM");
    EXPECT_EQ(rt::shortDateText(almostMidnight), "1/1/2013");
    // The time 18:05:09.400 is under half a second past, so it rounds down and keeps 09 seconds.
    const rt::Date justAfter = rt::Date::fromQDateTime(QDateTime(QDate(2012, 3, 7), QTime(18, 5, 9, 400)));
    EXPECT_EQ(rt::timeText(justAfter), "6:05:09 PM");
}

}  // namespace
