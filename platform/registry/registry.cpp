// Placeholder, replaced by the real implementation.
#include "platform/registry/registry.h"
namespace reg {
QString storePath() { return {}; }
void setStorePath(const QString&) {}
}
