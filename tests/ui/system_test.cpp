// Pictures, clipboard, starting programs, sound and the single-instance test.
#include "platform/ui/system.h"
#include "platform/runtime/error.h"
#include "tests/common/errors.h"
#include "tests/common/permissions.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::errorNumber;

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

void writePicture(const QString& path, QColor color) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path));
}

// A program folder of our own, with a picture in the layout the program ships.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ui::setProgramFolder(dir.path());
    }
    void TearDown() override { ui::setProgramFolder(QString()); }
    QString path(const QString& relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
};

// ---- the program folder

TEST(ProgramFolder, ALaunchersFolderCountsOnlyWhenItLinksThisVeryProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = QDir(dir.path()).canonicalPath();
    const QString self = QCoreApplication::applicationFilePath();
    const QString own = QCoreApplication::applicationDirPath();
    const QString name = QFileInfo(self).fileName();
    for (const char* folder : {"linked", "other", "empty"}) ASSERT_TRUE(QDir(base).mkdir(QString::fromLatin1(folder)));
    ASSERT_TRUE(QFile::link(self, base + "/linked/" + name));
    writeFile(base + "/other/" + name, "another program of the same name");

    struct Case {
        const char* label;
        QString variable;  // null: unset
        QString folder;
    };
    const Case cases[] = {
        {"a folder that links this program", base + "/linked", base + "/linked"},
        {"the same named with a trailing slash", base + "/linked/", base + "/linked"},
        {"a folder whose file of that name is another", base + "/other", own},
        {"a folder without the program", base + "/empty", own},
        {"a folder that is not there", base + "/none", own},
        {"a relative name", "linked", own},
        {"empty", "", own},
        {"unset", QString(), own},
    };
    const QByteArray before = qgetenv("CORVANE_PROGRAM_FOLDER");
    const bool wasSet = qEnvironmentVariableIsSet("CORVANE_PROGRAM_FOLDER");
    const QString old = QDir::currentPath();
    QDir::setCurrent(base);
    for (const Case& c : cases) {
        if (c.variable.isNull()) qunsetenv("CORVANE_PROGRAM_FOLDER");
        else qputenv("CORVANE_PROGRAM_FOLDER", QFile::encodeName(c.variable));
        EXPECT_EQ(ui::programFolder(), c.folder) << c.label;
    }
    // A folder set in the program comes first.
    qputenv("CORVANE_PROGRAM_FOLDER", QFile::encodeName(base + "/linked"));
    ui::setProgramFolder(base + "/empty");
    EXPECT_EQ(ui::programFolder(), base + "/empty");
    ui::setProgramFolder(QString());
    QDir::setCurrent(old);
    if (wasSet) qputenv("CORVANE_PROGRAM_FOLDER", before);
    else qunsetenv("CORVANE_PROGRAM_FOLDER");
}

// ---- pictures

TEST_F(ProgramFolderTest, PictureFound) {
    writePicture(path("images/RX.png"), Qt::red);
    writeFile(path("images/bad.png"), "not a picture");
    writeFile(path("images/only.wmf"), "\xD7\xCD\xC6\x9A metafile bytes");
    writePicture(path("images/both.png"), Qt::blue);
    writeFile(path("images/both.wmf"), "\xD7\xCD\xC6\x9A");
    struct Case {
        const char* name;
        QString file;
        int error;
        QColor color;
    };
    const Case cases[] = {
        {"exact", path("images/RX.png"), 0, Qt::red},
        {"metafile name finds the shipped stem", path("images/RX.wmf"), 0, Qt::red},
        {"backslashes", dir.path() + "\\images\\RX.wmf", 0, Qt::red},
        {"folder and name in other case", path("Images/rx.WMF"), 0, Qt::red},
        {"unreadable metafile yields to the same stem", path("images/both.wmf"), 0, Qt::blue},
        {"missing", path("images/none.png"), 53, QColor()},
        {"missing folder", path("nothing/RX.wmf"), 53, QColor()},
        {"metafile only", path("images/only.wmf"), 481, QColor()},
        {"not a picture", path("images/bad.png"), 481, QColor()},
    };
    for (const Case& c : cases) {
        QPixmap picture;
        EXPECT_EQ(errorNumber([&] { picture = ui::loadPicture(c.file); }), c.error) << c.name;
        if (c.error == 0) {
            ASSERT_FALSE(picture.isNull()) << c.name;
            EXPECT_EQ(picture.toImage().pixelColor(0, 0), c.color) << c.name;
        }
    }
}

TEST_F(ProgramFolderTest, IconFound) {
    writePicture(path("images/quenmark.ico"), Qt::green);
    EXPECT_FALSE(ui::loadIcon(path("images\\quenmark.ico")).isNull());
    EXPECT_EQ(errorNumber([&] { ui::loadIcon(path("images/missing.ico")); }), 53);
}

TEST(Clipboard, Cleared) {
    QApplication::clipboard()->setText("left over");
    ui::clipboardClear();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

// ---- starting programs

TEST_F(ProgramFolderTest, ShellStartsCommandLines) {
    ui::LaunchRecorder recorder;
    struct Case {
        QString commandLine;
        QString program;
        QStringList arguments;
    };
    const Case cases[] = {
        {"regsvr32.exe /s pills.dll", path("regsvr32"), {"/s", "pills.dll"}},
        {"REGSVR32.EXE /s pills.dll", path("regsvr32"), {"/s", "pills.dll"}},
        {"\"xdg-open\" https://example.org/maker", "xdg-open", {"https://example.org/maker"}},
        {"browser  a   b", "browser", {"a", "b"}},
    };
    for (const Case& c : cases) {
        recorder.clear();
        EXPECT_EQ(ui::shell(c.commandLine, ui::vbHide), 4242) << c.commandLine.toStdString();
        ASSERT_EQ(recorder.launches().size(), 1u);
        EXPECT_EQ(recorder.launches()[0].program, c.program);
        EXPECT_EQ(recorder.launches()[0].arguments, c.arguments);
    }
    recorder.clear();
    EXPECT_EQ(ui::shell("   ", ui::vbNormalFocus), 0);  // nothing to start
    EXPECT_TRUE(recorder.launches().empty());
    recorder.setResult(0);
    EXPECT_EQ(ui::shell("regsvr32.exe /s pills.dll"), 0);  // a failed start is only a result
}

// The call returns while the program runs on, and the program holds nothing of this one's
// standard input and output (a pipe it held would keep whoever reads this program's
// output waiting for it to end).
TEST(Shell, RealStartDoesNotWait) {
    QElapsedTimer call;
    call.start();
    const int64_t id = ui::shell("/bin/sleep 30");
    const qint64 took = call.elapsed();
    ASSERT_GT(id, 1);
    EXPECT_LT(took, 5000);  // a start that waited for its program would take 30 s
    EXPECT_TRUE(ui::programRunning(id));
    for (int fd : {0, 1, 2}) {
        EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(id).arg(fd)).symLinkTarget(),
                  QStringLiteral("/dev/null"))
            << "descriptor " << fd;
    }
    ::kill(pid_t(id), SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([id] { return !ui::programRunning(id); }, 5000));
    EXPECT_EQ(ui::shell("corvane-no-such-program-here --x"), 0);
}

TEST(Shell, AStartedProgramRunsUntilItEnds) {
    const int64_t id = ui::shell("/bin/sleep 0.3");
    ASSERT_GT(id, 1);
    EXPECT_TRUE(ui::programRunning(id));
    QElapsedTimer waited;
    waited.start();
    while (ui::programRunning(id) && waited.elapsed() < 10000) QThread::msleep(10);
    EXPECT_FALSE(ui::programRunning(id));  // ended, whoever reaps it
    EXPECT_FALSE(ui::programRunning(0));   // a start that failed
    ui::LaunchRecorder recorder;           // starts nothing
    EXPECT_FALSE(ui::programRunning(ui::shell("/bin/sleep 5")));
}

// A started program gets its arguments and this program's environment, in a session of its
// own (it outlives the program, as a detached start does), and leaves nothing behind.
TEST(Shell, AStartedProgramHasItsArgumentsEnvironmentAndSession) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("tell.sh"), "echo \"$1|$CORVANE_SHELL_TEST\" > \"$(dirname \"$0\")/out.txt\"; sleep 0.3\n");
    qputenv("CORVANE_SHELL_TEST", "from the program");
    const int64_t id = ui::shell(QStringLiteral("/bin/sh \"%1\" \"two words\"").arg(dir.filePath("tell.sh")));
    qunsetenv("CORVANE_SHELL_TEST");
    ASSERT_GT(id, 1);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QByteArray line = stat.readAll();
    const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
    ASSERT_GE(after.size(), 4);
    EXPECT_EQ(after[3].toLongLong(), id);  // the session: the program's own
    QElapsedTimer waited;
    waited.start();
    while (ui::programRunning(id) && waited.elapsed() < 10000) QThread::msleep(10);
    QFile written(dir.filePath("out.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(), "two words|from the program");
    // Reaped once it ended: no process of that id is left, not even a finished one.
    EXPECT_TRUE(QTest::qWaitFor([id] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(id)); }, 5000));
}

TEST_F(ProgramFolderTest, HelpViewerOpensTheShippedHelp) {
    ui::LaunchRecorder recorder;
    writeFile(path("Help/corvane help.html"), "<html>help</html>");
    const QString chm = QDir::toNativeSeparators(dir.path()).replace('/', '\\') + "\\Help\\corvane help.chm";
    EXPECT_GT(ui::shellExecute("open", "hh.exe", chm, "", ui::SW_SHOWNORMAL), 32);
    ASSERT_EQ(recorder.launches().size(), 1u);
    EXPECT_EQ(recorder.launches()[0].program, "xdg-open");
    EXPECT_EQ(recorder.launches()[0].arguments, QStringList({path("Help/corvane help.html")}));

    recorder.clear();
    QFile::remove(path("Help/corvane help.html"));
    EXPECT_EQ(ui::shellExecute("open", "hh.exe", chm, "", ui::SW_SHOWNORMAL), 2);  // no help: nothing started
    EXPECT_TRUE(recorder.launches().empty());

    writeFile(path("Help/corvane help.pdf"), "%PDF");
    recorder.setResult(0);  // no opener on this desktop
    EXPECT_EQ(ui::shellExecute("open", "hh.exe", chm, "", ui::SW_SHOWNORMAL), 31);
    EXPECT_EQ(recorder.launches().back().arguments, QStringList({path("Help/corvane help.pdf")}));
}

TEST_F(ProgramFolderTest, ShellExecuteOpensDocumentsAndAddresses) {
    ui::LaunchRecorder recorder;
    writeFile(path("text/About.rtf"), "{\\rtf1 x}");
    EXPECT_GT(ui::shellExecute("open", path("text\\About.rtf"), "", "", ui::SW_SHOWNORMAL), 32);
    EXPECT_EQ(recorder.launches().back().program, "xdg-open");
    EXPECT_EQ(recorder.launches().back().arguments, QStringList({path("text/About.rtf")}));
    EXPECT_GT(ui::shellExecute("", "https://example.org", "", "", ui::SW_SHOWNORMAL), 32);
    EXPECT_EQ(recorder.launches().back().arguments, QStringList({"https://example.org"}));
    const size_t before = recorder.launches().size();
    EXPECT_EQ(ui::shellExecute("open", path("missing.txt"), "", "", ui::SW_SHOWNORMAL), 2);
    EXPECT_EQ(ui::shellExecute("print", path("text/About.rtf"), "", "", ui::SW_SHOWNORMAL), 31);
    EXPECT_EQ(recorder.launches().size(), before);
}

// A watched start hears, after the call and on this thread, of an opener that could not
// start or that failed; an opener that does its work says nothing.
TEST_F(ProgramFolderTest, AWatchedStartHearsOfAnOpenerThatFails) {
    writeFile(path("Help/corvane help.html"), "<html>help</html>");
    const QString chm = dir.path() + "\\Help\\corvane help.chm";
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString opener = bin.filePath("xdg-open");
    const QString done = opener + ".done";
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));  // the system's own opener out of reach
    struct Case {
        const char* what;
        QByteArray script;  // the desktop's opener; empty: there is none
        int result;         // of shellExecute
        QString heard;      // "": nothing
    };
    const Case cases[] = {
        {"an opener that opens", ": > \"$0.done\"; exit 0\n", 42, ""},
        {"an opener that fails", ": > \"$0.done\"; exit 3\n", 42, "xdg-open ended with the code 3"},
        {"an opener that fails after a while", "/bin/sleep 0.5; : > \"$0.done\"; exit 4\n", 42,
         "xdg-open ended with the code 4"},
        {"an opener killed", ": > \"$0.done\"; kill -9 $$\n", 42, "xdg-open was ended by the signal 9"},
        {"no opener", "", 31, "xdg-open could not be started: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(opener);
        QFile::remove(done);
        if (!c.script.isEmpty()) {
            writeFile(opener, "#!/bin/sh\n" + c.script);
            ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QStringList heard;
        bool returned = false;
        bool heardInTheCall = false;
        EXPECT_EQ(ui::shellExecute(
                      "open", "hh.exe", chm, "", ui::SW_SHOWNORMAL,
                      [&](const QString& reason) {
            heard << reason;
            heardInTheCall = !returned;
                      }),
                  c.result);
        returned = true;
        if (c.heard.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(done); }, 5000));
            QTest::qWait(200);
            EXPECT_TRUE(heard.isEmpty()) << heard.join('|').toStdString();
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 5000));
            EXPECT_EQ(heard.join('|').toStdString(), c.heard.toStdString());
            EXPECT_FALSE(heardInTheCall);
        }
    }
    // A command line of the registry's, heard of the same way.
    QStringList heard;
    EXPECT_EQ(ui::shell("corvane-no-such-browser http://example.org", ui::vbNormalFocus,
                        [&](const QString& reason) { heard << reason; }),
              0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 5000));
    EXPECT_EQ(heard.join('|').toStdString(), "corvane-no-such-browser could not be started: No such file or directory");
    qputenv("PATH", oldPath);

    // A stand-in launcher's failed start is heard of too.
    ui::LaunchRecorder recorder(0);
    heard.clear();
    EXPECT_EQ(ui::shellExecute("open", "hh.exe", chm, "", ui::SW_SHOWNORMAL, [&](const QString& r) { heard << r; }),
              31);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 5000));
    EXPECT_EQ(heard.join('|').toStdString(), "xdg-open could not be started");
}

// ---- sound

TEST_F(ProgramFolderTest, SoundRequestsAreRecorded) {
    writeFile(path("sounds/drumroll.wav"), "RIFF");
    ui::SoundRecorder recorder;
    EXPECT_TRUE(ui::sndPlaySound(path("sounds\\drumroll.wav"), ui::SND_ASYNC | ui::SND_NODEFAULT));
    EXPECT_FALSE(ui::sndPlaySound(path("sounds\\missing.wav"), ui::SND_ASYNC | ui::SND_NODEFAULT));
    ASSERT_EQ(recorder.sounds().size(), 2u);
    EXPECT_EQ(recorder.sounds()[0].path, path("sounds\\drumroll.wav"));
    EXPECT_EQ(recorder.sounds()[0].flags, ui::SND_ASYNC | ui::SND_NODEFAULT);
    EXPECT_EQ(recorder.sounds()[1].path, path("sounds\\missing.wav"));
}

// A short 16-bit PCM tone.
QByteArray wav() {
    const int rate = 8000, samples = 800;
    QByteArray data;
    auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](quint16 v) {
        data.append(char(v & 0xFF));
        data.append(char(v >> 8));
    };
    data.append("RIFF");
    put32(36 + samples * 2);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(samples * 2);
    for (int i = 0; i < samples; ++i) put16(quint16((i % 20 < 10) ? 8000 : -8000));
    return data;
}

// Whether the sound system's library is in this process.
bool multimediaLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

TEST_F(ProgramFolderTest, RealSoundMissingFilePlaysNothing) {
    // The sound system comes with the first sound played, not with the program; a stop
    // before any sound, or a missing file, does not bring it.
    EXPECT_FALSE(multimediaLoaded());
    EXPECT_TRUE(ui::sndPlaySound(QString(), ui::SND_ASYNC));
    EXPECT_FALSE(ui::sndPlaySound(path("sounds/none.wav"), ui::SND_ASYNC | ui::SND_NODEFAULT));
    EXPECT_FALSE(multimediaLoaded());
    writeFile(path("sounds/tone.wav"), wav());
    EXPECT_TRUE(ui::sndPlaySound(path("sounds/tone.wav"), ui::SND_ASYNC | ui::SND_NODEFAULT));
    EXPECT_TRUE(multimediaLoaded());
    // A second sound replaces the first; an empty name stops it. Neither waits.
    EXPECT_TRUE(ui::sndPlaySound(path("Sounds/TONE.wav"), ui::SND_ASYNC | ui::SND_NODEFAULT));
    EXPECT_TRUE(ui::sndPlaySound(QString(), ui::SND_ASYNC));
    // The sound system reads a file in a thread of its own; the test ends when it is read,
    // as a process that ends in the middle of that leaves the sound system's memory behind.
    EXPECT_TRUE(QTest::qWaitFor([] { return !ui::soundLoading(); }, 5000));
}

// ---- single instance

// Another account: a uid no account of this machine has, which only root can take on.
constexpr uid_t kOtherAccount = 54321;
bool canBeAnotherAccount() { return ::geteuid() == 0; }

struct FileState {
    bool exists = false;
    mode_t type = 0;
    uid_t owner = 0;
    mode_t access = 0;
};

FileState stateOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, mode_t(st.st_mode & S_IFMT), st.st_uid, mode_t(st.st_mode & 07777)};
}

bool setAccess(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }
bool setOwner(const QString& path, uid_t owner) {
    return ::lchown(QFile::encodeName(path).constData(), owner, owner) == 0;
}

// The runtime folder and the program folder of this account, and the lock's key, each the
// test's own; the lock released before and after.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtimeDir.isValid() && programDir.isValid());
        runtime = QDir(runtimeDir.path()).canonicalPath();
        program = QDir(programDir.path()).canonicalPath();
        ASSERT_TRUE(setAccess(runtime, 0700) && setAccess(program, 0755));
        hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        key = QStringLiteral("corvane-ui-test-%1").arg(QCoreApplication::applicationPid());
        ui::setInstanceKey(key);
        ui::setProgramFolder(program);
        ui::releaseInstanceLock();
    }
    void TearDown() override {
        for (QProcess* p : holders) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        ui::releaseInstanceLock();
        ui::setInstanceKey(QString());
        ui::setProgramFolder(QString());
        if (hadRuntime) qputenv("XDG_RUNTIME_DIR", oldRuntime);
        else qunsetenv("XDG_RUNTIME_DIR");
    }

    QString lockIn(const QString& folder) const {
        return folder + QLatin1Char('/') + key + QStringLiteral(".instance.lock");
    }
    QString socketIn(const QString& folder) const {
        return folder + QLatin1Char('/') + key + QStringLiteral(".instance.socket");
    }

    // Starts another start of the program (as another account when `as` is set, with another
    // runtime folder when one is given) and returns it.
    QProcess* startHolder(const QStringList& arguments, std::optional<uid_t> as = std::nullopt,
                          const QString& runtimeFolder = QString()) {
        auto* p = new QProcess();
        holders << p;
        if (!runtimeFolder.isNull()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
            p->setProcessEnvironment(env);
        }
        if (as) {
            const uid_t uid = *as;
            p->setChildProcessModifier([uid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(97);
            });
        }
        p->start(QStringLiteral(CORVANE_INSTANCEHOLDER), arguments);
        EXPECT_TRUE(p->waitForStarted(5000));
        return p;
    }
    static QString nextLine(QProcess* p) {
        QElapsedTimer waited;
        waited.start();
        while (!p->canReadLine() && waited.elapsed() < 10000 && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(100);
        return QString::fromLocal8Bit(p->readLine()).trimmed();
    }
    QProcess* startInstance(const QString& folder) {
        QProcess* p = startHolder({key, folder, QStringLiteral("30")});
        EXPECT_EQ(nextLine(p), QStringLiteral("first"));
        return p;
    }

    QTemporaryDir runtimeDir, programDir;
    QString runtime, program, key;
    bool hadRuntime = false;
    QByteArray oldRuntime;
    QList<QProcess*> holders;
};

TEST_F(InstanceLockTest, TheLockIsTheAccountsOwnInItsPrivateRuntimeFolder) {
    EXPECT_EQ(ui::instanceLockPath(), lockIn(runtime));
    EXPECT_FALSE(ui::isPrevInstance());  // the first start takes the lock
    EXPECT_FALSE(ui::isPrevInstance());  // and stays the instance
    const FileState lock = stateOf(lockIn(runtime));
    EXPECT_TRUE(lock.exists && lock.type == S_IFREG);
    EXPECT_EQ(lock.owner, ::geteuid());
    EXPECT_EQ(lock.access, mode_t(0600));
    const FileState socket = stateOf(socketIn(runtime));
    EXPECT_TRUE(socket.exists && socket.type == S_IFSOCK);
    EXPECT_EQ(socket.access, mode_t(0600));
    EXPECT_FALSE(stateOf(lockIn(program)).exists);

    // A second start finds it, and its call brings this instance's window forward.
    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    QProcess* second = startHolder({key, program});
    EXPECT_EQ(nextLine(second), QStringLiteral("second"));
    EXPECT_EQ(nextLine(second), QStringLiteral("asked"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, 5000));

    // Released, the lock is free and the socket gone.
    ui::releaseInstanceLock();
    EXPECT_FALSE(stateOf(socketIn(runtime)).exists);
    QProcess* next = startHolder({key, program, QStringLiteral("1")});
    EXPECT_EQ(nextLine(next), QStringLiteral("first"));
}

TEST_F(InstanceLockTest, ASecondStartFindsTheInstanceAndCallsItForward) {
    QProcess* instance = startInstance(program);
    EXPECT_TRUE(ui::isPrevInstance());
    EXPECT_TRUE(ui::activatePrevInstance());
    EXPECT_EQ(nextLine(instance), QStringLiteral("front"));
    EXPECT_TRUE(instance->waitForFinished(5000));
    EXPECT_EQ(instance->exitCode(), 0);
    // Ended, it took its socket with it; the lock file stays, free.
    EXPECT_FALSE(stateOf(socketIn(runtime)).exists);
    EXPECT_TRUE(stateOf(lockIn(runtime)).exists);
    EXPECT_FALSE(ui::isPrevInstance());
}

// A lock whose process has ended (killed, crashed) is taken over by the next start.
TEST_F(InstanceLockTest, ALockLeftByAProcessThatEndedIsTakenOver) {
    QProcess* instance = startInstance(program);
    EXPECT_TRUE(ui::isPrevInstance());
    instance->kill();
    ASSERT_TRUE(instance->waitForFinished(5000));
    ASSERT_TRUE(stateOf(lockIn(runtime)).exists);
    ASSERT_TRUE(stateOf(socketIn(runtime)).exists);  // left behind too
    EXPECT_FALSE(ui::isPrevInstance());
    EXPECT_EQ(stateOf(socketIn(runtime)).type, mode_t(S_IFSOCK));
    QProcess* second = startHolder({key, program});
    EXPECT_EQ(nextLine(second), QStringLiteral("second"));
}

// Where the runtime folder is not this account's private folder, the lock lies in the
// account's own program folder; where neither is its own, nothing is locked and the
// program runs.
TEST_F(InstanceLockTest, ALockOnlyWhereNoOtherAccountCanWrite) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString otherFolder = QDir(other.path()).canonicalPath();
    const QString file = otherFolder + QStringLiteral("/file");
    writeFile(file, "x");
    struct Case {
        const char* what;
        std::function<bool()> arrange;  // false: the case cannot be set up by this account
        QString expected;               // the lock's path
    };
    const std::vector<Case> cases =
        {
            {"the runtime folder, private", [] { return true; }, lockIn(runtime)},
            {"the runtime folder open to the group", [&] { return setAccess(runtime, 0750); }, lockIn(program)},
            {"the runtime folder open to all", [&] { return setAccess(runtime, 0777); }, lockIn(program)},
            {"the shared temporary folder",
             [&] {
        qputenv("XDG_RUNTIME_DIR", "/tmp");
        return true;
             },
             lockIn(program)},
            {"a runtime folder of another account",
             [&] { return canBeAnotherAccount() && setOwner(runtime, kOtherAccount); }, lockIn(program)},
            {"a file for the runtime folder",
             [&] {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(file));
        return true;
             },
             lockIn(program)},
                            {"a relative runtime folder",
                             [&] {
        qputenv("XDG_RUNTIME_DIR", "run");
        return true;
                             },
                             lockIn(program)},
        {"no runtime folder",
         [&] {
        qunsetenv("XDG_RUNTIME_DIR");
        return true;
         },
         lockIn(program)},
        {"no runtime folder, a program folder others may write in",
         [&] {
        qunsetenv("XDG_RUNTIME_DIR");
        return setAccess(program, 0775);
         },
         QString()},
        {"no runtime folder, a program folder of another account",
         [&] {
        qunsetenv("XDG_RUNTIME_DIR");
        return canBeAnotherAccount() && setOwner(program, kOtherAccount);
         },
         QString()},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        ASSERT_TRUE(setAccess(runtime, 0700) && setAccess(program, 0755));
        if (canBeAnotherAccount()) { ASSERT_TRUE(setOwner(runtime, ::geteuid()) && setOwner(program, ::geteuid())); }
        if (!c.arrange()) continue;
        EXPECT_EQ(ui::instanceLockPath(), c.expected);
        ui::releaseInstanceLock();
        EXPECT_FALSE(ui::isPrevInstance());
        if (!c.expected.isEmpty()) { EXPECT_EQ(stateOf(c.expected).access, mode_t(0600)); }
        ui::releaseInstanceLock();
        QFile::remove(lockIn(runtime));
        QFile::remove(lockIn(program));
    }
}

// Nothing found at the lock's name that is not this account's own lock is used: a link is
// not followed, a folder, another account's file or one that others may open (and hold
// locked) goes, and a fresh lock takes its place. What a link names is left as it was.
TEST_F(InstanceLockTest, WhatIsFoundAtTheLocksNameIsRefusedUnlessItIsTheAccountsOwn) {
    qunsetenv("XDG_RUNTIME_DIR");  // in the program folder, where others may look in
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    const QString lock = lockIn(program);
    int held = -1;
    struct Case {
        const char* what;
        std::function<bool()> plant;
    };
    const std::vector<Case> cases =
        {
            {"a link to another file",
             [&] {
        writeFile(target, "someone's file");
        return QFile::link(target, lock);
             }},
            {"a link to nothing", [&] { return QFile::link(elsewhere.filePath(QStringLiteral("none")), lock); }},
            {"an empty folder", [&] { return QDir().mkdir(lock); }},
            {"a pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
            {"a file others may read, held locked by one of them",
             [&] {
        writeFile(lock, "");
        held = ::open(QFile::encodeName(lock).constData(), O_RDONLY);
        return setAccess(lock, 0644) && held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0;
             }},
                            {"a file of another account, held locked",
                             [&] {
        if (!canBeAnotherAccount()) return false;
        writeFile(lock, "");
        held = ::open(QFile::encodeName(lock).constData(), O_RDONLY);
        return setAccess(lock, 0600) && setOwner(lock, kOtherAccount) && held >= 0 &&
               ::flock(held, LOCK_EX | LOCK_NB) == 0;
                             }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::releaseInstanceLock();
        QFile::remove(lock);
        QDir().rmdir(lock);
        if (!c.plant()) {
            if (held >= 0) ::close(held);
            held = -1;
            continue;
        }
        EXPECT_FALSE(ui::isPrevInstance());
        const FileState now = stateOf(lock);
        EXPECT_EQ(now.type, mode_t(S_IFREG));
        EXPECT_EQ(now.owner, ::geteuid());
        EXPECT_EQ(now.access, mode_t(0600));
        // Taken: another start of this account finds this instance.
        QProcess* second = startHolder({key, program});
        EXPECT_EQ(nextLine(second), QStringLiteral("second"));
        if (held >= 0) ::close(held);
        held = -1;
    }
    QFile someone(target);
    ASSERT_TRUE(someone.open(QIODevice::ReadOnly));
    EXPECT_EQ(someone.readAll(), QByteArray("someone's file"));

    // A folder that holds something cannot go: the program runs without a lock, and the
    // folder keeps what it holds.
    ui::releaseInstanceLock();
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/kept")));
    EXPECT_FALSE(ui::isPrevInstance());
    EXPECT_TRUE(QFileInfo(lock + QStringLiteral("/kept")).isDir());

    // A program folder that may not be written in: no lock, the program runs.
    ASSERT_TRUE(QDir(lock).removeRecursively());
    ASSERT_TRUE(setAccess(program, 0555));
    {
        test::HeldToPermissions permissions;
        EXPECT_FALSE(ui::isPrevInstance());
    }
    ASSERT_TRUE(setAccess(program, 0755));
    EXPECT_FALSE(stateOf(lock).exists);
}

// Another account runs its own instance beside this one, cannot reach into this account's
// folder, and cannot call this instance forward even where its socket were open to it.
TEST_F(InstanceLockTest, AnotherAccountCanNeitherBlockNorCallTheInstance) {
    if (!canBeAnotherAccount()) GTEST_SKIP() << "only root can start a program as another account";
    QTemporaryDir otherRuntime, otherProgram;
    ASSERT_TRUE(otherRuntime.isValid() && otherProgram.isValid());
    for (const QString& folder : {otherRuntime.path(), otherProgram.path()}) {
        ASSERT_TRUE(setOwner(folder, kOtherAccount) && setAccess(folder, 0700));
    }
    // What the other account leaves where it can write: the shared temporary folder, under
    // the names the lock had before and the one it has now.
    const QString user = qEnvironmentVariable("USER");
    const QStringList planted = {QStringLiteral("/tmp/Corvane-") + user + QStringLiteral(".instance.lock"),
                                 QStringLiteral("/tmp/") + key + QStringLiteral(".instance.lock")};
    for (const QString& name : planted) {
        QProcess* planter = new QProcess();
        holders << planter;
        planter->setChildProcessModifier([] {
            if (::setgid(kOtherAccount) != 0 || ::setuid(kOtherAccount) != 0) ::_exit(97);
        });
        planter->start(QStringLiteral("/bin/mkdir"), {QStringLiteral("-p"), name});
        ASSERT_TRUE(planter->waitForFinished(5000));
    }

    // Its own instance, with its own runtime folder, and one that names this account's.
    QProcess* theirs = startHolder({key, otherProgram.path()}, kOtherAccount, otherRuntime.path());
    EXPECT_EQ(nextLine(theirs), QStringLiteral("first"));
    QProcess* prying = startHolder({key, otherProgram.path(), QStringLiteral("1")}, kOtherAccount, runtime);
    EXPECT_EQ(nextLine(prying), QStringLiteral("first"));  // in its own program folder, not in this account's
    EXPECT_EQ(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // This account's start is the instance.
    EXPECT_FALSE(ui::isPrevInstance());
    EXPECT_EQ(stateOf(lockIn(runtime)).owner, ::geteuid());

    // Its call at this instance's socket: refused by the private folder, and where the folder
    // and the socket were open, answered without coming forward.
    QWidget window;
    window.showMinimized();
    QProcess* knock = startHolder({QStringLiteral("--knock"), socketIn(runtime)}, kOtherAccount);
    EXPECT_EQ(nextLine(knock), QStringLiteral("refused"));
    ASSERT_TRUE(setAccess(runtime, 0755) && setAccess(socketIn(runtime), 0666));
    QProcess* open = startHolder({QStringLiteral("--knock"), socketIn(runtime)}, kOtherAccount);
    EXPECT_EQ(nextLine(open), QStringLiteral("connected"));
    QTest::qWait(300);
    EXPECT_TRUE(window.isMinimized());
    // This account's own call still brings it forward.
    QProcess* own = startHolder({QStringLiteral("--knock"), socketIn(runtime)});
    EXPECT_EQ(nextLine(own), QStringLiteral("connected"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, 5000));
    ASSERT_TRUE(setAccess(runtime, 0700));
    for (const QString& name : planted) QDir().rmdir(name);
}

}  // namespace
