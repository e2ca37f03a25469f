// Pictures, clipboard, starting programs, sound and the single-instance test.
#include "platform/runtime/error.h"
#include "tests/common/errors.h"
#include "platform/ui/system.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QTemporaryDir>
#include <QSoundEffect>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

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
    struct Case { const char* name; QString file; int error; QColor color; };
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
    struct Case { QString commandLine; QString program; QStringList arguments; };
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

TEST(Shell, RealStartDoesNotWait) {
    EXPECT_GT(ui::shell("/bin/sleep 5"), 0);  // returns at once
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
    auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&](quint16 v) { data.append(char(v & 0xFF)); data.append(char(v >> 8)); };
    data.append("RIFF");
    put32(36 + samples * 2);
    data.append("WAVEfmt ");
    put32(16); put16(1); put16(1); put32(rate); put32(rate * 2); put16(2); put16(16);
    data.append("data");
    put32(samples * 2);
    for (int i = 0; i < samples; ++i) put16(quint16((i % 20 < 10) ? 8000 : -8000));
    return data;
}

TEST_F(ProgramFolderTest, RealSoundMissingFilePlaysNothing) {
    EXPECT_FALSE(ui::sndPlaySound(path("sounds/none.wav"), ui::SND_ASYNC | ui::SND_NODEFAULT));
    writeFile(path("sounds/tone.wav"), wav());
    EXPECT_TRUE(ui::sndPlaySound(path("sounds/tone.wav"), ui::SND_ASYNC | ui::SND_NODEFAULT));
    // A second sound replaces the first; an empty name stops it. Neither waits.
    EXPECT_TRUE(ui::sndPlaySound(path("Sounds/TONE.wav"), ui::SND_ASYNC | ui::SND_NODEFAULT));
    EXPECT_TRUE(ui::sndPlaySound(QString(), ui::SND_ASYNC));
    // The sound system reads a file in a thread of its own; the test ends when it is read,
    // as a process that ends in the middle of that leaves the sound system's memory behind.
    auto* effect = qApp->findChild<QSoundEffect*>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([effect] { return effect->status() != QSoundEffect::Loading; }, 5000));
}

// ---- single instance

TEST(SingleInstance, SecondHolderIsDetected) {
    const QString key = QStringLiteral("corvane-ui-test-%1").arg(QCoreApplication::applicationPid());
    ui::setInstanceKey(key);
    ui::releaseInstanceLock();
    EXPECT_FALSE(ui::isPrevInstance());  // the first instance takes the lock
    EXPECT_FALSE(ui::isPrevInstance());  // and stays the instance
    ui::releaseInstanceLock();

    // Another holder of the same lock is another instance.
    QLockFile other(QDir(QDir::tempPath()).filePath(key + ".instance.lock"));
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_TRUE(ui::isPrevInstance());
    other.unlock();
    EXPECT_FALSE(ui::isPrevInstance());
    ui::releaseInstanceLock();
    ui::setInstanceKey(QString());
}

}  // namespace
