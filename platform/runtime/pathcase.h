#pragma once
// Paths written for a file system that ignores case, found on one that does not.
#include <QString>

namespace rt {

// The path ("/" separators) with each name taken as its folder spells it where the exact
// spelling is absent and one entry differs only in case. A name that matches nothing is
// kept as written, and so is everything below it.
QString matchPathCase(const QString& path);

}  // namespace rt
