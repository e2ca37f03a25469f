#include "tools/regsvr32/regsvr32.h"

#include "platform/com/boxes.h"
#include "platform/com/com.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <dlfcn.h>

namespace regsvr {

namespace {

const QString kTitle = QStringLiteral("RegSvr32");
const QString kUsage = QStringLiteral(
    "Usage: regsvr32 [/s] [/u] <library>\n\n"
    "/s  silent: show no message\n"
    "/u  unregister the library");

bool endsWithDll(const QString& name) { return name.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive); }

QString hex(com::HRESULT hr) {
    return QStringLiteral("0x%1").arg(uint32_t(hr), 8, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
}

}  // namespace

QString findLibrary(const QString& name, const QString& toolDir) {
    QString given = name.trimmed();
    given.replace(u'\\', u'/');
    if (given.isEmpty()) return {};
    QStringList forms;
    if (endsWithDll(given)) forms << given.left(given.size() - 4) + QStringLiteral(".so");
    forms << given;

    // A bare name is looked for beside the tool first, as the system's loader looks in
    // the program's own folder first: the program folder's library, whatever folder is
    // current when the program starts the tool.
    const bool bare = !given.contains(u'/');
    QStringList candidates;
    if (bare && !toolDir.isEmpty())
        for (const QString& f : forms) candidates << QDir(toolDir).filePath(f);
    candidates << forms;
    for (const QString& f : forms) candidates << QDir::current().filePath(QFileInfo(f).fileName());
    if (!bare && !toolDir.isEmpty())
        for (const QString& f : forms) candidates << QDir(toolDir).filePath(QFileInfo(f).fileName());
    for (const QString& c : candidates) {
        const QFileInfo info(c);
        if (info.isFile()) return info.absoluteFilePath();
    }
    return {};
}

QString startedFolder(const QString& startedAs, const QString& executable) {
    const QString real = QFileInfo(executable).canonicalFilePath();
    if (startedAs.contains(u'/') && !real.isEmpty() && QFileInfo(startedAs).canonicalFilePath() == real)
        return QFileInfo(startedAs).absolutePath();
    return QFileInfo(executable).absolutePath();
}

int run(const QStringList& args, const QString& toolDir) {
    bool silent = false;
    bool unregister = false;
    QStringList names;
    bool badOption = false;
    for (const QString& a : args) {
        // "/s" is an option, "/home/x/pills.so" a library.
        if (a.size() == 2 && (a.startsWith(u'/') || a.startsWith(u'-'))) {
            const QString opt = a.mid(1).toLower();
            if (opt == u's') silent = true;
            else if (opt == u'u') unregister = true;
            else badOption = true;
        } else if (!a.isEmpty()) {
            names << a;
        }
    }
    auto report = [&](const QString& text, int icon, int code) {
        // A box that cannot be shown (no box plugin beside the libraries) is logged with
        // why; its text goes to the error output, so that the outcome is not lost.
        if (!silent && !rt::tryStep(rt::lcCom, [&] { com::showBox(text, ui::vbOKOnly | icon, kTitle); }))
            std::fprintf(stderr, "%s: %s\n", qPrintable(kTitle), qPrintable(text));
        return code;
    };
    if (badOption || names.size() != 1) return report(kUsage, ui::vbExclamation, ExitUsage);

    const QString& name = names.front();
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const QString entryName = QString::fromLatin1(entry);

    const QString file = findLibrary(name, toolDir);
    if (file.isEmpty())
        return report(QStringLiteral("The library \"%1\" was not found.").arg(name), ui::vbExclamation, ExitNotFound);

    // Kept loaded until the process ends: what it registers may already be in use here.
    void* lib = dlopen(QFile::encodeName(file).constData(), RTLD_NOW);
    if (!lib) {
        const QString why = QString::fromLocal8Bit(dlerror());
        return report(QStringLiteral("The library \"%1\" could not be loaded.\n\n%2").arg(name, why), ui::vbExclamation,
                      ExitLoadFailed);
    }
    auto fn = reinterpret_cast<com::DllRegisterServerFn>(dlsym(lib, entry));
    if (!fn)
        return report(QStringLiteral("The library \"%1\" has no entry point %2.").arg(name, entryName),
                      ui::vbExclamation, ExitNoEntry);

    const com::HRESULT hr = fn();
    if (!com::succeeded(hr))
        return report(QStringLiteral("%1 in %2 failed with code %3.").arg(entryName, name, hex(hr)), ui::vbExclamation,
                      ExitEntryFailed);
    return report(QStringLiteral("%1 in %2 succeeded.").arg(entryName, name), ui::vbInformation, ExitOk);
}

}  // namespace regsvr
