#pragma once
// The data-shaping provider: "SHAPE {inner query} AS child COMPUTE child BY 'column'".
#include "platform/data/recordset.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <vector>

namespace data {

class Connection;

// True when the text is a data-shaping command (leading blanks allowed).
bool isShapeCommand(const QString& sql);

// Runs a data-shaping command on a connection: the inner query through the
// connection's plain query, grouped into one parent row per distinct value of the
// column, each holding the value and, under the child's name, its rows in the inner
// query's order. Throws rt::Error for a text it cannot parse.
RecordsetPtr shapeQuery(Connection& connection, const QString& sql, const std::vector<rt::Variant>& params);

}  // namespace data
