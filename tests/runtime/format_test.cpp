// Format patterns: the number-pattern engine and the date patterns.
#include "platform/runtime/format.h"
#include "fixeddates.h"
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
    static const char* const kinds[] = {"Empty",  "Null",   "Boolean", "Integer", "Long",
                                        "Single", "Double", "Date",    "String"};
    const Variant& v = c.value;
    const QString shown = v.isNull()                        ? QString()
                          : v.type() == Variant::Type::Date ? QString::number(v.asDate().serial(), 'g', 17)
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

INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatPattern,
    ::testing::Values(
        // the patterns the reports and forms print with
        FormatCase{1234.5, kCurrency, "$1,234.50"}, FormatCase{1234.5, "##,##0.#0", "1,234.50"},
        FormatCase{1234.5, kAccounting, "1,234.50"}, FormatCase{-3.0, kAccounting, "(3.00)"},
        FormatCase{-1234567.891, kAccounting, "(1,234,567.89)"}, FormatCase{0.0, kAccounting, "0.00"},
        FormatCase{0.0, kCurrency, "$0.00"}, FormatCase{0.5, kCurrency, "$0.50"},
        FormatCase{1234567.0, kCurrency, "$1,234,567.00"},
        FormatCase{-3.0, kCurrency, "-$3.00"},  // one section: leading minus
        FormatCase{3.0f, "##,##0.#0", "3.00"}, FormatCase{0.0, "##,##0.#0", "0.00"},
        FormatCase{999.999, "##,##0.#0", "1,000.00"},  // carry into a new group
        FormatCase{int16_t(7), "0", "7"}, FormatCase{0.0, "0", "0"},
        FormatCase{int32_t(123456), "0", "123456"},  // no grouping without ","
        FormatCase{-12.0, "0", "-12"},
        // display rounding goes half away from zero
        FormatCase{2.5, "0", "3"}, FormatCase{3.5, "0", "4"}, FormatCase{-2.5, "0", "-3"}, FormatCase{0.4, "0", "0"},
        FormatCase{-0.4, "0", "0"},  // nothing left to be negative
        FormatCase{-0.004, kAccounting, "0.00"},
        FormatCase{2.675, "0.00", "2.68"},  // as written, not as stored in binary
        FormatCase{1.005, kCurrency, "$1.01"}, FormatCase{2.675f, "0.00", "2.68"},  // a Single by its own precision
        // the general engine
        FormatCase{5.0, "000", "005"}, FormatCase{5.0, "#", "5"}, FormatCase{0.0, "#", ""},
        FormatCase{0.25, "#.00", ".25"}, FormatCase{12.5, ".00", "12.50"}, FormatCase{1.5, "0.0#", "1.5"},
        FormatCase{1.0, "0.0#", "1.0"}, FormatCase{1.234, "0.0#", "1.23"},
        FormatCase{123456789.0, "#,##0", "123,456,789"}, FormatCase{0.07, "0%", "7%"},
        FormatCase{1234567.0, "#,##0,", "1,235"},  // a trailing comma scales by a thousand
        FormatCase{1e20, "0", "100000000000000000000"}, FormatCase{5.0, "0;(0);\"none\"", "5"},
        FormatCase{-5.0, "0;(0);\"none\"", "(5)"}, FormatCase{0.0, "0;(0);\"none\"", "none"},
        FormatCase{-5.0, "0;;\"none\"", "-5"},  // an empty negative section uses the first
        FormatCase{42.0, "\\#0", "#42"}, FormatCase{42.0, "0\" units\"", "42 units"},
        FormatCase{42.0, "\"a;b\"0", "a;b42"},  // a quoted ";" separates nothing
        // kinds of value
        FormatCase{Variant("1234.5"), kCurrency, "$1,234.50"},
        FormatCase{Variant(" 1,234.5 "), "##,##0.#0", "1,234.50"}, FormatCase{Variant("abc"), "0", "abc"},
        FormatCase{Variant(""), "0", ""}, FormatCase{Variant::boolean(true), "0", "-1"},
        FormatCase{Variant(rt::Null), kCurrency, ""}, FormatCase{Variant(), kCurrency, ""},
        FormatCase{Variant(rt::Null), "0", ""}, FormatCase{Variant(), "M/d/yyyy", ""}));

using test::kEvening;
using test::kMarch7;

INSTANTIATE_TEST_SUITE_P(
    Dates, FormatPattern,
    ::testing::Values(FormatCase{kMarch7, "M/d/yyyy", "3/7/2012"}, FormatCase{kMarch7, "MM/dd/yyyy", "03/07/2012"},
                      FormatCase{rt::Date::fromYmd(2012, 12, 31), "M/d/yyyy", "12/31/2012"},
                      FormatCase{rt::Date::fromYmd(2012, 12, 31), "MM/dd/yyyy", "12/31/2012"},
                      FormatCase{kMarch7, "m/d/yy", "3/7/12"},
                      FormatCase{kMarch7, "dddd, mmmm d, yyyy", "Wednesday, March 7, 2012"},
                      FormatCase{kMarch7, "ddd mmm", "Wed Mar"}, FormatCase{kEvening, "M/d/yyyy", "3/7/2012"},
                      FormatCase{kEvening, "h:mm:ss AM/PM", "6:05:09 PM"}, FormatCase{kEvening, "hh:nn", "18:05"},
                      FormatCase{kEvening, "hh:mm", "18:05"},  // m after an hour means minutes
                      FormatCase{Variant("3/7/2012"), "MM/dd/yyyy", "03/07/2012"},
                      FormatCase{Variant(40975.0), "M/d/yyyy", "3/7/2012"},  // a number as a date serial
                      FormatCase{kMarch7, "0", "40975"}));                   // a date as its serial

}  // namespace
