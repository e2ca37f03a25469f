#pragma once
// Services the program asks of the system: pictures, clipboard, starting programs,
// sound, and the test for another running instance of this account.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace ui {

// The folder the program's own helper programs lie in: the one set below; else the folder
// named by CORVANE_PROGRAM_FOLDER (set by the installation's launcher) when it holds a link
// to this executable; else the executable's own folder.
QString programFolder();
void setProgramFolder(const QString& folder);  // empty: back to the executable's folder

// A file path written with "\" as the file system wants it; where the exact path is
// missing, folder and file names are matched without regard to case.
QString resolvePath(const QString& path);

// Pictures. Error 53 "File not found" when the file is missing; 481 "Invalid picture"
// when it cannot be read. A picture format Qt cannot read (a .wmf metafile) is looked
// for under the same stem with a readable extension (.png, .svg, .jpg, .bmp).
QPixmap loadPicture(const QString& path);
QIcon loadIcon(const QString& path);

void clipboardClear();

// Window styles of a started program.
enum WindowStyle : int {
    vbHide = 0,
    vbNormalFocus = 1,
    vbMinimizedFocus = 2,
    vbMaximizedFocus = 3,
    vbNormalNoFocus = 4,
    vbMinimizedNoFocus = 6,
};
inline constexpr int SW_SHOWNORMAL = 1;

// How long after its start a watched program's end still counts as its answer: an opener
// that fails says so at once; one that stays (a browser it runs itself) has done its work.
inline constexpr int kStartWatchMs = 10000;
// Hears, on the program's thread and after the call that started it, that a program could
// not be started or ended with a code other than 0 within kStartWatchMs; the reason in words.
using StartWatcher = std::function<void(const QString& reason)>;

// Starts a command line as a detached program and returns at once with its process
// id, or 0 when it could not be started (nothing is raised). "regsvr32.exe" names the
// registration tool beside the executable. The program gets /dev/null as its standard
// input and output.
int64_t shell(const QString& commandLine, int windowStyle = vbMinimizedFocus, const StartWatcher& watcher = {});

// True while the program that a start above gave this id is still running. A stand-in
// launcher (setLauncher) starts nothing: its ids never name a running program.
bool programRunning(int64_t id);

// The shell's "open": a document, address or program. The help viewer "hh.exe" opens
// its parameter (a help file path; a .chm name is found under the same stem as .html,
// .htm or .pdf) with the desktop's opener. Returns a value above 32 on success, 2 when
// the file is missing, 31 when nothing can open it; failures show nothing. A watcher hears
// of an opener that could not start or failed.
int shellExecute(const QString& operation, const QString& file, const QString& parameters, const QString& directory,
                 int showCmd, const StartWatcher& watcher = {});
// The file the help viewer opens for its parameter, or "" when there is none.
QString helpViewerFile(const QString& parameter);

// How programs are started: replaceable, for tests. Returns the process id or 0.
using Launcher = std::function<int64_t(const QString& program, const QStringList& arguments)>;
void setLauncher(Launcher launcher);  // empty: start detached for real

// Records every program start instead of starting anything, while it lives.
class LaunchRecorder {
public:
    struct Launch {
        QString program;
        QStringList arguments;
    };
    explicit LaunchRecorder(int64_t result = 4242);
    ~LaunchRecorder();
    LaunchRecorder(const LaunchRecorder&) = delete;
    LaunchRecorder& operator=(const LaunchRecorder&) = delete;

    const std::vector<Launch>& launches() const { return launches_; }
    void setResult(int64_t result) { result_ = result; }  // 0: every start fails
    void clear() { launches_.clear(); }

private:
    std::vector<Launch> launches_;
    int64_t result_;
};

// Sound.
enum SoundFlags : uint32_t {
    SND_SYNC = 0x0000,
    SND_ASYNC = 0x0001,
    SND_NODEFAULT = 0x0002,
    SND_LOOP = 0x0008,
    SND_NOSTOP = 0x0010,
};
// Plays a WAV file; a sound still playing is replaced. A missing file plays nothing
// (no system sound) and returns false. An empty path stops the sound. The sound system is
// loaded with the first sound played (the plugin corvane_sound.so beside this library);
// without it nothing plays and the result is false.
bool sndPlaySound(const QString& path, uint32_t flags);

// True while the sound system is still reading the file of the last sound played.
bool soundLoading();

using SoundPlayer = std::function<bool(const QString& path, uint32_t flags)>;
void setSoundPlayer(SoundPlayer player);  // empty: play for real

// Records every sound asked for instead of playing it, while it lives.
class SoundRecorder {
public:
    struct Sound {
        QString path;
        uint32_t flags;
    };
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;
    const std::vector<Sound>& sounds() const { return sounds_; }
    void clear() { sounds_.clear(); }

private:
    std::vector<Sound> sounds_;
};

// The single instance, one for each account. The lock lies in the account's runtime folder
// ($XDG_RUNTIME_DIR) when that is its own and private, else in its own program folder (one
// no other account may write in); "" when it has neither, and then nothing is locked.
QString instanceLockPath();
// True when another instance of this program runs for this account. The first call takes
// the instance lock, held for the life of the process, and listens beside it for a second
// start.
bool isPrevInstance();
// After isPrevInstance found another instance: asks it to come to the front. False when it
// could not be asked (it answers on the socket beside the lock only to this account).
bool activatePrevInstance();
void setInstanceKey(const QString& key);  // default: the application name and the account's uid
void releaseInstanceLock();               // for tests

}  // namespace ui
