// Preloaded (LD_PRELOAD) into an installed program by the package tests, never installed:
// takes the place of the message box service, so that a start-up run headless, with no one
// to answer, shows how far it came. The first box is written as one JSON line to
// $CORVANE_BOXSPY_LOG, with the path the record store library was loaded by and the
// current folder; then the process ends.
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <link.h>

namespace {

int findRecordStore(dl_phdr_info* info, size_t, void* found) {
    const QString name = QFile::decodeName(info->dlpi_name ? info->dlpi_name : "");
    if (QFileInfo(name).fileName() == QLatin1String("pills.so")) *static_cast<QString*>(found) = name;
    return 0;
}

}  // namespace

namespace ui {

MsgBoxResult MsgBox(const QString& prompt, int32_t buttons, const QString& title) {
    QString library;
    dl_iterate_phdr(findRecordStore, &library);
    const QJsonObject box{{QStringLiteral("prompt"), prompt},
                          {QStringLiteral("buttons"), buttons},
                          {QStringLiteral("title"), title},
                          {QStringLiteral("library"), library},
                          {QStringLiteral("folder"), QDir::currentPath()}};
    QFile log(qEnvironmentVariable("CORVANE_BOXSPY_LOG"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QJsonDocument(box).toJson(QJsonDocument::Compact) + '\n');
    log.close();
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace ui
