/*
 * Converts a Variant to a double, text, date or truth value by switching on its stored kind. Null
 * gives a type mismatch in each conversion. Text is read by the locale's number and date rules,
 * and the numeric kinds reach dates through their serial number.
 */
#include "platform/runtime/variant.h"

#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"

namespace rt {

// Only the stored kind counts: a String holding "12" and a Date are not numeric, but a Boolean is.
bool Variant::isNumeric() const {
    switch (type()) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double: return true;
    default: return false;
    }
}

double Variant::toDouble() const {
    switch (type()) {
    case Type::Empty: return 0.0;
    // A stored true is -1, so it gives -1.0.
    case Type::Boolean: return asBoolean();
    case Type::Integer: return asInteger();
    case Type::Long: return asLong();
    case Type::Single: return asSingle();
    case Type::Double: return asDouble();
    case Type::Date: return asDate().serial();
    case Type::String: {
        double d = 0;
        // Text that does not parse, including "", falls through to the type mismatch.
        if (parseNumber(asString(), &d)) return d;
        break;
    }
    case Type::Null: break;
    }
    throw Error(errTypeMismatch);
}

QString Variant::toString() const {
    switch (type()) {
    case Type::Empty: return QString();
    case Type::String: return asString();
    case Type::Boolean: return asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer: return QString::number(asInteger());
    case Type::Long: return QString::number(asLong());
    // Singles are shown to 7 significant digits and Doubles to 15, so 0.1f gives "0.1".
    case Type::Single: return numberText(asSingle(), 7);
    case Type::Double: return numberText(asDouble(), 15);
    case Type::Date: return dateText(asDate());
    case Type::Null: break;
    }
    throw Error(errTypeMismatch);
}

Date Variant::toDate() const {
    switch (type()) {
    case Type::Date: return asDate();
    case Type::String: {
        Date d;
        // Text that parseDate rejects is not tried as a number.
        if (parseDate(asString(), &d)) return d;
        break;
    }
    case Type::Empty:
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double: return Date::fromSerial(toDouble());
    case Type::Null: break;
    }
    throw Error(errTypeMismatch);
}

bool Variant::toBool() const {
    if (type() == Type::String) {
        // "True" and "False" are accepted in any case and with outer whitespace. Other text must
        // be a number, where nonzero is true, so "yes" throws a type mismatch.
        if (asString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (asString().trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    return toDouble() != 0.0;
}

}  // namespace rt
