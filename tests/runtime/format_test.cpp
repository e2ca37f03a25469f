// Format patterns: the number-pattern engine and the date patterns.
#include "platform/runtime/format.h"
#include "platform/runtime/variant.h"

#include <gtest/gtest.h>

namespace {

using rt::Variant;

struct FormatCase {
    Variant value;
    const char* pattern;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    static const char* const kinds[] = {"Empty", "Null", "Boolean", "Integer", "Long",
                                        "Single", "Double", "Date", "String"};
    const Variant& v = c.value;
    const QString shown = v.isNull() ? QString() : v.type() == Variant::Type::Date
                                                       ? QString::number(v.asDate().serial(), 'g', 17)
                                                       : v.toString();
    *os << kinds[int(v.type())] << "(" << shown.toStdString() << ") " << c.pattern << " -> " << c.expected;
}

class FormatPattern : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatPattern, GivesExactText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(rt::format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

const char* kCurrency = "\"$\"#,##0.00";
const char* kAccounting = "#,##0.00;(#,##0.00)";

INSTANTIATE_TEST_SUITE_P(Numbers, FormatPattern, ::testing::Values(
    // the patterns the reports and forms print with
    FormatCase{1234.5, kCurrency, "$1,234.50"},
    FormatCase{1234.5, "##,##0.#0", "1,234.50"},
    FormatCase{1234.5, kAccounting, "1,234.50"},
    FormatCase{-3.0, kAccounting, "(3.00)"},
    FormatCase{-1234567.891, kAccounting, "(1,234,567.89)"},
    FormatCase{0.0, kAccounting, "0.00"},
    FormatCase{0.0, kCurrency, "$0.00"},
    FormatCase{0.5, kCurrency, "$0.50"},
    FormatCase{1234567.0, kCurrency, "$1,234,567.00"},
    FormatCase{-3.0, kCurrency, "-$3.00"},   // one section: leading minus
    FormatCase{3.0f, "##,##0.#0", "3.00"},
    FormatCase{0.0, "##,##0.#0", "0.00"},
    FormatCase{999.999, "##,##0.#0", "1,000.00"},  // carry into a new group
    FormatCase{int16_t(7), "0", "7"},
    FormatCase{0.0, "0", "0"},
    FormatCase{int32_t(123456), "0", "123456"},  // no grouping without ","
    FormatCase{-12.0, "0", "-12"},
    // display rounding goes half away from zero
    FormatCase{2.5, "0", "3"},
    FormatCase{3.5, "0", "4"},
    FormatCase{-2.5, "0", "-3"},
    FormatCase{0.4, "0", "0"},
    FormatCase{-0.4, "0", "0"},              // nothing left to be negative
    FormatCase{-0.004, kAccounting, "0.00"},
    FormatCase{2.675, "0.00", "2.68"},       // as written, not as stored in binary
    FormatCase{1.005, kCurrency, "$1.01"},
    FormatCase{2.675f, "0.00", "2.68"},      // a Single by its own precision
    // the general engine
    FormatCase{5.0, "000", "005"},
    FormatCase{5.0, "#", "5"},
    FormatCase{0.0, "#", ""},
    FormatCase{0.25, "#.00", ".25"},
    FormatCase{12.5, ".00", "12.50"},
    FormatCase{1.5, "0.0#", "1.5"},
    FormatCase{1.0, "0.0#", "1.0"},
    FormatCase{1.234, "0.0#", "1.23"},
    FormatCase{123456789.0, "#,##0", "123,456,789"},
    FormatCase{0.07, "0%", "7%"},
    FormatCase{1234567.0, "#,##0,", "1,235"},  // a trailing comma scales by a thousand
    FormatCase{1e20, "0", "100000000000000000000"},
    FormatCase{5.0, "0;(0);\"none\"", "5"},
    FormatCase{-5.0, "0;(0);\"none\"", "(5)"},
    FormatCase{0.0, "0;(0);\"none\"", "none"},
    FormatCase{-5.0, "0;;\"none\"", "-5"},   // an empty negative section uses the first
    FormatCase{42.0, "\\#0", "#42"},
    FormatCase{42.0, "0\" units\"", "42 units"},
    FormatCase{42.0, "\"a;b\"0", "a;b42"},   // a quoted ";" separates nothing
    // kinds of value
    FormatCase{Variant("1234.5"), kCurrency, "$1,234.50"},
    FormatCase{Variant(" 1,234.5 "), "##,##0.#0", "1,234.50"},
    FormatCase{Variant("abc"), "0", "abc"},
    FormatCase{Variant(""), "0", ""},
    FormatCase{Variant::boolean(true), "0", "-1"},
    FormatCase{Variant(rt::Null), kCurrency, ""},
    FormatCase{Variant(), kCurrency, ""},
    FormatCase{Variant(rt::Null), "0", ""},
    FormatCase{Variant(), "M/d/yyyy", ""}));

const rt::Date kMarch7 = rt::Date::fromYmd(2012, 3, 7);
const rt::Date kEvening = rt::Date::fromYmdHms(2012, 3, 7, 18, 5, 9);

INSTANTIATE_TEST_SUITE_P(Dates, FormatPattern, ::testing::Values(
    FormatCase{kMarch7, "M/d/yyyy", "3/7/2012"},
    FormatCase{kMarch7, "MM/dd/yyyy", "03/07/2012"},
    FormatCase{rt::Date::fromYmd(2012, 12, 31), "M/d/yyyy", "12/31/2012"},
    FormatCase{rt::Date::fromYmd(2012, 12, 31), "MM/dd/yyyy", "12/31/2012"},
    FormatCase{kMarch7, "m/d/yy", "3/7/12"},
    FormatCase{kMarch7, "dddd, mmmm d, yyyy", "Wednesday, March 7, 2012"},
    FormatCase{kMarch7, "ddd mmm", "Wed Mar"},
    FormatCase{kEvening, "M/d/yyyy", "3/7/2012"},
    FormatCase{kEvening, "h:mm:ss AM/PM", "6:05:09 PM"},
    FormatCase{kEvening, "hh:nn", "18:05"},
    FormatCase{kEvening, "hh:mm", "18:05"},  // m after an hour means minutes
    FormatCase{Variant("3/7/2012"), "MM/dd/yyyy", "03/07/2012"},
    FormatCase{Variant(40975.0), "M/d/yyyy", "3/7/2012"},  // a number as a date serial
    FormatCase{kMarch7, "0", "40975"}));                   // a date as its serial

TEST(SystemFormats, ReadFromTheLocale) {
    EXPECT_EQ(rt::shortDateFormat(), "M/d/yyyy");
    EXPECT_EQ(rt::longDateFormat(), "dddd, MMMM d, yyyy");
    EXPECT_EQ(rt::timeFormat(), "h:mm:ss AP");
}

TEST(SystemFormats, FollowTheDefaultLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString shortFmt = rt::shortDateFormat();
    const QString timeFmt = rt::timeFormat();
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
    const bool parsed = rt::parseDate(text, &back);
    QLocale::setDefault(saved);
    EXPECT_EQ(shortFmt, "d MMM yyyy");
    EXPECT_EQ(text, "20 Jan 2027");
    EXPECT_TRUE(parsed);
    EXPECT_EQ(back, rt::Date::fromYmd(2027, 1, 20));
}

struct DateTextCase {
    rt::Date date;
    const char* shortText;
    const char* longText;
    const char* timeText;
    const char* dateText;
};

TEST(SystemFormats, DateAndTimeTexts) {
    const DateTextCase cases[] = {
        {kMarch7, "3/7/2012", "Wednesday, March 7, 2012", "12:00:00 AM", "3/7/2012"},
        {kEvening, "3/7/2012", "Wednesday, March 7, 2012", "6:05:09 PM", "3/7/2012 6:05:09 PM"},
        {rt::Date::fromYmdHms(2013, 1, 1, 0, 0, 1), "1/1/2013", "Tuesday, January 1, 2013", "12:00:01 AM",
         "1/1/2013 12:00:01 AM"},
        {rt::Date::fromYmdHms(2012, 12, 31, 12, 30, 0), "12/31/2012", "Monday, December 31, 2012",
         "12:30:00 PM", "12/31/2012 12:30:00 PM"},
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
    const rt::Date almostMidnight = rt::Date::fromQDateTime(QDateTime(QDate(2012, 12, 31), QTime(23, 59, 59, 700)));
    EXPECT_EQ(rt::timeText(almostMidnight), "12:00:00 AM");
    EXPECT_EQ(rt::shortDateText(almostMidnight), "1/1/2013");
    const rt::Date justAfter = rt::Date::fromQDateTime(QDateTime(QDate(2012, 3, 7), QTime(18, 5, 9, 400)));
    EXPECT_EQ(rt::timeText(justAfter), "6:05:09 PM");
}

struct TrimCase {
    const char* text;
    const char* both;
    const char* left;
    const char* right;
};

TEST(Trim, RemovesTheBlankOnly) {
    const TrimCase cases[] = {
        {"  Aspirin  ", "Aspirin", "Aspirin  ", "  Aspirin"},
        {"\tAspirin\r\n", "\tAspirin\r\n", "\tAspirin\r\n", "\tAspirin\r\n"},
        {" \t x \n ", "\t x \n", "\t x \n ", " \t x \n"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"a  b", "a  b", "a  b", "a  b"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::trimBlanks(c.text), c.both);
        EXPECT_EQ(rt::ltrimBlanks(c.text), c.left);
        EXPECT_EQ(rt::rtrimBlanks(c.text), c.right);
    }
    const QString nbsp = QString(QChar(0x00A0)) + "x";
    EXPECT_EQ(rt::trimBlanks(nbsp), nbsp);
}

// "😀" is the pair D83D DE00.
TEST(SurrogatePairs, CutsKeepPairsWholeAndLoneHalvesBecomeReplacementCharacters) {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    ASSERT_EQ(smile.size(), 2);
    const QChar high(0xD83D), low(0xDE00), fffd(QChar::ReplacementCharacter);
    struct Cut { QString text; int length; QString left; };
    const Cut cuts[] = {
        {"ab" + smile, 3, "ab"},            // the pair would be split: left out
        {"ab" + smile, 4, "ab" + smile},
        {"ab" + smile, 9, "ab" + smile},
        {smile + "cd", 1, ""},
        {smile + "cd", 2, smile},
        {"abc", 0, ""},
    };
    for (const Cut& c : cuts) EXPECT_EQ(rt::leftWhole(c.text, c.length), c.left) << c.length;

    struct Lone { QString text; QString stored; };
    const Lone lones[] = {
        {QString("bad") + high + "x", QString("bad") + fffd + "x"},
        {QString("x") + low + high, QString("x") + fffd + fffd},
        {QString(low) + smile + high, QString(fffd) + smile + fffd},
        {"plain " + smile, "plain " + smile},
        {"", ""},
    };
    for (const Lone& c : lones) EXPECT_EQ(rt::withoutLoneSurrogates(c.text), c.stored);
}

}  // namespace
