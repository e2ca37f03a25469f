// Numbers read strictly by the locale's rules, and whether they fit the columns they go to.
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "tests/common/locale.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using test::LocaleFor;

// A group separator is accepted only with exactly three digits after it, in the part before the
// decimal point and any exponent. "1,234" reads as 1234, while "1,5", "1,2345" and "1,23,456" are
// refused rather than read some other way.
TEST(StrictNumbers, GroupSeparatorsOnlyBetweenGroupsOfThree) {
    struct Case {
        const char* text;
        bool numeric;
        double value;
    };
    // The C locale (the program's fallback) and en_US group with "," and point with ".".
    const Case pointCases[] = {
        {"1,5", false, 0},
        {"1,50", false, 0},
        {"12,34", false, 0},
        {"1,2345", false, 0},
        {"1234,567", false, 0},
        {"1,234,56", false, 0},
        {"1,23,456", false, 0},
        {"1,234.5,6", false, 0},
        {"1,234e,3", false, 0},
        {"1,234", true, 1234},
        {"12,345", true, 12345},
        {"123,456", true, 123456},
        {"1,234,567", true, 1234567},
        {"1,234.5", true, 1234.5},
        {"-1,234.50", true, -1234.5},
        {"+9,999", true, 9999},
        {"1234", true, 1234},
        {"1,5e3", false, 0},
        {"1,500e3", true, 1.5e6},
        {"1.5", true, 1.5},
    };
    // Both locales run through the same table, because the cases depend only on "," grouping and
    // "." pointing.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        LocaleFor use(locale);
        for (const Case& c : pointCases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.text);
            // got starts at -1 and is compared only for numeric cases, so what parseNumber leaves
            // in it after a refusal does not matter.
            double got = -1;
            EXPECT_EQ(rt::parseNumber(QString::fromUtf8(c.text), &got), c.numeric);
            // isNumeric must agree with parseNumber on every text, so the test for "is it a
            // number" and the reading never disagree.
            EXPECT_EQ(rt::isNumeric(QString::fromUtf8(c.text)), c.numeric);
            if (c.numeric) { EXPECT_DOUBLE_EQ(got, c.value); }
        }
    }
    // de_DE: "." groups, "," points.
    LocaleFor german(QLocale(QLocale::German, QLocale::Germany));
    // Under German rules "1.5" and "12.34" are refused because "." here groups and needs three
    // digits after it. The date-like "15.04.2027" fails for the same reason, with groups of 2 and
    // 4 digits.
    const Case commaCases[] = {
        {"1,5", true, 1.5},    {"1.5", false, 0},         {"1.50", false, 0},
        {"1.234", true, 1234}, {"1.234,5", true, 1234.5}, {"1.234.567,25", true, 1234567.25},
        {"12.34", false, 0},   {"15.04.2027", false, 0},
    };
    for (const Case& c : commaCases) {
        SCOPED_TRACE(std::string("de_DE ") + c.text);
        double got = -1;
        EXPECT_EQ(rt::parseNumber(QString::fromUtf8(c.text), &got), c.numeric);
        if (c.numeric) { EXPECT_DOUBLE_EQ(got, c.value); }
    }
}

// fitsInteger and fitsSingle must predict exactly whether cInt and cSng accept the same text; the
// loop checks both the predictions and the conversions.
TEST(StrictNumbers, FitTheirColumns) {
    struct Case {
        const char* text;
        bool integer;  // cInt takes it: a 16-bit whole number once rounded
        bool single;   // cSng takes it: a finite single-precision number
    };
    // How the rounding decides a few cases. "32767.4" rounds to 32767 and fits. "32767.5" rounds
    // half to even to 32768 and overflows. "-32768.5" rounds to the even -32768 and fits. "1e4" is
    // 10000 and fits, but "1e5" does not. "3.4e38" lies below the largest single and "3.5e38"
    // above it. "1e-50" rounds to 0 and still fits both. "1,5" fails the grouping rule.
    const Case cases[] = {
        {"0", true, true},         {"12", true, true},      {"-3", true, true},       {"2.5", true, true},
        {"32767", true, true},     {"32767.4", true, true}, {"32767.5", false, true}, {"-32768", true, true},
        {"-32768.5", true, true},  {"-32769", false, true}, {"1e4", true, true},      {"1e5", false, true},
        {"1e9", false, true},      {"1e38", false, true},   {"3.4e38", false, true},  {"3.5e38", false, false},
        {"-3.5e38", false, false}, {"1e39", false, false},  {"1e308", false, false},  {"1e-50", true, true},
        {"", false, false},        {"abc", false, false},   {"1,5", false, false},    {"1e400", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(rt::fitsInteger(text), c.integer);
        EXPECT_EQ(rt::fitsSingle(text), c.single);
        // The same as the conversions say: what fits converts, what does not is refused.
        bool converts = true;
        // Only rt::Error counts as a refusal; any other exception escapes and fails the test.
        try {
            rt::cInt(text);
        } catch (const rt::Error&) { converts = false; }
        EXPECT_EQ(converts, c.integer);
        converts = true;
        try {
            rt::cSng(text);
        } catch (const rt::Error&) { converts = false; }
        EXPECT_EQ(converts, c.single);
    }
}

}  // namespace
