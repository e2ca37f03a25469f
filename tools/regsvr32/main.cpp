// regsvr32 [/s] [/u] <library>
#include "tools/regsvr32/regsvr32.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>

int main(int argc, char** argv) {
    QStringList args;
    bool silent = false;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
        const QString a = args.back().toLower();
        if (a == QStringLiteral("/s") || a == QStringLiteral("-s"))
            silent = true;
    }
    // Boxes need an application; a silent run works without a display.
    std::unique_ptr<QApplication> app;
    if (!silent)
        app = std::make_unique<QApplication>(argc, argv);
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString toolDir = regsvr::startedFolder(argc > 0 ? QFile::decodeName(argv[0]) : QString(), self);
    return regsvr::run(args, toolDir);
}
