/*
 * Rebuilds a path one name at a time, starting at "/" or the current folder, and swaps each name
 * that is absent as written for the first entry in its folder that matches when case is ignored.
 * Empty parts are dropped, so "a//b" becomes "a/b".
 */
#include "platform/runtime/pathcase.h"

#include <QDir>
#include <QStringList>

namespace rt {

QString matchPathCase(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString built = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QDir dir(built.isEmpty() ? QStringLiteral(".") : built);
        QString name = part;
        if (!dir.exists(part)) {
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            for (const QString& entry : entries)
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    break;
                }
        }
        // Once a name is not found, the path built so far names no folder, so each name below it
        // finds no entries and keeps its spelling.
        built = built.isEmpty() ? name : dir.filePath(name);
    }
    return built;
}

}  // namespace rt
