// Number conversions the forms use, and the numeric test.
#include "platform/runtime/numbers.h"
#include "platform/runtime/error.h"
#include "tests/common/errors.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <cfloat>
#include <cmath>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

using test::errorNumber;

// Values exactly halfway round to the even neighbour: 2.5 gives 2, 3.5 gives 4, 0.5 and -0.5 give
// 0. Anything off the half rounds to the nearest whole number, so 2.5001 gives 3 and -2.6 gives
// -3.
TEST(CInt, RoundsHalfToEven) {
    const struct {
        double in;
        int16_t out;
    } cases[] = {
        {2.5, 2},         {3.5, 4},           {-2.5, -2},       {-3.5, -4},         {1.5, 2}, {0.5, 0},
        {-0.5, 0},        {2.4999, 2},        {2.5001, 3},      {-2.6, -3},         {0.0, 0}, {7.0, 7},
        {32767.0, 32767}, {-32768.0, -32768}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(rt::cInt(c.in), c.out);
    }
}

TEST(CInt, OverflowsOutsideSixteenBits) {
    // Range is judged after rounding: 32767.5 rounds to 32768 and -32768.6 to -32769, both outside
    // 16 bits. Infinity and NaN are reported as overflow too, not as a type mismatch.
    for (double v : {32767.5, 32768.0, -32768.6, -32769.0, 1e10, double(INFINITY), double(NAN)}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(errorNumber([v] { rt::cInt(v); }), rt::errOverflow);
    }
}

// Shared by the cInt and cSng text tables; error holds the expected rt error number, with 0
// meaning success.
struct TextConversion {
    const char* text;
    int error;     // 0, 6 or 13
    double value;  // when error is 0
};

// The text is read by the locale's number rules: surrounding blanks, a leading "+" and correct ","
// grouping are accepted and then rounded like a number. A number out of range is an overflow,
// while text that is not a number at all is a type mismatch.
TEST(CInt, FromText) {
    const TextConversion cases[] = {
        {"12", 0, 12},
        {"-3", 0, -3},
        {"2.5", 0, 2},
        {"3.5", 0, 4},
        {" 7 ", 0, 7},
        {"1,234", 0, 1234},
        {"+5", 0, 5},
        {"32767", 0, 32767},
        {"32768", rt::errOverflow, 0},
        {"-40000", rt::errOverflow, 0},
        {"", rt::errTypeMismatch, 0},
        {"abc", rt::errTypeMismatch, 0},
        {"12abc", rt::errTypeMismatch, 0},
        {"1.2.3", rt::errTypeMismatch, 0},
    };
    for (const TextConversion& c : cases) {
        SCOPED_TRACE(c.text);
        // got starts at -999, so a conversion that threw without assigning is never mistaken for a
        // result.
        int16_t got = -999;
        EXPECT_EQ(errorNumber([&] { got = rt::cInt(QString::fromUtf8(c.text)); }), c.error);
        if (c.error == 0) { EXPECT_EQ(got, int16_t(c.value)); }
        // cIntOrZero gives 0 for both kinds of failure instead of throwing, and the same value as
        // cInt otherwise.
        EXPECT_EQ(rt::cIntOrZero(QString::fromUtf8(c.text)), c.error ? 0 : int16_t(c.value));
    }
}

TEST(CSng, FromText) {
    const TextConversion cases[] = {
        {"12.75", 0, 12.75},
        {"1,234.50", 0, 1234.5},
        {"-0.5", 0, -0.5},
        {"0", 0, 0},
        {"3e2", 0, 300},
        {"1e39", rt::errOverflow, 0},
        {"", rt::errTypeMismatch, 0},
        {"$5", rt::errTypeMismatch, 0},
        {"5 5", rt::errTypeMismatch, 0},
    };
    for (const TextConversion& c : cases) {
        SCOPED_TRACE(c.text);
        float got = -999;
        EXPECT_EQ(errorNumber([&] { got = rt::cSng(QString::fromUtf8(c.text)); }), c.error);
        if (c.error == 0) { EXPECT_FLOAT_EQ(got, float(c.value)); }
        EXPECT_FLOAT_EQ(rt::cSngOrZero(QString::fromUtf8(c.text)), c.error ? 0.f : float(c.value));
    }
    // FLT_MAX times two is a finite double beyond the single range, so the numeric overload of
    // cSng reports overflow as well.
    EXPECT_EQ(errorNumber([] { rt::cSng(double(FLT_MAX) * 2); }), rt::errOverflow);
}

// Blanks around the number, a bare leading or trailing point and an exponent are accepted.
// Separators at an edge or doubled, "," after the point, a lone sign, point or "e", inf, nan, hex
// and a sign split from its digits are all refused. "1e400" is refused because it overflows a
// double.
TEST(Numeric, ByTheLocaleRules) {
    const struct {
        const char* text;
        bool numeric;
        double value;
    } cases[] = {
        {"12", true, 12},    {"-3", true, -3},    {"1.5", true, 1.5}, {"1,234.50", true, 1234.5},
        {" 7 ", true, 7},    {".5", true, 0.5},   {"5.", true, 5},    {"1,234,567", true, 1234567},
        {"1E3", true, 1000}, {"abc", false, 0},   {"", false, 0},     {"   ", false, 0},
        {"1.2.3", false, 0}, {"12abc", false, 0}, {",5", false, 0},   {"5,", false, 0},
        {"1,,2", false, 0},  {"1.5,0", false, 0}, {"-", false, 0},    {".", false, 0},
        {"1e", false, 0},    {"inf", false, 0},   {"nan", false, 0},  {"1e400", false, 0},
        {"0x10", false, 0},  {"- 3", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double got = -1;
        EXPECT_EQ(rt::isNumeric(QString::fromUtf8(c.text)), c.numeric);
        EXPECT_EQ(rt::parseNumber(QString::fromUtf8(c.text), &got), c.numeric);
        if (c.numeric) { EXPECT_DOUBLE_EQ(got, c.value); }
    }
}

// numberText writes the shortest text that gives the value back within the given significant
// digits. 0.1 + 0.2 is stored as 0.30000000000000004 but shows as "0.3" at 15 digits. A float's
// 0.1 widened to double shows as "0.1" at 7. Large values take the "E+" form, and negative zero
// shows as "0".
TEST(NumberText, ShortestWithinTheDigits) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1.5, 15, "1.5"},         {10, 15, "10"},      {0.1, 15, "0.1"}, {0.1 + 0.2, 15, "0.3"}, {-2.25, 15, "-2.25"},
        {double(0.1f), 7, "0.1"}, {1e20, 15, "1E+20"}, {0.0, 15, "0"},   {-0.0, 15, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::numberText(c.value, c.digits), c.text);
    }
}

// An unknown number such as 12345 has an empty description. An Error built from a number alone
// carries the standard text in both description() and what().
TEST(Errors, StandardDescriptions) {
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {13, "Type mismatch"},
        {51, "Internal error"},
        {53, "File not found"},
        {75, "Path/File access error"},
        {91, "Object variable or With block variable not set"},
        {430, "Class does not support Automation or does not support expected interface"},
        {380, "Invalid property value"},
        {481, "Invalid picture"},
        {482, "Printer error"},
        {35602, "Key is not unique in collection"},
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
    // An Error given its own text keeps any number and that text as they are.
    const rt::Error own(-2147467259, "Unspecified error");
    EXPECT_EQ(own.number(), -2147467259);
    EXPECT_EQ(own.description(), "Unspecified error");
}

// tryStep swallows both rt::Error and std exceptions, returning false. A step that does not throw
// runs exactly once and gives true.
TEST(Errors, TryStepPassesAFailureOver) {
    int done = 0;
    EXPECT_FALSE(rt::tryStep(rt::lcRuntime, [] { throw rt::Error(rt::errFileNotFound); }));
    EXPECT_FALSE(rt::tryStep(rt::lcRuntime, [] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(rt::tryStep(rt::lcRuntime, [&] { ++done; }));
    EXPECT_EQ(done, 1);
}

// What a step passed over leaves in the log: the layer's category, the number, the text
// and the place of the step.
struct LoggedMessage {
    QtMsgType type;
    QString category;
    QString text;
};
// A Qt message handler is a plain function pointer, so the capture-free lambda reaches the vector
// through this file-level pointer. Because it is a single pointer, only one LogCapture may be
// alive at a time.
std::vector<LoggedMessage>* logged = nullptr;

class LogCapture {
public:
    // The previous handler is kept so the destructor can restore it. Every message logged while
    // the capture lives goes into messages.
    LogCapture() {
        logged = &messages;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            logged->push_back({type, QString::fromUtf8(context.category), text});
        });
    }
    // The previous handler is restored before the pointer is cleared, so no message reaches the
    // handler after messages is gone.
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        logged = nullptr;
    }
    std::vector<LoggedMessage> messages;

private:
    QtMessageHandler previous_;
};

// How each thrown thing is logged. An rt::Error keeps its number and text. A std::runtime_error
// becomes the internal-error number with what() as its text. std::bad_alloc becomes the
// out-of-memory error. Anything else becomes the internal error with its standard text.
TEST(Errors, AStepPassedOverIsLoggedWithItsNumberTextAndPlace) {
    const struct {
        rt::LogCategory category;
        const char* name;
        std::function<void()> step;
        const char* expected;
    } cases[] = {
        {rt::lcStore, "corvane.store", [] { throw rt::Error(rt::errFileNotFound); }, "error 53 (File not found)"},
        {rt::lcPeople, "corvane.app.people", [] { throw std::runtime_error("disk gone"); }, "error 51 (disk gone)"},
        {rt::lcUi, "corvane.ui", [] { throw std::bad_alloc(); }, "error 7 (Out of memory)"},
        {rt::lcData, "corvane.data", [] { throw 42; }, "error 51 (Internal error)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh capture, so messages holds only that case's output.
        LogCapture capture;
        // This is the line of the tryStep call, which must stay directly below it, because the
        // logged place names the call site.
        const unsigned line = __LINE__ + 1;
        EXPECT_FALSE(rt::tryStep(c.category, c.step));
        ASSERT_EQ(capture.messages.size(), 1u);
        const LoggedMessage& m = capture.messages.front();
        EXPECT_EQ(m.type, QtWarningMsg);
        EXPECT_EQ(m.category, QLatin1String(c.name));
        EXPECT_TRUE(m.text.contains(QLatin1String(c.expected))) << m.text.toStdString();
        // The place is the repository's path of the file that ran the step, and its line.
        EXPECT_TRUE(m.text.endsWith(QStringLiteral("tests/runtime/numbers_test.cpp:%1").arg(line)))
            << m.text.toStdString();
        // The place is given relative to the repository root: the absolute CORVANE_SOURCE_DIR
        // prefix must not appear.
        EXPECT_FALSE(m.text.contains(QLatin1String(CORVANE_SOURCE_DIR))) << m.text.toStdString();
    }
}

TEST(Errors, AStepThatSucceedsLogsNothingAndALayerCanBeSilenced) {
    LogCapture capture;
    EXPECT_TRUE(rt::tryStep(rt::lcApp, [] {}));
    // The filter rule turns off warnings for the lcApp category, so the failing step still returns
    // false but logs nothing. Clearing the rules afterwards keeps the filter from reaching other
    // tests.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.app.warning=false"));
    EXPECT_FALSE(rt::tryStep(rt::lcApp, [] { throw rt::Error(rt::errOverflow); }));
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(capture.messages.empty());
}

}  // namespace
