/*
 * Writes the heading and then one entry as a single block, with the heading only for a file that
 * did not exist before. A failed open, a short write or a close error gives false.
 */
#include "platform/runtime/textlog.h"

#include <QFile>
#include <QFileInfo>

namespace rt {

bool appendLogEntry(const QString& path, const QStringList& heading,
                    const std::function<QStringList(bool created)>& entry) {
    // Checked before the open, because opening with Append creates the file.
    const bool created = !QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    QByteArray bytes;
    auto put = [&bytes](const QStringList& lines) {
        for (const QString& line : lines) {
            bytes += line.toLocal8Bit();
            bytes += "\r\n";
        }
    };
    if (created) put(heading);
    put(entry(created));
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

}  // namespace rt
