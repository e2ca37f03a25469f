// regsvr32 [/s] [/u] <library>
#include "tools/regsvr32/regsvr32.h"

#include <QFile>
#include <QFileInfo>

int main(int argc, char** argv) {
    // No application object: a box, shown only without /s, brings its own.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString toolDir = regsvr::startedFolder(argc > 0 ? QFile::decodeName(argv[0]) : QString(), self);
    return regsvr::run(args, toolDir);
}
