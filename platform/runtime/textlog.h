#pragma once
// Appending entries to a plain text log: lines end in CR LF, text in the system
// code page (UTF-8 here).
#include <QString>
#include <QStringList>
#include <functional>

namespace rt {

// Appends one entry to the file at path. When the file does not exist yet it is
// created and `heading` is written first; `entry(created)` gives the entry's lines,
// which may differ between a new file and an existing one. Returns false when the
// file could not be opened or written (the caller ignores it).
bool appendLogEntry(const QString& path, const QStringList& heading,
                    const std::function<QStringList(bool created)>& entry);

}  // namespace rt
