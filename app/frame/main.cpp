// The program: start-up, then the main window's events until it closes.
#include "app/frame/modMain.h"
#include "app/global.h"
#include "platform/ui/msgbox.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(appTitle());
    // The desktop puts the windows under the menu entry's icon and name.
    QApplication::setDesktopFileName(QStringLiteral("corvane"));
    // The main window's closing ends the program, not the last visible window: a hidden
    // window never keeps it running, and nothing else ends it early.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setAppTitle(appTitle());

    Main();
    if (startup::state() != startup::State::Running) return 0;
    return QApplication::exec();
}
