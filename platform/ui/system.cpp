#include "platform/ui/system.h"

#include "platform/runtime/error.h"
#include "platform/runtime/pathcase.h"
#include "platform/ui/sound/player.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ui {

namespace {

QString gProgramFolder;
Launcher gLauncher;
SoundPlayer gSoundPlayer;

QString slashes(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// Where the waiting threads hand a watched start's failure to the program's thread: an
// object of the application's, forgotten under the lock when it goes.
std::mutex gWatchMutex;
QObject* gWatchReceiver = nullptr;

QObject* watchReceiver() {
    std::lock_guard lock(gWatchMutex);
    if (!gWatchReceiver && QCoreApplication::instance()) {
        gWatchReceiver = new QObject(QCoreApplication::instance());
        QObject::connect(gWatchReceiver, &QObject::destroyed, [] {
            std::lock_guard relock(gWatchMutex);
            gWatchReceiver = nullptr;
        });
    }
    return gWatchReceiver;
}

// Runs the watcher on the program's thread, after the call that started the program.
void tellFailure(const StartWatcher& watcher, const QString& reason) {
    std::lock_guard lock(gWatchMutex);
    if (gWatchReceiver)
        QMetaObject::invokeMethod(
            gWatchReceiver, [watcher, reason] { watcher(reason); }, Qt::QueuedConnection);
}

QString endedText(const QString& program, int status) {
    const QString name = QFileInfo(program).fileName();
    if (WIFSIGNALED(status)) return name + QStringLiteral(" was ended by the signal %1").arg(WTERMSIG(status));
    return name + QStringLiteral(" ended with the code %1").arg(WEXITSTATUS(status));
}

// Starts the program in a session of its own and returns at once, with its standard input
// and output on /dev/null: it keeps nothing of this program's, neither a terminal nor the
// pipe a caller reads this program's output from. Spawned, not forked: a fork copies this
// whole process first, which at start-up (the registration tool) costs more than anything
// else start-up does. A thread of its own waits for the program's end, so that an ended
// program leaves nothing behind; a watcher hears of a start that failed or of an end with a
// code other than 0 within the watch.
int64_t launch(const QString& program, const QStringList& arguments, const StartWatcher& watcher = {}) {
    if (watcher) watchReceiver();
    if (gLauncher) {
        const int64_t id = gLauncher(program, arguments);
        if (!id && watcher)
            tellFailure(watcher, QFileInfo(program).fileName() + QStringLiteral(" could not be started"));
        return id;
    }
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return 0;
    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0) {
        posix_spawnattr_destroy(&attributes);
        return 0;
    }
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0 || pid <= 0) {
        if (watcher)
            tellFailure(watcher, QFileInfo(program).fileName() + QStringLiteral(" could not be started: ") +
                                     QString::fromLocal8Bit(std::strerror(failed != 0 ? failed : EINVAL)));
        return 0;
    }
    std::thread([pid, watcher, program] {
        const auto started = std::chrono::steady_clock::now();
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        const bool soon = std::chrono::steady_clock::now() - started < std::chrono::milliseconds(kStartWatchMs);
        if (watcher && soon && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            tellFailure(watcher, endedText(program, status));
    }).detach();
    return pid;
}

// The first existing file among the path and the same stem with other extensions.
QString findWithExtensions(const QString& path, const QStringList& extensions) {
    const QFileInfo info(path);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    for (const QString& extension : extensions) {
        const QString candidate = resolvePath(stem + QLatin1Char('.') + extension);
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return QString();
}

bool isMetafile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("wmf") || suffix == QLatin1String("emf");
}

// The file a picture name stands for, or error 53.
QString pictureFile(const QString& path) {
    const QString exact = resolvePath(path);
    const bool exists = QFileInfo(exact).isFile();
    if (exists && !isMetafile(exact)) return exact;
    const QString other = findWithExtensions(
        exact, {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("jpg"), QStringLiteral("bmp")});
    if (!other.isEmpty()) return other;
    if (exists) throw rt::Error(rt::errInvalidPicture);
    throw rt::Error(rt::errFileNotFound);
}

// The folder a launcher started the program from: an installation shares one executable
// among the users' program folders, each reaching it through a link. Only a folder whose
// entry of the executable's name is this very executable counts, so that the variable left
// in an environment never moves another build of the program to another folder.
QString launchedFromFolder() {
    const QString folder = qEnvironmentVariable("CORVANE_PROGRAM_FOLDER");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QCoreApplication::instance()) return QString();
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (self.isEmpty()) return QString();
    const QString entry = QDir(folder).filePath(QFileInfo(self).fileName());
    if (QFileInfo(entry).canonicalFilePath() != self) return QString();
    return QDir::cleanPath(folder);
}

}  // namespace

QString programFolder() {
    if (!gProgramFolder.isEmpty()) return gProgramFolder;
    const QString launched = launchedFromFolder();
    if (!launched.isEmpty()) return launched;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) { gProgramFolder = slashes(folder); }

QString resolvePath(const QString& path) {
    const QString native = slashes(path);
    if (native.isEmpty() || QFileInfo::exists(native)) return native;
    const QString matched = rt::matchPathCase(native);
    return QFileInfo::exists(matched) ? matched : native;  // not there in any case
}

QPixmap loadPicture(const QString& path) {
    const QString file = pictureFile(path);
    QPixmap picture(file);
    if (picture.isNull()) throw rt::Error(rt::errInvalidPicture);
    return picture;
}

QIcon loadIcon(const QString& path) {
    const QString file = pictureFile(path);
    QIcon icon(file);
    if (icon.availableSizes().isEmpty() && QPixmap(file).isNull()) throw rt::Error(rt::errInvalidPicture);
    return icon;
}

void clipboardClear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

int64_t shell(const QString& commandLine, int windowStyle, const StartWatcher& watcher) {
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) {
        if (watcher && watchReceiver()) tellFailure(watcher, QStringLiteral("the command line is empty"));
        return 0;
    }
    QString program = parts.takeFirst();
    const QString name = QFileInfo(slashes(program)).fileName().toLower();
    if (name == QLatin1String("regsvr32.exe") || name == QLatin1String("regsvr32"))
        program = QDir(programFolder()).filePath(QStringLiteral("regsvr32"));
    else if (program.contains(QLatin1Char('\\'))) program = resolvePath(program);
    // Window styles have no meaning for the programs started here; they are not passed on.
    return launch(program, parts, watcher);
}

bool programRunning(int64_t id) {
    // 1 stands for a start whose process id is unknown.
    if (gLauncher || id <= 1) return false;
    if (::kill(pid_t(id), 0) != 0 && errno != EPERM) return false;
    // A program that has ended but is not yet reaped by its new parent is no longer running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    const qsizetype afterName = line.lastIndexOf(')');
    // It may be reaped between the two looks: without its state, only a process still there runs.
    if (afterName < 0 || afterName + 2 >= line.size()) return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
    const char state = line[afterName + 2];
    return state != 'Z' && state != 'X';
}

QString helpViewerFile(const QString& parameter) {
    QString help = resolvePath(parameter.trimmed());
    if (QFileInfo(help).suffix().compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0 || !QFileInfo(help).isFile())
        help = findWithExtensions(help, {QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("pdf")});
    return help;
}

int shellExecute(const QString& operation, const QString& file, const QString& parameters, const QString& directory,
                 int showCmd, const StartWatcher& watcher) {
    constexpr int kSuccess = 42;
    constexpr int kFileNotFound = 2;
    constexpr int kNoAssociation = 31;
    if (!operation.isEmpty() && operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return kNoAssociation;
    const QString opener = QStringLiteral("xdg-open");
    const QString name = QFileInfo(slashes(file)).fileName().toLower();
    if (name == QLatin1String("hh.exe") || name == QLatin1String("hh")) {
        // The help viewer: its parameter is the help file.
        const QString help = helpViewerFile(parameters);
        if (help.isEmpty()) return kFileNotFound;
        return launch(opener, {help}, watcher) ? kSuccess : kNoAssociation;
    }
    if (file.contains(QLatin1String("://")) || file.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return launch(opener, {file}, watcher) ? kSuccess : kNoAssociation;
    QString target = resolvePath(file);
    if (QFileInfo(target).isRelative() && !directory.isEmpty())
        target = resolvePath(QDir(slashes(directory)).filePath(slashes(file)));
    const QFileInfo info(target);
    if (!info.exists()) return kFileNotFound;
    if (info.isFile() && info.isExecutable())
        return launch(info.absoluteFilePath(), QProcess::splitCommand(parameters), watcher) ? kSuccess : kNoAssociation;
    return launch(opener, {info.absoluteFilePath()}, watcher) ? kSuccess : kNoAssociation;
}

void setLauncher(Launcher launcher) { gLauncher = std::move(launcher); }

LaunchRecorder::LaunchRecorder(int64_t result) : result_(result) {
    setLauncher([this](const QString& program, const QStringList& arguments) {
        launches_.push_back({program, arguments});
        return result_;
    });
}

LaunchRecorder::~LaunchRecorder() { setLauncher({}); }

// ---- Sound

namespace {

// The plugin that plays, loaded at the first sound (null until then, and when it cannot be).
ui::sound::Player* gPlayer = nullptr;

// The plugin lies beside this library; the executable's folder is the second place to look.
QStringList soundPluginPlaces() {
    QStringList places;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&sndPlaySound), &info) && info.dli_fname)
        places << QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    if (QCoreApplication::instance()) places << QCoreApplication::applicationDirPath();
    return places;
}

ui::sound::Player* player() {
    static bool tried = false;
    if (tried) return gPlayer;
    tried = true;
    for (const QString& folder : soundPluginPlaces()) {
        QLibrary plugin(folder + QStringLiteral("/corvane_sound.so"));
        if (!plugin.load()) continue;
        // Never unloaded: the sound objects it makes live until the application goes.
        if (auto make = reinterpret_cast<CorvaneSoundPlayerFn>(plugin.resolve(kCorvaneSoundPlayerSymbol))) {
            gPlayer = make();
            break;
        }
    }
    return gPlayer;
}

}  // namespace

bool sndPlaySound(const QString& path, uint32_t flags) {
    if (gSoundPlayer) return gSoundPlayer(path, flags);
    if (path.isEmpty()) {
        if (gPlayer) gPlayer->stop();  // nothing plays before the player is loaded
        return true;
    }
    const QString file = resolvePath(path);
    // No system sound stands in for a missing file.
    if (!QFileInfo(file).isFile()) return false;
    if (!QCoreApplication::instance()) return false;
    ui::sound::Player* sound = player();
    if (!sound) return false;
    return sound->play(QFileInfo(file).absoluteFilePath(), flags & SND_LOOP, flags & SND_NOSTOP);
}

bool soundLoading() { return gPlayer && gPlayer->loading(); }

void setSoundPlayer(SoundPlayer player) { gSoundPlayer = std::move(player); }

SoundRecorder::SoundRecorder() {
    setSoundPlayer([this](const QString& path, uint32_t flags) {
        sounds_.push_back({path, flags});
        return QFileInfo(resolvePath(path)).isFile();
    });
}

SoundRecorder::~SoundRecorder() { setSoundPlayer({}); }

// ---- Single instance

// The lock is a file the running instance holds an flock on, in a folder only this account
// can write: the account's runtime folder when it is its own and private (0700), else the
// account's own program folder. Nothing found at the lock's or the socket's name is trusted
// unless this account made it: a link, a folder, another's file or one that others may
// open is removed and a fresh one made, so that no other account can keep the program from
// starting. A lock whose process has ended is free again, as the system drops its flock.
// Beside it a local socket: a second start connects to it, and the running instance,
// having checked that the caller is this account, comes to the front.

namespace {

QString gInstanceKey;
int gLockFd = -1;    // the lock held for the life of the process
QString gLockPath;   // its path
int gServerFd = -1;  // the socket the instance listens on
QString gServerPath;
QPointer<QSocketNotifier> gServerNotifier;
QString gRunningSocket;  // the socket of the instance a second start found

QString systemText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

QString instanceKey() {
    QString key = gInstanceKey;
    if (key.isEmpty()) {
        const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
        key = (name.isEmpty() ? QStringLiteral("corvane") : name) + QLatin1Char('-') + QString::number(::geteuid());
    }
    key.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return key;
}

// Whether the folder is this account's own: owned by it and writable by no one else
// (`privateFolder`: nobody else may even look inside). Follows a link to the folder: what
// counts is who may write where the lock is made.
bool ownFolder(const QString& folder, bool privateFolder, QString* why) {
    struct stat st {};
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        *why = QStringLiteral("no folder");
        return false;
    }
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        *why = systemText(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) *why = QStringLiteral("not a folder");
    else if (st.st_uid != ::geteuid()) *why = QStringLiteral("owned by another account");
    else if (st.st_mode & (privateFolder ? 077 : 022)) *why = QStringLiteral("open to other accounts");
    else return true;
    return false;
}

// The folder the lock and the socket lie in, or "" when the account has none of its own.
QString instanceFolder() {
    QString why;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        if (ownFolder(runtime, true, &why)) return QDir::cleanPath(runtime);
        qCWarning(rt::lcUi, "the runtime folder %s is not used for the instance lock: %s", qUtf8Printable(runtime),
                  qUtf8Printable(why));
    }
    const QString program = programFolder();
    if (ownFolder(program, false, &why)) return QDir::cleanPath(program);
    qCWarning(rt::lcUi, "the program folder %s is not used for the instance lock: %s", qUtf8Printable(program),
              qUtf8Printable(why));
    return QString();
}

// Removes what lies at the name in the folder: a file, a link (not what it names) or an
// empty folder. False when something stays.
bool removeEntry(int folder, const QByteArray& name) {
    if (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT) return true;
    if (errno == EISDIR || errno == EPERM) return ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0;
    return false;
}

// Opens the lock file in the folder, this account's own regular file that no one else may
// open (made so where it was not), or -1.
int openLockFile(int folder, const QString& path, QString* why) {
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::openat(folder, name.constData(),
                                O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, S_IRUSR | S_IWUSR);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && !(st.st_mode & 077))
            return fd;
        const int error = errno;
        // What lies at the name cannot be opened as this account's file (a link, a folder,
        // a socket, a file it may not write); anything else is no fault of the entry.
        const bool entryAtFault = error == ELOOP || error == EISDIR || error == ENXIO || error == EACCES ||
                                  error == EPERM || error == EWOULDBLOCK;
        if (fd >= 0) ::close(fd);
        else if (!entryAtFault || ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            *why = systemText(error);
            return -1;
        }
        // Not this account's own, or open to others (who may hold its lock): a fresh one.
        qCWarning(rt::lcUi, "%s was not this account's own lock; a fresh one takes its place", qUtf8Printable(path));
        if (!removeEntry(folder, name)) {
            *why = systemText(errno);
            return -1;
        }
    }
    *why = QStringLiteral("it keeps being replaced");
    return -1;
}

// The path of a socket, or false when it is too long for one.
bool socketAddress(const QString& path, sockaddr_un* address) {
    const QByteArray bytes = QFile::encodeName(path);
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (bytes.size() >= qsizetype(sizeof address->sun_path)) return false;
    std::memcpy(address->sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// The account on the other end of a connected local socket.
bool peerIsThisAccount(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// The program's window to bring to the front: a modal one first (the box being answered),
// else the main window, else any window shown.
QWidget* frontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QWidget* any = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isWindow() || w->isHidden() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        if (qobject_cast<QMainWindow*>(w)) return w;
        if (!any) any = w;
    }
    return any;
}

void bringToFront() {
    QWidget* window = frontWindow();
    if (!window) return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

// Each connection is a second start of this account asking the instance to come forward.
void acceptCallers() {
    for (;;) {
        const int caller = ::accept4(gServerFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (caller < 0) return;
        const bool own = peerIsThisAccount(caller);
        ::close(caller);
        if (own) bringToFront();
        else qCWarning(rt::lcUi, "a caller of another account was turned away from the instance socket");
    }
}

void stopListening() {
    delete gServerNotifier.data();
    if (gServerFd >= 0) {
        ::close(gServerFd);
        gServerFd = -1;
        ::unlink(QFile::encodeName(gServerPath).constData());
    }
    gServerPath.clear();
}

// Listens on the socket beside the lock, which this process holds: whatever lies at its
// name is left over or not this account's, and goes.
void listenForCallers(int folder, const QString& path) {
    if (!QCoreApplication::instance()) return;
    sockaddr_un address;
    if (!socketAddress(path, &address)) {
        qCWarning(rt::lcUi, "the instance socket's path %s is too long; a second start cannot call this one forward",
                  qUtf8Printable(path));
        return;
    }
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || !removeEntry(folder, name) ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::fchmodat(folder, name.constData(), S_IRUSR | S_IWUSR, 0) != 0 || ::listen(fd, 8) != 0) {
        qCWarning(rt::lcUi, "the instance socket %s cannot be made: %s", qUtf8Printable(path),
                  qUtf8Printable(systemText(errno)));
        if (fd >= 0) ::close(fd);
        return;
    }
    gServerFd = fd;
    gServerPath = path;
    gServerNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(gServerNotifier.data(), &QSocketNotifier::activated, gServerNotifier.data(),
                     [] { acceptCallers(); });
    // The program that ends takes its socket with it (the lock file stays: a lock whose
    // process has gone is free).
    static bool watchingQuit = false;
    if (!std::exchange(watchingQuit, true))
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { stopListening(); });
}

}  // namespace

QString instanceLockPath() {
    const QString folder = instanceFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + instanceKey() + QStringLiteral(".instance.lock");
}

bool isPrevInstance() {
    const QString path = instanceLockPath();
    if (gLockFd >= 0 && gLockPath == path) return false;  // this process is the instance
    gRunningSocket.clear();
    if (path.isEmpty()) return false;  // no place of the account's own: the program runs
    const QString socket = path.left(path.size() - int(qstrlen(".lock"))) + QStringLiteral(".socket");
    const int folder =
        ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString why;
    const int fd = folder < 0 ? -1 : openLockFile(folder, path, &why);
    if (fd < 0) {
        if (folder >= 0) ::close(folder);
        qCWarning(rt::lcUi, "the instance lock %s cannot be made (%s); the program runs without it",
                  qUtf8Printable(path), qUtf8Printable(folder < 0 ? systemText(errno) : why));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        ::close(folder);
        if (error == EWOULDBLOCK) {
            gRunningSocket = socket;
            return true;
        }
        qCWarning(rt::lcUi, "the instance lock %s cannot be taken (%s); the program runs without it",
                  qUtf8Printable(path), qUtf8Printable(systemText(error)));
        return false;
    }
    releaseInstanceLock();
    gLockFd = fd;
    gLockPath = path;
    listenForCallers(folder, socket);
    ::close(folder);
    return false;
}

bool activatePrevInstance() {
    if (gRunningSocket.isEmpty()) return false;
    sockaddr_un address;
    struct stat st {};
    const QByteArray path = QFile::encodeName(gRunningSocket);
    // Only a socket this account made, answered by a process of this account.
    if (!socketAddress(gRunningSocket, &address) || ::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != ::geteuid())
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const bool called =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && peerIsThisAccount(fd);
    ::close(fd);
    return called;
}

void setInstanceKey(const QString& key) { gInstanceKey = key; }

void releaseInstanceLock() {
    stopListening();
    if (gLockFd >= 0) ::close(gLockFd);
    gLockFd = -1;
    gLockPath.clear();
    gRunningSocket.clear();
}

}  // namespace ui
