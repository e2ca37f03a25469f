/*
 * Shows message boxes through a plugin library that sits beside the module holding showBox. The
 * first call loads the plugin and looks up its entry point. Every later call reuses that result,
 * including a failure, which then throws the same error each time without retrying.
 */
#include "platform/com/boxes.h"

#include "platform/com/com.h"
#include "platform/runtime/error.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <mutex>

namespace com {

namespace {

// File not found: the number a missing component gives.
constexpr int32_t kPluginMissing = 53;

CorvaneShowBoxFn loadPlugin(QString* why) {
    const QString file = QFileInfo(moduleFileOf(reinterpret_cast<const void*>(&showBox))).absolutePath() +
                         QStringLiteral("/corvane_boxes.so");
    // Kept loaded: the application object it may make lives until the process ends.
    void* plugin = dlopen(QFile::encodeName(file).constData(), RTLD_NOW);
    if (!plugin) {
        *why = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    auto show = reinterpret_cast<CorvaneShowBoxFn>(dlsym(plugin, kCorvaneShowBoxSymbol));
    if (!show) *why = file + QStringLiteral(" has no entry point ") + QString::fromLatin1(kCorvaneShowBoxSymbol);
    return show;
}

}  // namespace

int32_t showBox(const QString& prompt, int32_t buttons, const QString& title) {
    static std::once_flag once;
    static CorvaneShowBoxFn show = nullptr;
    static QString why;
    // call_once keeps the load to one run even when several threads show their first box at once,
    // and show and why are written only inside it.
    std::call_once(once, [] { show = loadPlugin(&why); });
    if (!show) throw rt::Error(kPluginMissing, QStringLiteral("The message box cannot be shown: ") + why);
    return show(prompt, buttons, title);
}

}  // namespace com
