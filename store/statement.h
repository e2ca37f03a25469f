#pragma once
// A member's statement: its text with "?" marks and where each value comes from.
// Values are worked out only when the statement runs, inside the call's transaction,
// so that a bad value fails the call the way a failing statement does.
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pills {

struct Param {
    enum class Source {
        Value,      // a scalar the member was given
        Cleaned,    // array element: NULs removed, then outer blanks
        NulFree,    // array element: NULs removed
        Unaltered,  // array element as passed
        DateText,   // array element read as a date by the short date rules
        Now,        // the current date and time, whole seconds
    };
    Source source = Source::Value;
    int index = -1;
    rt::Variant value;
};

inline Param cleaned(int index) { return {Param::Source::Cleaned, index, {}}; }
inline Param nulFree(int index) { return {Param::Source::NulFree, index, {}}; }
inline Param unaltered(int index) { return {Param::Source::Unaltered, index, {}}; }
inline Param dateText(int index) { return {Param::Source::DateText, index, {}}; }
inline Param now() { return {Param::Source::Now, -1, {}}; }
inline Param value(rt::Variant v) { return {Param::Source::Value, -1, std::move(v)}; }

struct Statement {
    const char* sql;
    std::vector<Param> params;
    // Set for a statement that must change a row: when it changes none, the call fails
    // with this description, as a statement the database refused would.
    const char* failsUnchanged = nullptr;
};

// A fetch member's one-row query, in two forms: for a database file with the engine's
// sequence table, and for one without it.
struct FetchQuery {
    QString withSequence;
    QString withoutSequence;
};

// The number such a failure carries: the engine's own for a row whose key exists already.
inline constexpr int32_t kRowExists = 2067;

// The text kinds of the record field arrays.
QString withoutNuls(const QString& text);
QString cleanedText(const QString& text);

// The statement's values, taken from fields. Throws rt::Error 9 for an element the array
// lacks and 13 for a date text that is no date.
std::vector<rt::Variant> bindValues(const Statement& statement, const QStringList* fields);

}  // namespace pills
