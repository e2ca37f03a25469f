// Number conversions the forms use, and the numeric test.
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "tests/common/errors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

using test::errorNumber;

TEST(CInt, RoundsHalfToEven) {
    const struct { double in; int16_t out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {1.5, 2}, {0.5, 0}, {-0.5, 0},
        {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {0.0, 0}, {7.0, 7},
        {32767.0, 32767}, {-32768.0, -32768}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(rt::cInt(c.in), c.out);
    }
}

TEST(CInt, OverflowsOutsideSixteenBits) {
    for (double v : {32767.5, 32768.0, -32768.6, -32769.0, 1e10, double(INFINITY), double(NAN)}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(errorNumber([v] { rt::cInt(v); }), rt::errOverflow);
    }
}

struct TextConversion {
    const char* text;
    int error;      // 0, 6 or 13
    double value;   // when error is 0
};

TEST(CInt, FromText) {
    const TextConversion cases[] = {
        {"12", 0, 12}, {"-3", 0, -3}, {"2.5", 0, 2}, {"3.5", 0, 4}, {" 7 ", 0, 7},
        {"1,234", 0, 1234}, {"+5", 0, 5}, {"32767", 0, 32767},
        {"32768", rt::errOverflow, 0}, {"-40000", rt::errOverflow, 0},
        {"", rt::errTypeMismatch, 0}, {"abc", rt::errTypeMismatch, 0}, {"12abc", rt::errTypeMismatch, 0},
        {"1.2.3", rt::errTypeMismatch, 0},
    };
    for (const TextConversion& c : cases) {
        SCOPED_TRACE(c.text);
        int16_t got = -999;
        EXPECT_EQ(errorNumber([&] { got = rt::cInt(QString::fromUtf8(c.text)); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(got, int16_t(c.value));
        }
        EXPECT_EQ(rt::cIntOrZero(QString::fromUtf8(c.text)), c.error ? 0 : int16_t(c.value));
    }
}

TEST(CSng, FromText) {
    const TextConversion cases[] = {
        {"12.75", 0, 12.75}, {"1,234.50", 0, 1234.5}, {"-0.5", 0, -0.5}, {"0", 0, 0}, {"3e2", 0, 300},
        {"1e39", rt::errOverflow, 0}, {"", rt::errTypeMismatch, 0}, {"$5", rt::errTypeMismatch, 0},
        {"5 5", rt::errTypeMismatch, 0},
    };
    for (const TextConversion& c : cases) {
        SCOPED_TRACE(c.text);
        float got = -999;
        EXPECT_EQ(errorNumber([&] { got = rt::cSng(QString::fromUtf8(c.text)); }), c.error);
        if (c.error == 0) {
            EXPECT_FLOAT_EQ(got, float(c.value));
        }
        EXPECT_FLOAT_EQ(rt::cSngOrZero(QString::fromUtf8(c.text)), c.error ? 0.f : float(c.value));
    }
    EXPECT_EQ(errorNumber([] { rt::cSng(double(FLT_MAX) * 2); }), rt::errOverflow);
}

TEST(Numeric, ByTheLocaleRules) {
    const struct { const char* text; bool numeric; double value; } cases[] = {
        {"12", true, 12}, {"-3", true, -3}, {"1.5", true, 1.5}, {"1,234.50", true, 1234.5},
        {" 7 ", true, 7}, {".5", true, 0.5}, {"5.", true, 5}, {"1,234,567", true, 1234567},
        {"1E3", true, 1000},
        {"abc", false, 0}, {"", false, 0}, {"   ", false, 0}, {"1.2.3", false, 0}, {"12abc", false, 0},
        {",5", false, 0}, {"5,", false, 0}, {"1,,2", false, 0}, {"1.5,0", false, 0}, {"-", false, 0},
        {".", false, 0}, {"1e", false, 0}, {"inf", false, 0}, {"nan", false, 0}, {"1e400", false, 0},
        {"0x10", false, 0}, {"- 3", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double got = -1;
        EXPECT_EQ(rt::isNumeric(QString::fromUtf8(c.text)), c.numeric);
        EXPECT_EQ(rt::parseNumber(QString::fromUtf8(c.text), &got), c.numeric);
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(got, c.value);
        }
    }
}

TEST(NumberText, ShortestWithinTheDigits) {
    const struct { double value; int digits; const char* text; } cases[] = {
        {1.5, 15, "1.5"}, {10, 15, "10"}, {0.1, 15, "0.1"}, {0.1 + 0.2, 15, "0.3"}, {-2.25, 15, "-2.25"},
        {double(0.1f), 7, "0.1"}, {1e20, 15, "1E+20"}, {0.0, 15, "0"}, {-0.0, 15, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::numberText(c.value, c.digits), c.text);
    }
}

TEST(Errors, StandardDescriptions) {
    const struct { int32_t number; const char* text; } cases[] = {
        {6, "Overflow"},
        {13, "Type mismatch"},
        {53, "File not found"},
        {75, "Path/File access error"},
        {91, "Object variable or With block variable not set"},
        {430, "Class does not support Automation or does not support expected interface"},
        {482, "Printer error"},
        {12345, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(rt::errorDescription(c.number), c.text);
        const rt::Error e(c.number);
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.description(), c.text);
        EXPECT_STREQ(e.what(), c.text);
    }
    const rt::Error own(-2147467259, "Unspecified error");
    EXPECT_EQ(own.number(), -2147467259);
    EXPECT_EQ(own.description(), "Unspecified error");
}

TEST(Errors, TryStepPassesAFailureOver) {
    int done = 0;
    EXPECT_FALSE(rt::tryStep([] { throw rt::Error(rt::errFileNotFound); }));
    EXPECT_FALSE(rt::tryStep([] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(rt::tryStep([&] { ++done; }));
    EXPECT_EQ(done, 1);
}

}  // namespace
