/*
 * Turns a Statement's parameter list into the values bound to its "?" marks, taking array elements
 * by index and shaping each one as its Param asks.
 */
#include "store/statement.h"

#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/textcut.h"

namespace pills {
namespace {

// The number rt::Error carries for an element that the field array lacks.
constexpr int32_t kSubscriptOutOfRange = 9;

// A null array, a negative index and an index past the end all throw, so a statement that asks for
// a missing element fails its call.
const QString& element(const QStringList* fields, int index) {
    if (!fields || index < 0 || index >= fields->size())
        throw rt::Error(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return (*fields)[index];
}

}  // namespace

// Text without a NUL is returned as it is; only text that holds one is copied and changed.
QString withoutNuls(const QString& text) {
    if (!text.contains(QChar(u'\0'))) return text;
    QString out = text;
    out.remove(QChar(u'\0'));
    return out;
}

// NULs are removed first so that the blanks they hid are trimmed too: "a \0" becomes "a " and then
// "a".
QString cleanedText(const QString& text) { return rt::trimBlanks(withoutNuls(text)); }

// Values come out in the order of the params, one for each, so the n-th "?" gets the n-th value;
// the first element that fails throws, and no values are returned.
std::vector<rt::Variant> bindValues(const Statement& statement, const QStringList* fields) {
    std::vector<rt::Variant> values;
    values.reserve(statement.params.size());
    for (const Param& p : statement.params) {
        switch (p.source) {
        case Param::Source::Value: values.push_back(p.value); break;
        case Param::Source::Cleaned: values.emplace_back(cleanedText(element(fields, p.index))); break;
        case Param::Source::NulFree: values.emplace_back(withoutNuls(element(fields, p.index))); break;
        case Param::Source::Unaltered: values.emplace_back(element(fields, p.index)); break;
        case Param::Source::DateText: {
            rt::Date date;
            if (!rt::parseDate(element(fields, p.index), &date)) throw rt::Error(rt::errTypeMismatch);
            values.emplace_back(date);
            break;
        }
        case Param::Source::Now: values.emplace_back(rt::Date::now()); break;
        }
    }
    return values;
}

}  // namespace pills
