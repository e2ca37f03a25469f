#pragma once
// The data-shaping provider: "SHAPE {inner query} AS child COMPUTE child BY 'column'".
#include "platform/data/recordset.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <vector>

namespace data {

// The number a malformed data-shaping text fails with (the provider's syntax error).
inline constexpr int32_t errShapeSyntax = -2147217900;

// True when the text is a data-shaping command (leading blanks allowed).
bool isShapeCommand(const QString& sql);

// The parts of one data-shaping command.
struct ShapeCommand {
    QString inner;   // the query between the braces, outer blanks removed
    QString child;   // the child's name after AS (and COMPUTE)
    QString column;  // the grouping column after BY
};

// Reads "SHAPE {inner} AS child COMPUTE child BY 'column'": keywords in any case, blanks
// free between the parts. Throws rt::Error(errShapeSyntax) for any other form, and when
// the name after COMPUTE is not the one after AS.
ShapeCommand parseShape(const QString& sql);

// Replaces Jet's bare word Now (outside quotes and brackets, "Now()" included) by a "?"
// mark, and inserts `now` into the parameters at that mark's place, so that the
// engine compares with the given moment.
QString bindNow(const QString& sql, std::vector<rt::Variant>& params, const rt::Variant& now);

// Groups rows by one column: one parent row per distinct value, in order of first
// appearance, holding the value (under the column's own spelling) and, as the chapter
// `child`, its rows in their order (a view that shares the rows, not a copy). Texts are distinct as the order of texts tells
// (rt::compareText: "Ann" and "ann" are one value, held as spelt first).
// Throws rt::Error(adErrItemNotFound) for an unknown column.
RecordsetPtr groupRows(const Recordset& rows, const QString& child, const QString& column);

}  // namespace data
