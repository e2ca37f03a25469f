// Placeholder, replaced by the real implementation.
#include "platform/com/com.h"
namespace com {}
