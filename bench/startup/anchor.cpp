// The bare Qt anchor of the start-up benchmark: a minimal Qt Widgets program, a main window
// with a menu bar, shown as the program shows its main window (maximized) and painted. The
// process ends at its first paint, as startup_bench --once ends at the program's, and prints
// its peak memory as it goes.
#include "bench/common/peakmemory.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdio>
#include <cstdlib>

namespace {

struct EndAtFirstPaint : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            bench::printPeakMemory();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    EndAtFirstPaint painted;
    window.installEventFilter(&painted);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.show();
    return QApplication::exec();
}
