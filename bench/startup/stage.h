#pragma once
// What one start-up of the program needs of its process (the program folder, its registry,
// the clock, the answers to the boxes), for startup_bench and startup_once.
#include "app/forms.h"
#include "app/frame/install.h"
#include "app/frame/modMain.h"
#include "app/global.h"
#include "bench/common/peakmemory.h"
#include "platform/registry/registry.h"
#include "platform/runtime/clock.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/system.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLocale>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace startupbench {

inline QString registryOf(const QString& dir) { return dir + QStringLiteral("/registry.json"); }

// The application as the program sets it up.
inline void setUpApplication() {
    QApplication::setApplicationName(appTitle());
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::setAppTitle(appTitle());
}

// What start-up needs of the process: the folder, its registry, the clock, the answers.
class Stage {
public:
    explicit Stage(const QString& dir) : dir_(dir) {
        setProgramFolderForTesting(dir);
        ui::setProgramFolder(dir);
        reg::setStorePath(registryOf(dir));
        ui::setInstanceKey(QStringLiteral("corvane-startup-bench-%1").arg(QCoreApplication::applicationPid()));
        rt::setClock([this] { return QDateTime(QDate(2024, 3, 14), QTime(10, 0, 0, 0)).addMSecs(100 * ticks_++); });
        startup::setProgramEnd([] {});
        program::install();
    }
    ~Stage() {
        startup::setProgramEnd({});
        rt::setClock({});
        reg::setStorePath(QString());
    }

    // One start-up, to the main window painted; false when it did not get there.
    bool start() {
        startup::resetForTesting();
        strOwnerName.clear();
        responder_.clear();
        responder_.answer(ui::vbNo);  // no backup
        Main();
        QWidget* window = startup::mainWindowLoaded();
        if (startup::state() != startup::State::Running || !window) return false;
        Painted painted;
        window->installEventFilter(&painted);
        QElapsedTimer waited;
        waited.start();
        while (!painted.seen && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        window->removeEventFilter(&painted);
        return painted.seen && responder_.boxes().size() == 1;
    }

    // Closes the main window; the program would end here.
    void stop() {
        forms::closeAllForms();
        if (QWidget* window = startup::mainWindowLoaded()) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QString report() const {
        QStringList prompts;
        for (const ui::ShownBox& box : responder_.boxes()) prompts << box.prompt;
        return QStringLiteral("state %1, boxes: %2")
            .arg(int(startup::state()))
            .arg(prompts.join(QStringLiteral(" | ")));
    }

private:
    struct Painted : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) seen = true;
            return false;
        }
    };
    QString dir_;
    int ticks_ = 0;
    ui::ScriptedResponder responder_;
};

// One start-up over the program folder dir, to the main window painted; then the process
// prints its peak memory and ends at once (the program would run on from here; its teardown
// is left out).
[[noreturn]] inline void runOnce(const QString& dir) {
    Stage stage(QDir(dir).canonicalPath());
    const bool ok = stage.start();
    if (!ok) std::fprintf(stderr, "start-up did not reach the main window: %s\n", qPrintable(stage.report()));
    bench::printPeakMemory();
    std::fflush(nullptr);
    std::_Exit(ok ? 0 : 1);
}

}  // namespace startupbench
