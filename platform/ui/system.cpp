#include "platform/ui/system.h"

#include "platform/runtime/error.h"
#include "platform/runtime/pathcase.h"
#include "platform/ui/sound/player.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLockFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <cerrno>
#include <dlfcn.h>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// Starts the program in a session of its own and returns at once. Spawned, not forked: a
// fork copies this whole process first, which at start-up (the registration tool) costs
// more than anything else start-up does. A thread of its own waits for the program's end,
// so that an ended program leaves nothing behind.
int64_t launch(const QString& program, const QStringList& arguments) {
    if (gLauncher) return gLauncher(program, arguments);
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return 0;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0 || pid <= 0) return 0;
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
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
    const QString other = findWithExtensions(exact, {QStringLiteral("png"), QStringLiteral("svg"),
                                                     QStringLiteral("jpg"), QStringLiteral("bmp")});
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
    if (icon.availableSizes().isEmpty() && QPixmap(file).isNull())
        throw rt::Error(rt::errInvalidPicture);
    return icon;
}

void clipboardClear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

int64_t shell(const QString& commandLine, int windowStyle) {
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) return 0;
    QString program = parts.takeFirst();
    const QString name = QFileInfo(slashes(program)).fileName().toLower();
    if (name == QLatin1String("regsvr32.exe") || name == QLatin1String("regsvr32"))
        program = QDir(programFolder()).filePath(QStringLiteral("regsvr32"));
    else if (program.contains(QLatin1Char('\\')))
        program = resolvePath(program);
    // Window styles have no meaning for the programs started here; they are not passed on.
    return launch(program, parts);
}

bool programRunning(int64_t id) {
    // 1 stands for a start whose process id is unknown.
    if (gLauncher || id <= 1) return false;
    if (::kill(pid_t(id), 0) != 0 && errno != EPERM) return false;
    // A program that has ended but is not yet reaped by its new parent is no longer running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    const char state = afterName >= 0 && afterName + 2 < line.size() ? line[afterName + 2] : '?';
    return state != 'Z' && state != 'X';
}

int shellExecute(const QString& operation, const QString& file, const QString& parameters,
                 const QString& directory, int showCmd) {
    constexpr int kSuccess = 42;
    constexpr int kFileNotFound = 2;
    constexpr int kNoAssociation = 31;
    if (!operation.isEmpty() && operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return kNoAssociation;
    const QString opener = QStringLiteral("xdg-open");
    const QString name = QFileInfo(slashes(file)).fileName().toLower();
    if (name == QLatin1String("hh.exe") || name == QLatin1String("hh")) {
        // The help viewer: its parameter is the help file.
        QString help = resolvePath(parameters.trimmed());
        if (QFileInfo(help).suffix().compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0 ||
            !QFileInfo(help).isFile())
            help = findWithExtensions(help, {QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("pdf")});
        if (help.isEmpty()) return kFileNotFound;
        return launch(opener, {help}) ? kSuccess : kNoAssociation;
    }
    if (file.contains(QLatin1String("://")) || file.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return launch(opener, {file}) ? kSuccess : kNoAssociation;
    QString target = resolvePath(file);
    if (QFileInfo(target).isRelative() && !directory.isEmpty())
        target = resolvePath(QDir(slashes(directory)).filePath(slashes(file)));
    const QFileInfo info(target);
    if (!info.exists()) return kFileNotFound;
    if (info.isFile() && info.isExecutable())
        return launch(info.absoluteFilePath(), QProcess::splitCommand(parameters)) ? kSuccess : kNoAssociation;
    return launch(opener, {info.absoluteFilePath()}) ? kSuccess : kNoAssociation;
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

namespace {

QString gInstanceKey;
std::unique_ptr<QLockFile> gInstanceLock;
QString gLockPath;

QString instanceLockPath() {
    QString key = gInstanceKey;
    if (key.isEmpty()) {
        QString user = qEnvironmentVariable("USER");
        if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
        key = QCoreApplication::applicationName() + QLatin1Char('-') + user;
    }
    key.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QDir(QDir::tempPath()).filePath(key + QStringLiteral(".instance.lock"));
}

}  // namespace

bool isPrevInstance() {
    const QString path = instanceLockPath();
    if (gInstanceLock && gLockPath == path) return false;  // this process is the instance
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // only a lock whose process has ended is stale
    if (lock->tryLock(0)) {
        gInstanceLock = std::move(lock);
        gLockPath = path;
        return false;
    }
    // A lock that cannot be taken for another reason (no temp folder) lets the program run.
    return lock->error() == QLockFile::LockFailedError;
}

void setInstanceKey(const QString& key) { gInstanceKey = key; }

void releaseInstanceLock() {
    gInstanceLock.reset();
    gLockPath.clear();
}

}  // namespace ui
