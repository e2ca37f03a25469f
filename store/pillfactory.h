#pragma once
// Making a Pill without going through its registration: for tests and tools that need
// one whose database lies in another folder. The program creates its Pill by class id.
#include "store/ipill.h"

#include <QString>
#include <functional>

#define PILLS_EXPORT __attribute__((visibility("default")))

namespace pills {

using ConnectionMaker = std::function<ConnectionPtr()>;

// A Pill that works as if the library file lay in folder: its database is
// <folder>/med/pills.kvn and its error log <folder>/error.log.
PILLS_EXPORT PillPtr createPillIn(const QString& folder);
// The same, with the connection object made by makeConnection; a maker that throws
// rt::Error (or returns none) gives an instance whose set-up failed.
PILLS_EXPORT PillPtr createPillIn(const QString& folder, const ConnectionMaker& makeConnection);

}  // namespace pills
