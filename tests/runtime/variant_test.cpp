// The Variant: its kinds, Null against the empty text, conversions.
#include "platform/runtime/variant.h"
#include "platform/runtime/error.h"
#include "tests/common/errors.h"

#include <gtest/gtest.h>

namespace {

using rt::Variant;
using Type = Variant::Type;

using test::errorNumber;

// Each case builds a Variant with one constructor and checks the kind it reports. A 16-bit integer
// is Integer and a 32-bit one is Long, and even a null QString makes a String, not Null or Empty.
TEST(VariantKinds, EachValueKeepsItsKind) {
    const struct {
        Variant v;
        Type type;
    } cases[] = {
        {Variant(), Type::Empty},
        {Variant(rt::Null), Type::Null},
        {Variant::boolean(true), Type::Boolean},
        {Variant(int16_t(5)), Type::Integer},
        {Variant(int32_t(70000)), Type::Long},
        {Variant(1.5f), Type::Single},
        {Variant(1.5), Type::Double},
        {Variant(rt::Date::fromYmd(2012, 3, 7)), Type::Date},
        {Variant(QString()), Type::String},
        {Variant("x"), Type::String},
    };
    // The expected kind is printed as its number, so a failure shows which case broke.
    for (const auto& c : cases) EXPECT_EQ(c.v.type(), c.type) << int(c.type);
}

// True is stored as -1, so its 16-bit pattern is 0xFFFF. Converted to a number it stays -1.0, not
// 1.0.
TEST(VariantKinds, TrueHasAllSixteenBitsSet) {
    EXPECT_EQ(Variant::boolean(true).asBoolean(), -1);
    EXPECT_EQ(uint16_t(Variant::boolean(true).asBoolean()), 0xFFFF);
    EXPECT_EQ(Variant::boolean(false).asBoolean(), 0);
    EXPECT_EQ(rt::toBoolean(true), rt::True);
    EXPECT_EQ(Variant::boolean(true).toDouble(), -1.0);
    EXPECT_TRUE(Variant::boolean(true).toBool());
    EXPECT_FALSE(Variant::boolean(false).toBool());
}

// Null, the default Empty and the empty text are three different values, and Null equals neither
// of the other two. Every conversion of Null fails with a type mismatch, while Empty turns into
// the empty text and into 0.
TEST(VariantKinds, NullIsNeverAnEmptyText) {
    const Variant null(rt::Null);
    const Variant empty(QString(""));
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(null == empty);
    EXPECT_FALSE(null == Variant());
    EXPECT_EQ(errorNumber([&] { null.toString(); }), rt::errTypeMismatch);
    EXPECT_EQ(errorNumber([&] { null.toDouble(); }), rt::errTypeMismatch);
    EXPECT_EQ(errorNumber([&] { null.toDate(); }), rt::errTypeMismatch);
    EXPECT_EQ(errorNumber([&] { null.toBool(); }), rt::errTypeMismatch);
    EXPECT_EQ(empty.toString(), "");
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant().toDouble(), 0.0);
}

// The float 0.1 and the sum 0.1 + 0.2 print as 0.1 and 0.3, so converting to text rounds away
// binary noise. Dates print month/day/year, and a date with a time adds a 12-hour clock with
// AM/PM.
TEST(VariantConversions, ToText) {
    const struct {
        Variant v;
        const char* text;
    } cases[] = {
        {Variant::boolean(true), "True"},
        {Variant::boolean(false), "False"},
        {Variant(int16_t(-32768)), "-32768"},
        {Variant(int32_t(2147483647)), "2147483647"},
        {Variant(0.1f), "0.1"},
        {Variant(1.5), "1.5"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(rt::Date::fromYmd(2012, 3, 7)), "3/7/2012"},
        {Variant(rt::Date::fromYmdHms(2012, 3, 7, 18, 5, 9)), "3/7/2012 6:05:09 PM"},
        {Variant("O'Brien  "), "O'Brien  "},
        {Variant(QString::fromUtf8("a\0b", 3)), nullptr},
    };
    for (const auto& c : cases) {
        // A null text marks the case with an embedded NUL. Its expected value must be built with
        // an explicit length, because a C string would stop at the NUL.
        if (!c.text) {
            EXPECT_EQ(c.v.toString(), QString::fromUtf8("a\0b", 3));  // NUL characters kept
            continue;
        }
        EXPECT_EQ(c.v.toString(), c.text);
    }
}

// Text to number accepts thousands separators, and both unreadable text and empty text fail. Dates
// and numbers convert both ways through the day serial, with 40975.0 here, and Empty becomes
// serial 0. Text to boolean accepts True or False in any case and numeric text, where "2" gives
// true.
TEST(VariantConversions, ToNumberAndDate) {
    EXPECT_EQ(Variant("1,234.5").toDouble(), 1234.5);
    EXPECT_EQ(Variant(int16_t(7)).toDouble(), 7.0);
    EXPECT_EQ(errorNumber([] { Variant("abc").toDouble(); }), rt::errTypeMismatch);
    EXPECT_EQ(errorNumber([] { Variant("").toDouble(); }), rt::errTypeMismatch);
    EXPECT_EQ(Variant("3/7/2012").toDate(), rt::Date::fromYmd(2012, 3, 7));
    EXPECT_EQ(Variant(40975.0).toDate(), rt::Date::fromYmd(2012, 3, 7));
    EXPECT_EQ(Variant(rt::Date::fromYmd(2012, 3, 7)).toDouble(), 40975.0);
    EXPECT_EQ(errorNumber([] { Variant("soon").toDate(); }), rt::errTypeMismatch);
    EXPECT_EQ(Variant().toDate(), rt::Date::fromSerial(0));
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_FALSE(Variant("false").toBool());
    EXPECT_TRUE(Variant("2").toBool());
    EXPECT_EQ(errorNumber([] { Variant("maybe").toBool(); }), rt::errTypeMismatch);
}

// Equality checks the kind as well as the value. A 16-bit 1 is not a 32-bit 1, and a float 1.0 is
// not a double 1.0, but Null equals Null and a C string equals the same QString.
TEST(VariantConversions, EqualityIsByKindAndValue) {
    EXPECT_EQ(Variant(int16_t(1)), Variant(int16_t(1)));
    EXPECT_FALSE(Variant(int16_t(1)) == Variant(int32_t(1)));
    EXPECT_FALSE(Variant(1.0f) == Variant(1.0));
    EXPECT_EQ(Variant(rt::Null), Variant(rt::Null));
    EXPECT_EQ(Variant("a"), Variant(QString("a")));
}

}  // namespace
