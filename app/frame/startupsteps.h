#pragma once
// What start-up's procedures share: the whole program's pointer and the paths under the
// program folder as the file system spells them.
#include <QString>

namespace startup {

inline const QString kCrLf = QStringLiteral("\r\n");

// The pointer of the whole program: the hourglass, and the default again.
void hourglass();
void defaultPointer();

// A path under the program folder as the file system has it (folder names in any case).
QString existingPath(const QString& relative);

}  // namespace startup
