// The program: the command line's own answers, then start-up, then the main window's
// events until it closes.
#include "app/frame/install.h"
#include "app/frame/modMain.h"
#include "app/global.h"
#include "platform/ui/msgbox.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: corvane [--help | --version]\n"
    "Keeps a household's medication records: the people who take it, their physicians,\n"
    "medications with their refills, dosage schedules and appointments.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Qt's own options (-platform, -style, -session and the like) are passed to Qt.\n"
    "See corvane(1) for the files and the environment.\n";

// Qt's own options, which QApplication takes off the command line: those that take a
// value in the next argument, and those that stand alone. Qt reads them with one dash
// or two, and a few also as -name=value.
constexpr std::string_view kQtValueOptions[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                                "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                                "display",         "geometry",           "style",         "stylesheet"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount"};
constexpr std::string_view kQtJoinedOptions[] = {"style=", "stylesheet=", "qmljsdebugger="};

enum class Request { Start, Help, Version, Wrong };

struct CommandLine {
    Request request = Request::Start;
    std::string_view wrong;     // the argument that is wrong
    const char* why = nullptr;  // and what is wrong with it
};

bool among(std::string_view name, std::span<const std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

// What the command line asks for: our own options, with Qt's passed over.
CommandLine readCommandLine(int argc, char** argv) {
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            help = true;
            continue;
        }
        if (arg == "--version") {
            version = true;
            continue;
        }
        if (arg.size() < 2 || arg.front() != '-') return {Request::Wrong, arg, "unexpected argument"};
        const std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        if (among(name, kQtValueOptions)) {
            if (++i == argc) return {Request::Wrong, arg, "missing value for the option"};
            continue;
        }
        if (among(name, kQtFlags)) continue;
        if (std::ranges::any_of(kQtJoinedOptions, [&](std::string_view option) { return name.starts_with(option); }))
            continue;
        return {Request::Wrong, arg, "unknown option"};
    }
    if (help) return {Request::Help, {}, nullptr};
    return {version ? Request::Version : Request::Start, {}, nullptr};
}

// Standard output, written and flushed: a failed write (a full disk, a closed pipe) is a failure.
int printed(bool ok) { return ok && std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

}  // namespace

int main(int argc, char** argv) {
    // Answered before anything starts: no window, no program folder, no display needed.
    const CommandLine line = readCommandLine(argc, argv);
    switch (line.request) {
    case Request::Help: return printed(std::fputs(kUsage, stdout) >= 0);
    case Request::Version:
        return printed(std::printf("%s %s\n", qPrintable(appTitle()), qPrintable(versionText())) > 0);
    case Request::Wrong:
        std::fprintf(stderr, "corvane: %s '%.*s'\n%s", line.why, int(line.wrong.size()), line.wrong.data(), kUsage);
        return 2;
    case Request::Start: break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(appTitle());
    // The desktop puts the windows under the menu entry's icon and name.
    QApplication::setDesktopFileName(QStringLiteral("com.quenmark.corvane"));
    // The main window's closing ends the program, not the last visible window: a hidden
    // window never keeps it running, and nothing else ends it early.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setAppTitle(appTitle());

    program::install();
    Main();
    if (startup::state() != startup::State::Running) return 0;
    return QApplication::exec();
}
