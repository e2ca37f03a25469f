// startup_once DIR: one start-up of the program over the program folder DIR (laid out by
// startup_bench --prepare), to the main window painted, in a process of its own that then
// ends: the whole process startup_bench's BM_Process/program times. Linked as the program is
// and with nothing else (no benchmark library), so that the process loads what the program
// loads. Run it headless: QT_QPA_PLATFORM=offscreen.
#include "bench/startup/stage.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    startupbench::setUpApplication();
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_once DIR\n");
        return 2;
    }
    startupbench::runOnce(QString::fromLocal8Bit(argv[1]));
}
