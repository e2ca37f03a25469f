// Placeholder, replaced by the real implementation.
#include "platform/data/shape.h"
#include "platform/runtime/error.h"
namespace data {
bool isShapeCommand(const QString& sql) { return sql.trimmed().startsWith("SHAPE", Qt::CaseInsensitive); }
RecordsetPtr shapeQuery(Connection&, const QString&, const std::vector<rt::Variant>&) { throw rt::Error(1, "not built yet"); }
}
