// Another start of the program, for the single-instance tests: it takes the instance lock as
// the program does and says on its output what it found.
//   corvane-instanceholder KEY PROGRAM-FOLDER [SECONDS]
// The instance says "first", shows a minimised window and says "front" when a second start
// brings it forward (it ends then, or after SECONDS). A second start says "second", asks the
// instance to come forward and says "asked" or "not asked".
//   corvane-instanceholder --knock SOCKET
// Calls at a socket as a second start does, without any lock: "connected" or "refused".
#include "platform/ui/system.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int knock(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    say(connected ? "connected" : "refused");
    if (fd >= 0) ::close(fd);
    return 0;
}

// Tells when the window is no longer minimised.
class Watcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && !static_cast<QWidget*>(watched)->isMinimized()) {
            say("front");
            QCoreApplication::exit(0);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--knock") == 0) return knock(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-instanceholder KEY PROGRAM-FOLDER [SECONDS]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    ui::setInstanceKey(QString::fromLocal8Bit(argv[1]));
    ui::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    if (ui::isPrevInstance()) {
        say("second");
        say(ui::activatePrevInstance() ? "asked" : "not asked");
        return 0;
    }
    say("first");
    QWidget window;
    Watcher watcher;
    window.installEventFilter(&watcher);
    window.showMinimized();
    QTimer::singleShot((argc > 3 ? std::atoi(argv[3]) : 30) * 1000, &app, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}
