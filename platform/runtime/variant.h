#pragma once
// The value type the program's code passes around: empty, Null, or a value of one kind.
#include "platform/runtime/date.h"

#include <QString>
#include <cstdint>
#include <variant>

namespace rt {

// The automation truth value: true has all 16 bits set.
using Boolean = int16_t;
inline constexpr Boolean True = -1;
inline constexpr Boolean False = 0;
constexpr Boolean toBoolean(bool b) { return b ? True : False; }

struct NullValue {
    friend constexpr bool operator==(NullValue, NullValue) { return true; }
};
struct EmptyValue {
    friend constexpr bool operator==(EmptyValue, EmptyValue) { return true; }
};
inline constexpr NullValue Null{};

class Variant {
public:
    // Scoped, so Type::Null and Type::Boolean hide nothing; GCC's -Wshadow says otherwise.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum class Type { Empty, Null, Boolean, Integer, Long, Single, Double, Date, String };
#pragma GCC diagnostic pop

    Variant() = default;
    Variant(NullValue) : v_(NullValue{}) {}
    static Variant boolean(bool b) {
        Variant v;
        v.v_ = BoolBox{toBoolean(b)};
        return v;
    }
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t l) : v_(l) {}
    Variant(float s) : v_(s) {}
    Variant(double d) : v_(d) {}
    Variant(Date d) : v_(d) {}
    Variant(QString s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(QString::fromUtf8(s)) {}

    Type type() const { return Type(v_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const;  // Boolean, Integer, Long, Single or Double

    // Typed access; throws Error 13 (type mismatch) where the value has no such reading.
    double toDouble() const;
    QString toString() const;  // Null gives a type mismatch; Empty gives ""
    Date toDate() const;
    bool toBool() const;

    // The stored value as it stands (no conversion).
    Boolean asBoolean() const { return std::get<BoolBox>(v_).b; }
    int16_t asInteger() const { return std::get<int16_t>(v_); }
    int32_t asLong() const { return std::get<int32_t>(v_); }
    float asSingle() const { return std::get<float>(v_); }
    double asDouble() const { return std::get<double>(v_); }
    Date asDate() const { return std::get<Date>(v_); }
    const QString& asString() const { return std::get<QString>(v_); }

    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

private:
    struct BoolBox {
        Boolean b;
        friend bool operator==(BoolBox x, BoolBox y) { return x.b == y.b; }
    };
    std::variant<EmptyValue, NullValue, BoolBox, int16_t, int32_t, float, double, Date, QString> v_;
};

}  // namespace rt
