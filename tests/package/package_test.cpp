// The Debian package as a user gets it: made from this build tree (the package_build
// fixture), unpacked into a temporary root, and started through its launcher with a home,
// data folder, registry and temp folder of the test's own, headless. The box spy, preloaded
// into the program, stops each start at its first message box and tells which box it was.
#include "platform/registry/registry.h"
#include "platform/ui/msgbox.h"
#include "tests/common/database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Paths and texts read in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The folder the package build writes into. packageFile accepts it only when it holds exactly one
// .deb, so SetUp fails instead of picking one of two packages.
const QString kPackageOut = QStringLiteral(CORVANE_PACKAGE_OUT);
// The box spy's library. environment() puts this path into LD_PRELOAD, so every start made through
// startProgram loads it.
const QString kBoxSpy = QStringLiteral(CORVANE_BOXSPY);
// The build tree's program folder. Its executables and .so files are the list the installed
// library folder must match, and one test starts its corvane directly.
const QString kBuiltFolder = QStringLiteral(CORVANE_PROGRAM_DIR);
// The source tree's resources. The Help, images, sounds and text folders under it are compared
// file by file, by SHA-256, with the installed shared folder.
const QString kResources = QStringLiteral(CORVANE_SOURCE_DIR "/resources");
// The registry key whose value registeredLibrary reads under HKEY_CLASSES_ROOT. After a start it
// must name the pills.so of the folder that started, so it shows which folder registered last.
const QString kPillKey = QStringLiteral("CLSID\\{4CE4C3EE-433A-434D-8154-FC47681EDB93}\\InprocServer32");
// The prompt of the first box a start that got all the way through shows. isBackupQuestion also
// compares the buttons and the title, so a box with this text alone does not count.
const QString kBackupQuestion =
    QStringLiteral("Do you want to make a backup copy of your current database before you begin?");

// What runCommand saw of one process. finished is false when the process did not end within its
// time, and exitCode keeps -1 until runCommand sets it.
struct Output {
    bool finished = false;
    int exitCode = -1;
    QString out, err;  // standard output, standard error
    QString text;      // both
};

// Starts the program, waits up to timeoutMs (60 s unless given), and collects both output streams
// once it has ended.
Output runCommand(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                  int timeoutMs = 60000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Output out;
    // waitForFinished gives false both on a time-out and when the process could not be started, so
    // finished alone does not tell these apart.
    out.finished = process.waitForFinished(timeoutMs);
    if (!out.finished) {
        // A process that overran is killed, and waited on for up to 5 s more, so its streams can
        // still be read and no child is left running.
        process.kill();
        process.waitForFinished(5000);
    }
    // A crash or the kill gives -2, which no exit status can be, so a test expecting 0, 1 or 2
    // fails on it.
    out.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    out.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    out.err = QString::fromLocal8Bit(process.readAllStandardError());
    // Standard output followed by standard error, not in the order they were written; tests that
    // need one stream read out or err.
    out.text = out.out + out.err;
    return out;
}

// The path of the single .deb in the package folder, or an empty string when there are none or
// several.
QString packageFile() {
    const QStringList debs = QDir(kPackageOut).entryList({QStringLiteral("*.deb")}, QDir::Files);
    return debs.size() == 1 ? kPackageOut + QLatin1Char('/') + debs.front() : QString();
}

// dpkg's own architecture name, with its trailing newline trimmed off, for comparing with the
// architecture part of the package's file name.
QString architecture() {
    return runCommand(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).text.trimmed();
}

// An unreadable or missing file gives an empty array, so two missing files hash alike; the callers
// check separately that the files exist.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// The whole file, or an empty array when it cannot be opened.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a test can write a file deep in a fresh tree. It is true only
// when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The files under a folder, as paths relative to it.
QStringList filesUnder(const QString& folder) {
    // Hidden files are included, and folders are walked recursively. The paths are relative, such
    // as images/RX.png.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    // Sorted so that two folders holding the same files compare equal, whatever order the iterator
    // met them in.
    files.sort();
    return files;
}

// What one start of the program came to: the first box it showed (empty when none).
struct Start {
    // Exit status and output of the run; box stays empty when the spy wrote no log, that is, when
    // the run ended without showing a box.
    Output output;
    QJsonObject box;
    // One text for failure messages: the exit status, the box as compact JSON and the combined
    // output.
    QString describe() const {
        return QStringLiteral("exit %1, box %2, output:\n%3")
            .arg(output.exitCode)
            .arg(QString::fromUtf8(QJsonDocument(box).toJson(QJsonDocument::Compact)), output.text);
    }
};

// Each test gets its own temporary folder, with the package unpacked into it and a home, a data
// folder and a registry inside it, so no test sees another test's folders.
class InstalledPackage : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary folder that could not be made stops the test here, before any path is built
        // from it.
        ASSERT_TRUE(tmp_.isValid());
        // The canonical path, so that paths built here compare equal to what a started program
        // reports, such as its current folder, even when the temporary folder is reached through a
        // link.
        base = QDir(tmp_.path()).canonicalPath();
        deb = packageFile();
        ASSERT_FALSE(deb.isEmpty()) << "no single package in " << kPackageOut.toStdString();
        root = base + QStringLiteral("/root");
        // dpkg-deb -x only unpacks the files; no maintainer script runs and nothing is installed
        // on the machine.
        const Output unpacked = runCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.text.toStdString();
        // The three places the package puts the program: the binaries, the read-only shared files
        // and the launcher script on the path.
        installed = root + QStringLiteral("/usr/lib/corvane");
        shared = root + QStringLiteral("/usr/share/corvane");
        launcher = root + QStringLiteral("/usr/bin/corvane");
        // home, dataHome and registry are the user's side. dataHome itself is not made here, so
        // the first start has to create it, as the first-start test checks.
        home = base + QStringLiteral("/home");
        dataHome = base + QStringLiteral("/data");
        registry = base + QStringLiteral("/registry.json");
        // Only the home and temp folders are made here; the run folder is made by environment().
        for (const QString& dir : {home, base + QStringLiteral("/tmp")}) ASSERT_TRUE(QDir().mkpath(dir));
        // Points this process's own registry reads at the same file the started programs use
        // through CORVANE_REGISTRY, so registeredLibrary sees what they wrote.
        reg::setStorePath(registry);
    }

    // Resets the store path so nothing after the test reads a registry inside the removed
    // temporary folder.
    void TearDown() override { reg::setStorePath(QString()); }

    // The environment of a start: the test's own home, data folder, registry and temp
    // folder, headless, with the box spy preloaded.
    QProcessEnvironment environment(const QString& data) const {
        // Starts from the test runner's environment, then removes everything that could reach a
        // display or name a folder the test did not choose.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With CORVANE_PROGRAM_FOLDER removed, only a test that sets it again has it. With
        // XDG_DATA_HOME removed, a null data leaves it unset.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "CORVANE_PROGRAM_FOLDER", "XDG_DATA_HOME"})
            env.remove(QString::fromLatin1(name));
        // The offscreen platform plugin needs no display, so the program can make its windows in a
        // headless run until the spy ends it.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        // A null data leaves XDG_DATA_HOME unset, while an empty QString("") is set to an empty
        // value. The data-folder test needs both cases.
        if (!data.isNull()) env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("CORVANE_REGISTRY"), registry);
        env.insert(QStringLiteral("TMPDIR"), base + QStringLiteral("/tmp"));
        // The desktop session's private folder, where the instance lock lies.
        const QString run = base + QStringLiteral("/run");
        QDir().mkpath(run);
        // Owner-only permissions, as a desktop session's runtime folder has them.
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        // The spy's ui::MsgBox replaces the program's, so the first box writes its log line and
        // ends the process with status 0 instead of waiting for an answer.
        env.insert(QStringLiteral("LD_PRELOAD"), kBoxSpy);
        return env;
    }

    // env is taken by value, so the log path added here does not change the caller's environment.
    Start startProgram(const QString& program, QProcessEnvironment env, const QStringList& arguments = {}) {
        // A log file numbered by start (boxes-1.json, boxes-2.json and so on), so a box left from
        // an earlier start can never be read as this start's.
        const QString log = base + QStringLiteral("/boxes-%1.json").arg(++starts_);
        env.insert(QStringLiteral("CORVANE_BOXSPY_LOG"), log);
        Start start;
        start.output = runCommand(program, arguments, env);
        QFile file(log);
        // Only the first line is read, since the spy writes one line and then ends. A missing log
        // leaves box empty.
        if (file.open(QIODevice::ReadOnly)) start.box = QJsonDocument::fromJson(file.readLine()).object();
        return start;
    }

    // A start from the launcher, as the menu makes it.
    Start startLauncher() { return startProgram(launcher, environment(dataHome)); }
    // data is passed on as it is: null leaves XDG_DATA_HOME unset, and an empty or relative path
    // is set as given.
    Start startLauncher(const QString& data) { return startProgram(launcher, environment(data)); }

    // True only when prompt, buttons and title all match; the buttons must be exactly vbQuestion |
    // vbYesNo.
    static bool isBackupQuestion(const QJsonObject& box) {
        return box.value(QStringLiteral("prompt")).toString() == kBackupQuestion &&
               box.value(QStringLiteral("buttons")).toInt() == (ui::vbQuestion | ui::vbYesNo) &&
               box.value(QStringLiteral("title")).toString() == QStringLiteral("Corvane");
    }

    // An empty string when the key or its value is missing, so comparing with an expected path
    // fails instead of throwing.
    static QString registeredLibrary() {
        return reg::readValue(reg::HKEY_CLASSES_ROOT, kPillKey, QString()).value_or(QString());
    }

    // The installed folders' entries that a user's folder reaches through links, each with
    // the installed file it reaches.
    QMap<QString, QString> programEntries() const {
        // Each name at the top of the installed and shared folders, mapped to its full installed
        // path. System is included, so broken links count too.
        QMap<QString, QString> entries;
        for (const QString& folder : {installed, shared})
            for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
                if (name != QLatin1String("template")) entries.insert(name, folder + QLatin1Char('/') + name);
        return entries;
    }

    // Each start reached the backup question in its own folder, with the record store
    // loaded from there and registered by that folder.
    void expectBackupQuestionIn(const Start& start, const QString& folder) const {
        // A start that timed out fails here. The following checks then say why the box was not the
        // backup question.
        EXPECT_TRUE(start.output.finished) << start.describe().toStdString();
        EXPECT_TRUE(isBackupQuestion(start.box)) << start.describe().toStdString();
        // The spy found pills.so mapped from this folder, which shows the library was loaded
        // through the folder's link and not from the installed path.
        EXPECT_EQ(start.box.value(QStringLiteral("library")).toString(), folder + QStringLiteral("/pills.so"));
        EXPECT_EQ(start.box.value(QStringLiteral("folder")).toString(), folder);
        // The registry names this folder's library after the start, so the start registered its
        // own folder even if another folder was registered before.
        EXPECT_EQ(registeredLibrary(), folder + QStringLiteral("/pills.so"));
    }

    // Removed with everything in it when the test ends.
    QTemporaryDir tmp_;
    // Counts startProgram calls, so each start gets its own box log.
    int starts_ = 0;
    QString base, deb, root, installed, shared, launcher, home, dataHome, registry;
};

}  // namespace

TEST_F(InstalledPackage, IsNamedByVersionAndArchitectureAndDependsOnWhatTheProgramUses) {
    // For example corvane_<version>_amd64.deb on a machine where dpkg reports amd64.
    EXPECT_EQ(QFileInfo(deb).fileName(),
              QStringLiteral("corvane_%1_%2.deb").arg(QStringLiteral(CORVANE_VERSION), architecture()));
    // dpkg-deb -f prints each field that is asked for as a "Name: value" line.
    const Output fields = runCommand(
        QStringLiteral("dpkg-deb"),
        {QStringLiteral("-f"), deb, QStringLiteral("Package"), QStringLiteral("Version"), QStringLiteral("Depends")});
    ASSERT_EQ(fields.exitCode, 0) << fields.text.toStdString();
    EXPECT_TRUE(fields.text.contains(QStringLiteral("Package: corvane\n"))) << fields.text.toStdString();
    EXPECT_TRUE(fields.text.contains(QStringLiteral("Version: " CORVANE_VERSION "\n"))) << fields.text.toStdString();
    // All the text after the first "Depends: ", trimmed, taken as the dependency list.
    const QString depends = fields.text.section(QStringLiteral("Depends: "), 1).trimmed();
    QStringList names;
    // Each item is cut at its first space, parenthesis or bar, so "libc6 (>= 2.34)" gives libc6
    // and "a | b" gives only a.
    for (const QString& item : depends.split(QLatin1Char(',')))
        names << item.trimmed().section(QRegularExpression(QStringLiteral("[ (|]")), 0, 0);
    // From the binaries, and what the program calls at run time.
    for (const char* package : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6printsupport6", "libqt6multimedia6",
                                "libsqlite3-0", "xdg-utils", "fonts-liberation", "fonts-comic-neue", "qt6-qpa-plugins"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(package))) << package << " not in " << depends.toStdString();
    // The program's own libraries come with it.
    EXPECT_FALSE(depends.contains(QStringLiteral("corvane"))) << depends.toStdString();
}

TEST_F(InstalledPackage, InstallsTheBinariesTheReadOnlyFilesTheLauncherTheMenuEntryAndTheIcons) {
    // Every program and library the build puts into the program folder, whoever added it,
    // and nothing else: the binaries' folder holds no data.
    QStringList built;
    // Every file in the build's program folder that is executable or ends in .so, whoever added it
    // to the build.
    for (const QFileInfo& file : QDir(kBuiltFolder).entryInfoList(QDir::Files))
        if (file.isExecutable() || file.fileName().endsWith(QStringLiteral(".so"))) built << file.fileName();
    // These three must be among them, so an empty or wrong build folder cannot pass the comparison
    // below.
    for (const char* name : {"corvane", "pills.so", "regsvr32"}) EXPECT_TRUE(built.contains(QString::fromLatin1(name)));
    for (const QString& name : built) {
        const QFileInfo file(installed + QLatin1Char('/') + name);
        // A real file and not a link, since the users' folders link to these paths.
        EXPECT_TRUE(file.isFile() && !file.isSymLink()) << name.toStdString();
        // Libraries are not required to be executable; everything else is.
        if (!name.endsWith(QStringLiteral(".so"))) { EXPECT_TRUE(file.isExecutable()) << name.toStdString(); }
    }
    built.sort();
    // System includes broken links, so the installed folder must hold exactly the built names and
    // nothing more, not even a dangling entry.
    QStringList binaries = QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    binaries.sort();
    EXPECT_EQ(binaries, built);

    // The read-only files under /usr/share, as the source has them; none of a household's own files.
    for (const char* folder : {"Help", "images", "sounds", "text"}) {
        // The same relative path under the source resources and under the installed shared folder.
        const QString from = kResources + QLatin1Char('/') + QString::fromLatin1(folder);
        const QString to = shared + QLatin1Char('/') + QString::fromLatin1(folder);
        // A source folder that is empty would make the comparisons below pass for nothing, so it
        // stops this folder's checks.
        ASSERT_FALSE(filesUnder(from).isEmpty()) << folder;
        EXPECT_EQ(filesUnder(to), filesUnder(from)) << folder;
        for (const QString& file : filesUnder(from))
            EXPECT_EQ(fileHash(to + QLatin1Char('/') + file), fileHash(from + QLatin1Char('/') + file))
                << file.toStdString();
    }
    // No user data ships in either installed folder: no database folder, no backup folder and no
    // log.
    for (const QString& folder : {installed, shared})
        for (const char* name : {"med", "DataBackup", "error.log"})
            EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + QString::fromLatin1(name))) << name;

    // The empty database every user starts from: sound, with the schema's tables and no rows.
    const QString tmpl = shared + QStringLiteral("/template/pills.kvn");
    // The template database must exist and pass SQLite's integrity check with a single "ok" row.
    ASSERT_TRUE(QFileInfo(tmpl).isFile());
    EXPECT_EQ(test::queryRows(tmpl, QStringLiteral("PRAGMA integrity_check")), (QList<test::Row>{{"ok"}}));
    const QString fresh = base + QStringLiteral("/fresh/pills.kvn");
    // A database made by the tests' own code, as the reference for the schema.
    ASSERT_TRUE(test::makeDatabase(fresh));
    // Ordered by type and name, so the comparison does not depend on the order the tables were
    // created in.
    const QString schema = QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    EXPECT_EQ(test::queryRows(tmpl, schema), test::queryRows(fresh, schema));
    // Each table that is not one of SQLite's own internal tables must hold no rows.
    for (const test::Row& table :
         test::queryRows(tmpl, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite%'")))
        EXPECT_EQ(test::queryRows(tmpl, QStringLiteral("SELECT count(*) FROM ") + table.value(0)),
                  (QList<test::Row>{{"0"}}))
            << table.value(0).toStdString();

    // The launcher must be present and executable.
    EXPECT_TRUE(QFileInfo(launcher).isFile() && QFileInfo(launcher).isExecutable());

    // The menu entry, named by the program's id, as its windows and the metainfo name it.
    const QString entry = root + QStringLiteral("/usr/share/applications/" CORVANE_APP_ID ".desktop");
    ASSERT_TRUE(QFileInfo(entry).isFile());
    // desktop-file-validate must exit 0 and print nothing at all, since a hint counts as a failure
    // here too.
    const Output validated = runCommand(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validated.exitCode, 0) << validated.text.toStdString();
    EXPECT_EQ(validated.text, QString()) << "hints and warnings too";
    QFile desktop(entry);
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(desktop.readAll());
    // Newlines on both sides match the whole line, so Exec=corvane passes while Exec=corvane %f or
    // Exec=corvane-x would not.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=corvane\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=corvane\n")));
    // Exactly one desktop entry, under the program's id.
    EXPECT_EQ(QDir(root + QStringLiteral("/usr/share/applications")).entryList(QDir::Files),
              QStringList{CORVANE_APP_ID ".desktop"});

    // The icon in every size the theme's folder names, the menu's 48 pixels among them, and
    // one that scales.
    const QString icons = root + QStringLiteral("/usr/share/icons/hicolor");
    // The sizes are the folder names under hicolor, such as 48x48. scalable must be one of them
    // and is taken out, so the loop below sees only pixel sizes.
    QStringList sizes = QDir(icons).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(sizes.contains(QStringLiteral("48x48"))) << sizes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(sizes.contains(QStringLiteral("256x256"))) << sizes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(sizes.removeOne(QStringLiteral("scalable"))) << sizes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFileInfo(icons + QStringLiteral("/scalable/apps/corvane.svg")).isFile());
    // The PNG in each size folder must load, measure what its folder name says (48 by 48 in 48x48)
    // and have an alpha channel.
    for (const QString& size : sizes) {
        const QImage icon(icons + QLatin1Char('/') + size + QStringLiteral("/apps/corvane.png"));
        ASSERT_FALSE(icon.isNull()) << size.toStdString();
        EXPECT_EQ(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), size);
        EXPECT_TRUE(icon.hasAlphaChannel()) << size.toStdString();
    }
}

// The scalable icon is the drawing of the PNGs: drawn at each of their sizes it differs
// from them only along the edges, where two renderers smooth a little differently.
TEST_F(InstalledPackage, TheScalableIconDrawsThePicturesOfThePngs) {
    const QString icons = root + QStringLiteral("/usr/share/icons/hicolor");
    for (int size : {32, 48, 256}) {
        SCOPED_TRACE(size);
        // The SVG is drawn at the PNG's size, so the two can be compared pixel by pixel.
        QImageReader reader(icons + QStringLiteral("/scalable/apps/corvane.svg"), "svg");
        reader.setScaledSize(QSize(size, size));
        // Both images are converted to RGBA8888, so each pixel is four bytes, R, G, B and A, in
        // the same order in both.
        const QImage drawn = reader.read().convertToFormat(QImage::Format_RGBA8888);
        ASSERT_FALSE(drawn.isNull()) << reader.errorString().toStdString();
        const QImage png = QImage(icons + QStringLiteral("/%1x%1/apps/corvane.png").arg(size))
                               .convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(png.size(), drawn.size());
        double total = 0;
        // A pixel counts as far when any of its four channels differs by more than 64.
        int far = 0;  // pixels of a clearly different colour
        for (int y = 0; y < size; ++y) {
            const uchar* a = drawn.constScanLine(y);
            const uchar* b = png.constScanLine(y);
            // x steps over bytes, four to a pixel, so size * 4 bytes make one row.
            for (int x = 0; x < size * 4; x += 4) {
                int worst = 0;
                for (int c = 0; c < 4; ++c) {
                    const int d = std::abs(int(a[x + c]) - int(b[x + c]));
                    total += d;
                    worst = std::max(worst, d);
                }
                if (worst > 64) ++far;
            }
        }
        // The mean difference per channel must stay under 3 of 255 over the whole image.
        EXPECT_LT(total / (size * size * 4), 3.0);
        // Fewer than one pixel in 50 may be far; at 48 pixels that is fewer than 46 of 2304, by
        // integer division.
        EXPECT_LT(far, size * size / 50) << "of " << size * size;
    }
}

// The first start through the launcher makes dataHome/corvane with its links and its own database,
// and gets as far as the backup question.
TEST_F(InstalledPackage, FirstStartMakesTheUsersProgramFolderAndReachesTheBackupQuestion) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    // The folder does not exist before the start, so everything checked below was made by that
    // start.
    ASSERT_FALSE(QFileInfo::exists(folder));
    const Start start = startLauncher();
    expectBackupQuestionIn(start, folder);

    // The folder is the user's alone; the program's files are links to the installed ones.
    EXPECT_EQ(
        QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFileDevice::Permissions());
    // Each name in the installed folders appears in the user's folder as a link to that installed
    // file.
    const QMap<QString, QString> entries = programEntries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QFileInfo link(folder + QLatin1Char('/') + it.key());
        EXPECT_TRUE(link.isSymLink()) << it.key().toStdString();
        EXPECT_EQ(link.symLinkTarget(), it.value());
    }
    // The resource folders come from the shared folder, through programEntries' mapping.
    for (const char* name : {"Help", "images", "sounds", "text"})
        EXPECT_EQ(entries.value(QString::fromLatin1(name)), shared + QLatin1Char('/') + QString::fromLatin1(name));
    // A fresh, sound, empty database of the user's own.
    const QString database = folder + QStringLiteral("/med/pills.kvn");
    const QFileInfo db(database);
    ASSERT_TRUE(db.isFile());
    EXPECT_FALSE(db.isSymLink());
    EXPECT_TRUE(db.isWritable());
    EXPECT_EQ(test::queryRows(database, QStringLiteral("PRAGMA integrity_check")), (QList<test::Row>{{"ok"}}));
    // The same bytes as the template, so the first start copies the template instead of building a
    // database of its own.
    EXPECT_EQ(fileHash(database), fileHash(shared + QStringLiteral("/template/pills.kvn")));
    // Nothing else: no backup, no log, no half-made folder beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              programEntries().size() + 1);
    // The start touched nothing in the data folder beside corvane.
    EXPECT_EQ(QDir(dataHome).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"corvane"});
    // The shared folders stay as the package made them.
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral("/med")));
    EXPECT_FALSE(QFileInfo::exists(shared + QStringLiteral("/med")));
}

// The start's regsvr32 link runs without /s, so its outcome comes in a box, which the spy records.
TEST_F(InstalledPackage, TheRegistrationToolShowsItsBoxThroughTheInstalledBoxPlugin) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    expectBackupQuestionIn(startLauncher(), folder);
    // Without /s the tool, as the user's folder has it, shows its outcome in a box, which
    // only the box plugin beside the installed libraries can show.
    EXPECT_TRUE(QFileInfo(installed + QStringLiteral("/corvane_boxes.so")).isFile());
    // The registration tool is started through the user's folder with pills.dll as its argument.
    const Start start =
        startProgram(folder + QStringLiteral("/regsvr32"), environment(dataHome), {QStringLiteral("pills.dll")});
    EXPECT_TRUE(start.output.finished) << start.describe().toStdString();
    EXPECT_EQ(start.box.value(QStringLiteral("prompt")).toString(),
              QStringLiteral("DllRegisterServer in pills.dll succeeded."))
        << start.describe().toStdString();
    EXPECT_EQ(start.box.value(QStringLiteral("title")).toString(), QStringLiteral("RegSvr32"));
    // An information box with only an OK button.
    EXPECT_EQ(start.box.value(QStringLiteral("buttons")).toInt(), ui::vbOKOnly | ui::vbInformation);
    // The registration names the pills.so of the user's folder.
    EXPECT_EQ(registeredLibrary(), folder + QStringLiteral("/pills.so"));
}

// A later start must leave the user's database, backup and log as they are.
TEST_F(InstalledPackage, LaterStartsUseTheFolderAsItIsWithTheUsersDatabaseBackupAndLog) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    expectBackupQuestionIn(startLauncher(), folder);
    // The household's records, a backup and a log, as the program leaves them.
    const QString database = folder + QStringLiteral("/med/pills.kvn");
    // A row the first start could not have made, so the database must be kept and not copied over
    // from the template again.
    ASSERT_TRUE(test::execSql(database,
                              QStringLiteral("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-1', 'Kim Ash')")));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("DataBackup")));
    ASSERT_TRUE(QFile::copy(database, folder + QStringLiteral("/DataBackup/pills.kvn")));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/error.log"), "a log of the user's\r\n"));
    const QStringList files = {QStringLiteral("med/pills.kvn"), QStringLiteral("DataBackup/pills.kvn"),
                               QStringLiteral("error.log")};
    // The hash and the inode of each file. A file rewritten with the same bytes under a new inode
    // would still be caught.
    QList<QByteArray> before;
    QList<ino_t> inodes;
    for (const QString& file : files) {
        before << fileHash(folder + QLatin1Char('/') + file);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder + QLatin1Char('/') + file).constData(), &st), 0);
        inodes << st.st_ino;
    }

    // Two more starts, so the second can see anything the first might have changed.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        expectBackupQuestionIn(startLauncher(), folder);
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_EQ(fileHash(folder + QLatin1Char('/') + files[i]), before[i]) << files[i].toStdString();
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(folder + QLatin1Char('/') + files[i]).constData(), &st), 0);
            EXPECT_EQ(st.st_ino, inodes[i]) << files[i].toStdString() << " was replaced";
        }
        EXPECT_EQ(test::queryRows(database, QStringLiteral("SELECT UserID, FullName FROM tblUsers")),
                  (QList<test::Row>{{"User-1", "Kim Ash"}}));
    }
}

// An upgrade is simulated by changing the installed folders in place between starts.
TEST_F(InstalledPackage, AnUpgradeReachesTheUsersFolderAndLeavesTheUsersOwnFilesAlone) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    expectBackupQuestionIn(startLauncher(), folder);
    const QString database = folder + QStringLiteral("/med/pills.kvn");
    ASSERT_TRUE(test::execSql(database,
                              QStringLiteral("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-1', 'Kim Ash')")));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/error.log"), "a log of the user's\r\n"));
    // A file of the user's own under a name the next version brings as well.
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/notes.txt"), "the user's notes\n"));
    const QByteArray databaseBefore = fileHash(database);

    // The next version: a new library and a new file, a changed picture, a file dropped.
    ASSERT_TRUE(QFile::copy(installed + QStringLiteral("/pills.so"), installed + QStringLiteral("/libcorvane_new.so")));
    ASSERT_TRUE(writeFile(installed + QStringLiteral("/notes.txt"), "the package's notes\n"));
    // dropped.txt is linked by the next start and then removed from the installed folder.
    ASSERT_TRUE(writeFile(installed + QStringLiteral("/dropped.txt"), "in one version only\n"));
    expectBackupQuestionIn(startLauncher(), folder);
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/dropped.txt")).symLinkTarget(),
              installed + QStringLiteral("/dropped.txt"));
    // The installed file is gone, so the user's link to it now leads nowhere.
    ASSERT_TRUE(QFile::remove(installed + QStringLiteral("/dropped.txt")));
    const QByteArray picture = "not the old picture";
    // A changed picture in the shared folder reaches the user through the existing link to images.
    ASSERT_TRUE(writeFile(shared + QStringLiteral("/images/RX.png"), picture));

    expectBackupQuestionIn(startLauncher(), folder);
    // The library added to the installed folder is linked in the user's folder.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/libcorvane_new.so")).symLinkTarget(),
              installed + QStringLiteral("/libcorvane_new.so"));
    // The start is expected to remove a link whose target no longer exists; the message is what a
    // failure means.
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/dropped.txt")).isSymLink()) << "a link to a removed file stays";
    EXPECT_EQ(readFile(folder + QStringLiteral("/images/RX.png")), picture);
    // The user's own files, untouched.
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/notes.txt")).isSymLink());
    EXPECT_EQ(readFile(folder + QStringLiteral("/notes.txt")), QByteArray("the user's notes\n"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/error.log")), QByteArray("a log of the user's\r\n"));
    // The user's database has the same hash as before both starts.
    EXPECT_EQ(fileHash(database), databaseBefore);
}

// Each case gives XDG_DATA_HOME as null (unset), empty, relative, or a path with a blank, and
// names the folder the start must use.
TEST_F(InstalledPackage, TheDataFolderComesFromXdgDataHomeOrTheHomeFolder) {
    struct Case {
        const char* label;
        QString dataHome;  // null: unset
        QString folder;
    };
    // An unset, empty or relative XDG_DATA_HOME falls back to HOME/.local/share; an absolute path
    // is used even with a blank in it.
    const Case cases[] = {
        {"unset", QString(), home + QStringLiteral("/.local/share/corvane")},
        {"empty", QStringLiteral(""), home + QStringLiteral("/.local/share/corvane")},
        {"not absolute", QStringLiteral("data"), home + QStringLiteral("/.local/share/corvane")},
        {"with blanks", base + QStringLiteral("/my data"), base + QStringLiteral("/my data/corvane")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case's folder under home is removed, so every fallback case starts without
        // one.
        QDir(home + QStringLiteral("/.local")).removeRecursively();
        const Start start = startLauncher(c.dataHome);
        expectBackupQuestionIn(start, c.folder);
        // Each case's folder also holds a database that passes SQLite's integrity check.
        EXPECT_EQ(
            test::queryRows(c.folder + QStringLiteral("/med/pills.kvn"), QStringLiteral("PRAGMA integrity_check")),
            (QList<test::Row>{{"ok"}}));
    }
}

// Two data folders share one registry file, and each start must register and load its own folder's
// library.
TEST_F(InstalledPackage, TwoUsersFoldersOnOneRegistryEachWorkOnlyOnTheirOwnDatabase) {
    // Two folders that reach one installed library through links share its file; each
    // start must wait for its own registration, not take the other folder's.
    const QString first = base + QStringLiteral("/first/corvane");
    const QString second = base + QStringLiteral("/second/corvane");
    expectBackupQuestionIn(startLauncher(base + QStringLiteral("/first")), first);
    expectBackupQuestionIn(startLauncher(base + QStringLiteral("/second")), second);
    // The third start comes after the registry names the second folder, so it must register the
    // first folder again and not use the second's.
    expectBackupQuestionIn(startLauncher(base + QStringLiteral("/first")), first);
}

TEST_F(InstalledPackage, OnlyTheLaunchersFolderIsTakenForTheProgramFolder) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    expectBackupQuestionIn(startLauncher(), folder);

    // The installed program started by itself has no database: the shared folder is no
    // household's.
    const Start alone = startProgram(installed + QStringLiteral("/corvane"), environment(dataHome));
    // Without the launcher there is no user folder, so the first box says the database is missing.
    EXPECT_TRUE(alone.box.value(QStringLiteral("prompt")).toString().startsWith(QStringLiteral("Database Not Found.")))
        << alone.describe().toStdString();
    // That start made no database folder in the installed folder.
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral("/med")));

    // The build tree's program keeps its own folder, whatever folder the environment names.
    QProcessEnvironment env = environment(dataHome);
    // CORVANE_PROGRAM_FOLDER names the user's folder, yet the build tree's program must still use
    // its own folder.
    env.insert(QStringLiteral("CORVANE_PROGRAM_FOLDER"), folder);
    // Canonical, so it matches the folder and library path the program reports.
    const QString built = QDir(kBuiltFolder).canonicalPath();
    expectBackupQuestionIn(startProgram(built + QStringLiteral("/corvane"), env), built);

    // And the user's folder goes on with its own library after the build tree's was registered.
    expectBackupQuestionIn(startLauncher(), folder);
}

namespace {

// A second local account, made for the test when it runs as root and removed after it.
// Without root there is none (uid() is -1), and the cases that need one are left out.
class OtherAccount {
public:
    // Without root, or without useradd, no account is made and uid() stays -1.
    OtherAccount() {
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty()) return;
        // The process id in the name keeps concurrent test runs from making the same account.
        name_ = QStringLiteral("corvane-t%1").arg(::getpid());
        // Removes an account of this name that may be left over; the result is ignored, since
        // usually there is none.
        runCommand(QStringLiteral("userdel"), {name_});  // one left by a test that was killed
        // Another useradd on the machine may hold the account files' lock for a moment.
        for (int attempt = 0; attempt < 40 && !made_; ++attempt) {
            // A system account with no home folder, no group of its own and no login shell.
            made_ =
                runCommand(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                                       QStringLiteral("--no-user-group"), QStringLiteral("--shell"),
                                                       QStringLiteral("/usr/sbin/nologin"), name_})
                    .exitCode == 0;
            if (!made_) QThread::msleep(250);
        }
        // The uid is read back from the account database; if the lookup fails it stays -1, and the
        // cases that need the account are left out.
        if (const passwd* account = made_ ? ::getpwnam(name_.toLocal8Bit().constData()) : nullptr)
            uid_ = int(account->pw_uid);
    }
    // Removes the account only if this object made it.
    ~OtherAccount() {
        if (made_) runCommand(QStringLiteral("userdel"), {name_});
    }
    // Not copyable, so the account is removed once, by a single owner.
    OtherAccount(const OtherAccount&) = delete;
    OtherAccount& operator=(const OtherAccount&) = delete;

    int uid() const { return uid_; }
    // Hands the file or folder (a link itself, not what it points to) to the account.
    bool give(const QString& path) const {
        // lchown changes the link itself and not what it points to. A group of -1 leaves the group
        // as it is.
        return ::lchown(QFile::encodeName(path).constData(), uid_t(uid_), gid_t(-1)) == 0;
    }

private:
    QString name_;
    bool made_ = false;
    int uid_ = -1;
};

// Sets the mode bits exactly, so 01777 gives the sticky bit and 0770 a group-writable folder.
bool setMode(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

// The target is stored as given, so a relative target stays relative and is resolved from the
// link's own folder.
bool makeLink(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// The names in a folder, or none when it is not there.
QStringList entriesOf(const QString& folder) {
    // Sorted by name, hidden and system entries included; a folder that does not exist gives an
    // empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

TEST_F(InstalledPackage, TheLauncherRefusesAProgramFolderThatAnotherAccountCouldChange) {
    const OtherAccount other;
    // Decides which cases are left out: some need root, one needs a run without root.
    const bool asRoot = ::geteuid() == 0;
    // A program of the other account's, which must never run.
    const QString marker = base + QStringLiteral("/ran");
    // A shell script that only creates the marker file. If the marker ever exists, a refused
    // folder's program was run.
    const QByteArray planted = "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n";
    // Makes the folder and puts an executable corvane in it, so a launcher that did use the folder
    // would run it.
    auto plantProgram = [&](const QString& folder) {
        return QDir().mkpath(folder) && writeFile(folder + QStringLiteral("/corvane"), planted) &&
               setMode(folder + QStringLiteral("/corvane"), 0755);
    };

    // What a case needs in order to run: nothing, root, no root, or the second account.
    enum Needs { Anyone, Root, NotRoot, TheOtherAccount };
    struct Case {
        const char* label;
        Needs needs;
        std::function<bool(const QString& dir)> setUp;  // dir: the case's own folder, the user's
        QString data;                                   // XDG_DATA_HOME, under dir
        QString culprit;                                // what is refused, under dir or absolute; empty: started
        const char* why;
    };
    // Compared as pointers, not as text, when deciding whether to add the uid to the expected
    // message.
    const char* owned = "belongs to another account";
    const char* writable = "is writable by other accounts";
    // Refused cases come first, then three the launcher must accept. culprit is relative to the
    // case's folder unless it starts with a slash.
    const Case cases[] =
        {
            {"another account's folder with its own program", TheOtherAccount,
             [&](const QString& dir) {
        // Both the folder and the program in it belong to the other account.
        return plantProgram(dir + QStringLiteral("/data/corvane")) &&
               other.give(dir + QStringLiteral("/data/corvane/corvane")) &&
               other.give(dir + QStringLiteral("/data/corvane"));
             },
             QStringLiteral("data"), QStringLiteral("data/corvane"), owned},
            {"the user's folder, writable by others", Anyone,
             [&](const QString& dir) {
        // A folder anyone can write to is refused even though it is the user's own.
        return plantProgram(dir + QStringLiteral("/data/corvane")) &&
               setMode(dir + QStringLiteral("/data/corvane"), 0777);
             },
             QStringLiteral("data"), QStringLiteral("data/corvane"), writable},
               {"the user's folder, writable by its group", Anyone,
                [&](const QString& dir) {
        // Group write alone is enough to refuse the folder.
        return plantProgram(dir + QStringLiteral("/data/corvane")) &&
               setMode(dir + QStringLiteral("/data/corvane"), 0770);
                },
                QStringLiteral("data"), QStringLiteral("data/corvane"), writable},
        {"a folder on the way that another account owns", TheOtherAccount,
         [&](const QString& dir) {
        // A folder on the way to the program folder, owned by the other account, is refused even
        // though the folders below it are the user's.
        return QDir().mkpath(dir + QStringLiteral("/data/corvane")) && other.give(dir + QStringLiteral("/data"));
         },
         QStringLiteral("data"), QStringLiteral("data"), owned},
        {"a folder on the way that others can write to", Anyone,
         [&](const QString& dir) {
        // The folder above the data folder is world-writable, and the message names that folder.
        return QDir().mkpath(dir + QStringLiteral("/open/data")) && setMode(dir + QStringLiteral("/open"), 0777);
         },
         QStringLiteral("open/data"), QStringLiteral("open"), writable},
        {"a sticky folder on the way that another account owns", TheOtherAccount,
         [&](const QString& dir) {
        // The sticky bit does not help when the folder belongs to the other account.
        return QDir().mkpath(dir + QStringLiteral("/sticky/data")) && setMode(dir + QStringLiteral("/sticky"), 01777) &&
               other.give(dir + QStringLiteral("/sticky"));
         },
         QStringLiteral("sticky/data"), QStringLiteral("sticky"), owned},
        {"a link that another account planted in a sticky folder", TheOtherAccount,
         [&](const QString& dir) {
        // The link is lchown'd to the other account, so the link itself belongs to it although its
        // target is the user's.
        return QDir().mkpath(dir + QStringLiteral("/mine")) && QDir().mkpath(dir + QStringLiteral("/sticky")) &&
               setMode(dir + QStringLiteral("/sticky"), 01777) &&
               makeLink(dir + QStringLiteral("/mine"), dir + QStringLiteral("/sticky/data")) &&
               other.give(dir + QStringLiteral("/sticky/data"));
         },
         QStringLiteral("sticky/data"), QStringLiteral("sticky/data"), owned},
        {"a link in a folder that others can write to", Anyone,
         [&](const QString& dir) {
        // The link's target is the user's own, but the folder holding the link is writable by
        // others, and the message names that folder.
        return QDir().mkpath(dir + QStringLiteral("/mine")) && QDir().mkpath(dir + QStringLiteral("/open")) &&
               setMode(dir + QStringLiteral("/open"), 0777) &&
               makeLink(QStringLiteral("../mine"), dir + QStringLiteral("/open/data"));
         },
         QStringLiteral("open/data"), QStringLiteral("open"), writable},
        {"a link that leads through a folder others can write to", Anyone,
         [&](const QString& dir) {
        // The data link leads into a world-writable folder, and the message names the folder it
        // passes through.
        return QDir().mkpath(dir + QStringLiteral("/open/mine")) && setMode(dir + QStringLiteral("/open"), 0777) &&
               makeLink(QStringLiteral("open/mine"), dir + QStringLiteral("/data"));
         },
         QStringLiteral("data"), QStringLiteral("open"), writable},
        {"a link of the user's own to a folder of root's", NotRoot,
         [&](const QString& dir) {
        // A link of the user's own that leads to a root folder. It is left out as root, where root
        // would be the user; the expected uid is 0.
        return QDir().mkpath(dir + QStringLiteral("/data")) &&
               makeLink(QStringLiteral("/usr/share"), dir + QStringLiteral("/data/corvane"));
         },
         QStringLiteral("data"), QStringLiteral("/usr/share"), owned},
        // Taken: the user's own links, absolute and relative, and root's sticky folder.
        {"a link of the user's own", Anyone,
         [&](const QString& dir) {
        // An absolute link to a folder of the user's own is accepted.
        return QDir().mkpath(dir + QStringLiteral("/mine")) &&
               makeLink(dir + QStringLiteral("/mine"), dir + QStringLiteral("/data"));
         },
         QStringLiteral("data"), QString(), nullptr},
        {"a relative link of the user's own, through ..", Anyone,
         [&](const QString& dir) {
        // A relative link through .. that comes back to the user's folder is accepted.
        return QDir().mkpath(dir + QStringLiteral("/mine")) &&
               makeLink(QStringLiteral("mine/../mine"), dir + QStringLiteral("/data"));
         },
         QStringLiteral("data"), QString(), nullptr},
        {"a sticky folder of root's on the way", Root,
         [&](const QString& dir) {
        // Only as root does the sticky folder belong to root, which the launcher accepts.
        return QDir().mkpath(dir + QStringLiteral("/sticky")) && setMode(dir + QStringLiteral("/sticky"), 01777);
         },
         QStringLiteral("sticky/data"), QString(), nullptr},
        };
    // Numbers the case folders case-1, case-2 and so on, skipping none, since cases left out do
    // not count.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A case that cannot run here is named on standard output and left out instead of failing.
        if ((c.needs == Root && !asRoot) || (c.needs == NotRoot && asRoot) ||
            (c.needs == TheOtherAccount && other.uid() < 0)) {
            std::cout << "left out " << (asRoot ? "as root: " : "without root: ") << c.label << "\n";
            continue;
        }
        const QString dir = base + QStringLiteral("/case-%1").arg(++number);
        ASSERT_TRUE(QDir().mkpath(dir));
        // A setUp that fails (a chmod, lchown or link) stops the test, so no refused case passes
        // because of a setup that did not happen.
        ASSERT_TRUE(c.setUp(dir));
        // The folder the launcher would use: data/corvane under the case's XDG_DATA_HOME.
        const QString folder = dir + QLatin1Char('/') + c.data + QStringLiteral("/corvane");
        // Taken before the start, so a refused start can be shown to have written nothing into the
        // folder.
        const QStringList before = entriesOf(folder);
        const Start start = startLauncher(dir + QLatin1Char('/') + c.data);
        // The accepted cases must reach the backup question and make a sound database.
        if (!c.why) {
            EXPECT_TRUE(isBackupQuestion(start.box)) << start.describe().toStdString();
            EXPECT_EQ(
                test::queryRows(folder + QStringLiteral("/med/pills.kvn"), QStringLiteral("PRAGMA integrity_check")),
                (QList<test::Row>{{"ok"}}));
            continue;
        }
        // /usr/share is used as it is; any other culprit is put under the case folder.
        const QString culprit = c.culprit.startsWith(QLatin1Char('/')) ? c.culprit : dir + QLatin1Char('/') + c.culprit;
        // For example "corvane: cannot use the program folder <dir>/open/data/corvane: <dir>/open
        // is writable by other accounts".
        QString expected = QStringLiteral("corvane: cannot use the program folder %1: %2 %3")
                               .arg(folder, culprit, QString::fromLatin1(c.why));
        // Ownership messages end with the owner's uid: 0 for root's folder, otherwise the other
        // account's uid.
        if (c.why == owned) expected += QStringLiteral(" (uid %1)").arg(c.needs == NotRoot ? 0 : other.uid());
        // A refused folder ends the launcher with status 1 and exactly one line on standard error.
        EXPECT_EQ(start.output.exitCode, 1) << start.describe().toStdString();
        EXPECT_EQ(start.output.err, expected + QLatin1Char('\n'));
        EXPECT_EQ(start.output.out, QString());
        // No box and no run of the planted program, which shows the launcher stopped before
        // starting anything.
        EXPECT_TRUE(start.box.isEmpty()) << start.describe().toStdString();
        EXPECT_FALSE(QFileInfo::exists(marker)) << "the other account's program ran";
        // The folder's entries are the same as before the start.
        EXPECT_EQ(entriesOf(folder), before) << "written into the folder";
    }
}

TEST_F(InstalledPackage, WithoutAHomeFolderTheLauncherSaysSo) {
    // The same message for an unset HOME and an empty one.
    const QString unset = QStringLiteral(
        "corvane: HOME is not set, so there is no home folder for the program folder "
        "(or set XDG_DATA_HOME)\n");
    struct Case {
        const char* label;
        QString home;  // null: unset
        QString message;
    };
    const Case cases[] = {
        {"unset", QString(), unset},
        {"empty", QStringLiteral(""), unset},
        {"not absolute", QStringLiteral("home"),
         QStringLiteral(
             "corvane: HOME (home) is not an absolute path, so there is no home folder for the program folder\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // XDG_DATA_HOME is unset, so HOME is the only way to find a data folder.
        QProcessEnvironment env = environment(QString());
        env.remove(QStringLiteral("HOME"));
        // A null home stays unset; an empty one is set to "".
        if (!c.home.isNull()) env.insert(QStringLiteral("HOME"), c.home);
        const Start start = startProgram(launcher, env);
        // The launcher stops with status 1, prints the message and opens no box.
        EXPECT_EQ(start.output.exitCode, 1) << start.describe().toStdString();
        EXPECT_EQ(start.output.err, c.message);
        EXPECT_TRUE(start.box.isEmpty()) << start.describe().toStdString();
    }
    // A data folder of its own needs no home.
    QProcessEnvironment env = environment(dataHome);
    // With XDG_DATA_HOME set and no HOME, the start reaches the backup question in
    // dataHome/corvane.
    env.remove(QStringLiteral("HOME"));
    expectBackupQuestionIn(startProgram(launcher, env), dataHome + QStringLiteral("/corvane"));
}

// Desktop programs answer --version and --help in the terminal and end: no window, no
// display needed, nothing written. A command line they do not take gets the usage on
// standard error and the exit status 2.
TEST_F(InstalledPackage, VersionAndHelpAnswerOnTheCommandLineWithoutAWindowOrAProgramFolder) {
    QProcessEnvironment env = environment(dataHome);
    // There is no display, so the xcb plugin would fail to make any window. Exit status 0
    // therefore shows no window was made.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));  // with no display: a window would fail

    // The usage text is taken from this run and is expected again in the cases below.
    const Start help = startProgram(installed + QStringLiteral("/corvane"), env, {QStringLiteral("--help")});
    ASSERT_EQ(help.output.exitCode, 0) << help.describe().toStdString();
    const QString usage = help.output.out;
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: corvane [--help | --version]\n"))) << usage.toStdString();
    for (const char* option : {"--help", "--version"}) EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(usage.contains(QStringLiteral("corvane(1)")));
    const QString version = QStringLiteral("Corvane " CORVANE_VERSION "\n");

    struct Case {
        QStringList arguments;
        int exitCode;
        QString out, err;
        bool laysOutTheFolder;  // through the launcher: a start that goes on to the program
    };
    // --help wins over --version. Qt's own options, with their values, are passed over. An unknown
    // option, a stray argument or a missing value gives status 2 and the usage on standard error.
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, version, QString(), false},
        {{QStringLiteral("--help")}, 0, usage, QString(), false},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, 0, usage, QString(), false},
        {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--reverse"), QStringLiteral("--version")},
         0,
         version,
         QString(),
         false},
        {{QStringLiteral("--bogus")},
         2,
         QString(),
         QStringLiteral("corvane: unknown option '--bogus'\n") + usage,
         true},
        {{QStringLiteral("-h")}, 2, QString(), QStringLiteral("corvane: unknown option '-h'\n") + usage, true},
        {{QStringLiteral("--version"), QStringLiteral("--bogus")},
         2,
         QString(),
         QStringLiteral("corvane: unknown option '--bogus'\n") + usage,
         false},
        {{QStringLiteral("notes.txt")},
         2,
         QString(),
         QStringLiteral("corvane: unexpected argument 'notes.txt'\n") + usage,
         true},
        {{QStringLiteral("-platform")},
         2,
         QString(),
         QStringLiteral("corvane: missing value for the option '-platform'\n") + usage,
         true},
    };
    // Each case is run on the installed binary and on the launcher.
    for (const QString& program : {installed + QStringLiteral("/corvane"), launcher}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((program + QLatin1Char(' ') + c.arguments.join(QLatin1Char(' '))).toStdString());
            // Removes the data folder and the registry before each case, so anything left after a
            // run was made by that run.
            QDir(dataHome).removeRecursively();
            QFile::remove(registry);
            const Start start = startProgram(program, env, c.arguments);
            EXPECT_EQ(start.output.exitCode, c.exitCode) << start.describe().toStdString();
            EXPECT_EQ(start.output.out, c.out);
            EXPECT_EQ(start.output.err, c.err);
            EXPECT_TRUE(start.box.isEmpty()) << start.describe().toStdString();
            // No run writes a registry.
            EXPECT_FALSE(QFileInfo::exists(registry));
            // The installed binary never makes a data folder. Through the launcher, only cases
            // with laysOutTheFolder false must leave none.
            if (program == installed + QStringLiteral("/corvane") || !c.laysOutTheFolder) {
                EXPECT_FALSE(QFileInfo::exists(dataHome)) << "the program folder was touched";
            }
        }
    }
}

namespace {

// The lines of a tool's report that are findings: "E: ...", "W: ...", "I: ..." and the like.
QStringList findings(const QString& report, const QString& kinds) {
    // Keeps lines of at least three characters whose first character is one of kinds and whose
    // second is a colon; with kinds "EW", "W: x" is kept and "N: x" is not.
    QStringList found;
    for (const QString& line : report.split(QLatin1Char('\n')))
        if (line.size() > 2 && kinds.contains(line.front()) && line[1] == QLatin1Char(':')) found << line;
    return found;
}

QByteArray gunzip(const QString& path) {
    // Decompresses through gzip -dc, which writes to standard output. A failure gives what was
    // written so far, possibly nothing.
    QProcess process;
    process.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// Compressed as Debian wants it: at the most, and without the file's name or time.
void expectDebianGzip(const QString& path) {
    // Checks the gzip header fields.
    const QByteArray bytes = readFile(path);
    ASSERT_GE(bytes.size(), 10) << path.toStdString();
    // The gzip magic bytes and the deflate method.
    EXPECT_EQ(bytes.left(3), QByteArray("\x1f\x8b\x08")) << path.toStdString();
    // The file-name flag bit must be clear.
    EXPECT_EQ(bytes[3] & 0x08, 0) << path.toStdString() << ": a file name inside";
    // The four-byte modification time must be zero.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray(4, '\0')) << path.toStdString() << ": a time inside";
    // The extra-flags byte 2 marks the slowest, strongest compression.
    EXPECT_EQ(int(bytes[8]), 2) << path.toStdString() << ": not compressed at the most";
}

}  // namespace

// Needs lintian; without it the test is skipped, not failed.
TEST_F(InstalledPackage, PassesLintianWithTheProfileOfThisRelease) {
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        GTEST_SKIP() << "lintian is not installed (scripts/setup.sh installs it)";
    // --fail-on error,warning makes lintian's exit status fail on those tags. The findings check
    // below also counts informational, experimental and pedantic tags.
    QStringList arguments = {QStringLiteral("--display-info"), QStringLiteral("--fail-on"),
                             QStringLiteral("error,warning"), QStringLiteral("--no-tag-display-limit")};
    // The vendor's lintian profile is used only if a folder of that name exists under lintian's
    // profiles.
    const QString vendor =
        runCommand(QStringLiteral("dpkg-vendor"), {QStringLiteral("--query"), QStringLiteral("Vendor")})
            .out.trimmed()
            .toLower();
    if (!vendor.isEmpty() && QFileInfo(QStringLiteral("/usr/share/lintian/profiles/") + vendor).isDir())
        arguments << QStringLiteral("--profile") << vendor;
    arguments << deb;
    // A time limit of 280 s instead of the default 60 s.
    const Output report =
        runCommand(QStringLiteral("lintian"), arguments, QProcessEnvironment::systemEnvironment(), 280000);
    ASSERT_TRUE(report.finished) << report.text.toStdString();
    // Errors, warnings and informational tags alike: those that stand are overridden in the
    // package, each with its reason.
    EXPECT_EQ(findings(report.out, QStringLiteral("EWIXP")), QStringList()) << report.text.toStdString();
    EXPECT_EQ(report.exitCode, 0) << report.text.toStdString();
}

TEST_F(InstalledPackage, ItsMetainfoPassesAppstreamAndNamesTheMenuEntryAndThisRelease) {
    const QString metainfo = root + QStringLiteral("/usr/share/metainfo/" CORVANE_APP_ID ".metainfo.xml");
    ASSERT_TRUE(QFileInfo(metainfo).isFile());
    // Validated only when appstreamcli is installed. Either way the file is read below.
    if (!QStandardPaths::findExecutable(QStringLiteral("appstreamcli")).isEmpty()) {
        const Output validated = runCommand(QStringLiteral("appstreamcli"),
                                            {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        EXPECT_EQ(validated.exitCode, 0) << validated.text.toStdString();
        EXPECT_EQ(findings(validated.text, QStringLiteral("EW")), QStringList()) << validated.text.toStdString();
    } else {
        std::cout
            << "appstreamcli is not installed (scripts/setup.sh installs it): the metainfo is read, not validated\n";
    }

    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Keeps the first id, launchable and summary element; a later element of the same name is
    // ignored.
    QMap<QString, QString> found;  // the first of each element
    QString releaseVersion, releaseDate;
    bool contentRating = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        // Only the first release element is read.
        if (name == QLatin1String("release") && releaseVersion.isNull()) {
            releaseVersion = xml.attributes().value(QStringLiteral("version")).toString();
            releaseDate = xml.attributes().value(QStringLiteral("date")).toString();
        } else if (name == QLatin1String("content_rating")) {
            contentRating = true;
        } else if ((name == QLatin1String("id") || name == QLatin1String("launchable") ||
                    name == QLatin1String("summary")) &&
                   !found.contains(name)) {
            // readElementText reads up to the element's end tag, so the loop goes on after it.
            found.insert(name, xml.readElementText());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(found.value(QStringLiteral("id")), QStringLiteral(CORVANE_APP_ID));
    EXPECT_EQ(found.value(QStringLiteral("launchable")), QStringLiteral(CORVANE_APP_ID ".desktop"));
    EXPECT_FALSE(found.value(QStringLiteral("summary")).isEmpty());
    EXPECT_TRUE(contentRating);
    // The newest release is this version, on the date of the changelog's newest entry.
    EXPECT_EQ(releaseVersion, QStringLiteral(CORVANE_VERSION));
    const QString changelog = base + QStringLiteral("/changelog");
    // The package's changelog, unpacked, so dpkg-parsechangelog can read it.
    ASSERT_TRUE(writeFile(changelog, gunzip(root + QStringLiteral("/usr/share/doc/corvane/changelog.gz"))));
    const Output date =
        runCommand(QStringLiteral("dpkg-parsechangelog"),
                   {QStringLiteral("-l"), changelog, QStringLiteral("-S"), QStringLiteral("Timestamp")});
    ASSERT_EQ(date.exitCode, 0) << date.text.toStdString();
    // The changelog timestamp is turned into a UTC date in yyyy-MM-dd form, to compare with the
    // release's date attribute.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(date.out.trimmed().toLongLong(), Qt::UTC).date().toString(Qt::ISODate),
              releaseDate);
}

TEST_F(InstalledPackage, DocumentsItsLicenceAndChangesAndRunsNoMaintainerScript) {
    const QString doc = root + QStringLiteral("/usr/share/doc/corvane");
    const QString copyright = QString::fromUtf8(readFile(doc + QStringLiteral("/copyright")));
    EXPECT_TRUE(copyright.startsWith(
        QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    EXPECT_TRUE(copyright.contains(QStringLiteral("\nFiles: *\n"))) << copyright.toStdString();
    EXPECT_TRUE(copyright.contains(QStringLiteral("\nLicense: GPL-3+\n"))) << copyright.toStdString();

    for (const QString& file :
         {doc + QStringLiteral("/changelog.gz"), root + QStringLiteral("/usr/share/man/man1/corvane.1.gz")}) {
        SCOPED_TRACE(file.toStdString());
        // Both compressed files must have the gzip header Debian wants.
        expectDebianGzip(file);
    }
    const QString changelog = base + QStringLiteral("/changelog");
    ASSERT_TRUE(writeFile(changelog, gunzip(doc + QStringLiteral("/changelog.gz"))));
    // The changelog's newest entry must carry this version.
    const Output fields = runCommand(QStringLiteral("dpkg-parsechangelog"), {QStringLiteral("-l"), changelog});
    ASSERT_EQ(fields.exitCode, 0) << fields.text.toStdString();
    EXPECT_TRUE(fields.out.contains(QStringLiteral("\nVersion: " CORVANE_VERSION "\n"))) << fields.text.toStdString();
    // The changelog's maintainer is the package's, at an address that reaches someone.
    const QString maintainer =
        runCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Maintainer")}).out.trimmed();
    // The changelog's maintainer must be the package's maintainer, as a whole line.
    EXPECT_TRUE(fields.out.contains(QStringLiteral("\nMaintainer: ") + maintainer + QLatin1Char('\n')))
        << fields.text.toStdString();
    EXPECT_FALSE(maintainer.contains(QStringLiteral("localhost"))) << maintainer.toStdString();

    // The control files only: no maintainer script, no trigger (the libraries are private).
    const QString control = base + QStringLiteral("/control");
    // dpkg-deb -e extracts the control area, which must hold only the control and md5sums files.
    ASSERT_EQ(runCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb, control}).exitCode, 0);
    EXPECT_EQ(entriesOf(control), (QStringList{"control", "md5sums"}));
}

TEST_F(InstalledPackage, ManFindsTheManualPageWithTheCommandLineTheFilesAndTheEnvironment) {
    const QString page = root + QStringLiteral("/usr/share/man/man1/corvane.1.gz");
    ASSERT_TRUE(QFileInfo(page).isFile());
    // Skipped, not failed, when man is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty()) GTEST_SKIP() << "man is not installed";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // MANPATH points at the unpacked tree, so man finds this page and not one installed on the
    // machine.
    env.insert(QStringLiteral("MANPATH"), root + QStringLiteral("/usr/share/man"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("1000"));  // one line a paragraph: no word is broken
    // Prints the page without a pager waiting for input.
    env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    const Output where = runCommand(QStringLiteral("man"), {QStringLiteral("-w"), QStringLiteral("corvane")}, env);
    // man -w must name the unpacked page's path.
    EXPECT_EQ(where.out.trimmed(), page) << where.text.toStdString();
    const Output shown = runCommand(QStringLiteral("man"), {QStringLiteral("corvane")}, env);
    ASSERT_EQ(shown.exitCode, 0) << shown.text.toStdString();
    // The page's header and, in its footer, the name and version.
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("CORVANE(1)"))) << shown.out.left(200).toStdString();
    EXPECT_TRUE(shown.out.contains(QStringLiteral("Corvane " CORVANE_VERSION))) << "the version in its footer";
    // The options, the files and the environment variables the page must name.
    for (const char* text :
         {"--help", "--version", "$XDG_DATA_HOME/corvane/", "~/.local/share/corvane/", "med/pills.kvn",
          "DataBackup/pills.kvn", "error.log", "registry.json", "/usr/share/corvane/", "/usr/lib/corvane/", "HOME",
          "XDG_DATA_HOME", "XDG_CONFIG_HOME", "CORVANE_REGISTRY", "CORVANE_PROGRAM_FOLDER", "XDG_RUNTIME_DIR"})
        EXPECT_TRUE(shown.out.contains(QLatin1String(text))) << text;
    // Read as lintian reads it: no warning from the formatter.
    env.insert(QStringLiteral("MANROFFSEQ"), QString());
    // The page as a local file, with warnings on and output stopped at troff. It must exit 0 with
    // nothing on standard error.
    const Output checked = runCommand(QStringLiteral("man"),
                                      {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                       QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), page},
                                      env);
    EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
    EXPECT_EQ(checked.err, QString());
}
