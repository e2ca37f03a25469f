// The Debian package as a user gets it: made from this build tree (the package_build
// fixture), unpacked into a temporary root, and started through its launcher with a home,
// data folder, registry and temp folder of the test's own, headless. The box spy, preloaded
// into the program, stops each start at its first message box and tells which box it was.
#include "platform/registry/registry.h"
#include "platform/ui/msgbox.h"
#include "tests/common/database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Paths and texts read in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const QString kPackageOut = QStringLiteral(CORVANE_PACKAGE_OUT);
const QString kBoxSpy = QStringLiteral(CORVANE_BOXSPY);
const QString kBuiltFolder = QStringLiteral(CORVANE_PROGRAM_DIR);
const QString kResources = QStringLiteral(CORVANE_SOURCE_DIR "/resources");
const QString kPillKey = QStringLiteral("CLSID\\{4CE4C3EE-433A-434D-8154-FC47681EDB93}\\InprocServer32");
const QString kBackupQuestion =
    QStringLiteral("Do you want to make a backup copy of your current database before you begin?");

struct Output {
    bool finished = false;
    int exitCode = -1;
    QString text;  // standard output and error
};

Output runCommand(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                  int timeoutMs = 60000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Output out;
    out.finished = process.waitForFinished(timeoutMs);
    if (!out.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    out.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    out.text = QString::fromLocal8Bit(process.readAll());
    return out;
}

QString packageFile() {
    const QStringList debs = QDir(kPackageOut).entryList({QStringLiteral("*.deb")}, QDir::Files);
    return debs.size() == 1 ? kPackageOut + QLatin1Char('/') + debs.front() : QString();
}

QString architecture() { return runCommand(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).text.trimmed(); }

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The files under a folder, as paths relative to it.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// What one start of the program came to: the first box it showed (empty when none).
struct Start {
    Output output;
    QJsonObject box;
    QString describe() const {
        return QStringLiteral("exit %1, box %2, output:\n%3")
            .arg(output.exitCode)
            .arg(QString::fromUtf8(QJsonDocument(box).toJson(QJsonDocument::Compact)), output.text);
    }
};

class InstalledPackage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        base = QDir(tmp_.path()).canonicalPath();
        deb = packageFile();
        ASSERT_FALSE(deb.isEmpty()) << "no single package in " << kPackageOut.toStdString();
        root = base + QStringLiteral("/root");
        const Output unpacked = runCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.text.toStdString();
        installed = root + QStringLiteral("/usr/lib/corvane");
        launcher = root + QStringLiteral("/usr/bin/corvane");
        home = base + QStringLiteral("/home");
        dataHome = base + QStringLiteral("/data");
        registry = base + QStringLiteral("/registry.json");
        for (const QString& dir : {home, base + QStringLiteral("/tmp")}) ASSERT_TRUE(QDir().mkpath(dir));
        reg::setStorePath(registry);
    }

    void TearDown() override { reg::setStorePath(QString()); }

    // The environment of a start: the test's own home, data folder, registry and temp
    // folder, headless, with the box spy preloaded.
    QProcessEnvironment environment(const QString& data) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "CORVANE_PROGRAM_FOLDER", "XDG_DATA_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        if (!data.isNull()) env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("CORVANE_REGISTRY"), registry);
        env.insert(QStringLiteral("TMPDIR"), base + QStringLiteral("/tmp"));
        // The desktop session's private folder, where the instance lock lies.
        const QString run = base + QStringLiteral("/run");
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        env.insert(QStringLiteral("LD_PRELOAD"), kBoxSpy);
        return env;
    }

    Start startProgram(const QString& program, QProcessEnvironment env) {
        const QString log = base + QStringLiteral("/boxes-%1.json").arg(++starts_);
        env.insert(QStringLiteral("CORVANE_BOXSPY_LOG"), log);
        Start start;
        start.output = runCommand(program, {}, env);
        QFile file(log);
        if (file.open(QIODevice::ReadOnly)) start.box = QJsonDocument::fromJson(file.readLine()).object();
        return start;
    }

    // A start from the launcher, as the menu makes it.
    Start startLauncher() { return startProgram(launcher, environment(dataHome)); }
    Start startLauncher(const QString& data) { return startProgram(launcher, environment(data)); }

    static bool isBackupQuestion(const QJsonObject& box) {
        return box.value(QStringLiteral("prompt")).toString() == kBackupQuestion &&
               box.value(QStringLiteral("buttons")).toInt() == (ui::vbQuestion | ui::vbYesNo) &&
               box.value(QStringLiteral("title")).toString() == QStringLiteral("Corvane");
    }

    static QString registeredLibrary() { return reg::readValue(reg::HKEY_CLASSES_ROOT, kPillKey, QString()).value_or(QString()); }

    // The installed folder's entries that a user's folder reaches through links.
    QStringList programEntries() const {
        QStringList names = QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        names.removeAll(QStringLiteral("template"));
        return names;
    }

    // Each start reached the backup question in its own folder, with the record store
    // loaded from there and registered by that folder.
    void expectBackupQuestionIn(const Start& start, const QString& folder) const {
        EXPECT_TRUE(start.output.finished) << start.describe().toStdString();
        EXPECT_TRUE(isBackupQuestion(start.box)) << start.describe().toStdString();
        EXPECT_EQ(start.box.value(QStringLiteral("library")).toString(), folder + QStringLiteral("/pills.so"));
        EXPECT_EQ(start.box.value(QStringLiteral("folder")).toString(), folder);
        EXPECT_EQ(registeredLibrary(), folder + QStringLiteral("/pills.so"));
    }

    QTemporaryDir tmp_;
    int starts_ = 0;
    QString base, deb, root, installed, launcher, home, dataHome, registry;
};

}  // namespace

TEST_F(InstalledPackage, IsNamedByVersionAndArchitectureAndDependsOnWhatTheProgramUses) {
    EXPECT_EQ(QFileInfo(deb).fileName(),
              QStringLiteral("corvane_%1_%2.deb").arg(QStringLiteral(CORVANE_VERSION), architecture()));
    const Output fields = runCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Package"),
                                                                  QStringLiteral("Version"), QStringLiteral("Depends")});
    ASSERT_EQ(fields.exitCode, 0) << fields.text.toStdString();
    EXPECT_TRUE(fields.text.contains(QStringLiteral("Package: corvane\n"))) << fields.text.toStdString();
    EXPECT_TRUE(fields.text.contains(QStringLiteral("Version: " CORVANE_VERSION "\n"))) << fields.text.toStdString();
    const QString depends = fields.text.section(QStringLiteral("Depends: "), 1).trimmed();
    QStringList names;
    for (const QString& item : depends.split(QLatin1Char(',')))
        names << item.trimmed().section(QRegularExpression(QStringLiteral("[ (|]")), 0, 0);
    // From the binaries, and what the program calls at run time.
    for (const char* package : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6printsupport6", "libqt6multimedia6",
                                "libsqlite3-0", "xdg-utils", "fonts-liberation", "fonts-comic-neue", "qt6-qpa-plugins"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(package))) << package << " not in " << depends.toStdString();
    // The program's own libraries come with it.
    EXPECT_FALSE(depends.contains(QStringLiteral("corvane"))) << depends.toStdString();
}

TEST_F(InstalledPackage, InstallsOneProgramFolderTheLauncherTheMenuEntryAndTheIcons) {
    // Every program and library the build puts into the program folder, whoever added it.
    QStringList built;
    for (const QFileInfo& file : QDir(kBuiltFolder).entryInfoList(QDir::Files))
        if (file.isExecutable() || file.fileName().endsWith(QStringLiteral(".so"))) built << file.fileName();
    for (const char* name : {"corvane", "pills.so", "regsvr32"}) EXPECT_TRUE(built.contains(QString::fromLatin1(name)));
    for (const QString& name : built) {
        const QFileInfo file(installed + QLatin1Char('/') + name);
        EXPECT_TRUE(file.isFile() && !file.isSymLink()) << name.toStdString();
        if (!name.endsWith(QStringLiteral(".so"))) EXPECT_TRUE(file.isExecutable()) << name.toStdString();
    }
    // The read-only files, as the source has them; none of a household's own files.
    for (const char* folder : {"Help", "images", "sounds", "text"}) {
        const QString from = kResources + QLatin1Char('/') + QString::fromLatin1(folder);
        const QString to = installed + QLatin1Char('/') + QString::fromLatin1(folder);
        ASSERT_FALSE(filesUnder(from).isEmpty()) << folder;
        EXPECT_EQ(filesUnder(to), filesUnder(from)) << folder;
        for (const QString& file : filesUnder(from))
            EXPECT_EQ(fileHash(to + QLatin1Char('/') + file), fileHash(from + QLatin1Char('/') + file)) << file.toStdString();
    }
    for (const char* name : {"med", "DataBackup", "error.log"})
        EXPECT_FALSE(QFileInfo::exists(installed + QLatin1Char('/') + QString::fromLatin1(name))) << name;

    // The empty database every user starts from: sound, with the schema's tables and no rows.
    const QString tmpl = installed + QStringLiteral("/template/pills.kvn");
    ASSERT_TRUE(QFileInfo(tmpl).isFile());
    EXPECT_EQ(test::queryRows(tmpl, QStringLiteral("PRAGMA integrity_check")), (QList<test::Row>{{"ok"}}));
    const QString fresh = base + QStringLiteral("/fresh/pills.kvn");
    ASSERT_TRUE(test::makeDatabase(fresh));
    const QString schema = QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    EXPECT_EQ(test::queryRows(tmpl, schema), test::queryRows(fresh, schema));
    for (const test::Row& table : test::queryRows(tmpl, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                                       "AND name NOT LIKE 'sqlite%'")))
        EXPECT_EQ(test::queryRows(tmpl, QStringLiteral("SELECT count(*) FROM ") + table.value(0)), (QList<test::Row>{{"0"}}))
            << table.value(0).toStdString();

    EXPECT_TRUE(QFileInfo(launcher).isFile() && QFileInfo(launcher).isExecutable());

    const QString entry = root + QStringLiteral("/usr/share/applications/corvane.desktop");
    ASSERT_TRUE(QFileInfo(entry).isFile());
    const Output validated = runCommand(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validated.exitCode, 0) << validated.text.toStdString();
    EXPECT_EQ(validated.text, QString()) << "hints and warnings too";
    QFile desktop(entry);
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(desktop.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=corvane\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=corvane\n")));

    // The icon in every size the theme's folder names, the menu's 48 pixels among them.
    const QString icons = root + QStringLiteral("/usr/share/icons/hicolor");
    const QStringList sizes = QDir(icons).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(sizes.contains(QStringLiteral("48x48"))) << sizes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(sizes.contains(QStringLiteral("256x256"))) << sizes.join(QLatin1Char(' ')).toStdString();
    for (const QString& size : sizes) {
        const QImage icon(icons + QLatin1Char('/') + size + QStringLiteral("/apps/corvane.png"));
        ASSERT_FALSE(icon.isNull()) << size.toStdString();
        EXPECT_EQ(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), size);
        EXPECT_TRUE(icon.hasAlphaChannel()) << size.toStdString();
    }
}

TEST_F(InstalledPackage, FirstStartMakesTheUsersProgramFolderAndReachesTheBackupQuestion) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    ASSERT_FALSE(QFileInfo::exists(folder));
    const Start start = startLauncher();
    expectBackupQuestionIn(start, folder);

    // The folder is the user's alone; the program's files are links to the installed ones.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFileDevice::Permissions());
    for (const QString& name : programEntries()) {
        const QFileInfo link(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(link.isSymLink()) << name.toStdString();
        EXPECT_EQ(link.symLinkTarget(), installed + QLatin1Char('/') + name);
    }
    // A fresh, sound, empty database of the user's own.
    const QString database = folder + QStringLiteral("/med/pills.kvn");
    const QFileInfo db(database);
    ASSERT_TRUE(db.isFile());
    EXPECT_FALSE(db.isSymLink());
    EXPECT_TRUE(db.isWritable());
    EXPECT_EQ(test::queryRows(database, QStringLiteral("PRAGMA integrity_check")), (QList<test::Row>{{"ok"}}));
    EXPECT_EQ(fileHash(database), fileHash(installed + QStringLiteral("/template/pills.kvn")));
    // Nothing else: no backup, no log, no half-made folder beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), programEntries().size() + 1);
    EXPECT_EQ(QDir(dataHome).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"corvane"});
    // The shared folder stays as the package made it.
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral("/med")));
}

TEST_F(InstalledPackage, LaterStartsUseTheFolderAsItIsWithTheUsersDatabaseBackupAndLog) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    expectBackupQuestionIn(startLauncher(), folder);
    // The household's records, a backup and a log, as the program leaves them.
    const QString database = folder + QStringLiteral("/med/pills.kvn");
    ASSERT_TRUE(test::execSql(database, QStringLiteral("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-1', 'Kim Ash')")));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("DataBackup")));
    ASSERT_TRUE(QFile::copy(database, folder + QStringLiteral("/DataBackup/pills.kvn")));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/error.log"), "a log of the user's\r\n"));
    const QStringList files = {QStringLiteral("med/pills.kvn"), QStringLiteral("DataBackup/pills.kvn"), QStringLiteral("error.log")};
    QList<QByteArray> before;
    QList<ino_t> inodes;
    for (const QString& file : files) {
        before << fileHash(folder + QLatin1Char('/') + file);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder + QLatin1Char('/') + file).constData(), &st), 0);
        inodes << st.st_ino;
    }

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

TEST_F(InstalledPackage, AnUpgradeReachesTheUsersFolderAndLeavesTheUsersOwnFilesAlone) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    expectBackupQuestionIn(startLauncher(), folder);
    const QString database = folder + QStringLiteral("/med/pills.kvn");
    ASSERT_TRUE(test::execSql(database, QStringLiteral("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-1', 'Kim Ash')")));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/error.log"), "a log of the user's\r\n"));
    // A file of the user's own under a name the next version brings as well.
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/notes.txt"), "the user's notes\n"));
    const QByteArray databaseBefore = fileHash(database);

    // The next version: a new library and a new file, a changed picture, a file dropped.
    ASSERT_TRUE(QFile::copy(installed + QStringLiteral("/pills.so"), installed + QStringLiteral("/libcorvane_new.so")));
    ASSERT_TRUE(writeFile(installed + QStringLiteral("/notes.txt"), "the package's notes\n"));
    ASSERT_TRUE(writeFile(installed + QStringLiteral("/dropped.txt"), "in one version only\n"));
    expectBackupQuestionIn(startLauncher(), folder);
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/dropped.txt")).symLinkTarget(), installed + QStringLiteral("/dropped.txt"));
    ASSERT_TRUE(QFile::remove(installed + QStringLiteral("/dropped.txt")));
    const QByteArray picture = "not the old picture";
    ASSERT_TRUE(writeFile(installed + QStringLiteral("/images/RX.png"), picture));

    expectBackupQuestionIn(startLauncher(), folder);
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/libcorvane_new.so")).symLinkTarget(),
              installed + QStringLiteral("/libcorvane_new.so"));
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/dropped.txt")).isSymLink()) << "a link to a removed file stays";
    EXPECT_EQ(readFile(folder + QStringLiteral("/images/RX.png")), picture);
    // The user's own files, untouched.
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/notes.txt")).isSymLink());
    EXPECT_EQ(readFile(folder + QStringLiteral("/notes.txt")), QByteArray("the user's notes\n"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/error.log")), QByteArray("a log of the user's\r\n"));
    EXPECT_EQ(fileHash(database), databaseBefore);
}

TEST_F(InstalledPackage, TheDataFolderComesFromXdgDataHomeOrTheHomeFolder) {
    struct Case {
        const char* label;
        QString dataHome;  // null: unset
        QString folder;
    };
    const Case cases[] = {
        {"unset", QString(), home + QStringLiteral("/.local/share/corvane")},
        {"empty", QStringLiteral(""), home + QStringLiteral("/.local/share/corvane")},
        {"not absolute", QStringLiteral("data"), home + QStringLiteral("/.local/share/corvane")},
        {"with blanks", base + QStringLiteral("/my data"), base + QStringLiteral("/my data/corvane")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(home + QStringLiteral("/.local")).removeRecursively();
        const Start start = startLauncher(c.dataHome);
        expectBackupQuestionIn(start, c.folder);
        EXPECT_EQ(test::queryRows(c.folder + QStringLiteral("/med/pills.kvn"), QStringLiteral("PRAGMA integrity_check")),
                  (QList<test::Row>{{"ok"}}));
    }
}

TEST_F(InstalledPackage, TwoUsersFoldersOnOneRegistryEachWorkOnlyOnTheirOwnDatabase) {
    // Two folders that reach one installed library through links share its file; each
    // start must wait for its own registration, not take the other folder's.
    const QString first = base + QStringLiteral("/first/corvane");
    const QString second = base + QStringLiteral("/second/corvane");
    expectBackupQuestionIn(startLauncher(base + QStringLiteral("/first")), first);
    expectBackupQuestionIn(startLauncher(base + QStringLiteral("/second")), second);
    expectBackupQuestionIn(startLauncher(base + QStringLiteral("/first")), first);
}

TEST_F(InstalledPackage, OnlyTheLaunchersFolderIsTakenForTheProgramFolder) {
    const QString folder = dataHome + QStringLiteral("/corvane");
    expectBackupQuestionIn(startLauncher(), folder);

    // The installed program started by itself has no database: the shared folder is no
    // household's.
    const Start shared = startProgram(installed + QStringLiteral("/corvane"), environment(dataHome));
    EXPECT_TRUE(shared.box.value(QStringLiteral("prompt")).toString().startsWith(QStringLiteral("Database Not Found.")))
        << shared.describe().toStdString();
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral("/med")));

    // The build tree's program keeps its own folder, whatever folder the environment names.
    QProcessEnvironment env = environment(dataHome);
    env.insert(QStringLiteral("CORVANE_PROGRAM_FOLDER"), folder);
    const QString built = QDir(kBuiltFolder).canonicalPath();
    expectBackupQuestionIn(startProgram(built + QStringLiteral("/corvane"), env), built);

    // And the user's folder goes on with its own library after the build tree's was registered.
    expectBackupQuestionIn(startLauncher(), folder);
}
