#pragma once
// A column's formatter over one fill, as the companion lists and the list filler use it.
#include "platform/runtime/variant.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>

namespace app {

// A column's formatter over one fill. Dates and amounts repeat down a column, and making one
// such text costs about as much as reading a whole row, so a value met again gets the text
// made for it the first time (the same formatter on the same value gives the same text). It
// stops remembering when most values turn out to be new.
class ColumnFormat {
public:
    explicit ColumnFormat(const std::function<QString(const rt::Variant&)>& format) : format_(format) {}

    explicit operator bool() const { return bool(format_); }

    QString operator()(const rt::Variant& value) {
        uint64_t key = 0;
        if (!on_ || !keyOf(value, &key)) return format_(value);
        if (const auto it = made_.constFind(key); it != made_.cend()) {
            ++met_;
            return it.value();
        }
        QString text = format_(value);
        if (made_.size() < kMost) made_.insert(key, text);
        // Worth keeping while at least one value in four comes again.
        if (++new_ >= kTrial && new_ > 3 * met_) {
            on_ = false;
            made_.clear();
        }
        return text;
    }

private:
    static constexpr qsizetype kMost = 4096;
    static constexpr int kTrial = 256;

    // The value's kind and bits: equal keys are the same value of the same kind.
    static bool keyOf(const rt::Variant& value, uint64_t* key) {
        double number = 0;
        switch (value.type()) {
        case rt::Variant::Type::Date: number = value.asDate().serial(); break;
        case rt::Variant::Type::Double: number = value.asDouble(); break;
        case rt::Variant::Type::Single: number = double(value.asSingle()); break;
        case rt::Variant::Type::Long: number = double(value.asLong()); break;
        case rt::Variant::Type::Integer: number = double(value.asInteger()); break;
        default: return false;
        }
        uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        *key = bits ^ (uint64_t(value.type()) * 0x9E3779B97F4A7C15ull);
        return true;
    }

    std::function<QString(const rt::Variant&)> format_;
    QHash<uint64_t, QString> made_;
    int met_ = 0, new_ = 0;
    bool on_ = true;
};

}  // namespace app
